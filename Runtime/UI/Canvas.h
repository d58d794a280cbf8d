// The root of a tree of UI elements. A canvas draws over the screen (overlay), fills a camera's
// view at a fixed distance (camera space) or sits in the scene (world space); canvases nest and
// are drawn in their parent's sequence unless they override sorting. The canvas owns its
// elements' records, rebuilds them when its hierarchy changes, fits its rect transform to the
// screen or camera and numbers its elements' depths.
#pragma once

#include <cstdint>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasElementRecord.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class IntermediateRenderer;
class Material;
class Transform;

enum CanvasRenderMode : int32_t
{
    kCanvasRenderOverlay = 0,
    kCanvasRenderCamera = 1,
    kCanvasRenderWorld = 2,
};

enum : uint16_t
{
    kCanvasFlagBatchingDirty = 2,
    kCanvasFlagHierarchyDirty = 4,
};

namespace UI
{
class CanvasRenderer;
class RectTransform;

class Canvas : public Behaviour
{
    DECLARE_OBJECT_CLASS(Canvas, Behaviour, 223)
public:
    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Drops the device-side batch data; the next batching pass rebuilds everything.
    virtual void ReleaseGPUData();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Effective values (read from the root or the sorting root).
    CanvasRenderMode GetRenderMode() const;
    bool IsScreenSpace() const { return GetRenderMode() != kCanvasRenderWorld; }
    bool GetPixelPerfect() const;
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    Canvas& GetSortingRoot();
    const Canvas& GetSortingRoot() const;
    int32_t GetSortingOrder() const { return GetSortingRoot().m_SortingOrder; }
    int32_t GetSortingLayerID() const { return GetSortingRoot().m_SortingLayerID; }
    int32_t GetSortingLayerIndex() const { return GetSortingRoot().m_SortingLayerIndex; }
    int32_t GetTargetDisplay() const { return GetRootCanvas().m_TargetDisplay; }
    // The root's camera when it is alive, else null.
    Camera* GetCamera() const;

    // Stored values.
    CanvasRenderMode GetOwnRenderMode() const { return static_cast<CanvasRenderMode>(m_RenderMode); }
    void SetRenderMode(CanvasRenderMode mode) { m_RenderMode = mode; }
    void SetCamera(Camera* camera);
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    bool GetOwnPixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool pixelPerfect) { m_PixelPerfect = pixelPerfect; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    int32_t GetOwnSortingOrder() const { return m_SortingOrder; }
    int32_t GetOwnSortingLayerID() const { return m_SortingLayerID; }
    int32_t GetOwnTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = static_cast<int8_t>(display); }
    float GetSortingBucketNormalizedSize() const { return m_SortingBucketNormalizedSize; }

    // Root values with their clamps.
    float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
    void SetScaleFactor(float scale);
    float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    void SetOverrideSorting(bool overrideSorting);
    void SetSortingOrder(int32_t order);
    void SetSortingLayerID(int32_t id);
    // Position in the canvas manager's list (its size when absent).
    int32_t GetRenderOrder() const;

    // Fits the rect transform to the display or the camera, then the nested canvases.
    void UpdateCanvasRectTransform(bool moveToCamera);
    // Places a camera-space root in front of its camera; returns the transform change bits
    // (the caller sends them).
    uint32_t PlaceInFrontOfCamera();
    // Orthographic projection of the display, times the root canvas's local-to-world matrix.
    Matrix4x4f GetOverlayProjection() const;

    // Group alpha of this canvas: a root from its transform to the top; a nested one up to its
    // parent canvas's transform, times the parent's value.
    float ComputeGroupAlpha() const;
    // This canvas's batch bounds merged with its nested canvases', cached until marked.
    const MinMaxAABB& GetHierarchicalBounds();
    void SetBatchBounds(const MinMaxAABB& bounds) { m_BatchBounds = bounds; }

    // Batching: brings the records up to date and, when batching is due, starts a pass on
    // worker jobs, for this canvas and then its nested canvases.
    void UpdateBatches(bool updateRect);
    // The smallest depth-grid cell edge: from the rect size and the sorting bucket.
    int32_t GetCanvasCellSize() const;
    // Waits for the pass in flight (here and in the nested canvases) and takes its bounds.
    void SyncBatches();
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    // Sets boundsDirty here and on every ancestor canvas.
    void MarkBoundsDirty();

    // Drawing. Queues every batch (nested canvases in their places) for the camera as
    // intermediate renderers numbered by the counter; without force only for a camera that is
    // active and enabled.
    void RenderForCamera(Camera& camera, int32_t& counter, bool force);
    // Draws every batch with the overlay projection straight to the current target.
    void DrawOverlay();

    // Hierarchy.
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    float GetHierarchyOrder() const { return m_HierarchyOrder; }
    void RebuildHierarchy();
    uint16_t GetCanvasFlags() const { return m_CanvasFlags; }
    void ClearCanvasFlags(uint16_t flags) { m_CanvasFlags = static_cast<uint16_t>(m_CanvasFlags & ~flags); }
    void MarkHierarchyDirty() { m_CanvasFlags |= kCanvasFlagHierarchyDirty; }
    void MarkBatchingDirty() { m_CanvasFlags |= kCanvasFlagBatchingDirty; }
    void MarkHierarchyAndBatchingDirty() { m_CanvasFlags |= kCanvasFlagHierarchyDirty | kCanvasFlagBatchingDirty; }
    // Marks this canvas and its parent canvases up to the first that owns a record.
    void MarkHierarchyDirtyUpToRecordOwner();
    const Matrix4x4f& GetRootWorldToLocal() const { return m_RootWorldToLocal; }
    void RefreshRootWorldToLocal();

    // Element store.
    dynamic_array<CanvasElementRecord>& GetRecords() { return m_Records; }
    const dynamic_array<CanvasElementSlot*>& GetSlotList() const { return m_SlotList; }
    // Appends a fresh record and the slot; returns the record index.
    int32_t AppendRecord(CanvasElementSlot* slot);
    void ClearSlotListEntry(int32_t slotIndex) { m_SlotList[slotIndex] = nullptr; }
    void AddToTotals(int32_t vertices, int32_t indices);
    int32_t GetVertexTotal() const { return m_VertexTotal; }
    int32_t GetIndexTotal() const { return m_IndexTotal; }
    // Releases every slot (the renderer's link reset) and every record with its mesh reference.
    void ReleaseElementStore();

    // Built-in messages.
    void OnTransformChanged(int32_t changeBits);
    void OnCanvasHierarchyChanged();

    // The default UI materials, made once and kept.
    static Material* GetDefaultMaterial();
    static Material* GetETC1SupportedMaterial();

private:
    // Listed exactly while active and enabled.
    bool IsActiveAndEnabled() const { return IsAddedToManager(); }
    RectTransform* GetRectTransform() const;
    void SendToSubtree(const BuiltinMessage& message);
    void Reparent();
    Canvas* FindParentCandidate() const;
    void LeaveList();
    void JoinList();
    void ApplyOverrideSorting();
    void SortNestedCanvases();
    void RefreshSortingLayerIndex();
    void MarkRenderersMoved(Transform& transform);
    // Hierarchy rebuild: attaches the renderers of the subtree in pre-order with placeholders
    // for nested canvases, then numbers the depths from the sorting root.
    void AttachSubtree(Transform& transform, float& counter);
    void AppendNestedPlaceholder(Canvas& nested);
    void NumberDepths(int32_t& depth);
    // The canvases and renderers that pointed at this canvas forget it.
    void DetachDependants();
    // Waits for this canvas's batching pass and takes its bounds.
    void SyncOwnBatches();
    // The batches in order, each nested canvas at its placeholder (every nested canvas when
    // nothing is batched here).
    template<class VisitNested, class VisitBatch>
    void WalkBatches(VisitNested visitNested, VisitBatch visitBatch);
    // Waits for the pass and its vertex writing.
    void FinishBatchGeometry();
    void QueueBatch(const CanvasBatch& batch, Camera& camera, int32_t counter);
    void DrawOverlayBatch(const CanvasBatch& batch);

    int32_t m_RenderMode;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_RootWorldToLocal;
    dynamic_array<CanvasElementSlot*> m_SlotList;
    dynamic_array<CanvasElementRecord> m_Records;
    int32_t m_VertexTotal;
    int32_t m_IndexTotal;
    uint16_t m_CanvasFlags;
    MinMaxAABB m_BatchBounds;
    Canvas* m_ParentCanvas;
    float m_HierarchyOrder;
    float m_ScaleFactor;
    float m_ReferencePixelsPerUnit;
    bool m_PixelPerfect;
    bool m_OverridePixelPerfect;
    bool m_ReceivesEvents;
    float m_PlaneDistance;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int8_t m_TargetDisplay;
    bool m_OverrideSorting;
    MinMaxAABB m_HierarchyBounds;
    uint8_t m_BoundsDirty;
    float m_SortingBucketNormalizedSize;
    float m_LastPlaneDistance;
    bool m_LastPixelPerfect;
    bool m_LastOverrideSorting;
    float m_LastSortingBucketNormalizedSize;
    int16_t m_SortingLayerIndex;
    dynamic_array<Canvas*> m_NestedCanvases;
    CanvasBatchData m_BatchData;
    // The intermediate renderers drawing this canvas's buffers this frame (a sentinel).
    ListNode<IntermediateRenderer> m_IntermediateUsers;
};

// The size of display d: a secondary display's recorded size, else the screen's.
void GetCanvasDisplaySize(int32_t display, float& width, float& height);
}
