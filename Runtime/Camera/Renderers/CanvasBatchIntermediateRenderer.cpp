/*
 * Queues canvas batches for drawing and gives render nodes their own copy of what they draw.
 * Create places a renderer in a pooled block and lists it for a camera or the scene, AddSubBatch
 * adds the draw ranges, and WriteRenderNode copies them into node memory with fresh references.
 * DrawNode and ReleaseNode work from that copy alone, so the node's references and the renderer's
 * are given back separately. When the buffers are deleted, the user list makes its renderers drop
 * theirs.
 */
#include "Runtime/Camera/Renderers/CanvasBatchIntermediateRenderer.h"

#include <new>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Renderers/IntermediateRendererPool.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace canvasbatchintermediate
{
IntermediateRendererPool s_Pool("CanvasBatchIntermediateRenderer", sizeof(CanvasBatchIntermediateRenderer));

// What a node keeps of the renderer: its own references to the buffers and the sheets.
struct NodeData
{
    SharedGfxBuffer* vertexBuffer;
    SharedGfxBuffer* indexBuffer;
    uint32_t vertexStride;
    VertexDeclaration* declaration;
    uint32_t subBatchCount;
    CanvasBatchDrawRange* subBatches;
};

// Draws the sub-batches in the order they were added, applying a sheet just before the range it
// belongs to. The vertex stream is the same for the whole node, so it is set up once ahead of the
// loop.
void DrawNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    const auto* data = static_cast<const NodeData*>(queue.GetNode(nodeIndex).rendererData);
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (data == nullptr || device == nullptr)
        return;
    VertexStreamSource stream = {data->vertexBuffer->GetBuffer(), data->vertexStride, 0};
    for (uint32_t i = 0; i < data->subBatchCount; ++i)
    {
        const CanvasBatchDrawRange& subBatch = data->subBatches[i];
        if (subBatch.sheet != nullptr)
            device->ApplyPropertySheetCopy(*subBatch.sheet);
        device->DrawFromBuffers(data->indexBuffer->GetBuffer(), &stream, 1, &subBatch.range, 1, data->declaration, pass);
    }
}

// Gives back the references WriteRenderNode took for this node. The NodeData and its sub-batch
// array are not freed here, as they lie in the node allocator's pages.
void ReleaseNode(RenderNode* nodes, uint32_t nodeIndex)
{
    auto* data = static_cast<NodeData*>(nodes[nodeIndex].rendererData);
    if (data == nullptr)
        return;
    data->vertexBuffer->Release(kMemGeometry);
    data->indexBuffer->Release(kMemGeometry);
    for (uint32_t i = 0; i < data->subBatchCount; ++i)
        if (data->subBatches[i].sheet != nullptr)
            data->subBatches[i].sheet->Release(kMemShader);
    // A second call for this node now returns early instead of releasing the references twice.
    nodes[nodeIndex].rendererData = nullptr;
}
}

// The list node carries its owner, through which NotifyIntermediateRenderersResourceDeleted gets
// from a list entry back to the renderer.
CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer() : m_UserNode(this) {}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    // Both steps may already have run in OnResourceDeleted; ReleaseResources then finds null
    // buffers and no sub-batches and releases nothing.
    m_UserNode.RemoveFromList();
    ReleaseResources();
}

CanvasBatchIntermediateRenderer& CanvasBatchIntermediateRenderer::Create(
    IntermediateUserList* users, SharedGfxBuffer* vertexBuffer, VertexDeclaration* declaration, uint32_t vertexStride,
    SharedGfxBuffer* indexBuffer, const Matrix4x4f& matrix, uint16_t perBatchValue, const AABB& localBounds, int32_t materialID,
    int32_t layer, uint32_t shadowCastingMode, bool receiveShadows, Camera* camera)
{
    void* block = canvasbatchintermediate::s_Pool.Allocate();
    auto* renderer = new (block) CanvasBatchIntermediateRenderer();
    // Inserting before the list head puts the renderer at the tail of the circular list.
    if (users != nullptr)
        renderer->m_UserNode.InsertBefore(*users);
    renderer->m_PerBatchValue = perBatchValue;
    renderer->m_VertexBuffer = vertexBuffer;
    renderer->m_IndexBuffer = indexBuffer;
    // Null buffers are accepted here, but WriteRenderNode then returns -1 for this renderer.
    if (vertexBuffer != nullptr)
        vertexBuffer->AddRef();
    if (indexBuffer != nullptr)
        indexBuffer->AddRef();
    renderer->m_Declaration = declaration;
    renderer->m_VertexStride = vertexStride;
    renderer->Initialize(matrix, localBounds, materialID, layer, shadowCastingMode, receiveShadows);
    (camera != nullptr ? camera->GetIntermediateRenderers() : GetSceneIntermediateRenderers()).Add(*renderer);
    return *renderer;
}

void CanvasBatchIntermediateRenderer::AddSubBatch(const DrawBuffersRange& range, ShaderPropertySheet* sheet)
{
    if (sheet != nullptr)
        sheet->AddRef();
    m_SubBatches.push_back(CanvasBatchDrawRange{range, sheet});
}

int32_t CanvasBatchIntermediateRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    // Without a sub-batch or either buffer there is nothing to draw, so no node is added. This is
    // also the state OnResourceDeleted leaves behind.
    if (m_SubBatches.empty() || m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
        return -1;
    const int32_t index = AddAsRenderNode(nodes, request);
    RenderNode& node = nodes[index];
    node.perTypeValue = m_PerBatchValue;
    node.perTypeFlags = 0;
    const uint32_t count = uint32_t(m_SubBatches.size());
    auto* data = static_cast<canvasbatchintermediate::NodeData*>(
        AllocateFromNodePages(*request.allocator, sizeof(canvasbatchintermediate::NodeData)));
    auto* copies = static_cast<CanvasBatchDrawRange*>(AllocateFromNodePages(*request.allocator, uint32_t(count * sizeof(CanvasBatchDrawRange))));
    if (data == nullptr || copies == nullptr)
        return index;
    // References are taken once both allocations have succeeded, so the early return above has
    // none to give back.
    m_VertexBuffer->AddRef();
    m_IndexBuffer->AddRef();
    for (uint32_t i = 0; i < count; ++i)
    {
        // References are counted per entry, not per distinct sheet: if two of three sub-batches
        // share a sheet, it gains two references here and ReleaseNode releases it twice.
        copies[i] = m_SubBatches[i];
        if (copies[i].sheet != nullptr)
            copies[i].sheet->AddRef();
    }
    *data = {m_VertexBuffer, m_IndexBuffer, m_VertexStride, m_Declaration, count, copies};
    node.rendererData = data;
    node.draw = &canvasbatchintermediate::DrawNode;
    node.cleanup = &canvasbatchintermediate::ReleaseNode;
    return index;
}

void CanvasBatchIntermediateRenderer::ReleaseResources()
{
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Release(kMemGeometry);
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release(kMemGeometry);
    // Nulling the pointers and clearing the sub-batches lets this run again, from the destructor,
    // without a double release.
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
    for (CanvasBatchDrawRange& subBatch : m_SubBatches)
        if (subBatch.sheet != nullptr)
            subBatch.sheet->Release(kMemShader);
    m_SubBatches.clear();
}

void CanvasBatchIntermediateRenderer::OnResourceDeleted()
{
    // Unlinking is what lets the loop in NotifyIntermediateRenderersResourceDeleted move on to the
    // next renderer and end.
    m_UserNode.RemoveFromList();
    ReleaseResources();
}

void CanvasBatchIntermediateRenderer::DestroyIntoPool()
{
    // The destructor is called by hand because the object was built with placement new in a pool
    // block; the block goes back afterwards, and no member may be touched from then on.
    this->~CanvasBatchIntermediateRenderer();
    canvasbatchintermediate::s_Pool.Deallocate(this);
}

void NotifyIntermediateRenderersResourceDeleted(IntermediateUserList& users)
{
    // Each renderer unlinks itself.
    while (!IsListEmpty(users))
        static_cast<IntermediateUserList*>(users.next)->owner->OnResourceDeleted();
}
