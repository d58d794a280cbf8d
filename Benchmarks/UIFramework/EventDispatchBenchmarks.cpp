// The event dispatch against plain code doing the same delivery. One send of the click kind to
// an object with eight components, two of them click receivers, against the two virtual calls
// made directly; a hierarchy walk from a leaf ten levels below the receiving object against a
// plain parent walk that then makes the same two calls. "speedup" is baseline time / measured
// time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"

namespace uiframeworkbench
{
VORNA_DECLARE_ASSEMBLY(BenchAssembly)
VORNA_ASSEMBLY(BenchAssembly, "UIFrameworkBenchmarks.dll")

class ClickCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ClickCounter, VornaEngine::GameBehaviour)
public:
    virtual void HandleClick(VornaEngine::UI::PointerEventRecord*) { ++clicks; }
    int64_t clicks = 0;
};

class Filler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Filler, VornaEngine::GameBehaviour)
};
}

VORNA_CLASS_BEGIN(uiframeworkbench::ClickCounter, "Bench", "ClickCounter", uiframeworkbench::BenchAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::UI::ClickReceiver);
    VORNA_METHOD(HandleClick).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(uiframeworkbench::Filler, "Bench", "Filler", uiframeworkbench::BenchAssembly, Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using uiframeworkbench::ClickCounter;
using VornaEngine::UI::ClickReceiver;
using VornaEngine::UI::EventDispatch;

Managed::Ref<VornaEngine::GameObject> MakeBenchObject(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("bench").Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

// The transform, two click receivers between five other behaviours: eight components.
struct ReceivingObject
{
    ReceivingObject(VornaEngine::GameObject* parent = nullptr) : object(MakeBenchObject(parent))
    {
        object->AddComponentOfType<uiframeworkbench::Filler>();
        first = object->AddComponentOfType<ClickCounter>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        second = object->AddComponentOfType<ClickCounter>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
    }
    ~ReceivingObject() { VornaEngine::Object::DestroyImmediate(object.Get(), false); }

    Managed::Ref<VornaEngine::GameObject> object;
    Managed::Ref<ClickCounter> first;
    Managed::Ref<ClickCounter> second;
};

void BM_SendToEightComponents(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    ReceivingObject target;
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
    // Through base pointers, so the compiler cannot see which override runs.
    std::vector<ClickCounter*> direct = {target.first.Get(), target.second.Get()};
    auto measured = [&] { EventDispatch::Send<ClickReceiver>(target.object.Get(), pointer.Get()); };
    auto baseline = [&] {
        for (ClickCounter* receiver : direct)
            receiver->HandleClick(pointer.Get());
        benchmark::DoNotOptimize(direct.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    if (target.first->clicks != target.second->clicks)
        state.SkipWithError("the two receivers heard different numbers of clicks");
}
BENCHMARK(BM_SendToEightComponents)->Unit(benchmark::kMicrosecond);

void BM_SendUpTenLevels(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    ReceivingObject top;
    std::vector<Managed::Ref<VornaEngine::GameObject>> levels = {top.object};
    for (int32_t i = 0; i < 10; ++i)
        levels.push_back(MakeBenchObject(levels.back().Get()));
    VornaEngine::GameObject* leaf = levels.back().Get();
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
    std::vector<ClickCounter*> direct = {top.first.Get(), top.second.Get()};
    auto measured = [&] { EventDispatch::SendUpHierarchy<ClickReceiver>(leaf, pointer.Get()); };
    auto baseline = [&] {
        Managed::Ref<VornaEngine::Transform> t = leaf->GetTransform();
        while (Managed::Ref<VornaEngine::Transform> parent = t->GetParent())
            t = parent;
        benchmark::DoNotOptimize(t.Get());
        for (ClickCounter* receiver : direct)
            receiver->HandleClick(pointer.Get());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    for (auto it = levels.rbegin(); it + 1 != levels.rend(); ++it)
        VornaEngine::Object::DestroyImmediate(it->Get(), false);
}
BENCHMARK(BM_SendUpTenLevels)->Unit(benchmark::kMicrosecond);
}
