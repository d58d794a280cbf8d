// The canvas's hierarchy rebuild: its renderers attached in pre-order (pop slots after the
// children), one placeholder record per nested canvas, the nested canvases sorted, and the
// absolute depths numbered from the sorting root; and the hierarchical bounds.
#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace canvashierarchy
{
// Strict, first difference wins; a canvas not yet seen (-1) sorts after every seen one.
bool NestedCanvasBefore(const UI::Canvas* a, const UI::Canvas* b, bool compareLayers)
{
    if (compareLayers && a->GetSortingLayerIndex() != b->GetSortingLayerIndex())
        return a->GetSortingLayerIndex() < b->GetSortingLayerIndex();
    if (a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    const float orderA = a->GetHierarchyOrder();
    const float orderB = b->GetHierarchyOrder();
    // Testing a first makes two unseen canvases compare as equal, which keeps the ordering strict
    // as the sort requires.
    if (orderA == -1.0f)
        return false;
    if (orderB == -1.0f)
        return true;
    return orderA < orderB;
}
}

namespace UI
{
void Canvas::RebuildHierarchy()
{
    // The old records go first, because the walk below appends to m_Records and takes each
    // placeholder's order from its size. The matrix must also be fresh before any placeholder is
    // placed with it.
    ReleaseElementStore();
    RefreshRootWorldToLocal();
    // -1 means not yet met in this walk; AttachSubtree relies on it to add one placeholder per
    // nested canvas.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_HierarchyOrder = -1.0f;
    float counter = 0.0f;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->GetTransform() != nullptr)
        AttachSubtree(*gameObject->GetTransform(), counter);
    // Sorting needs the hierarchy orders the walk has just given, and NumberDepths follows the
    // sorted list, so the three steps keep this order.
    SortNestedCanvases();
    int32_t depth = 0;
    // Depths run on across canvases, so a change here shifts later ones; numbering restarts at 0
    // from the sorting root.
    GetSortingRoot().NumberDepths(depth);
    ClearCanvasFlags(kCanvasFlagHierarchyDirty);
    MarkBatchingDirty();
}

void Canvas::AttachSubtree(Transform& transform, float& counter)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    CanvasRenderer* renderer =
        gameObject != nullptr ? static_cast<CanvasRenderer*>(gameObject->QueryComponentByClassID(CanvasRenderer::kClassID)) : nullptr;
    if (renderer != nullptr)
    {
        Canvas* nearest = FindNearestCanvas(gameObject);
        if (nearest != this)
        {
            // The element belongs to a nested canvas: that canvas gets one placeholder.
            Canvas* child = nearest;
            // Climbs from the nearest canvas to the one directly below this canvas. For this > A >
            // B and an element in B, the placeholder goes to A.
            while (child != nullptr && child->m_ParentCanvas != this)
                child = child->m_ParentCanvas;
            const bool listed = child != nullptr && std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), child) != m_NestedCanvases.end();
            if (listed && child->m_HierarchyOrder == -1.0f)
            {
                AppendNestedPlaceholder(*child);
                child->m_HierarchyOrder = counter;
                counter += 1.0f;
            }
            // The children are not visited from here, even when no placeholder was added.
            return;
        }
        renderer->AttachToCanvas(*this, renderer->GetMainSlot());
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        AttachSubtree(transform.GetChild(i), counter);
    // The pop slot comes after the whole subtree, so everything attached below the renderer lies
    // between its main and pop slots.
    if (renderer != nullptr && renderer->GetHasPopInstruction())
        renderer->AttachToCanvas(*this, renderer->GetPopSlot());
}

void Canvas::AppendNestedPlaceholder(Canvas& nested)
{
    CanvasElementRecord& record = m_Records.emplace_back();
    record.isNestedCanvas = 1;
    record.order = static_cast<int32_t>(m_Records.size()) - 1;
    RectTransform* rect = nested.GetRectTransform();
    // Without a rect the record stays in place with its order but no bounds, so the positions
    // NumberDepths counts still hold.
    if (rect == nullptr)
        return;
    MultiplyMatrices3x4(m_RootWorldToLocal, rect->GetLocalToWorldMatrix(), record.matrix);
    const Rectf& area = rect->GetRect();
    // A flat box at z 0: x -50, y -20, width 100, height 40 gives (-50, -20, 0) to (50, 20, 0).
    // The matrix must be set before the box is transformed below.
    record.localBounds = MinMaxAABB(Vector3f(area.x, area.y, 0.0f), Vector3f(area.x + area.width, area.y + area.height, 0.0f));
    record.rect = EncodeCanvasRect(TransformAABBToMinMax(record.localBounds, record.matrix));
}

void Canvas::SortNestedCanvases()
{
    // Overlay canvases are ordered without regard to sorting layers.
    const bool compareLayers = GetRenderMode() != kCanvasRenderOverlay;
    std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(),
                     [compareLayers](const Canvas* a, const Canvas* b) { return canvashierarchy::NestedCanvasBefore(a, b, compareLayers); });
}

void Canvas::NumberDepths(int32_t& depth)
{
    size_t nextNested = 0;
    int32_t position = 0;
    for (CanvasElementSlot* slot : m_SlotList)
    {
        if (slot != nullptr)
        {
            // Placeholders take a record but no slot, so a recordIndex ahead of position marks a
            // gap. With slots at records 0 and 2, the gap at 1 is filled by the next nested canvas
            // in sorted order, and its elements are numbered before the slot at 2.
            while (position < slot->recordIndex && nextNested < m_NestedCanvases.size())
            {
                m_NestedCanvases[nextNested++]->NumberDepths(depth);
                ++position;
            }
            slot->absoluteDepth = depth++;
        }
        // A null slot still takes up a position, but no depth.
        ++position;
    }
    // Nested canvases not used up by a gap, such as those after the last element, are numbered
    // last.
    while (nextNested < m_NestedCanvases.size())
        m_NestedCanvases[nextNested++]->NumberDepths(depth);
}

const MinMaxAABB& Canvas::GetHierarchicalBounds()
{
    // A clear flag returns the cached union without asking the nested canvases, so a change in one
    // of them must set the flag on its ancestors too.
    if (m_BoundsDirty == 0)
        return m_HierarchyBounds;
    m_HierarchyBounds = m_BatchBounds;
    for (Canvas* nested : m_NestedCanvases)
    {
        const MinMaxAABB& bounds = nested->GetHierarchicalBounds();
        m_HierarchyBounds.min = Min(m_HierarchyBounds.min, bounds.min);
        m_HierarchyBounds.max = Max(m_HierarchyBounds.max, bounds.max);
    }
    m_BoundsDirty = 0;
    return m_HierarchyBounds;
}
}
