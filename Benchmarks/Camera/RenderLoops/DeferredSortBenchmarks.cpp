// The deferred shading path's sort job and classification for 20,000 records (8 queues, 40
// materials, 4 lightmaps, static batches, scattered distances and view depths, a tenth without a
// deferred pass), against std::sort of plain copies of the same eight keys and the position, by
// the same rules. Both must give the same order; the "speedup" counter is baseline time / sort
// and classification time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"

namespace
{
// Sorts the same generated records in two ways and checks that the orders agree. The fixture holds
// the nodes and an unsorted master list; the measured lambda copies that list, sorts the copy and
// classifies it, while the baseline flattens each record and its node into one plain key and sorts
// those. Both leave their last result in vectors outside the lambdas, and the final check reads
// them, so it has to come after ReportSpeedup.
constexpr uint32_t kRecordCount = 20000;

// The eight keys the deferred order compares, and the position.
struct PlainDeferredKey
{
    uint32_t sortingKey;
    int32_t renderQueue;
    uint32_t lightmaps;
    int32_t staticBatchMesh;
    int32_t materialInstanceID;
    uint32_t batchKey;
    float sortDistance;
    uint32_t drawOrder;
    // The record's index in the unsorted list: it breaks ties and also identifies the record in
    // the final check.
    uint32_t position;
};

// Compares key by key, and the first difference decides. Sorting key, queue, lightmaps and
// material ascend; static batch mesh, batch key, distance and draw order descend. So with equal
// earlier keys, a record of batch mesh 3 comes before one of batch mesh 0, which is in no batch.
bool PlainDeferredLess(const PlainDeferredKey& a, const PlainDeferredKey& b)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.renderQueue != b.renderQueue)
        return a.renderQueue < b.renderQueue;
    if (a.lightmaps != b.lightmaps)
        return a.lightmaps < b.lightmaps;
    if (a.staticBatchMesh != b.staticBatchMesh)
        return a.staticBatchMesh > b.staticBatchMesh;
    if (a.materialInstanceID != b.materialInstanceID)
        return a.materialInstanceID < b.materialInstanceID;
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    // The fixture's distances are zero or negative, so descending order puts -1.5 before -20.
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    if (a.drawOrder != b.drawOrder)
        return a.drawOrder > b.drawOrder;
    // Positions are unique, so no two keys compare equal. That leaves a single possible order even
    // though std::sort is not stable, which the exact comparison at the end relies on.
    return a.position < b.position;
}

struct DeferredSortFixture
{
    DeferredSortFixture() : nodes(kRecordCount), source(kRecordCount)
    {
        uint32_t seed = 4242;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (uint32_t i = 0; i < kRecordCount; ++i)
        {
            RenderNode& node = nodes[i];
            // About a third of the nodes get a lightmap from 0 to 3. The second draw happens only
            // for those, so the number of next() calls varies by node, but the fixed seed still
            // repeats the same data.
            node.lightmapIndex = next() % 3 == 0 ? uint16_t(next() % 4) : uint16_t(kNoLightmap);
            node.staticBatchMesh = next() % 4 == 0 ? int32_t(1 + next() % 8) : 0;
            node.worldAABB = AABB(Vector3f(0, 0, float(next() % 200)), Vector3f(1, 1, 1));
            node.SetFlags(next() % 2 == 0 ? uint32_t(kRendererReceiveShadows) : 0u);
            RenderSortRecord& record = source[i];
            // Zeroes the fields that are not set below.
            std::memset(&record, 0, sizeof(record));
            record.nodeIndex = i;
            // Eight queues from 2000 to 2350 in steps of 50.
            record.renderQueue = int16_t(2000 + 50 * (next() % 8));
            record.materialInstanceID = int32_t(next() % 40);
            // A draw of 12345 gives -123.45.
            record.sortDistance = -float(next() % 100000) * 0.01f;
            record.viewDepth = float(next() % 20000) * 0.01f;
            record.batchKey = next() % 64;
            // About one record in ten gets -1, meaning it has no deferred pass.
            record.subShaderIndex = int16_t(next() % 10 == 0 ? -1 : 0);
        }
    }
    void BuildKeys(std::vector<PlainDeferredKey>& keys) const
    {
        keys.clear();
        for (uint32_t k = 0; k < kRecordCount; ++k)
        {
            const RenderSortRecord& record = source[k];
            const RenderNode& node = nodes[record.nodeIndex];
            // The two lightmap indices share one number, the realtime one in the upper 16 bits:
            // lightmap 3 with realtime lightmap 1 gives 65536 + 3 = 65539. The draw order is 0 for
            // every key, so it never decides a comparison.
            keys.push_back(PlainDeferredKey{node.sortKey, record.renderQueue,
                                            uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16,
                                            node.staticBatchMesh, record.materialInstanceID, record.batchKey, record.sortDistance,
                                            0u, k});
        }
    }

    std::vector<RenderNode> nodes;
    std::vector<RenderSortRecord> source;
};

void BM_DeferredSortAndClassify(benchmark::State& state)
{
    const DeferredSortFixture fixture;
    LightingInputs lighting;
    // Holds a pointer to lighting, which must outlive every run of the lambda below.
    const DeferredClassifyInputs inputs{&lighting, Vector3f(0, 0, 1), 100.0f, true};
    std::vector<RenderSortRecord> records;
    dynamic_array<uint8_t> flags(kMemTempAlloc);
    dynamic_array<RenderSortRecord> leftovers(kMemTempAlloc);
    std::vector<PlainDeferredKey> keys;
    auto measured = [&] {
        // The sort works in place, so each run starts from a new copy; otherwise later runs would
        // sort records already in order. The copy is part of the measured time, as building the
        // keys is part of the baseline's.
        records = fixture.source;
        leftovers.clear();
        MinMaxAABB bounds;
        SortDeferredRecords(records.data(), records.size(), fixture.nodes.data(), false, false);
        benchmark::DoNotOptimize(
            ClassifyDeferredRecords(records.data(), records.size(), fixture.nodes.data(), inputs, flags, leftovers, bounds));
    };
    for (auto _ : state)
    {
        measured();
        benchmark::DoNotOptimize(records.data());
    }
    ReportSpeedup(
        state, measured,
        [&] {
            fixture.BuildKeys(keys);
            std::sort(keys.begin(), keys.end(), &PlainDeferredLess);
        },
        5);
    // Each source record's nodeIndex equals its index in the source list, so it can be compared
    // directly with the plain key's position.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].nodeIndex != keys[i].position)
        {
            state.SkipWithError("the plain sort's order differs");
            return;
        }
}
BENCHMARK(BM_DeferredSortAndClassify)->Unit(benchmark::kMillisecond);
} // namespace
