// A frame of 200 running position tweens (clock, easing, default curve, lerp, transform write)
// against 200 plain lerps written to the same transforms; and firing a list of 20 named
// parameterless callbacks against 20 direct calls of the same methods. "speedup" is baseline
// time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/TweenPosition.h"

using VornaEngine::Vector3;

namespace TweenBenchmarks
{
VORNA_DECLARE_ASSEMBLY(TweenBenchmarkAssembly)
VORNA_ASSEMBLY(TweenBenchmarkAssembly, "UIToolkitTweenBenchmarks.dll")

class Counter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Counter, VornaEngine::GameBehaviour)
public:
    void Tick() { ++ticks; }
    int64_t ticks = 0;
};
}

VORNA_CLASS_BEGIN(TweenBenchmarks::Counter, "TweenBenchmarks", "Counter", TweenBenchmarks::TweenBenchmarkAssembly, Managed::kClassPublic)
    VORNA_METHOD(Tick);
VORNA_CLASS_END

namespace
{
constexpr int kTweens = 200;
constexpr int kCallbacks = 20;
}

static void RunningPositionTweens(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<TweenPosition>> tweens;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (int i = 0; i < kTweens; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(nullptr);
        Managed::Ref<TweenPosition> tween = TweenPosition::Begin(object.Get(), 1000.0f, Vector3{float(i), 10.0f, 0.0f});
        tween->style = UITweenBase::Loop;
        tween->easing = UITweenBase::EaseInOut;
        tween->Update();
        tween->factor = 0.37f;
        tweens.push_back(tween);
        transforms.push_back(object->GetTransform());
    }
    const auto tweenFrame = [&] {
        for (const Managed::Ref<TweenPosition>& tween : tweens)
            tween->Update();
    };
    const auto plainLerps = [&] {
        for (int i = 0; i < kTweens; ++i)
        {
            const float f = 0.37f;
            transforms[i]->SetLocalPosition(Vector3{} * (1.0f - f) + Vector3{float(i), 10.0f, 0.0f} * f);
        }
    };
    for (auto _ : state)
        tweenFrame();
    ReportSpeedup(state, tweenFrame, plainLerps, 200);
    for (const Managed::Ref<VornaEngine::Transform>& transform : transforms)
        VornaEngine::Object::DestroyImmediate(transform->GetGameObject().Get(), false);
}
BENCHMARK(RunningPositionTweens);

static void FiringNamedCallbacks(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<TweenBenchmarks::Counter>> counters;
    Managed::Ref<EventDelegate::List> list = Managed::New<EventDelegate::List>();
    Managed::Ref<System::String> method = System::String::New("Tick");
    for (int i = 0; i < kCallbacks; ++i)
    {
        Managed::Ref<TweenBenchmarks::Counter> counter = UIToolkitBenchObject(nullptr)->AddComponentOfType<TweenBenchmarks::Counter>();
        Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(counter.Get(), method.Get());
        list->Add(entry);
        counters.push_back(counter);
    }
    const auto fireList = [&] { EventDelegate::InvokeAll(list.Get()); };
    const auto directCalls = [&] {
        for (const Managed::Ref<TweenBenchmarks::Counter>& counter : counters)
            counter->Tick();
        benchmark::DoNotOptimize(counters.back()->ticks);
    };
    for (auto _ : state)
        fireList();
    ReportSpeedup(state, fireList, directCalls, 2000);
    for (const Managed::Ref<TweenBenchmarks::Counter>& counter : counters)
        VornaEngine::Object::DestroyImmediate(counter->GetGameObject().Get(), false);
}
BENCHMARK(FiringNamedCallbacks);
