// 10^6 AnimationCurve.Evaluate through the bindings against the engine curve's own evaluation.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/ScriptBindings/BindingsBenchmarkEngine.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Math/AnimationCurve.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace
{
constexpr int kCurveEvaluations = 1000000;

void BM_AnimationCurveEvaluate(benchmark::State& state)
{
    EnsureBindingsBenchmarkEngine();
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    for (int i = 0; i < 8; ++i)
        curve->AddKey(VornaEngine::Keyframe::ConstructWithSlopes(float(i), float(i * i), 0.5f, -0.5f));
    const ::AnimationCurve& native = *static_cast<const ::AnimationCurve*>(curve->GetNativePtr());
    auto measured = [&] {
        float sum = 0.0f;
        for (int i = 0; i < kCurveEvaluations; ++i)
            sum += curve->Evaluate(float(i & 1023) * (7.0f / 1024.0f));
        benchmark::DoNotOptimize(sum);
    };
    auto baseline = [&] {
        float sum = 0.0f;
        for (int i = 0; i < kCurveEvaluations; ++i)
            sum += native.Evaluate(float(i & 1023) * (7.0f / 1024.0f));
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 5);
    curve->Finalize();
}

BENCHMARK(BM_AnimationCurveEvaluate)->Unit(benchmark::kMillisecond);
}
