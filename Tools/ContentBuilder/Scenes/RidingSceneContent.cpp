#include "Tools/ContentBuilder/Scenes/RidingSceneContent.h"

#include <iterator>

#include "Game/Audio/AppearanceLoader.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"
#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseFixturesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingPhotoSpotContent.h"
#include "Tools/ContentBuilder/Scenes/RidingSceneryContent.h"
#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"
#include "Tools/ContentBuilder/Scenes/RidingUIContent.h"

namespace ridingscenecontent
{
// The rider wears the look the garage saved (its mesh and material on the rider's skinned mesh)
// as the level starts.
bool AddRiderLook(SceneContent& scene, GameObject& rider)
{
    GameObject* mesh = FindDescendant(rider, GameNames::Appearance::kRiderMeshObject);
    auto* loader = mesh != nullptr ? AddContentScriptOf<AppearanceLoader>(scene.GetBuild(), rider) : nullptr;
    if (loader == nullptr)
    {
        ErrorString("The rider's look loader could not be added.");
        return false;
    }
    loader->rider = ScriptingWrapperOf<VornaEngine::GameObject>(*mesh);
    loader->records = MakeAppearanceRecords();
    return true;
}

// The game's rider on the run-out, with its start marker: the body box's bottom, where the
// wheels' bottoms stand, on the track. Started higher, the bike would wait where its free physics
// steps before the wait's hold had let it fall, which differ between a scene's first start, a
// start from the menus and a retry (and so would the rides).
bool AddRidingRig(SceneContent& scene)
{
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    return AddGameRider(scene, start, &AddRiderLook) != nullptr;
}

// Wake order follows this order: the game data first (the UI manager reads it as it wakes), then
// the rider, whose player controls start before the UI manager that the UI builder makes, then
// the UI builder, before every script that finds the UI's objects (a training scene's guide among
// them). The photo spot's flash stands before the main camera. The scenery dresses the course
// and the main camera, so it comes after both.
const SceneContentFunction kContents[] = {
    &AddGameDataObject, &AddRidingRig,      &AddRidingUIBuilder,   &AddScreenRecorderObject, &AddMusicPlayerObject,
    &AddMusicSources,   &AddRidingCourse,   &AddRidingTriggers,    &AddTrainingGuide,        &AddRidingCameraForUI,
    &AddRidingScenery, &AddRidingPhotoSpot, &AddRidingCourseFixtures,
};
}

const SceneContentFunction* GetRidingSceneContents(size_t& outCount)
{
    outCount = std::size(ridingscenecontent::kContents);
    return ridingscenecontent::kContents;
}
