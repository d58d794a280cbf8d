// The forward loop's item sort: items for 20,000 records (a base and an additional pass each,
// 40 materials, 8 queues, scattered distances) made and sorted in the opaque order, against
// std::sort of one packed 64-bit key per item holding the same leading keys; the "speedup"
// counter is baseline time / item time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"

namespace
{
constexpr uint32_t kRecordCount = 20000;

struct SortFixture
{
    SortFixture() : nodes(kRecordCount), records(kRecordCount)
    {
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (uint32_t i = 0; i < kRecordCount; ++i)
        {
            RenderSortRecord& record = records[i];
            std::memset(&record, 0, sizeof(record));
            record.nodeIndex = i;
            record.renderQueue = int16_t(2000 + 50 * (next() % 8));
            record.materialInstanceID = int32_t(next() % 40);
            record.sortDistance = -float(next() % 100000) * 0.01f;
            record.batchKey = next() % 64;
        }
    }
    void BuildItems(std::vector<ForwardPassItem>& items) const
    {
        items.clear();
        for (uint32_t k = 0; k < kRecordCount; ++k)
        {
            items.push_back(ForwardPassItem{nullptr, k, kForwardItemFirstPass | kForwardItemMultiPass, uint32_t(items.size())});
            items.push_back(ForwardPassItem{nullptr, k, 1u | kForwardItemMultiPass, uint32_t(items.size())});
        }
    }
    void BuildKeys(std::vector<uint64_t>& keys) const
    {
        keys.clear();
        for (uint32_t k = 0; k < kRecordCount; ++k)
        {
            const RenderSortRecord& record = records[k];
            for (uint64_t pass = 0; pass < 2; ++pass)
                keys.push_back(uint64_t(uint16_t(record.renderQueue)) << 48 | pass << 47 |
                               uint64_t(uint32_t(record.materialInstanceID)) << 24 | uint64_t(k) << 1 | pass);
        }
    }

    std::vector<RenderNode> nodes;
    std::vector<RenderSortRecord> records;
};

void BM_ForwardItemsBuildAndSort(benchmark::State& state)
{
    const SortFixture fixture;
    const ForwardItemOrderState order{fixture.records.data(), fixture.nodes.data(), false};
    std::vector<ForwardPassItem> items;
    std::vector<uint64_t> keys;
    for (auto _ : state)
    {
        fixture.BuildItems(items);
        SortForwardItems(items.data(), items.size(), order, true);
        benchmark::DoNotOptimize(items.data());
    }
    ReportSpeedup(
        state,
        [&] {
            fixture.BuildItems(items);
            SortForwardItems(items.data(), items.size(), order, true);
        },
        [&] {
            fixture.BuildKeys(keys);
            std::sort(keys.begin(), keys.end());
        },
        5);
}
BENCHMARK(BM_ForwardItemsBuildAndSort)->Unit(benchmark::kMillisecond);
} // namespace
