// Cloning a 1,000-node hierarchy against building the same tree node by node; destroying
// 10,000 game objects through the batch-delete thread against deleting each object on the
// main thread; unloading unused assets over 100,000 objects against a mark pass over a
// node-based hash set. The "speedup" counter is baseline time / measured time.
#include <cstdarg>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GameObjectUtility/WokenGameObject.h"

namespace
{
class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject, 21)
public:
    Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

void EnsureSetUp()
{
    RunBenchmarkBringUpOnce([] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        Material::StaticRegisterClassID();
        RegisterAllClasses();
        CreateMessageHandlerRegistry();
        InitializeAllClasses();
        BuildMessageHandlerMatrix();
        PostInitializeAllClasses();
        CreateBatchDeleteThread();
        // Ended with the program's clean-ups, before the allocators go: the last unload leaves
        // 100,000 objects queued, and the thread freeing them during the process's exit crashed.
        AddInitCleanupPair(nullptr, [](void*) { ShutdownBatchDeleteThread(); }, 0);
        SetPrintConsoleHook(&QuietBenchmarkConsole);
    });
}

// A tree of count nodes, each with up to four children, in breadth-first order.
GameObject& MakeTree(int count)
{
    std::vector<Transform*> nodes;
    nodes.push_back(MakeWokenGameObject("Node", nullptr).GetTransform());
    for (int i = 1; i < count; ++i)
        nodes.push_back(MakeWokenGameObject("Node", nodes[(i - 1) / 4]).GetTransform());
    return nodes[0]->GetGameObject();
}

void DeleteEachOnMainThread(GameObject& root)
{
    std::vector<Object*> objects;
    std::vector<Transform*> stack = {root.GetTransform()};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            stack.push_back(&transform->GetChild(i));
        objects.push_back(&transform->GetGameObject());
        objects.push_back(transform);
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        Object::DeleteLocked(*it);
}

void BM_Clone1000NodeHierarchy(benchmark::State& state)
{
    EnsureSetUp();
    GameObject& source = MakeTree(1000);
    for (auto _ : state)
    {
        Object* copy = CloneObject(source);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyObjectHighLevel(copy);
        WaitForBatchDeletes();
        state.ResumeTiming();
    }
    std::vector<GameObject*> copies;
    ReportSpeedup(
        state, [&] { copies.push_back(static_cast<GameObject*>(CloneObject(source))); }, [&] { copies.push_back(&MakeTree(1000)); }, 5);
    for (GameObject* copy : copies)
        DestroyObjectHighLevel(copy);
    DestroyObjectHighLevel(&source);
    WaitForBatchDeletes();
}
BENCHMARK(BM_Clone1000NodeHierarchy)->Unit(benchmark::kMillisecond);

void BM_Destroy10000GameObjects(benchmark::State& state)
{
    EnsureSetUp();
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = MakeTree(10000);
        state.ResumeTiming();
        DestroyObjectHighLevel(&root);
        state.PauseTiming();
        WaitForBatchDeletes();
        state.ResumeTiming();
    }
    // Main-thread time of each form; building the trees is not timed.
    double measured = 0.0;
    double baseline = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& a = MakeTree(10000);
        measured += SecondsFor([&] { DestroyObjectHighLevel(&a); }, 1);
        WaitForBatchDeletes();
        GameObject& b = MakeTree(10000);
        baseline += SecondsFor([&] { DeleteEachOnMainThread(b); }, 1);
    }
    state.counters["speedup"] = baseline / measured;
}
BENCHMARK(BM_Destroy10000GameObjects)->Unit(benchmark::kMillisecond);

void BM_UnloadUnusedAssets100000Objects(benchmark::State& state)
{
    EnsureSetUp();
    // Kept assets, so every run sees the same 100,000 objects.
    std::vector<Object*> assets;
    for (int i = 0; i < 100000; ++i)
    {
        Object* asset = Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        asset->SetHideFlags(kHideFlagsKeepInUnload);
        assets.push_back(asset);
    }
    for (auto _ : state)
        UnloadUnusedAssets(false);
    ReportSpeedup(
        state, [] { UnloadUnusedAssets(false); },
        [] {
            std::unordered_set<int32_t> marked;
            std::vector<Object*> stack;
            Object::GetIDMap().ForEach([&](int32_t, Object* object) {
                if (object->GetHideFlags() & kHideFlagsKeepInUnload)
                    stack.push_back(object);
            });
            while (!stack.empty())
            {
                marked.insert(stack.back()->GetInstanceID());
                stack.pop_back();
            }
            benchmark::DoNotOptimize(marked.size());
        },
        3);
    for (Object* asset : assets)
        asset->SetHideFlags(0);
    UnloadUnusedAssets(false);
}
BENCHMARK(BM_UnloadUnusedAssets100000Objects)->Unit(benchmark::kMillisecond);
}

IMPLEMENT_OBJECT_CLASS(Material, nullptr, nullptr, nullptr)
