// Transform positions read and written through the scripting API (managed member, internal
// call, engine transform) against the engine's Transform::GetPosition/SetPosition called
// directly; the "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/ScriptBindings/BindingsBenchmarkEngine.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"

namespace
{
constexpr int kCalls = 1000000;

::Transform& BenchmarkTransform()
{
    static ::Transform* s_Transform = MakeBenchmarkObject("Benchmark").GetTransform<::Transform>();
    return *s_Transform;
}

void BM_TransformPositionReadWrite(benchmark::State& state)
{
    ::Transform& native = BenchmarkTransform();
    auto* managed = static_cast<VornaEngine::Transform*>(GetOrCreateScriptingWrapper(&native));
    const auto throughBindings = [&] {
        for (int i = 0; i < kCalls; ++i)
        {
            VornaEngine::Vector3 position = managed->GetPosition();
            position.x += 1.0f;
            managed->SetPosition(position);
        }
        benchmark::DoNotOptimize(native.GetPosition());
    };
    const auto direct = [&] {
        for (int i = 0; i < kCalls; ++i)
        {
            Vector3f position = native.GetPosition();
            position.x += 1.0f;
            native.SetPosition(position);
        }
        benchmark::DoNotOptimize(native.GetPosition());
    };
    for (auto _ : state)
        throughBindings();
    ReportSpeedup(state, throughBindings, direct, 1);
}
}

BENCHMARK(BM_TransformPositionReadWrite)->Unit(benchmark::kMillisecond);
