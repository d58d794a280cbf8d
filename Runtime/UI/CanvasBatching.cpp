// The canvas's side of batching: when a pass is due and what it is handed.
#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
// Cell size for the overlap grid, taken from the longer side of the rect: a size delta of 1920 by
// 1080 with the bucket at its unset value of 0 gives floor(1920 * 0.1) = 192.
int32_t Canvas::GetCanvasCellSize() const
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return kCanvasDefaultCellSize;
    const float bucket = m_SortingBucketNormalizedSize == 0.0f ? 0.1f : m_SortingBucketNormalizedSize;
    const Vector2f& size = rect->GetSizeDelta();
    const int32_t cells = static_cast<int32_t>(std::floor(std::max(size.x, size.y) * bucket));
    // A zero or negative size ends up here as 1, so the grid never divides by zero.
    return cells < 2 ? 1 : cells;
}

void Canvas::UpdateBatches(bool updateRect)
{
    // An earlier pass was handed a pointer into m_Records, so it is finished before the steps
    // below can touch the records.
    m_BatchData.Sync();
    if (updateRect)
        UpdateCanvasRectTransform(true);
    const float alpha = ComputeGroupAlpha();
    if ((m_CanvasFlags & kCanvasFlagHierarchyDirty) != 0)
        RebuildHierarchy();
    if (CanvasManager* manager = GetCanvasManager())
        manager->SyncDirtyRenderers(*this);
    if ((m_CanvasFlags & kCanvasFlagBatchingDirty) != 0)
    {
        const Canvas& root = GetRootCanvas();
        CanvasBatchSettings settings;
        settings.screenSpace = GetRenderMode() != kCanvasRenderWorld;
        settings.bucketSize = root.m_SortingBucketNormalizedSize == 0.0f ? 0.1f : root.m_SortingBucketNormalizedSize;
        settings.cellSize = GetCanvasCellSize();
        // Rounds to the nearest byte: an alpha of 0.5 gives floor(127.5 + 0.5) = 128.
        settings.canvasAlpha = static_cast<uint8_t>(std::floor(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
        settings.linearColorSpace = IsShaderColorSpaceLinear();
        if (const GameObject* gameObject = GetGameObjectPtr())
            settings.canvasName = gameObject->GetName();
        // A fully transparent canvas still schedules its pass, but with no records, so the
        // previous batches do not linger.
        const uint32_t records = alpha > 0.0f ? static_cast<uint32_t>(m_Records.size()) : 0;
        m_BatchData.ScheduleBatching(m_Records.data(), records, static_cast<uint32_t>(std::max(m_VertexTotal, 0)),
                                     static_cast<uint32_t>(std::max(m_IndexTotal, 0)), settings);
        ClearCanvasFlags(kCanvasFlagBatchingDirty);
        MarkBoundsDirty();
    }
    // Nested canvases get false, so only the canvas the call started on refreshes its rect
    // transform here.
    for (Canvas* nested : m_NestedCanvases)
        nested->UpdateBatches(false);
}

void Canvas::SyncOwnBatches()
{
    if (m_BatchData.HasJobInFlight())
    {
        m_BatchData.Sync();
        // The bounds are read only after the sync that completes the job. A second call finds no
        // job in flight and leaves them alone.
        SetBatchBounds(m_BatchData.GetBounds());
        MarkBoundsDirty();
    }
}

void Canvas::SyncBatches()
{
    SyncOwnBatches();
    for (Canvas* nested : m_NestedCanvases)
        nested->SyncBatches();
}
}
