// One fixed step of the rider rig while it rides (the bike body on the ground, its four trigger
// sensors, the rider state, the bike physics controller and the rider animator, each frame of the
// player loop one fixed step of 1/60 s) against the same physics scene without the game scripts.
// "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/WheelSensor.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// One value serves as the clock's advance, the fixed step and the longest allowed frame; if they
// differed, a frame could run no fixed step or several.
constexpr float kStep = 1.0f / 60.0f;
// The count of timed iterations and also of steps in each speedup measurement: 600 steps are 10
// seconds of ride.
constexpr int kSteps = 600;
// Seconds shown to the engine as platform time. Only RunSteps moves it, and it is not reset
// between scenes, so time runs on from one scene to the next.
double s_Clock = 0.0;

// Produces the manager and puts it in its slot without waking it, so the caller can configure it
// first and must call AwakeFromLoad itself. The slot has to be the one that belongs to the Manager
// type, as nothing here checks it.
template<class Manager>
Manager& ProduceManager(int slot, MemoryLabel label)
{
    auto* manager = static_cast<Manager*>(Object::Produce(Manager::kClassID, 0, label, kCreateObjectDefault));
    GetManagerContext().managers[slot] = manager;
    return *manager;
}

// The engine with physics, animation, scripting and the game, brought up once for the program.
void StartRiderRigEngine()
{
    // The initialiser of a function's static runs once, so later calls return at once and the
    // managers are not produced twice.
    static const bool s_Started = [] {
        RegisterScriptedClassesForTests();
        InvokePhysicsClassRegistrations();
        InvokeAnimationClassRegistrations();
        EnsureGameClasses();
        // Static although the lambda runs only once: the host has to outlive this call and stay up
        // until the program ends.
        static ScriptHostForTests s_Host;
        s_Host.Start("RiderRigBenchmarks", {"Game.dll"});
        ProduceManager<PhysicsManager>(kPhysicsManagerSlot, kMemManager).AwakeFromLoad(kAwakeFromLoadDefault);
        // Replaced before the time manager is produced, so a start time it reads comes from
        // s_Clock and not from real time.
        SetPlatformClock([] { return s_Clock; });
        auto& time = ProduceManager<TimeManager>(kTimeManagerSlot, kMemBaseObject);
        time.Reset();
        time.AwakeFromLoad(kAwakeFromLoadDefault);
        time.SetFixedDeltaTime(kStep);
        // With the maximum equal to the fixed step, a slow or uneven frame cannot ask for more
        // than one step.
        time.SetMaximumDeltaTime(kStep);
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        return true;
    }();
    (void)s_Started;
}

// Runs count frames of one fixed step each; 30 of them are half a second of ride, and a count of
// zero does nothing.
void RunSteps(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the loop runs; otherwise the first frame would see no time
        // passed.
        s_Clock += kStep;
        PlayerLoop(false);
    }
}

// The rider rig on a long ground box: with the scripts it rides with the drive input held;
// without them the same bodies, triggers and animation only simulate.
class RiderRigScene
{
public:
    // Builds the same objects, colliders and clips in both cases and adds the scripts last, so the
    // two timings differ by the scripts and by the body's starting kinematic state.
    // StartRiderRigEngine must have run before.
    explicit RiderRigScene(bool scripts)
    {
        namespace Names = GameNames::Rider;
        namespace Clips = GameNames::RiderAnimation;
        // Ground and bike slide without friction, so the ride keeps its speed above the stall's.
        m_Slippery = static_cast<PhysicMaterial*>(Object::Produce(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Slippery->m_DynamicFriction = m_Slippery->m_StaticFriction = 0.0f;
        m_Slippery->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0.
        GameObject& ground = Make("Ground", nullptr, Vector3f(0.0f, -0.5f, 0.0f));
        ground.SetLayer(13);
        auto* floor = static_cast<BoxCollider*>(AddComponentByClassID(ground, BoxCollider::kClassID));
        // Reaches 50,000 to each side of x = 0.
        floor->SetSize(Vector3f(100000.0f, 1.0f, 4.0f));
        floor->SetMaterial(PPtr<PhysicMaterial>(m_Slippery));
        GameObject& bike = Make(Names::kRiderObject, nullptr, Vector3f(0.0f, 0.25f, 0.0f));
        bike.SetLayer(2);
        auto* frame = static_cast<BoxCollider*>(AddComponentByClassID(bike, BoxCollider::kClassID));
        // The frame is 0.4 high around y = 0.25, so it starts with its underside at 0.05, just
        // above the ground.
        frame->SetSize(Vector3f(2.0f, 0.4f, 0.6f));
        frame->SetMaterial(PPtr<PhysicMaterial>(m_Slippery));
        auto* body = static_cast<Rigidbody*>(AddComponentByClassID(bike, Rigidbody::kClassID));
        body->SetConstraints(8 | 16 | 32);
        // With the scripts the body starts kinematic and is left to them; without them it must be
        // simulated from the start, as nothing would release it.
        body->SetIsKinematic(scripts);
        // The order counts: the loop gives the first two entries a WheelSensor and the others a
        // GroundSensor. The wheel spheres centre at 0.25 - 0.3 = -0.05 and with radius 0.3 reach
        // into the ground, while the body spheres start at 0.75 - 0.3 = 0.45, clear of it.
        const std::pair<const char*, Vector3f> sensors[] = {{Names::kWheelSensorA, Vector3f(0.6f, -0.3f, 0.0f)},
                                                            {Names::kWheelSensorB, Vector3f(-0.6f, -0.3f, 0.0f)},
                                                            {Names::kBodySensorA, Vector3f(0.5f, 0.5f, 0.0f)},
                                                            {Names::kBodySensorB, Vector3f(-0.5f, 0.5f, 0.0f)}};
        for (int i = 0; i < 4; ++i)
        {
            GameObject& sensor = Make(sensors[i].first, &bike, sensors[i].second);
            sensor.SetLayer(2);
            auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(sensor, SphereCollider::kClassID));
            sphere->SetRadius(0.3f);
            sphere->SetIsTrigger(true);
            if (scripts && i < 2)
                Managed(sensor).AddComponentOfType<WheelSensor>();
            else if (scripts)
                Managed(sensor).AddComponentOfType<GroundSensor>();
        }
        // Bare children that carry nothing but a name and a transform.
        for (const char* name : {Names::kProbeOrigin, Names::kPoseObject, GameNames::Bike::kWheelObjectA, GameNames::Bike::kWheelObjectB,
                                 Clips::kWheelModelA, Clips::kWheelModelB, GameNames::Bike::kRiderRoot})
            Make(name, &bike, Vector3f(0.0f, 0.0f, 0.0f));
        Make(Names::kStartMarker, nullptr, Vector3f(-5.0f, 0.0f, 0.0f));
        Make(GameNames::Bike::kChaseCameraObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& model = Make(GameNames::Bike::kBikeModel, &bike, Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& bone = Make("RiderSpineBone", &model, Vector3f(0.0f, 0.9f, 0.0f));
        // Produced by hand instead of through AddComponentByClassID, so that its clips and play
        // setting are in place before it joins the model.
        auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animation->SetPlayAutomatically(false);
        for (const char* clip : {Clips::kPitchClip, Clips::kSlowPoseClip, Clips::kIdleClip, Clips::kRideStartClip})
            animation->AddClip(&MakeClip(clip));
        model.AddComponentEntry(*animation);
        // Made in both cases so that the hierarchies match; only the component on it depends on
        // the scripts.
        GameObject& ui = Make(GameNames::Scoring::kUIObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
        if (!scripts)
            return;
        Managed(ui).AddComponentOfType<UIController>();
        // The drive input is held by hand: the per-frame reading of the controls is off.
        m_Controls = Managed(bike).AddComponentOfType<PlayerControls>().Get();
        m_Controls->SetEnabled(false);
        // No trick is asked for: the trick controller is there, switched off, for the rider's calls.
        Managed(bike).AddComponentOfType<TrickController>()->SetEnabled(false);
        Managed(bike).AddComponentOfType<RiderController>();
        // The bone is assigned here, before the first step of the player loop runs.
        Managed(bike).AddComponentOfType<RiderAnimator>()->bodyBone = &Managed(bone);
        Managed(bike).AddComponentOfType<BikePhysics>();
        // Set once all scripts are on the bike and left so for the scene's life.
        m_Controls->IsLocked = true;
    }
    // Roots go in reverse order of making and take their children with them. Clips and material
    // follow once no collider or animation uses them, and the collection comes last, when the
    // wrappers' native objects are gone. The next scene reuses the same names, so nothing of this
    // one may stay behind.
    ~RiderRigScene()
    {
        for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
            DestroyObjectHighLevel(*it);
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
        DestroySingleObject(m_Slippery);
        Managed::CollectGarbage();
    }

private:
    // Gives the scripting side's view of a native object. The method does not hide the namespace
    // of the same name in the destructor, since a name before :: is looked up only among
    // namespaces and types.
    static VornaEngine::GameObject& Managed(GameObject& native)
    {
        return *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    }
    // Only parentless objects are recorded in m_Roots; a child recorded there too would be
    // destroyed twice. The position is set after the parent, so it is an offset from the parent:
    // the first wheel sensor lands 0.6 ahead of the bike's centre.
    GameObject& Make(const char* name, GameObject* parent, const Vector3f& local)
    {
        GameObject* made = CreateGameObject(name);
        if (parent == nullptr)
            m_Roots.push_back(made);
        else
            made->GetTransform()->SetParent(parent->GetTransform(), false);
        made->GetTransform()->SetLocalPosition(local);
        return *made;
    }
    // A clip with one curve rising from 0 to 1 over 2 seconds, enough to give the animation
    // something to sample. All its fields are filled before AwakeFromLoad, and the scene keeps it
    // for destruction.
    AnimationClip& MakeClip(const char* name)
    {
        auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName(name);
        clip->m_Legacy = true;
        clip->m_WrapMode = 8;
        FloatCurve& record = clip->m_FloatCurves.emplace_back();
        record.curve.AddKey(Keyframe(0.0f, 0.0f));
        record.curve.AddKey(Keyframe(2.0f, 1.0f));
        record.attribute = "m_Value";
        clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Clips.push_back(clip);
        return *clip;
    }

    std::vector<GameObject*> m_Roots;
    std::vector<AnimationClip*> m_Clips;
    // Null in a scene without scripts; the component belongs to the bike, so the destructor leaves
    // it alone.
    PlayerControls* m_Controls = nullptr;
    PhysicMaterial* m_Slippery = nullptr;
};

// Steps of one scene: built, started and settled first, so only riding steps are timed.
double SecondsForSteps(bool scripts, int steps)
{
    // Lives until the seconds are taken, so neither building nor tearing down is counted.
    RiderRigScene scene(scripts);
    RunSteps(30);
    return SecondsFor([] { RunSteps(1); }, steps);
}
}

static void RiderRigFixedStep(benchmark::State& state)
{
    StartRiderRigEngine();
    {
        // The inner block destroys this scene before the comparison scenes are built; otherwise
        // two rigs would be simulated together.
        RiderRigScene scene(true);
        RunSteps(30);
        for (auto _ : state)
            RunSteps(1);
    }
    const double measured = SecondsForSteps(true, kSteps);
    const double baseline = SecondsForSteps(false, kSteps);
    // The baseline does less work, so a value below 1 is the normal case: 2 ms against 4 ms gives
    // 0.5.
    state.counters["speedup"] = baseline / measured;
}
// A bounded ride: the ground is long enough for every timed step.
BENCHMARK(RiderRigFixedStep)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
