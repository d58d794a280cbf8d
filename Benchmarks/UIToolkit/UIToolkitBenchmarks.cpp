// The toolkit's per-frame containers against plain C++ baselines in the same run: refilling a
// cleared GrowList of vertex positions against refilling a cleared std::vector, which keeps its
// storage as the list does. (It had written a preallocated array by index, without the count
// and the room check every add must keep.)
#include <benchmark/benchmark.h>

#include <algorithm>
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
    // The plain form of the list: an array, its count and its length, grown by doubling.
    struct PlainList
    {
        std::vector<Vector3> storage;
        int32_t count = 0;
    } plain;
    auto refill = [&] {
        list->Clear();
        for (int32_t i = 0; i < kGrowListBenchEntries; ++i)
            list->Add(Vector3{float(i), 1.0f, 0.0f});
        benchmark::DoNotOptimize(list->buffer.Get());
    };
    auto baseline = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < kGrowListBenchEntries; ++i)
        {
            if (count == int32_t(plain.storage.size()))
                plain.storage.resize(std::max<size_t>(plain.storage.size() * 2, 32));
            plain.storage[size_t(count++)] = Vector3{float(i), 1.0f, 0.0f};
        }
        plain.count = count;
        benchmark::DoNotOptimize(plain.storage.data());
        benchmark::DoNotOptimize(plain.count);
    };
    for (auto _ : state)
        refill();
    ReportSpeedup(state, refill, baseline, 2000);
}
BENCHMARK(GrowListRefillVector3);
