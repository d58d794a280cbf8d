// The start fixture's two scenes and what each one holds: the engine's sample content, built
// with the game's shared assets. Content of later modules joins a scene by adding its content
// function to the scene's list.
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"
#include "Tools/ContentBuilder/Fixtures/BuilderRampContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/StartCanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/StartScrollViewContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Fixtures/HaloAndScreenImageContent.h"
#include "Tools/ContentBuilder/Fixtures/LightContent.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"
#include "Tools/ContentBuilder/Fixtures/LipBarContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"
#include "Tools/ContentBuilder/Fixtures/PhysicsContent.h"
#include "Tools/ContentBuilder/Fixtures/AnimatorContent.h"
#include "Tools/ContentBuilder/Fixtures/HumanFigureContent.h"
#include "Tools/ContentBuilder/Fixtures/PropLookContent.h"
#include "Tools/ContentBuilder/Fixtures/RampTuningContent.h"
#include "Tools/ContentBuilder/Fixtures/RideClipContent.h"
#include "Tools/ContentBuilder/Fixtures/RiderRigContent.h"
#include "Tools/ContentBuilder/SampleScripts/ParkCheck.h"
#include "Tools/ContentBuilder/SampleScripts/SignBoard.h"
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LeaderboardCheckContent.h"
#include "Tools/ContentBuilder/Fixtures/RawFetchContent.h"
#include "Tools/ContentBuilder/Fixtures/SampleBundleContent.h"
#include "Tools/ContentBuilder/Fixtures/SceneTourContent.h"
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"
#include "Tools/ContentBuilder/Fixtures/StaticBatchContent.h"
#include "Tools/ContentBuilder/Fixtures/TextContent.h"
#include "Tools/ContentBuilder/Fixtures/TextureContent.h"
#include "Tools/ContentBuilder/Fixtures/TouchControlsContent.h"

namespace
{
// A stored call of the park check's event: the lip tuning's Announce with a text.
void AddParkCheckCall(VornaEngine::Events::PersistentEvent& event, BmxSamples::RampTuning& tuning, const char* text, int32_t state)
{
    Managed::Ref<VornaEngine::Events::StoredCall> call = Managed::New<VornaEngine::Events::StoredCall>();
    call->m_CallTarget = &tuning;
    call->m_CallMethodName = System::String::New("Announce");
    call->m_CallMode = VornaEngine::Events::kStoredCallStringArgument;
    call->m_CallArguments->m_StoredString = System::String::New(text);
    call->m_CallState = state;
    event.GetStoredCallGroup()->m_StoredCalls->Add(call);
}

// The world's check of the park (ParkCheck): it moves the lip marker under the ramp lip, then
// raises its event, whose stored calls reach the lip's tuning (the second one switched off).
bool AddParkCheck(SceneContent& scene, GameObject& world, GameObject& lip)
{
    GameBehaviour* check = AddContentScriptComponent(scene.GetBuild(), world, &BmxSamples::ParkCheck::StaticClass());
    GameBehaviour* tuning = lip.QueryComponent<GameBehaviour>();
    if (check == nullptr || tuning == nullptr || tuning->GetInstance() == nullptr)
    {
        ErrorString("The park check could not be added.");
        return false;
    }
    auto& instance = *static_cast<BmxSamples::ParkCheck*>(check->GetInstance());
    auto& lipTuning = *static_cast<BmxSamples::RampTuning*>(tuning->GetInstance());
    instance.m_OnChecked = Managed::New<VornaEngine::Events::PersistentEvent>();
    AddParkCheckCall(*instance.m_OnChecked, lipTuning, "the park check passed", 2);
    AddParkCheckCall(*instance.m_OnChecked, lipTuning, "a switched-off call", 0);
    return true;
}

// The world's name board (SignBoard): it asks for the rider's name on the on-screen keyboard.
bool AddSignBoard(SceneContent& scene, GameObject& world)
{
    if (AddContentScriptComponent(scene.GetBuild(), world, &BmxSamples::SignBoard::StaticClass()) == nullptr)
    {
        ErrorString("The sign board could not be added.");
        return false;
    }
    return true;
}

// The start scene's world: a root with the ground, a ramp with its tuned lip and the ride
// clip's Animation, a marker beside the lip, the rider's spawn point, a crate that falls onto
// the ground, a guide line and a trail on the turning lip. The ramp stands just behind the
// fixture cube, so the main camera sees the skinned bar standing at its lip.
bool AddStartWorld(SceneContent& scene)
{
    GameObject& world = scene.CreateGameObject("World", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& ground = scene.CreateGameObject("Ground", &world, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& ramp = scene.CreateGameObject("Ramp", &world, Vector3f(0.0f, 0.0f, 1.0f));
    GameObject& lip = scene.CreateGameObject("Ramp Lip", &ramp, Vector3f(2.5f, 1.5f, 0.0f));
    scene.CreateGameObject("Lip Marker", &world, Vector3f(3.0f, 2.0f, 1.0f));
    GameObject& spawnPoint = scene.CreateGameObject("Spawn Point", &world, Vector3f(0.0f, 0.5f, 0.0f));
    return AddRampTuning(scene, lip, spawnPoint) && AddParkCheck(scene, world, lip) && AddSignBoard(scene, world) && AddPhysicsContent(scene, world, ground) &&
           AddRideClip(scene, ramp) && AddLineAndTrail(scene, world, lip) && scene.AddHierarchy(world);
}

const SceneContentFunction kStartSceneContents[] = {
    &AddStartWorld,
    &AddMainCamera,
    &AddSunLight,
    &AddLitFixtureCube,
    &AddGroundCheckerTexture,
    &AddGroundSprite,
    &AddFirstMaterial,
    &AddSphereProp,
    &AddStaticBoxes,
    &AddScriptBoxes,
    &AddSpriteRow,
    &AddLipBar,
    &AddBuilderRamp,
    &AddRiderRig,
    &AddPropLook,
    &AddAnimatedMarker,
    &AddHumanFigure,
    &AddSunCurve,
    &AddGUIPanel,
    &AddGUIForm,
    &AddToneClip,
    &AddTextObjects,
    &AddHaloLamp,
    &AddScreenImage,
    &AddSceneTour,
    &AddRawFetch,
    &AddBundleLoad,
    &AddLeaderboardCheck,
    &AddDustParticles,
    &AddStartCanvas,
    &AddStartScrollView,
    &AddStartEventSystem,
    &AddTouchControls,
};

const SceneContentFunction kSecondSceneContents[] = {
    &AddSecondSceneMarker,
};

const BuildScene kBuildScenes[] = {
    {"Assets/Scenes/Start.scene", kStartSceneContents, sizeof(kStartSceneContents) / sizeof(kStartSceneContents[0])},
    {"Assets/Scenes/Second.scene", kSecondSceneContents, sizeof(kSecondSceneContents) / sizeof(kSecondSceneContents[0])},
};
}

const BuildScene* GetStartFixtureScenes(size_t& outCount)
{
    outCount = sizeof(kBuildScenes) / sizeof(kBuildScenes[0]);
    return kBuildScenes;
}
