#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Shaders/Shader.h"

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

// The rules both orders share after their own leading ones: distance bucket, lightmaps, static
// batch, shader, material and pass. 0 when they tie.
int32_t CompareState(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b,
                     const RenderSortRecord& ra, const RenderSortRecord& rb, const RenderNode& na, const RenderNode& nb)
{
    if (state.distanceSort)
    {
        const uint32_t da = DistanceBucket(ra.sortDistance), db = DistanceBucket(rb.sortDistance);
        if (da != db)
            return da < db ? -1 : 1;
    }
    const uint32_t la = LightmapIndices(na), lb = LightmapIndices(nb);
    if (la != lb)
        return la < lb ? -1 : 1;
    if (na.staticBatchMesh != nb.staticBatchMesh)
        return na.staticBatchMesh > nb.staticBatchMesh ? -1 : 1;
    if (ra.shader != rb.shader)
    {
        const int32_t sa = ShaderID(ra), sb = ShaderID(rb);
        if (sa != sb)
            return sa < sb ? -1 : 1;
    }
    if (ra.materialInstanceID != rb.materialInstanceID)
        return ra.materialInstanceID < rb.materialInstanceID ? -1 : 1;
    if (a.GetPassIndex() != b.GetPassIndex())
        return a.GetPassIndex() < b.GetPassIndex() ? -1 : 1;
    return 0;
}
} // namespace forwarditemorder

bool ForwardOpaqueItemLess(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b)
{
    const RenderSortRecord& ra = state.records[a.recordIndex];
    const RenderSortRecord& rb = state.records[b.recordIndex];
    const RenderNode& na = state.nodes[ra.nodeIndex];
    const RenderNode& nb = state.nodes[rb.nodeIndex];
    if (na.sortKey != nb.sortKey)
        return na.sortKey < nb.sortKey;
    if (ra.renderQueue != rb.renderQueue)
        return ra.renderQueue < rb.renderQueue;
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass();
    if (const int32_t c = forwarditemorder::CompareState(state, a, b, ra, rb, na, nb))
        return c < 0;
    if (ra.batchKey != rb.batchKey)
        return ra.batchKey > rb.batchKey;
    if (ra.sortDistance != rb.sortDistance)
        return ra.sortDistance > rb.sortDistance;
    return a.position < b.position;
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
    if (const int32_t c = forwarditemorder::CompareState(state, a, b, ra, rb, na, nb))
        return c < 0;
    return a.position < b.position;
}

void SortForwardItems(ForwardPassItem* items, size_t count, const ForwardItemOrderState& state, bool opaque)
{
    // std::sort is an introspective sort; the position rule makes its result unique.
    if (opaque)
        std::sort(items, items + count,
                  [&state](const ForwardPassItem& a, const ForwardPassItem& b) { return ForwardOpaqueItemLess(state, a, b); });
    else
        std::sort(items, items + count, [&state](const ForwardPassItem& a, const ForwardPassItem& b) {
            return ForwardTransparentItemLess(state, a, b);
        });
}
