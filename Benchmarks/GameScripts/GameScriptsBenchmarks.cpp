// The update walk over 10,000 script components against a plain walk doing the same work,
// and starting and resuming 10,000 coroutines through the engine against driving the same
// managed enumerators by hand. The plain walk keeps what the engine's must: slots that calls
// may change while they are walked (read by index, an emptied slot skipped; it once walked a
// relinked list, each member moved back before its call, which the engine gave up), a virtual
// Update per component, the component's checks (a script instance, started, enabled on an
// active game object, an Update method) and a managed call with its target held, its frame
// kept and its exceptions caught (it once made bare virtual calls over an array). The plain walk
// holds each target by counting it for the call; the engine's holds it through the component's
// handle, whose reference passes to the call should the component let go of it meanwhile. The
// "speedup" counter is baseline time / measured time over the same work (below 1: slower
// than the baseline).
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/PlainManagedCall.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace Bench
{
VORNA_ASSEMBLY(BenchAssembly, "GameScriptsBenchmarks.dll")

class Pedal : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Pedal, VornaEngine::GameBehaviour)
public:
    void Update() { ++m_Turns; }
    Managed::Enumerator TwoFrames()
    {
        co_yield nullptr;
        co_yield nullptr;
    }
    int64_t m_Turns;
};
}

VORNA_CLASS_BEGIN(Bench::Pedal, "Bench", "Pedal", Bench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

namespace
{
constexpr int kCount = 10000;

int32_t s_FrameCount = 0;
const DelayedCallTimeSource s_TimeSource = {
    []() { return 0.0; },
    []() { return 0.0; },
    []() { return 0.0; },
    []() { return s_FrameCount; },
};

// The script behind a plain component: its managed instance's count and its Update.
struct PlainScript
{
    std::atomic<int32_t> count{1};
    int64_t m_Turns = 0;
    __attribute__((noinline)) void Update() { ++m_Turns; }
};

struct PlainGameObject
{
    bool active = true;
};

struct PlainComponent
{
    virtual ~PlainComponent() = default;
    virtual void Update()
    {
        if (script == nullptr || !started || method == nullptr || !enabled || !gameObject->active)
            return;
        PlainManagedCall(script->count, method, thrown, [this] { script->Update(); });
    }
    PlainGameObject* gameObject = nullptr;
    PlainScript* script = nullptr;
    const void* method = nullptr;
    bool started = true;
    bool enabled = true;
    std::exception_ptr thrown;
};

// Walks the members' slots by index, reading the count at every step, so that a call may
// append members (they wait for the next walk) or empty a slot (it is skipped).
void PlainUpdateWalk(const std::vector<PlainComponent*>& slots)
{
    for (size_t index = 0; index < slots.size(); ++index)
        if (PlainComponent* component = slots[index])
            component->Update();
}

void EnsureEnvironment()
{
    RunBenchmarkBringUpOnce([] {
        RegisterScriptHostClassesForTests();
        StartRegisteredClassesForTests();
        const char* arguments[] = {"GameScriptsBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        auto* manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = manager;
        manager->GetAssemblyNames() = {"VornaEngine.dll", "GameScriptsBenchmarks.dll"};
        manager->AwakeFromLoad(kAwakeFromLoadDefault);
        GetManagerContext().managers[kDelayedCallManagerSlot] =
            Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        SetDelayedCallTimeSource(&s_TimeSource);
        ResetGameScriptClasses();
    });
}

GameBehaviour& AddPedal(GameObject& gameObject, GameScript& script)
{
    auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptPPtr(script.GetInstanceID());
    gameObject.AddComponentEntry(*behaviour);
    return *behaviour;
}

GameScript& PedalScript()
{
    static GameScript* s_Script = CreateGameScript(ScriptingManager::FindClassInContext("GameScriptsBenchmarks.dll", "Bench", "Pedal"));
    return *s_Script;
}

void BM_ScriptUpdateDispatch(benchmark::State& state)
{
    EnsureEnvironment();
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i)
    {
        objects.push_back(CreateGameObject("pedal"));
        AddPedal(*objects.back(), PedalScript());
    }
    std::vector<PlainComponent*> slots;
    std::vector<std::unique_ptr<PlainGameObject>> plainObjects;
    std::vector<std::unique_ptr<PlainScript>> plainScripts;
    std::vector<std::unique_ptr<PlainComponent>> plain;
    for (int i = 0; i < kCount; ++i)
    {
        plainObjects.push_back(std::make_unique<PlainGameObject>());
        plainScripts.push_back(std::make_unique<PlainScript>());
        plain.push_back(std::make_unique<PlainComponent>());
        plain.back()->gameObject = plainObjects.back().get();
        plain.back()->script = plainScripts.back().get();
        plain.back()->method = plainScripts.back().get();
        slots.push_back(plain.back().get());
    }

    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    ReportSpeedup(
        state, [] { GetBehaviourManager().Update(); },
        [&] {
            PlainUpdateWalk(slots);
            benchmark::DoNotOptimize(plainScripts.front()->m_Turns);
        },
        20);

    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_ScriptUpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_CoroutineStartAndResume(benchmark::State& state)
{
    EnsureEnvironment();
    GameObject* gameObject = CreateGameObject("rider");
    GameBehaviour& behaviour = AddPedal(*gameObject, PedalScript());
    Bench::Pedal& pedal = *static_cast<Bench::Pedal*>(behaviour.GetInstance());
    DelayedCallManager& calls = GetDelayedCallManager();

    // Start 10,000, then resume each of them twice, one frame apart.
    auto engine = [&] {
        for (int i = 0; i < kCount; ++i)
        {
            Managed::Enumerator routine = pedal.TwoFrames();
            Coroutine::Start(behaviour, Managed::AsObject(routine.Get()), nullptr);
        }
        for (int frame = 0; frame < 2; ++frame)
        {
            ++s_FrameCount;
            calls.Update(kRunDynamicFrameRate);
        }
    };
    auto byHand = [&] {
        std::vector<Managed::Enumerator> routines;
        routines.reserve(kCount);
        for (int i = 0; i < kCount; ++i)
            routines.push_back(pedal.TwoFrames());
        for (int step = 0; step < 3; ++step)
            for (Managed::Enumerator& routine : routines)
                Managed::EnumeratorMoveNext(Managed::AsObject(routine.Get()));
    };

    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kCount);
    ReportSpeedup(state, engine, byHand, 5);

    DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_CoroutineStartAndResume)->Unit(benchmark::kMillisecond);
}
