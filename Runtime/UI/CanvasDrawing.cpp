// Canvases reaching the screen: batches queued for cameras as intermediate renderers, and
// overlay canvases drawn straight from their shared buffers.
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGeometryWriter.h"

namespace UI
{
namespace canvasdrawing
{
StaticVertexFormat s_VertexFormat(kCanvasVertexChannelMask);

// Both drawing paths build their ranges here, so a sub-batch is always drawn as a single instance
// with the same offsets.
DrawBuffersRange DrawRangeOf(const CanvasSubBatch& subBatch)
{
    DrawBuffersRange range = {};
    range.topology = subBatch.topology;
    range.firstIndexByte = subBatch.firstIndexByte;
    range.indexCount = subBatch.indexCount;
    range.baseVertex = subBatch.baseVertex;
    range.firstVertex = subBatch.firstVertex;
    range.vertexCount = subBatch.vertexCount;
    range.instanceCount = 1;
    return range;
}

// Layers sort by index in the high half (the sign bit flipped so that it orders as unsigned),
// orders in the low half.
uint32_t CanvasSortKey(int32_t layerIndex, int32_t order)
{
    // Layer 0 with order 0 gives 0x80008000, and layer -1 with order 0 gives 0x7FFF8000, which
    // sorts before it. The order must lie between -32768 and 32767, or it spills into the layer
    // bits.
    return ((uint32_t(layerIndex) << 16) ^ 0x80000000u) | uint32_t(order + 32768);
}
}

// The batching job has to be synced first, since it decides the batches whose geometry is finished
// next. Both drawing paths call this before they read batches or buffers.
void Canvas::FinishBatchGeometry()
{
    SyncOwnBatches();
    m_BatchData.FinishGeometryJob();
}

// Visits batches in drawing order and descends into a nested canvas where its placeholder stands.
// Placeholders carry no link to their canvas: the first one stands for the first entry of
// m_NestedCanvases and so on, so both must keep the same order.
template<class VisitNested, class VisitBatch>
void Canvas::WalkBatches(VisitNested visitNested, VisitBatch visitBatch)
{
    const dynamic_array<CanvasBatch>& batches = m_BatchData.GetBatches();
    // A canvas with no batches has no placeholders either, for example when its alpha is 0, so its
    // nested canvases are visited directly.
    if (batches.empty())
    {
        for (Canvas* nested : m_NestedCanvases)
            visitNested(*nested);
        return;
    }
    size_t nextNested = 0;
    for (const CanvasBatch& batch : batches)
    {
        if (batch.isNestedCanvas != 0)
        {
            if (nextNested < m_NestedCanvases.size())
                visitNested(*m_NestedCanvases[nextNested++]);
            continue;
        }
        visitBatch(batch);
    }
}

// The counter is passed by reference through the whole tree, so numbers follow drawing order
// across canvases. Starting from 0, a batch, a nested canvas with two batches and another batch
// get 1, 2 and 3, then 4.
void Canvas::RenderForCamera(Camera& camera, int32_t& counter, bool force)
{
    FinishBatchGeometry();
    // Tested after the geometry is finished, so this canvas's pending work is completed even when
    // the camera is skipped.
    if (!force && !camera.IsAddedToManager())
        return;
    WalkBatches([&](Canvas& nested) { nested.RenderForCamera(camera, counter, force); },
                [&](const CanvasBatch& batch) {
                    ++counter;
                    QueueBatch(batch, camera, counter);
                });
}

void Canvas::QueueBatch(const CanvasBatch& batch, Camera& camera, int32_t counter)
{
    Canvas& sortingRoot = GetSortingRoot();
    // The sorting root may be another canvas with a job still in flight, and its bounds are
    // current only after the sync. All batches under one sorting root are queued with these same
    // bounds.
    sortingRoot.SyncBatches();
    const MinMaxAABB& bounds = sortingRoot.GetHierarchicalBounds();
    // Written as a negated test so that a NaN corner is rejected along with an empty, inverted
    // box.
    if (!(bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y && bounds.min.z <= bounds.max.z))
        return;
    VertexFormat* format = canvasdrawing::s_VertexFormat.GetVertexFormat();
    if (m_BatchData.GetVertexBuffer() == nullptr || m_BatchData.GetIndexBuffer() == nullptr || format == nullptr)
        return;
    // The matrix comes from the root canvas even when a nested canvas queues the batch.
    const Transform* root = GetRootCanvas().GetGameObject().GetTransform();
    const Matrix4x4f matrix = root != nullptr ? root->GetLocalToWorldMatrix() : Matrix4x4f();
    CanvasBatchIntermediateRenderer& renderer = CanvasBatchIntermediateRenderer::Create(
        &m_IntermediateUsers, m_BatchData.GetVertexBuffer(), format->LookupVertexDeclaration(kCanvasVertexChannelMask),
        kCanvasVertexStride, m_BatchData.GetIndexBuffer(), matrix, uint16_t(counter), bounds.ToAABB(), batch.materialID,
        int32_t(GetGameObject().GetLayer()), 0, false, &camera);
    // The key comes from the sorting root, so batches of canvases below it tie on the key and are
    // told apart by the counter.
    renderer.SetSortKey(canvasdrawing::CanvasSortKey(sortingRoot.m_SortingLayerIndex, sortingRoot.m_SortingOrder));
    const CanvasSubBatch* subBatches = m_BatchData.GetSubBatches();
    for (int32_t i = 0; i < batch.subBatchCount; ++i)
    {
        // Sub-batches of all batches lie in one array, and a batch owns the run of subBatchCount
        // entries from firstSubBatch.
        const CanvasSubBatch& subBatch = subBatches[batch.firstSubBatch + i];
        renderer.AddSubBatch(canvasdrawing::DrawRangeOf(subBatch), subBatch.propertySheet);
    }
}

void Canvas::DrawOverlay()
{
    FinishBatchGeometry();
    // Nested canvases draw themselves in the middle of the walk, so this canvas's later batches
    // land on top of them.
    WalkBatches([](Canvas& nested) { nested.DrawOverlay(); }, [this](const CanvasBatch& batch) { DrawOverlayBatch(batch); });
}

void Canvas::DrawOverlayBatch(const CanvasBatch& batch)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    VertexFormat* format = canvasdrawing::s_VertexFormat.GetVertexFormat();
    SharedGfxBuffer* vertices = m_BatchData.GetVertexBuffer();
    SharedGfxBuffer* indices = m_BatchData.GetIndexBuffer();
    if (device == nullptr || context == nullptr || format == nullptr || vertices == nullptr || indices == nullptr)
        return;
    // Set for each batch rather than once per canvas, because a nested canvas drawn in between
    // sets its own matrices.
    device->SetProjectionMatrix(GetOverlayProjection());
    device->SetViewMatrix(Matrix4x4f());
    device->SetWorldMatrix(Matrix4x4f());
    Material* material = PPtr<Material>(batch.materialID).Get();
    if (material == nullptr)
        return;
    const Shader* shader = material->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const VertexStreamSource stream = {vertices->GetBuffer(), kCanvasVertexStride, 0};
    const CanvasSubBatch* subBatches = m_BatchData.GetSubBatches();
    const int32_t passes = material->GetPassCount();
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        const VertexInputBindings* bindings = material->SetPass(pass, *context, subShader);
        // A pass that yields no bindings is skipped, and the remaining passes are still drawn.
        if (bindings == nullptr)
            continue;
        // The declaration follows the channels this pass binds, whereas QueueBatch looks one up
        // for the full canvas channel mask.
        VertexDeclaration* declaration = format->LookupVertexDeclaration(bindings->channelMask);
        for (int32_t i = 0; i < batch.subBatchCount; ++i)
        {
            const CanvasSubBatch& subBatch = subBatches[batch.firstSubBatch + i];
            // Applied after SetPass and again in every pass, so the sheet's values go on top of
            // the state the pass has just set up.
            if (subBatch.propertySheet != nullptr)
                device->ApplyPropertySheetCopy(*subBatch.propertySheet);
            const DrawBuffersRange range = canvasdrawing::DrawRangeOf(subBatch);
            device->DrawFromBuffers(indices->GetBuffer(), &stream, 1, &range, 1, declaration, *bindings);
        }
    }
}
}
