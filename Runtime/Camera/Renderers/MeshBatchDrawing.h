// The batch draw of mesh render nodes: a run of (node, sub-mesh) items that share a pass is
// drawn with as few calls as its meshes allow. Parts of one static batch go out as one draw
// with a range per part; small meshes that match in topology and vertex layout are
// transformed on the CPU into one dynamic batch; everything else draws on its own.
#pragma once

#include <cstdint>

class RenderNodeQueue;
class SharedMeshData;
struct VertexInputBindings;

enum MeshBatchLimits : uint32_t
{
    kMaxStaticBatchIndices = 0xC000,
    kMaxDynamicBatchMeshVertices = 300,
    kMaxDynamicBatchVertexChannels = 900,
    kMaxDynamicBatchVertices = 0xFFFF,
    kMaxDynamicBatchIndices = 32000,
};

// Bit 2 of a mesh node's per-type flags: the node never joins a dynamic batch.
constexpr uint32_t kMeshNodeDoNotBatch = 1u << 2;

// The pass's channel mask with colour and the texture coordinates widened to one contiguous
// range from the lowest to the highest read: what a batched vertex carries.
uint32_t GetBatchCopiedChannels(uint32_t passChannels);
// At most 300 vertices, indices and CPU vertices present, vertices × copied channels at most
// 900, and a layout the batch kernels take.
bool CanDynamicBatchMesh(const SharedMeshData& mesh, uint32_t copiedChannels, uint32_t vertexCount);

void DrawMeshRendererBatch(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes, int32_t count,
                           const VertexInputBindings& pass);
