/*
 * Describes a build of one scene whose content is a single object with the fixture script.
 * GetRidingUIFixtureScenes hands out the scene table, and AddRidingUIFixture is reached through
 * the function pointer stored in it, not by a direct call here.
 */
#include "Tools/ContentBuilder/Fixtures/RidingUIFixtureContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/RidingUIFixture.h"

namespace ridinguifixturecontent
{
const SceneContentFunction kContents[] = {&AddRidingUIFixture};
// The count is taken from the array, so a step added to kContents is picked up without another
// change; the order in the array is the order listed for the scene.
const BuildScene kScenes[] = {
    {"Assets/Scenes/RidingUIFixture.scene", kContents, sizeof(kContents) / sizeof(kContents[0])},
};
}

bool AddRidingUIFixture(SceneContent& scene)
{
    GameObject& gameObject = scene.CreateGameObject(kRidingUIFixtureObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), gameObject, &BmxSamples::RidingUIFixture::StaticClass()) == nullptr)
    {
        ErrorString("The riding-scene UI fixture's script could not be added.");
        return false;
    }
    return scene.AddHierarchy(gameObject);
}

const BuildScene* GetRidingUIFixtureScenes(size_t& outCount)
{
    outCount = sizeof(ridinguifixturecontent::kScenes) / sizeof(ridinguifixturecontent::kScenes[0]);
    return ridinguifixturecontent::kScenes;
}
