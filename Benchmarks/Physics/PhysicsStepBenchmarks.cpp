// The engine's fixed physics step (simulate, pose write-back, reports) with crates on game
// objects against raw Bullet stepping the same boxes; 1,000 trigger pairs with stay handlers
// against the same pairs without (the stay messages' cost); closest and all-hits scene ray
// casts against btCollisionWorld::rayTest on the same Bullet world. "speedup" is baseline time
// over the engine's time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Physics/RawBulletBoxes.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Claims an "OnTriggerStay" handler for its game object.
class BenchStayHandler : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(BenchStayHandler, Vorna::Component, 319)
public:
    BenchStayHandler(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    uint32_t GetChangeNotificationMask() const override { return kChangeNotificationTrigger; }
};

IMPLEMENT_OBJECT_CLASS(BenchStayHandler, nullptr, nullptr, nullptr)

PhysicsManager& BenchManager()
{
    static PhysicsManager* s_Manager = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokePhysicsClassRegistrations();
        BenchStayHandler::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        auto* manager = new PhysicsManager(kMemManager, kCreateObjectDefault);
        SetManagerInContext(kPhysicsManagerSlot, manager);
        return manager;
    }();
    return *s_Manager;
}

// Game objects of one benchmark, destroyed with it.
class BenchObjects
{
public:
    ~BenchObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
    }
    GameObject& Make(const physx::PxVec3& position)
    {
        GameObject* gameObject = CreateGameObject("bench");
        gameObject->GetTransform<Transform>()->SetPosition(Vector3f(position.x, position.y, position.z));
        m_Objects.push_back(gameObject);
        return *gameObject;
    }
    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentByClassID(gameObject, T::kClassID));
    }

private:
    std::vector<GameObject*> m_Objects;
};

// The ground and the crates of RawBoxes, as game objects with colliders and bodies.
void BenchCrates(BenchObjects& objects, int count)
{
    BoxCollider& ground = BenchObjects::Add<BoxCollider>(objects.Make(physx::PxVec3(0.0f, -0.5f, 0.0f)));
    ground.SetSize(Vector3f(1000.0f, 1.0f, 1000.0f));
    for (int i = 0; i < count; ++i)
    {
        GameObject& crate = objects.Make(BenchBoxPosition(i, count));
        BenchObjects::Add<BoxCollider>(crate);
        BenchObjects::Add<Rigidbody>(crate);
    }
}

void BM_EngineFixedStep(benchmark::State& state)
{
    PhysicsManager& manager = BenchManager();
    const int count = int(state.range(0));
    BenchObjects objects;
    BenchCrates(objects, count);
    RawBoxes raw(count);
    // Both worlds step from rest on the ground, past the first contacts.
    auto engineStep = [&] { manager.FixedUpdate(kBenchStep); };
    for (int i = 0; i < 30; ++i)
    {
        engineStep();
        raw.Step();
    }
    for (auto _ : state)
        engineStep();
    // The baseline does the step's three jobs plainly: the simulation, the contact reports and
    // each moving body's pose read for its transform (it had only simulated).
    std::vector<RawBoxes::Pose> poses;
    ReportSpeedup(state, engineStep, [&] {
        raw.StepAndReport();
        raw.ReadPoses(poses);
        benchmark::DoNotOptimize(poses.data());
    }, 100);
}
BENCHMARK(BM_EngineFixedStep)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// 1,000 weightless balls, each inside a trigger of its own.
void BenchTriggerPairs(BenchObjects& objects, bool stayHandlers)
{
    for (int i = 0; i < 1000; ++i)
    {
        const physx::PxVec3 at(float(i % 32) * 3.0f, 0.0f, float(i / 32) * 3.0f);
        GameObject& trigger = objects.Make(at);
        BoxCollider& box = BenchObjects::Add<BoxCollider>(trigger);
        box.SetIsTrigger(true);
        if (stayHandlers)
            BenchObjects::Add<BenchStayHandler>(trigger);
        GameObject& ball = objects.Make(at);
        BenchObjects::Add<SphereCollider>(ball).SetRadius(0.2f);
        Rigidbody& body = BenchObjects::Add<Rigidbody>(ball);
        body.SetUseGravity(false);
        body.SetIsKinematic(true);
    }
}

// Measured with stay handlers on the triggers, the baseline without: "speedup" below 1 is what
// the stay messages cost.
void BM_TriggerPairsStep(benchmark::State& state)
{
    PhysicsManager& manager = BenchManager();
    auto step = [&] { manager.FixedUpdate(kBenchStep); };
    auto timed = [&](bool stayHandlers) {
        BenchObjects objects;
        BenchTriggerPairs(objects, stayHandlers);
        step();
        const double seconds = SecondsFor(step, 50);
        if (stayHandlers)
            for (auto _ : state)
                step();
        return seconds;
    };
    const double withStay = timed(true);
    const double withoutStay = timed(false);
    // The destroyed set's exits go out in this step.
    step();
    state.counters["pairs"] = 1000;
    state.counters["speedup"] = withoutStay / withStay;
}
BENCHMARK(BM_TriggerPairsStep)->Unit(benchmark::kMicrosecond);

void BM_SceneRaycasts(benchmark::State& state)
{
    PhysicsManager& manager = BenchManager();
    const bool allHits = state.range(0) != 0;
    BenchObjects objects;
    BenchCrates(objects, 500);
    manager.FixedUpdate(kBenchStep);
    btDiscreteDynamicsWorld& world = GetPhysicsScene()->getWorld();
    constexpr int kRays = 100000;
    auto origin = [](int i) { return Vector3f(float(i % 23) * 2.0f, 5.0f, float((i / 23) % 23) * 2.0f); };
    const Vector3f down(0.0f, -1.0f, 0.0f);
    size_t hits = 0;
    auto engine = [&] {
        for (int i = 0; i < kRays; ++i)
        {
            if (allHits)
                hits += manager.RaycastAll(origin(i), down, -1, 0, 10.0f).size();
            else
            {
                RaycastHit hit;
                hits += manager.Raycast(origin(i), down, hit, -1, 0, 10.0f);
            }
        }
    };
    auto raw = [&] {
        for (int i = 0; i < kRays; ++i)
        {
            const Vector3f from = origin(i);
            const btVector3 start(from.x, from.y, from.z), end(from.x, from.y - 10.0f, from.z);
            if (allHits)
            {
                btCollisionWorld::AllHitsRayResultCallback callback(start, end);
                world.rayTest(start, end, callback);
                hits += size_t(callback.m_collisionObjects.size());
            }
            else
            {
                btCollisionWorld::ClosestRayResultCallback callback(start, end);
                world.rayTest(start, end, callback);
                hits += callback.hasHit();
            }
        }
    };
    for (auto _ : state)
        engine();
    ReportSpeedup(state, engine, raw, 1);
    state.counters["rays"] = kRays;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SceneRaycasts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}
