/*
 * Keeps the list of canvases that take part in the frame and, per canvas, a list of renderers
 * waiting to be synced. Marks are appended cheaply and put in order only when read:
 * SyncDirtyRenderers takes the unique renderers out in instance-ID order and then syncs them.
 * Removal leaves a null entry, which compaction drops. Two flags remember whether the appended IDs
 * happen to be ascending or descending, which avoids a full sort in those cases. One manager is
 * held in a file-level pointer that is null before creation and after destruction.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace canvasmanager
{
UI::CanvasManager* s_Manager = nullptr;

// Nested canvases are reached through their parents, since the manager lists only those that
// joined it directly.
void MarkHierarchyDirtyRecursively(UI::Canvas& canvas)
{
    canvas.MarkHierarchyDirty();
    for (UI::Canvas* nested : canvas.GetNestedCanvases())
        MarkHierarchyDirtyRecursively(*nested);
}

// First difference wins: mode, then distance for camera canvases, order for overlays, then ID.
bool CanvasDrawsBefore(const UI::Canvas* a, const UI::Canvas* b)
{
    const CanvasRenderMode modeA = a->GetRenderMode();
    const CanvasRenderMode modeB = b->GetRenderMode();
    if (modeA != modeB)
        return modeA < modeB;
    // Distance is read from the root canvas, so canvases under the same root tie here and fall
    // through to the instance ID.
    if (modeA == kCanvasRenderCamera && a->GetRootCanvas().GetPlaneDistance() != b->GetRootCanvas().GetPlaneDistance())
        return a->GetRootCanvas().GetPlaneDistance() > b->GetRootCanvas().GetPlaneDistance();
    if (modeA == kCanvasRenderOverlay && a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    return a->GetInstanceID() < b->GetInstanceID();
}
}

namespace UI
{
void CanvasManager::DirtyList::Add(CanvasRenderer& renderer)
{
    const int32_t instanceID = renderer.GetInstanceID();
    if (!m_Entries.empty())
    {
        const Entry& last = m_Entries.back();
        // Catches only back-to-back repeats; other duplicates go in and are merged by Sort.
        if (last.renderer == &renderer)
            return;
        // An equal ID clears both flags, here and below. That happens when a renderer is added
        // again right after its removal, and forces the full sort that merges the null entry with
        // the new one.
        if (instanceID <= last.instanceID)
            m_Sorted = false;
        if (instanceID >= last.instanceID)
            m_Descending = false;
    }
    m_Entries.push_back(Entry{instanceID, &renderer});
    // Repeated marks between reads may not grow the list without bound (a list in either order
    // holds each renderer once).
    if (!m_Sorted && !m_Descending && m_Entries.size() > 2 * m_CompactedSize + 64)
        Compact();
}

void CanvasManager::DirtyList::Sort()
{
    if (m_Sorted)
        return;
    // Strictly descending IDs hold no duplicates, so reversing is enough and m_Removed stays
    // correct.
    if (m_Descending)
    {
        std::reverse(m_Entries.begin(), m_Entries.end());
        m_Sorted = true;
        m_Descending = m_Entries.size() <= 1;
        return;
    }
    // Equal IDs are one renderer: a removed entry (null) sorts next to its re-added copies and
    // the live one is kept.
    std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) {
        return a.instanceID != b.instanceID ? a.instanceID < b.instanceID : a.renderer != nullptr && b.renderer == nullptr;
    });
    size_t kept = 0;
    // Recounted from scratch, since a null entry merged with a live copy no longer counts as
    // removed. Entries (7, null), (3, live), (7, live) become (3, live), (7, live) with a count of
    // 0.
    m_Removed = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (kept != 0 && m_Entries[kept - 1].instanceID == m_Entries[i].instanceID)
            continue;
        m_Entries[kept++] = m_Entries[i];
        if (m_Entries[kept - 1].renderer == nullptr)
            ++m_Removed;
    }
    m_Entries.resize_uninitialized(kept);
    m_Sorted = true;
    m_Descending = m_Entries.size() <= 1;
}

void CanvasManager::DirtyList::Compact()
{
    Sort();
    if (m_Removed != 0)
    {
        size_t kept = 0;
        for (const Entry& entry : m_Entries)
            if (entry.renderer != nullptr)
                m_Entries[kept++] = entry;
        m_Entries.resize_uninitialized(kept);
        m_Removed = 0;
    }
    // Recorded so that the growth limit in Add scales with the number of distinct renderers.
    m_CompactedSize = m_Entries.size();
}

void CanvasManager::DirtyList::Remove(CanvasRenderer& renderer)
{
    // Sorting first leaves one entry per ID, so clearing that entry removes the renderer
    // completely.
    Sort();
    const int32_t instanceID = renderer.GetInstanceID();
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), instanceID,
                                  [](const Entry& entry, int32_t id) { return entry.instanceID < id; });
    // The pointer test fails on an entry that is already null, so a second removal does not raise
    // m_Removed again.
    if (found != m_Entries.end() && found->instanceID == instanceID && found->renderer == &renderer)
    {
        found->renderer = nullptr;
        ++m_Removed;
    }
}

size_t CanvasManager::DirtyList::Count() const
{
    // Being const, this cannot sort the list. In the unsorted case it counts distinct live IDs in
    // a temporary copy.
    if (m_Sorted)
        return m_Entries.size() - m_Removed;
    dynamic_array<int32_t> live(kMemTempAlloc);
    for (const Entry& entry : m_Entries)
        if (entry.renderer != nullptr)
            live.push_back(entry.instanceID);
    std::sort(live.begin(), live.end());
    return size_t(std::unique(live.begin(), live.end()) - live.begin());
}

void CanvasManager::DirtyList::TakeInto(dynamic_array<CanvasRenderer*>& out)
{
    Compact();
    out.clear();
    out.reserve(m_Entries.size());
    for (const Entry& entry : m_Entries)
        out.push_back(entry.renderer);
    m_Entries.clear();
    m_CompactedSize = 0;
    // An empty list counts as both ascending and descending; the next marks decide which flag
    // survives.
    m_Sorted = m_Descending = true;
}

CanvasManager::CanvasManager() : m_Canvases(kMemManager)
{
}

void CanvasManager::AddCanvas(Canvas& canvas)
{
    if (std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) != m_Canvases.end())
        return;
    if (canvas.GetRenderMode() != kCanvasRenderOverlay)
    {
        m_Canvases.push_back(&canvas);
        return;
    }
    const int32_t order = canvas.GetSortingOrder();
    size_t at = 0;
    // Equal orders are stepped over, so the newcomer goes after them: adding order 2 to 0, 2, 2, 5
    // puts it at index 3.
    while (at < m_Canvases.size() && m_Canvases[at]->GetSortingOrder() <= order)
        ++at;
    m_Canvases.insert(m_Canvases.begin() + at, &canvas);
}

void CanvasManager::RemoveCanvas(Canvas& canvas)
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
    // The map is keyed by the canvas's address, so the entry must not outlive the canvas: another
    // canvas at that address would inherit its pending renderers.
    m_DirtyRenderers.erase(&canvas);
}

void CanvasManager::SortCanvases()
{
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &canvasmanager::CanvasDrawsBefore);
}

void CanvasManager::MarkAllHierarchyDirty()
{
    for (Canvas* canvas : m_Canvases)
        canvasmanager::MarkHierarchyDirtyRecursively(*canvas);
}

int32_t CanvasManager::GetCanvasIndex(const Canvas& canvas) const
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    return static_cast<int32_t>(found - m_Canvases.begin());
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr || !canvas->IsActive())
        return;
    // Creates the canvas's list on its first mark. RemoveDirtyRenderer uses find instead, so a
    // removal never creates one.
    m_DirtyRenderers[canvas].Add(renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.Remove(renderer);
}

void CanvasManager::SyncDirtyRenderers(Canvas& canvas)
{
    auto found = m_DirtyRenderers.find(&canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // A sync may not add to the list it walks: take the renderers out first.
    dynamic_array<CanvasRenderer*> pending(kMemTempAlloc);
    // The list is empty from here on, so a renderer marked during the loop waits for the next
    // sync.
    found->second.TakeInto(pending);
    // Renderers lie scattered in memory and a sync waits on several lines of each: the lines of
    // the renderers a few places ahead are asked for while this one syncs.
    constexpr size_t kOwnAhead = 8;
    constexpr size_t kLinkedAhead = 4;
    const size_t count = pending.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Renderer 10 has its own lines requested at i = 2 and its linked ones at i = 6, and is
        // synced at i = 10. The bounds tests stop the requests near the end of the list.
        if (i + kOwnAhead < count)
            pending[i + kOwnAhead]->PrefetchForSync();
        if (i + kLinkedAhead < count)
            pending[i + kLinkedAhead]->PrefetchLinkedForSync();
        pending[i]->SyncToCanvas();
    }
}

size_t CanvasManager::GetDirtyRendererCount(const Canvas& canvas) const
{
    auto found = m_DirtyRenderers.find(const_cast<Canvas*>(&canvas));
    return found != m_DirtyRenderers.end() ? found->second.Count() : 0;
}

CanvasManager* GetCanvasManager()
{
    return canvasmanager::s_Manager;
}

void CreateCanvasManager()
{
    if (canvasmanager::s_Manager == nullptr)
        canvasmanager::s_Manager = VORNA_NEW(CanvasManager, kMemManager)();
}

void DestroyCanvasManager()
{
    if (canvasmanager::s_Manager != nullptr)
        VORNA_DELETE(canvasmanager::s_Manager, kMemManager);
    // Cleared so that GetCanvasManager returns null and a later CreateCanvasManager makes a new
    // manager.
    canvasmanager::s_Manager = nullptr;
}
}
