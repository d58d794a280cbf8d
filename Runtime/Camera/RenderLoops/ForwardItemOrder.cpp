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

// Every field the opaque order reads, copied out of the record and node once per item: the sort
// then compares neighbouring memory instead of chasing two pointers per comparison.
struct OpaqueKey
{
    uint32_t sortKey;
    int16_t renderQueue;
    bool firstPass;
    StateKey state;
    uint32_t batchKey;
    float sortDistance;
    uint32_t position;
};

OpaqueKey MakeOpaqueKey(const ForwardItemOrderState& state, const ForwardPassItem& item)
{
    const RenderSortRecord& record = state.records[item.recordIndex];
    const RenderNode& node = state.nodes[record.nodeIndex];
    return OpaqueKey{node.sortKey,      record.renderQueue, item.IsFirstPass(),  MakeStateKey(state, item, record, node),
                     record.batchKey, record.sortDistance, item.position};
}

bool OpaqueKeyLess(const OpaqueKey& a, const OpaqueKey& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    if (a.renderQueue != b.renderQueue)
        return a.renderQueue < b.renderQueue;
    if (a.firstPass != b.firstPass)
        return a.firstPass;
    if (const int32_t c = CompareState(a.state, b.state))
        return c < 0;
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    return a.position < b.position;
}

struct OpaqueEntry
{
    OpaqueKey key;
    ForwardPassItem item;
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
            entries[i] = OpaqueEntry{MakeOpaqueKey(state, items[i]), items[i]};
        std::sort(entries.begin(), entries.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) { return OpaqueKeyLess(a.key, b.key); });
        for (size_t i = 0; i < count; ++i)
            items[i] = entries[i].item;
    }
    else
        std::sort(items, items + count, [&state](const ForwardPassItem& a, const ForwardPassItem& b) {
            return ForwardTransparentItemLess(state, a, b);
        });
}
