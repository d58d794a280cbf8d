// The scenes of the build and what each one holds. Content of later modules joins a scene by
// adding its content function to the scene's list.
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/AudioContent.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "Tools/ContentBuilder/RampTuningContent.h"
#include "Tools/ContentBuilder/RideClipContent.h"
#include "Tools/ContentBuilder/SampleScripts/ParkCheck.h"
#include "Tools/ContentBuilder/SceneContent.h"
#include "Tools/ContentBuilder/TextureContent.h"

namespace
{
// The world's check of the park (ParkCheck): it moves the lip marker under the ramp lip.
bool AddParkCheck(SceneContent& scene, GameObject& world)
{
    if (AddContentScriptComponent(scene.GetBuild(), world, &BmxSamples::ParkCheck::StaticClass()) != nullptr)
        return true;
    ErrorString("The park check could not be added.");
    return false;
}

// The start scene's world: a root with the ground, a ramp with its tuned lip, a marker beside
// the lip, the rider's spawn point and a crate that falls onto the ground.
bool AddStartWorld(SceneContent& scene)
{
    GameObject& world = scene.CreateGameObject("World", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& ground = scene.CreateGameObject("Ground", &world, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& ramp = scene.CreateGameObject("Ramp", &world, Vector3f(12.0f, 0.0f, 0.0f));
    GameObject& lip = scene.CreateGameObject("Ramp Lip", &ramp, Vector3f(2.5f, 1.5f, 0.0f));
    scene.CreateGameObject("Lip Marker", &world, Vector3f(15.0f, 2.0f, 0.0f));
    GameObject& spawnPoint = scene.CreateGameObject("Spawn Point", &world, Vector3f(0.0f, 0.5f, 0.0f));
    return AddRampTuning(scene, lip, spawnPoint) && AddParkCheck(scene, world) && AddPhysicsContent(scene, world, ground) &&
           scene.AddHierarchy(world);
}

const SceneContentFunction kStartSceneContents[] = {
    &AddStartWorld,
    &AddGroundCheckerTexture,
    &AddFirstMaterial,
    &AddRideClip,
    &AddToneClip,
};

const BuildScene kBuildScenes[] = {
    {"Assets/Scenes/Start.scene", kStartSceneContents, sizeof(kStartSceneContents) / sizeof(kStartSceneContents[0])},
};
}

const BuildScene* GetBuildScenes(size_t& outCount)
{
    outCount = sizeof(kBuildScenes) / sizeof(kBuildScenes[0]);
    return kBuildScenes;
}
