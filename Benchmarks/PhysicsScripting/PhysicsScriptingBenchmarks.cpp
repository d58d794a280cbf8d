// The physics scripting API against the engine calls it makes: rigid-body velocity reads and
// writes and AddForce through the managed Rigidbody (member, internal call, engine body) against
// Rigidbody's own calls, and RaycastAll into a managed hit array against the physics manager's
// all-hits query. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
constexpr int kBodyCalls = 200000;
constexpr int kRays = 20000;

// The engine with physics and scripting, brought up once for the program.
PhysicsManager& PhysicsScriptingEngine()
{
    static PhysicsManager* s_Manager = [] {
        RegisterScriptHostClassesForTests();
        InvokePhysicsClassRegistrations();
        static ScriptHostForTests s_Host;
        s_Host.Start("PhysicsScriptingBenchmarks", {});
        PhysicsManager* manager = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        SetManagerInContext(kPhysicsManagerSlot, manager);
        return manager;
    }();
    return *s_Manager;
}

void BM_RigidbodyVelocityAndForce(benchmark::State& state)
{
    PhysicsScriptingEngine();
    GameObject* gameObject = CreateGameObject("body");
    Rigidbody& body = *static_cast<Rigidbody*>(AddComponentByClassID(*gameObject, Rigidbody::kClassID));
    body.SetUseGravity(false);
    auto* managed = static_cast<VornaEngine::Rigidbody*>(GetOrCreateScriptingWrapper(&body));
    const auto throughBindings = [&] {
        for (int i = 0; i < kBodyCalls; ++i)
        {
            VornaEngine::Vector3 velocity = managed->GetVelocity();
            velocity.x = float(i & 7);
            managed->SetVelocity(velocity);
            managed->AddForceDefaultMode(VornaEngine::Vector3{0.0f, 1.0f, 0.0f});
        }
    };
    const auto direct = [&] {
        for (int i = 0; i < kBodyCalls; ++i)
        {
            Vector3f velocity = body.GetVelocity();
            velocity.x = float(i & 7);
            body.SetVelocity(velocity);
            body.AddForce(Vector3f(0.0f, 1.0f, 0.0f), 0);
        }
    };
    for (auto _ : state)
        throughBindings();
    ReportSpeedup(state, throughBindings, direct, 1);
}
BENCHMARK(BM_RigidbodyVelocityAndForce)->Unit(benchmark::kMillisecond);

void BM_RaycastAllIntoAManagedArray(benchmark::State& state)
{
    PhysicsManager& manager = PhysicsScriptingEngine();
    // A row of eight boxes along z: every ray meets all of them.
    for (int i = 0; i < 8; ++i)
    {
        GameObject* gameObject = CreateGameObject("box");
        gameObject->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, 3.0f + 2.0f * float(i)));
        AddComponentByClassID(*gameObject, BoxCollider::kClassID);
    }
    int64_t hits = 0;
    const auto throughBindings = [&] {
        for (int i = 0; i < kRays; ++i)
            hits += ScriptingArrayLength(
                VornaEngine::Physics::RaycastAllFromPoints(VornaEngine::Vector3{0, 0, 0}, VornaEngine::Vector3{0, 0, 1}, 100.0f, -1, 0).Get());
    };
    const auto direct = [&] {
        for (int i = 0; i < kRays; ++i)
            hits += int64_t(manager.RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), -1, 0, 100.0f).size());
    };
    for (auto _ : state)
        throughBindings();
    ReportSpeedup(state, throughBindings, direct, 1);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAllIntoAManagedArray)->Unit(benchmark::kMillisecond);
}
