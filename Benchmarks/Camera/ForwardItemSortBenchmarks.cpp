// The forward loop's item sort: items for 20,000 records (a base and an additional pass each,
// 40 materials, 8 queues, scattered distances) made and sorted in the opaque order, against
// std::sort of plain per-item copies of every field the opaque order compares, by the same
// rules. (The baseline once sorted a 64-bit key of queue, pass, material and index only, which
// leaves out the batch key and distance that order items within a material.) Both must give
// the same order; the "speedup" counter is baseline time / item time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr uint32_t kRecordCount = 20000;

// Every field the opaque order compares, copied out of the record and node.
struct PlainItemKey
{
    uint32_t sortKey;
    int16_t renderQueue;
    bool firstPass;
    uint32_t lightmaps;
    int32_t staticBatchMesh;
    int32_t shaderID;
    int32_t materialInstanceID;
    int32_t passIndex;
    uint32_t batchKey;
    float sortDistance;
    uint32_t position;
};

bool PlainOpaqueLess(const PlainItemKey& a, const PlainItemKey& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    if (a.renderQueue != b.renderQueue)
        return a.renderQueue < b.renderQueue;
    if (a.firstPass != b.firstPass)
        return a.firstPass;
    if (a.lightmaps != b.lightmaps)
        return a.lightmaps < b.lightmaps;
    if (a.staticBatchMesh != b.staticBatchMesh)
        return a.staticBatchMesh > b.staticBatchMesh;
    if (a.shaderID != b.shaderID)
        return a.shaderID < b.shaderID;
    if (a.materialInstanceID != b.materialInstanceID)
        return a.materialInstanceID < b.materialInstanceID;
    if (a.passIndex != b.passIndex)
        return a.passIndex < b.passIndex;
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    return a.position < b.position;
}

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
    void BuildKeys(std::vector<PlainItemKey>& keys) const
    {
        keys.clear();
        for (uint32_t k = 0; k < kRecordCount; ++k)
        {
            const RenderSortRecord& record = records[k];
            const RenderNode& node = nodes[record.nodeIndex];
            for (int32_t pass = 0; pass < 2; ++pass)
                keys.push_back(PlainItemKey{node.sortKey, record.renderQueue, pass == 0,
                                            uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16,
                                            node.staticBatchMesh, record.shader != nullptr ? record.shader->GetInstanceID() : 0,
                                            record.materialInstanceID, pass, record.batchKey, record.sortDistance,
                                            uint32_t(keys.size())});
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
    std::vector<PlainItemKey> keys;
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
            std::sort(keys.begin(), keys.end(), &PlainOpaqueLess);
        },
        5);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].position != keys[i].position)
        {
            state.SkipWithError("the plain sort's order differs");
            return;
        }
}
BENCHMARK(BM_ForwardItemsBuildAndSort)->Unit(benchmark::kMillisecond);
} // namespace
