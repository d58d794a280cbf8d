// A frame of 200 running position tweens (clock, easing, default curve, lerp, transform write)
// against the same steps done plainly for 200 tweens on the same transforms (it once wrote 200
// lerps at a fixed factor, with no clock, easing or curve); and firing a list of 20 named
// parameterless callbacks against a plain list of the same 20 calls doing what firing one must
// (the entry and its callable held for the call, the target checked alive, a managed call with
// its target held, its frame kept and its exceptions caught, then the list checked for changes
// and one-shot entries; it once made 20 bare calls). "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/PlainManagedCall.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "ScriptingAPI/Core/Time.h"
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
    // The same frame plainly: the unscaled clock read once, then per tween its start checked,
    // its factor moved by the delta over its duration and wrapped for the loop, eased in and
    // out, put through the default curve's one Hermite segment (keys (0, 0) and (1, 1), both
    // inner tangents 1), the lerp between its ends and the transform written.
    struct PlainTween
    {
        float factor, startTime, perSecond;
        Vector3 from, to;
    };
    std::vector<PlainTween> plainTweens;
    for (const Managed::Ref<TweenPosition>& tween : tweens)
        plainTweens.push_back({tween->factor, tween->startTime, 1.0f / tween->duration, tween->from, tween->to});
    const auto plainLerps = [&] {
        constexpr float kTwoPi = 6.2831855f;
        const float delta = VornaEngine::Time::GetUnscaledDeltaTime();
        const float time = VornaEngine::Time::GetUnscaledTime();
        for (int i = 0; i < kTweens; ++i)
        {
            PlainTween& tween = plainTweens[size_t(i)];
            if (time < tween.startTime)
                continue;
            tween.factor += delta * tween.perSecond;
            if (tween.factor > 1.0f)
                tween.factor -= std::floor(tween.factor);
            float v = std::min(std::max(tween.factor, 0.0f), 1.0f);
            v = v - std::sin(v * kTwoPi) / kTwoPi;
            const float v2 = v * v, v3 = v2 * v;
            v = (v3 - 2.0f * v2 + v) + (-2.0f * v3 + 3.0f * v2) + (v3 - v2);
            transforms[size_t(i)]->SetLocalPosition(tween.from * (1.0f - v) + tween.to * v);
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
    struct PlainEntry
    {
        std::atomic<int32_t> count{1};
        std::atomic<int32_t> callableCount{1};
        std::atomic<int32_t> targetCount{1};
        TweenBenchmarks::Counter* target;
        bool targetAlive = true;
        bool oneShot = false;
    };
    std::vector<std::unique_ptr<PlainEntry>> plain;
    for (const Managed::Ref<TweenBenchmarks::Counter>& counter : counters)
    {
        plain.push_back(std::make_unique<PlainEntry>());
        plain.back()->target = counter.Get();
    }
    std::exception_ptr thrown;
    const auto directCalls = [&] {
        for (size_t i = 0; i < plain.size();)
        {
            PlainEntry* entry = plain[i].get();
            entry->count.fetch_add(1, std::memory_order_relaxed);
            if (entry->targetAlive)
            {
                entry->callableCount.fetch_add(1, std::memory_order_relaxed);
                PlainManagedCall(entry->targetCount, entry, thrown, [entry] { entry->target->Tick(); });
                entry->callableCount.fetch_sub(1, std::memory_order_acq_rel);
            }
            const bool same = i < plain.size() && plain[i].get() == entry;
            entry->count.fetch_sub(1, std::memory_order_acq_rel);
            if (!same)
                continue;
            if (entry->oneShot)
                plain.erase(plain.begin() + std::ptrdiff_t(i));
            else
                ++i;
        }
        benchmark::DoNotOptimize(counters.back()->ticks);
    };
    for (auto _ : state)
        fireList();
    ReportSpeedup(state, fireList, directCalls, 2000);
    for (const Managed::Ref<TweenBenchmarks::Counter>& counter : counters)
        VornaEngine::Object::DestroyImmediate(counter->GetGameObject().Get(), false);
}
BENCHMARK(FiringNamedCallbacks);
