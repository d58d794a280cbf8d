#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace forwarditemorder
{
uint32_t DistanceBucket(float distance)
{
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    return bits >> 24;
}

uint32_t LightmapIndices(const RenderNode& node)
{
    return uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16;
}

int32_t ShaderID(const RenderSortRecord& record)
{
    return record.shader != nullptr ? record.shader->GetInstanceID() : 0;
}

// The fields of the rules both orders share after their own leading ones: distance bucket,
// lightmaps, static batch, shader, material and pass.
struct StateKey
{
    uint32_t distanceBucket;
    uint32_t lightmaps;
    int32_t staticBatchMesh;
    int32_t shaderID;
    int32_t materialInstanceID;
    int32_t passIndex;
};

StateKey MakeStateKey(const ForwardItemOrderState& state, const ForwardPassItem& item, const RenderSortRecord& record,
                      const RenderNode& node)
{
    return StateKey{state.distanceSort ? DistanceBucket(record.sortDistance) : 0u, LightmapIndices(node), node.staticBatchMesh,
                    ShaderID(record), record.materialInstanceID, item.GetPassIndex()};
}

// 0 when they tie.
int32_t CompareState(const StateKey& a, const StateKey& b)
{
    if (a.distanceBucket != b.distanceBucket)
        return a.distanceBucket < b.distanceBucket ? -1 : 1;
    if (a.lightmaps != b.lightmaps)
        return a.lightmaps < b.lightmaps ? -1 : 1;
    if (a.staticBatchMesh != b.staticBatchMesh)
        return a.staticBatchMesh > b.staticBatchMesh ? -1 : 1;
    if (a.shaderID != b.shaderID)
        return a.shaderID < b.shaderID ? -1 : 1;
    if (a.materialInstanceID != b.materialInstanceID)
        return a.materialInstanceID < b.materialInstanceID ? -1 : 1;
    if (a.passIndex != b.passIndex)
        return a.passIndex < b.passIndex ? -1 : 1;
    return 0;
}

// Signed values in an unsigned word that orders them the same.
uint32_t Ascending(int32_t value)
{
    return uint32_t(value) ^ 0x80000000u;
}

// Nearer (larger) distances first; -0 ties with 0 as the comparison of floats has them.
uint32_t DistanceDescending(float distance)
{
    if (distance == 0.0f)
        distance = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    const uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

// Every rule of the opaque order, copied out of the record and node once per item into words
// that compare in the rules' order: the sort then compares neighbouring memory a word at a time
// instead of chasing two pointers and testing each field in turn.
struct OpaqueKey
{
    uint64_t words[5];
};

OpaqueKey MakeOpaqueKey(const ForwardItemOrderState& state, const ForwardPassItem& item)
{
    const RenderSortRecord& record = state.records[item.recordIndex];
    const RenderNode& node = state.nodes[record.nodeIndex];
    const StateKey key = MakeStateKey(state, item, record, node);
    // Queues and passes fit in 16 and 8 bits (the pass index is masked to them); the bucket is a
    // distance's top byte.
    const uint64_t queue = uint16_t(record.renderQueue) ^ 0x8000u;
    return OpaqueKey{{uint64_t(node.sortKey) << 32 | queue << 16 | uint64_t(item.IsFirstPass() ? 0u : 1u) << 8 | key.distanceBucket,
                      uint64_t(key.lightmaps) << 32 | ~Ascending(key.staticBatchMesh),
                      uint64_t(Ascending(key.shaderID)) << 32 | Ascending(key.materialInstanceID),
                      uint64_t(Ascending(key.passIndex)) << 32 | ~record.batchKey,
                      uint64_t(DistanceDescending(record.sortDistance)) << 32 | item.position}};
}

bool OpaqueKeyLess(const OpaqueKey& a, const OpaqueKey& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.words[i] != b.words[i])
            return a.words[i] < b.words[i];
    return a.words[4] < b.words[4];
}

// The key, and the item's place in the list being sorted.
struct OpaqueEntry
{
    OpaqueKey key;
    uint32_t index;
};
} // namespace forwarditemorder

bool ForwardOpaqueItemLess(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b)
{
    using namespace forwarditemorder;
    return OpaqueKeyLess(MakeOpaqueKey(state, a), MakeOpaqueKey(state, b));
}

bool ForwardTransparentItemLess(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b)
{
    const RenderSortRecord& ra = state.records[a.recordIndex];
    const RenderSortRecord& rb = state.records[b.recordIndex];
    const RenderNode& na = state.nodes[ra.nodeIndex];
    const RenderNode& nb = state.nodes[rb.nodeIndex];
    if (na.sortKey != nb.sortKey)
        return na.sortKey < nb.sortKey;
    if (ra.renderQueue != rb.renderQueue)
        return ra.renderQueue < rb.renderQueue;
    if (ra.sortDistance != rb.sortDistance)
        return ra.sortDistance < rb.sortDistance;
    // The nodes carry no draw-order index yet: every node ranks equal there.
    if (ra.materialInstanceID != rb.materialInstanceID && ra.materialIndex != rb.materialIndex)
        return ra.materialIndex < rb.materialIndex;
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass();
    if (const int32_t c = forwarditemorder::CompareState(forwarditemorder::MakeStateKey(state, a, ra, na),
                                                         forwarditemorder::MakeStateKey(state, b, rb, nb)))
        return c < 0;
    return a.position < b.position;
}

void SortForwardItems(ForwardPassItem* items, size_t count, const ForwardItemOrderState& state, bool opaque)
{
    using namespace forwarditemorder;
    // std::sort is an introspective sort; the position rule makes its result unique.
    if (opaque)
    {
        dynamic_array<OpaqueEntry> entries(count, kMemTempAlloc);
        for (size_t i = 0; i < count; ++i)
            entries[i] = OpaqueEntry{MakeOpaqueKey(state, items[i]), uint32_t(i)};
        std::sort(entries.begin(), entries.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) { return OpaqueKeyLess(a.key, b.key); });
        dynamic_array<ForwardPassItem> unsorted(items, items + count, kMemTempAlloc);
        for (size_t i = 0; i < count; ++i)
            items[i] = unsorted[entries[i].index];
    }
    else
        std::sort(items, items + count, [&state](const ForwardPassItem& a, const ForwardPassItem& b) {
            return ForwardTransparentItemLess(state, a, b);
        });
}
