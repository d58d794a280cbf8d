/*
 * Runs the rider scripts against a real engine and scripting runtime inside the test program. One
 * global environment starts the runtime and its managers once for the whole run, and every case
 * then builds and removes its own scene on top of them. State that outlives a case, such as layer
 * collisions, tweens, delayed calls and the preference store, is therefore put back in the
 * fixture's TearDown. MakeRig assembles the bike from the bottom up, and RunFrames moves a
 * hand-driven clock and runs the player loop, so time passes only as frames are asked for.
 */
#include "Tests/Game/Rider/RiderTestRig.h"

#include "Classes/InternalCallRegistrations.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRendererClassRegistrations.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/ManagersForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// Seconds reported by the platform clock. RunFrames adds to it and nothing sets it back between
// cases, so cases must measure time differences and not absolute times.
double s_RiderClock = 0.0;

using testmanagers::ProduceManager;
using testmanagers::ReleaseManager;

class RiderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        InvokeMeshClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeAnimationClassRegistrations();
        InvokeAudioClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeParticleSystemClassRegistrations();
        InvokeParticleSystemRendererClassRegistrations();
        InvokeInputClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureGameClasses();
        EnsureUIToolkitClasses();
        // The internal call list is handed over before the scripting runtime starts, and the
        // assembly names below are set before the script manager awakes.
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"RiderStateTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        auto* scripts = ProduceManager<GameScriptManager>(kGameScriptManagerSlot, kMemScriptManager);
        scripts->GetAssemblyNames() = {"VornaEngine.dll", "Game.dll"};
        scripts->AwakeFromLoad(kAwakeFromLoadDefault);
        ProduceManager<DelayedCallManager>(kDelayedCallManagerSlot, kMemBaseObject);
        ProduceManager<InputManager>(kInputManagerSlot, kMemManager);
        ProduceManager<PhysicsManager>(kPhysicsManagerSlot, kMemManager)->AwakeFromLoad(kAwakeFromLoadDefault);
        // The test clock goes in before the time manager is reset, so the manager's first readings
        // already come from s_RiderClock and not from real time.
        SetPlatformClock([] { return s_RiderClock; });
        TimeManager* time = ProduceManager<TimeManager>(kTimeManagerSlot, kMemBaseObject);
        time->Reset();
        time->AwakeFromLoad(kAwakeFromLoadDefault);
    }

    void TearDown() override
    {
        // Scripts that are still alive go first, while the managers and the scripting runtime they
        // may call on still exist.
        dynamic_array<Object*> scripts(kMemTempAlloc);
        Object::FindObjectsOfType(GameScript::kClassID, scripts, false);
        for (Object* script : scripts)
            DestroySingleObject(script);
        // The exact reverse of the order in which SetUp produced the managers, with the script
        // manager last.
        for (int slot : {kTimeManagerSlot, kPhysicsManagerSlot, kInputManagerSlot, kDelayedCallManagerSlot, kGameScriptManagerSlot})
            ReleaseManager(slot);
        SetPlatformClock(nullptr);
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// The initialiser runs before main, which registers the environment ahead of the test run. The
// test framework takes ownership and deletes it, so nothing here may.
testing::Environment* const s_RiderEnvironment = testing::AddGlobalTestEnvironment(new RiderEnvironment);

}

VornaEngine::GameObject& ridertest::ManagedObject(GameObject& native)
{
    return *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
}

using ridertest::AddScript;
using ridertest::ManagedObject;

// Gives each case fresh preferences, progress data and time, because the managers themselves are
// shared by all cases.
void RiderSceneTest::SetUp()
{
    // The store is a member of the fixture, so TearDown has to unset it before the fixture is
    // destroyed.
    SetPlayerPreferenceStore(&m_Preferences);
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    GetTimeManager().ResetTime(true);
    // Every case starts with the rider's bail layers apart, as a level does.
    for (int other : {RiderController::kUpperBailLayer, RiderController::kLowerBailLayer})
        GetPhysicsManager().IgnoreLayerCollision(RiderController::kRiderLayer, other, true);
}

void RiderSceneTest::TearDown()
{
    // The list holds root objects only; children go with their parents. Roots are destroyed newest
    // first, so the UI object and the marker go before the bike.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectHighLevel(*it);
    m_Objects.clear();
    // The clips go after the objects, since the rig's animation refers to them until it is
    // destroyed.
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
    TweenKit::KillAll();
    // A tick of zero seconds runs the tween update once after the kill without advancing any time.
    TweenKit::Tick(0.0f);
    GetDelayedCallManager().ClearAll();
    // Cleared before the collection at the end, because a static reference would keep the old
    // progress data alive.
    GameDataManager::s_Instance = nullptr;
    // The physics manager survives the case, so the ignored layer pairs from SetUp are made to
    // collide again.
    for (int other : {RiderController::kUpperBailLayer, RiderController::kLowerBailLayer})
        GetPhysicsManager().IgnoreLayerCollision(RiderController::kRiderLayer, other, false);
    SetPlayerPreferenceStore(nullptr);
    Managed::CollectGarbage();
}

// The block gets a collider but no rigid body, which is what keeps it static. The fixture owns the
// object and destroys it in TearDown.
GameObject& RiderSceneTest::MakeBlock(const Vector3f& center, const Vector3f& size, int layer)
{
    GameObject* block = CreateGameObject("Block");
    m_Objects.push_back(block);
    block->SetLayer(layer);
    block->GetTransform()->SetPosition(center);
    static_cast<BoxCollider*>(AddComponentByClassID(*block, BoxCollider::kClassID))->SetSize(size);
    return *block;
}

// Scripts wake as soon as they are added, so the order matters: the hierarchy and its named
// objects come first, then the sibling scripts, and the rider controller last. Call it once per
// case, since a second call would overwrite the member pointers to the first rig.
void RiderSceneTest::MakeRig(const Vector3f& position)
{
    namespace Names = GameNames::Rider;
    m_Bike = CreateGameObject("Bike");
    m_Objects.push_back(m_Bike);
    m_Bike->SetLayer(kRigLayer);
    Transform& bikeTransform = *m_Bike->GetTransform();
    bikeTransform.SetPosition(position);
    static_cast<BoxCollider*>(AddComponentByClassID(*m_Bike, BoxCollider::kClassID))->SetSize(Vector3f(2.0f, 0.4f, 0.6f));
    m_Body = static_cast<Rigidbody*>(AddComponentByClassID(*m_Bike, Rigidbody::kClassID));
    // Pitch (about z) and the run's plane only.
    m_Body->SetConstraints(8 | 16 | 32);

    // The local position is relative to the bike's centre. Parts are not put in m_Objects, because
    // they are destroyed along with the bike.
    auto child = [&](const char* name, const Vector3f& local) -> GameObject& {
        GameObject* part = CreateGameObject(name);
        part->SetLayer(kRigLayer);
        Transform& transform = *part->GetTransform();
        transform.SetParent(&bikeTransform, false);
        transform.SetLocalPosition(local);
        return *part;
    };
    // A wheel reaches 0.3 + 0.3 = 0.6 below the bike's centre, while the solid box ends at 0.2.
    // Being triggers, the wheels carry no weight: the bike rests on its box, with the spheres up
    // to 0.4 deep in the ground and so in contact.
    auto wheel = [&](const char* name, float x) {
        GameObject& part = child(name, Vector3f(x, -0.3f, 0.0f));
        auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID));
        sphere->SetRadius(0.3f);
        sphere->SetIsTrigger(true);
        return AddScript<WheelSensor>(part);
    };
    // These boxes span 0.3 to 0.7 above the centre, clear of the solid box, whose top is at 0.2.
    // An upright bike keeps them off the ground; one lying on its back pushes them into it.
    auto body = [&](const char* name, float x) {
        GameObject& part = child(name, Vector3f(x, 0.5f, 0.0f));
        auto* box = static_cast<BoxCollider*>(AddComponentByClassID(part, BoxCollider::kClassID));
        box->SetSize(Vector3f(0.4f, 0.4f, 0.4f));
        box->SetIsTrigger(true);
        return AddScript<GroundSensor>(part);
    };
    m_WheelA = wheel(Names::kWheelSensorA, 0.6f);
    m_WheelB = wheel(Names::kWheelSensorB, -0.6f);
    m_BodyA = body(Names::kBodySensorA, 0.5f);
    m_BodyB = body(Names::kBodySensorB, -0.5f);
    child(Names::kProbeOrigin, Vector3f(0.0f, -0.2f, 0.0f));
    child(Names::kPoseObject, Vector3f(0.0f, 0.8f, 0.0f));
    // The marker is a root of its own at a fixed world position, so it neither moves with the bike
    // nor depends on where the rig is placed.
    GameObject* marker = CreateGameObject(Names::kStartMarker);
    m_Objects.push_back(marker);
    marker->GetTransform()->SetPosition(Vector3f(-5.0f, 0.0f, 0.0f));
    m_Pivot = &child(GameNames::Tricks::kSpinPivot, Vector3f(0.0f, 0.0f, 0.0f));
    m_Tilt = CreateGameObject("RiderTilt");
    m_Tilt->GetTransform()->SetParent(m_Pivot->GetTransform(), false);
    m_Offset = CreateGameObject("RiderOffset");
    m_Offset->GetTransform()->SetParent(m_Tilt->GetTransform(), false);
    GameObject& holder = child(GameNames::Tricks::kAnimationHolder, Vector3f(0.0f, 0.0f, 0.0f));
    // The animation is produced loose, filled with its clips and told not to play by itself, and
    // only then attached to the holder below.
    m_Animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Animation->SetPlayAutomatically(false);
    for (const GameNames::Tricks::TrickName& name : GameNames::Tricks::kTrickNames)
    {
        // Clip names are the trick's base name plus a suffix. The different lengths let a case
        // tell from the elapsed time which of the three is running.
        const std::pair<const char*, float> clips[] = {
            {GameNames::Tricks::kMainSuffix, 1.0f}, {GameNames::Tricks::kExitSuffix, 0.5f}, {GameNames::Tricks::kEndSuffix, 0.8f}};
        for (const auto& [suffix, length] : clips)
            m_Animation->AddClip(&MakeRigClip((std::string(name.clipBase) + suffix).c_str(), length));
    }
    holder.AddComponentEntry(*m_Animation);

    GameObject* uiObject = CreateGameObject(GameNames::Scoring::kUIObjectName);
    m_Objects.push_back(uiObject);
    m_UI = AddScript<UIController>(*uiObject);
    AttachHudLabelsForTests(*m_UI);
    // The cases set the input state by hand: the per-frame reading of the controls is off.
    m_Controls = AddScript<PlayerControls>(*m_Bike);
    m_Controls->SetEnabled(false);
    m_Audio = AddScript<BikeAudio>(*m_Bike);
    // The bike's sources, silent without an audio manager; their pitch and volume still read back.
    for (Managed::Ref<VornaEngine::AudioSource>* source :
         {&m_Audio->switchSound, &m_Audio->rollingSound, &m_Audio->bodyContactSound, &m_Audio->wheelBSound, &m_Audio->startSound,
          &m_Audio->impactSound, &m_Audio->trickSound})
        *source = ManagedObject(*m_Bike).AddComponentOfType<VornaEngine::AudioSource>();
    m_Score = AddScript<ScoreManager>(*m_Bike);
    m_Score->SetEnabled(false);
    // What scoring's start-up would set.
    m_Score->ui = m_UI;
    m_Score->lastTrick = Managed::New<TrickInfo>();
    // This reaches through currentRecord, so the record must already exist once the script has
    // been added.
    m_Score->currentRecord->tricks = Managed::New<ComboRecord::TrickList>();
    m_Tricks = AddScript<TrickController>(*m_Bike);
    // Set after the script has woken but before the first frame, in which its start-up runs.
    m_Tricks->TiltTransform = ManagedObject(*m_Tilt).GetTransform();
    m_Tricks->OffsetTransform = ManagedObject(*m_Offset).GetTransform();
    m_Rider = AddScript<RiderController>(*m_Bike);
    // The link back to the rider has to wait until here, because the rider is the last script
    // added.
    m_Score->rider = m_Rider;
}

AnimationClip& RiderSceneTest::MakeRigClip(const char* name, float length)
{
    AnimationClip& clip = MakeLegacyTestClip(name, length);
    m_Clips.push_back(&clip);
    return clip;
}

// The clock moves before the loop runs, so each frame sees a step of m_FrameSeconds. At the
// default 0.02, 50 frames make one second. A count of zero or less runs nothing.
void RiderSceneTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        s_RiderClock += m_FrameSeconds;
        PlayerLoop(false);
    }
}

// Physics stores which pairs are ignored, so the answer is inverted.
bool RiderSceneTest::LayersCollide(int a, int b)
{
    return !GetPhysicsManager().GetIgnoreLayerCollision(a, b);
}
