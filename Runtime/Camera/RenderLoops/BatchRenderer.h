// Sits between a render loop and the nodes it draws: the loop applies a material pass through
// it and hands it (node, sub-mesh) pairs; consecutive pairs that share the pass and the node
// callbacks, and whose nodes can batch, go out as one batched draw, everything else at once. It
// is the holder of the per-object values the loop sets between draws: a value set while pairs
// are pending draws them first, and the values go to the device right before the next draw.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
class RenderNodeQueue;
class Shader;
struct ShaderPassContext;

namespace Lumisyn
{
class Pass;
}

class BatchRenderer : public DynamicPropertyHolder
{
public:
    enum : uint32_t
    {
        kInitialPending = 128,
    };

    BatchRenderer(GfxDevice& device, const RenderNodeQueue& queue, bool instancingAllowed);
    ~BatchRenderer() override;
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // Applies the pass for the material; the result (null when it failed) is what later adds
    // draw with. The pass's batching bit decides whether adds may gather.
    const VertexInputBindings* ApplyShaderPass(ShaderPassContext& context, const SharedMaterialData& material,
                                               const Shader* shader, Lumisyn::Pass& pass, int32_t passIndex,
                                               bool noInstancing);
    void Add(uint32_t nodeIndex, int32_t subMesh);
    void Flush();
    // Applies the pass and draws the one node at once with it.
    void DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader,
                          Lumisyn::Pass& pass, int32_t passIndex, uint32_t nodeIndex, int32_t subMesh,
                          bool usePreviousPose);

    void FlushPendingDraws() override { Flush(); }
    const VertexInputBindings* GetCurrentPass() const { return m_CurrentPass; }
    uint32_t GetPendingCount() const { return uint32_t(m_PendingNodes.size()); }

private:
    void DrawSingle(uint32_t nodeIndex, int32_t subMesh);
    bool HasObjectProperties() const;
    void ApplyObjectProperties();
    void DiscardObjectProperties();

    GfxDevice& m_Device;
    const RenderNodeQueue& m_Queue;
    dynamic_array<uint32_t> m_PendingNodes;
    dynamic_array<int32_t> m_PendingSubMeshes;
    bool m_InstancingAllowed;
    RenderNodeDrawCallback m_CurrentDraw = nullptr;
    RenderNodeDrawBatchCallback m_CurrentDrawBatch = nullptr;
    const VertexInputBindings* m_CurrentPass = nullptr;
    bool m_PassBatches = false;
    bool m_NoInstancing = false;
};

