// The toolkit's per-frame containers against plain C++ baselines in the same run: refilling a
// cleared GrowList of vertex positions against writing a preallocated plain array.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/GrowList.h"

namespace
{
constexpr int32_t kGrowListBenchEntries = 4096;
}

static void GrowListRefillVector3(benchmark::State& state)
{
    using VornaEngine::Vector3;
    Managed::Ref<GrowList<Vector3>> list = Managed::New<GrowList<Vector3>>();
    std::vector<Vector3> plain(kGrowListBenchEntries);
    auto refill = [&] {
        list->Clear();
        for (int32_t i = 0; i < kGrowListBenchEntries; ++i)
            list->Add(Vector3{float(i), 1.0f, 0.0f});
        benchmark::DoNotOptimize(list->buffer.Get());
    };
    auto baseline = [&] {
        for (int32_t i = 0; i < kGrowListBenchEntries; ++i)
            plain[size_t(i)] = Vector3{float(i), 1.0f, 0.0f};
        benchmark::DoNotOptimize(plain.data());
    };
    for (auto _ : state)
        refill();
    ReportSpeedup(state, refill, baseline, 2000);
}
BENCHMARK(GrowListRefillVector3);
