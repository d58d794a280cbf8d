#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace canvasmanager
{
UI::CanvasManager* s_Manager = nullptr;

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
    if (modeA == kCanvasRenderCamera && a->GetRootCanvas().GetPlaneDistance() != b->GetRootCanvas().GetPlaneDistance())
        return a->GetRootCanvas().GetPlaneDistance() > b->GetRootCanvas().GetPlaneDistance();
    if (modeA == kCanvasRenderOverlay && a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    return a->GetInstanceID() < b->GetInstanceID();
}
}

namespace UI
{
bool CanvasManager::ByInstanceID::operator()(const CanvasRenderer* a, const CanvasRenderer* b) const
{
    return a->GetInstanceID() < b->GetInstanceID();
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
    while (at < m_Canvases.size() && m_Canvases[at]->GetSortingOrder() <= order)
        ++at;
    m_Canvases.insert(m_Canvases.begin() + at, &canvas);
}

void CanvasManager::RemoveCanvas(Canvas& canvas)
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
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
    m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.erase(&renderer);
}

void CanvasManager::SyncDirtyRenderers(Canvas& canvas)
{
    auto found = m_DirtyRenderers.find(&canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // A sync may not add to the set it walks: take the set out first.
    DirtySet pending;
    pending.swap(found->second);
    for (CanvasRenderer* renderer : pending)
        renderer->SyncToCanvas();
}

size_t CanvasManager::GetDirtyRendererCount(const Canvas& canvas) const
{
    auto found = m_DirtyRenderers.find(const_cast<Canvas*>(&canvas));
    return found != m_DirtyRenderers.end() ? found->second.size() : 0;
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
    canvasmanager::s_Manager = nullptr;
}
}
