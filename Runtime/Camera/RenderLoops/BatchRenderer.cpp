/*
 * Pairs gather in two parallel arrays until something they share changes: the pass, a node
 * callback or the object values. Each such change goes through Flush first, because pending pairs
 * are drawn with whatever pass and callbacks are current at that moment. ApplyShaderPass has to
 * succeed before Add, which otherwise drops its pair.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace batchrenderer
{
// Bit 0 of a node's per-type flags: the node can join a batch.
constexpr uint32_t kNodeCanBatch = 1;
}

BatchRenderer::BatchRenderer(GfxDevice& device, const RenderNodeQueue& queue, bool instancingAllowed)
    : DynamicPropertyHolder(device), m_Device(device), m_Queue(queue), m_PendingNodes(kMemTempAlloc),
      m_PendingSubMeshes(kMemTempAlloc), m_InstancingAllowed(instancingAllowed)
{
    m_PendingNodes.reserve(kInitialPending);
    m_PendingSubMeshes.reserve(kInitialPending);
}

BatchRenderer::~BatchRenderer()
{
    // Draws what is still pending when the loop ends, so the device and the queue, both held by
    // reference, must outlive this object.
    Flush();
}

const VertexInputBindings* BatchRenderer::ApplyShaderPass(ShaderPassContext& context, const SharedMaterialData& material,
                                                          const Shader* shader, Lumisyn::Pass& pass, int32_t passIndex,
                                                          bool noInstancing)
{
    // The pending pairs were added for the previous pass, so they go out before the device state
    // and m_CurrentPass change.
    Flush();
    m_CurrentPass = Lumisyn::Pass::ApplyPassForRenderLoop(material, context, shader, pass, passIndex, nullptr);
    // A shader that always refuses batching keeps every draw single.
    m_PassBatches = m_CurrentPass != nullptr &&
                    (shader == nullptr || shader->GetDisableBatchingMode() != Lumisyn::kDisableBatchingAlways);
    m_NoInstancing = noInstancing;
    return m_CurrentPass;
}

bool BatchRenderer::HasObjectProperties() const
{
    // Checks merged values and records still waiting to be merged; looking at the count alone
    // would miss values that were just set.
    return GetSheet().GetPropertyCount() != 0 || GetSheet().HasPendingProperties();
}

void BatchRenderer::DiscardObjectProperties()
{
    // Pending records point into the values, so they are merged before the sheet empties.
    GetSheet().FlushPendingProperties();
    GetSheet().Clear(true);
}

void BatchRenderer::ApplyObjectProperties()
{
    Apply();
}

void BatchRenderer::Add(uint32_t nodeIndex, int32_t subMesh)
{
    // Without an applied pass the pair is dropped together with its object values, which would
    // otherwise reach the next pair that does get drawn.
    if (m_CurrentPass == nullptr)
    {
        DiscardObjectProperties();
        return;
    }
    if (HasObjectProperties())
    {
        // Values set for this draw must not reach the draws already pending.
        Flush();
        ApplyObjectProperties();
    }
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    if (node.draw != m_CurrentDraw || node.drawBatch != m_CurrentDrawBatch)
    {
        // Must run before the callbacks are replaced, since Flush sends the whole run through
        // m_CurrentDrawBatch. For batchable nodes A, A, B where B has other callbacks, adding B
        // draws the two A pairs as one batch, and B starts a new run.
        Flush();
        m_CurrentDraw = node.draw;
        m_CurrentDrawBatch = node.drawBatch;
    }
    if (m_PassBatches && (node.perTypeFlags & batchrenderer::kNodeCanBatch) != 0)
    {
        m_PendingNodes.push_back(nodeIndex);
        m_PendingSubMeshes.push_back(subMesh);
        return;
    }
    // This pair is drawn at once, so the ones gathered before it go first and the order of the
    // adds is kept.
    Flush();
    DrawSingle(nodeIndex, subMesh);
}

void BatchRenderer::DrawSingle(uint32_t nodeIndex, int32_t subMesh)
{
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    if (node.draw == nullptr || m_CurrentPass == nullptr)
        return;
    SetWorldMatrixForNode(m_Device, node);
    node.draw(m_Queue, nodeIndex, *m_CurrentPass, subMesh);
}

void BatchRenderer::Flush()
{
    const size_t count = m_PendingNodes.size();
    if (count == 0)
        return;
    // A single pair takes the plain draw even if a batch callback exists. With no pass, DrawSingle
    // returns at once, so the pairs are discarded.
    if (count == 1 || m_CurrentDrawBatch == nullptr || m_CurrentPass == nullptr)
    {
        // A node type without a batch draw gets its pairs drawn one by one.
        for (size_t i = 0; i < count; ++i)
            DrawSingle(m_PendingNodes[i], m_PendingSubMeshes[i]);
    }
    else
        m_CurrentDrawBatch(m_Queue, m_PendingNodes.data(), m_PendingSubMeshes.data(), int32_t(count), *m_CurrentPass);
    m_PendingNodes.clear();
    m_PendingSubMeshes.clear();
}

void BatchRenderer::DrawNodeWithPass(ShaderPassContext& context, const SharedMaterialData& material, const Shader* shader,
                                     Lumisyn::Pass& pass, int32_t passIndex, uint32_t nodeIndex, int32_t subMesh,
                                     bool usePreviousPose)
{
    Flush();
    const VertexInputBindings* applied =
        Lumisyn::Pass::ApplyPassForRenderLoop(material, context, shader, pass, passIndex, nullptr);
    if (HasObjectProperties())
        ApplyObjectProperties();
    if (applied == nullptr)
        return;
    const RenderNode& node = m_Queue.GetNode(nodeIndex);
    SetWorldMatrixForNode(m_Device, node);
    // The previous pose is only a request: a node without that callback is drawn with its normal
    // one.
    RenderNodeDrawCallback draw = usePreviousPose && node.drawWithPreviousPose != nullptr ? node.drawWithPreviousPose : node.draw;
    if (draw != nullptr)
        draw(m_Queue, nodeIndex, *applied, subMesh);
}
