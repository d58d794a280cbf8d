// The intermediate renderer of one canvas batch: the canvas's shared vertex and index buffers
// drawn as several sub-batches, each a draw range with its own property sheet. Canvases that
// render through cameras queue one per batch and frame; the node copies what it draws, so the
// renderer may die while its node is still drawn.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/IntermediateRenderer.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class SharedGfxBuffer;
class VertexDeclaration;

struct CanvasBatchDrawRange
{
    DrawBuffersRange range;
    // One reference; may be null.
    ShaderPropertySheet* sheet;
};

// The renderers drawing a resource (a canvas's buffers), told when it goes away.
using IntermediateUserList = ListNode<IntermediateRenderer>;

class CanvasBatchIntermediateRenderer final : public IntermediateRenderer
{
public:
    // Takes a pooled renderer, links it into the users, references both buffers, initialises
    // it and lists it for the camera (or the scene without one).
    static CanvasBatchIntermediateRenderer& Create(IntermediateUserList* users, SharedGfxBuffer* vertexBuffer,
                                                   VertexDeclaration* declaration, uint32_t vertexStride,
                                                   SharedGfxBuffer* indexBuffer, const Matrix4x4f& matrix, uint16_t perBatchValue,
                                                   const AABB& localBounds, int32_t materialID, int32_t layer,
                                                   uint32_t shadowCastingMode, bool receiveShadows, Camera* camera);

    ~CanvasBatchIntermediateRenderer() override;

    // Appends a sub-batch; a reference is added to the sheet.
    void AddSubBatch(const DrawBuffersRange& range, ShaderPropertySheet* sheet);
    size_t GetSubBatchCount() const { return m_SubBatches.size(); }
    uint16_t GetPerBatchValue() const { return m_PerBatchValue; }
    void SetSortKey(uint32_t key) { m_RenderData.sortKey = key; }

    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;
    // Releases both buffers and every sheet and empties the sub-batches: it then writes no node.
    void OnResourceDeleted() override;
    void DestroyIntoPool() override;

private:
    CanvasBatchIntermediateRenderer();
    void ReleaseResources();

    IntermediateUserList m_UserNode;
    SharedGfxBuffer* m_VertexBuffer = nullptr;
    SharedGfxBuffer* m_IndexBuffer = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    uint32_t m_VertexStride = 0;
    uint16_t m_PerBatchValue = 0;
    dynamic_array<CanvasBatchDrawRange> m_SubBatches{kMemDynamicArray};
};

// Tells every renderer of the list (which ends empty, the sentinel kept) that its resource was deleted.
void NotifyIntermediateRenderersResourceDeleted(IntermediateUserList& users);
