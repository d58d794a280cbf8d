/*
 * Keeps intermediate renderers in two arrays, where entry i of the nodes and entry i of the bounds
 * describe the same renderer. Add appends to both and Resize shortens both, so the indices stay
 * matched. The shared scene list is created on demand and deleted by a registered clean-up.
 */
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"

#include "Runtime/Camera/Cameras/RendererScene/IntermediateRenderer.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace intermediaterendererlist
{
IntermediateRendererList* s_SceneList = nullptr;

void DestroySceneList(void*)
{
    if (s_SceneList != nullptr)
        VORNA_DELETE(s_SceneList, kMemRenderer);
    s_SceneList = nullptr;
}

// After the renderer pools' pair (order 0), so that its clean-up runs first.
const InitCleanupPairRegistrar s_SceneListLifetime(nullptr, &DestroySceneList, 1);
}

IntermediateRendererList::IntermediateRendererList() : m_Nodes(kMemRenderer), m_Bounds(kMemRenderer) {}

IntermediateRendererList::~IntermediateRendererList()
{
    Clear();
}

void IntermediateRendererList::Add(IntermediateRenderer& renderer)
{
    RendererSceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    node.occlusionIndex = -1;
    node.rendererType = uint8_t(renderer.GetRendererType());
    m_Nodes.push_back(node);
    // The bounds are copied here, so a later change to the renderer's bounds would not reach the
    // list.
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
}

void IntermediateRendererList::Resize(size_t count)
{
    // Renderers go back to their pools before the arrays shrink, while their pointers are still
    // stored. With five entries, Resize(2) destroys entries 2, 3 and 4; a count at or above the
    // size changes nothing.
    for (size_t i = count; i < m_Nodes.size(); ++i)
        static_cast<IntermediateRenderer*>(m_Nodes[i].renderer)->DestroyIntoPool();
    if (count < m_Nodes.size())
    {
        m_Nodes.resize(count);
        m_Bounds.resize(count);
    }
}

IntermediateRenderer& IntermediateRendererList::GetRenderer(size_t index) const
{
    return *static_cast<IntermediateRenderer*>(m_Nodes[index].renderer);
}

IntermediateRendererList& GetSceneIntermediateRenderers()
{
    using namespace intermediaterendererlist;
    if (s_SceneList == nullptr)
        s_SceneList = VORNA_NEW(IntermediateRendererList, kMemRenderer)();
    return *s_SceneList;
}
