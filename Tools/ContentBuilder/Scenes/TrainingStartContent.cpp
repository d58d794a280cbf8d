/*
 * Supplies the list of functions that fill the training's start scene: the game data, a black
 * camera, then the level set-up with its cover. The caller gets a pointer to a static array and
 * its length, so it must not free it.
 */
#include "Tools/ContentBuilder/Scenes/TrainingStartContent.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Game/World/Level/LevelSetup.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"

namespace trainingstartcontent
{
// The cover the set-up fades in over the black view (found by its name as the set-up wakes) and
// the set-up itself.
bool AddLevelSetup(SceneContent& scene)
{
    GameObject& cover = scene.CreateGameObject(GameNames::Themes::kSetupFadeObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& object = scene.CreateGameObject("LevelSetup", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The set-up holds no reference to the cover, so the cover's object must keep the name
    // kSetupFadeObject.
    if (AddContentScriptOf<LevelSetup>(scene.GetBuild(), object) == nullptr)
    {
        ErrorString("The training's level set-up could not be added.");
        return false;
    }
    // Both are root objects, so each is added by itself; if the cover fails, the set-up is not
    // added.
    return scene.AddHierarchy(cover) && scene.AddHierarchy(object);
}

const SceneContentFunction kContents[] = {&AddGameDataObject, &AddBlackCamera, &AddLevelSetup};
}

const SceneContentFunction* GetTrainingStartSceneContents(size_t& outCount)
{
    outCount = std::size(trainingstartcontent::kContents);
    return trainingstartcontent::kContents;
}
