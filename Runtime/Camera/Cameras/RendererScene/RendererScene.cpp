/*
 * Keeps the flat list of renderers that culling works on, with their world bounds and visibility
 * history. A handle is an index into three parallel arrays (nodes, bounds, visibility), so adding
 * and removing must treat them alike. Once per frame the sync step settles waiting membership
 * changes and then refreshes dirty bounds; culling results set visibility bits, and the
 * end-of-frame step ages them and reports renderers that went out of view. While the scene is
 * locked nothing may move, so removals are queued and applied later.
 */
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace rendererscene
{
RendererScene* s_Scene = nullptr;

// The scene-sync lists: renderers waiting for their membership to be brought in step.
ListElement& PendingList()
{
    // The list head links itself on first use, so the list works no matter which code asks for it
    // first.
    static ListElement s_Pending;
    if (s_Pending.next == nullptr)
        MakeEmptyList(s_Pending);
    return s_Pending;
}

ListElement& DeferredList()
{
    static ListElement s_Deferred;
    if (s_Deferred.next == nullptr)
        MakeEmptyList(s_Deferred);
    return s_Deferred;
}

// Moves every element of from to the end of to.
void AppendList(ListElement& from, ListElement& to)
{
    // Takes from the front and inserts ahead of the target's head, which is its end, so order is
    // kept: A, B appended to C gives C, A, B.
    while (!IsListEmpty(from))
    {
        ListElement* element = from.next;
        element->RemoveFromList();
        element->InsertBefore(to);
    }
}

// Scene nodes of renderer components (type codes 1 to 8) learn their new handle when they move.
Renderer* AsRendererComponent(BaseRenderer* renderer)
{
    if (renderer == nullptr)
        return nullptr;
    // The type code decides whether the downcast is valid. Code 0 and codes from
    // kRendererTypeIntermediate upward give null, and such nodes are moved without being told.
    const uint32_t type = renderer->GetRendererType();
    return type != 0 && type < kRendererTypeIntermediate ? static_cast<Renderer*>(renderer) : nullptr;
}

void OnAfterCameraCulling(CullingOutput* output, const SceneCullingParameters*)
{
    if (s_Scene != nullptr && output != nullptr)
        s_Scene->OnCullingFinished(*output);
}

void InitRendererScenePair(void*)
{
    CreateRendererScene();
}

void CleanupRendererScenePair(void*)
{
    DestroyRendererScene();
}

struct RegisterRendererScenePair
{
    // Runs during static initialisation and only registers the pair; the scene itself is created
    // when the init callbacks are run.
    RegisterRendererScenePair() { AddInitCleanupPair(&InitRendererScenePair, &CleanupRendererScenePair, 0); }
} s_RegisterRendererScenePair;

void SyncRenderersStep()
{
    if (s_Scene == nullptr)
        return;
    // Membership is settled before bounds, so a node that the sync adds or marks dirty is brought
    // up to date in the same step. The proxy volumes update after both.
    RendererScene::ForEachDirty(true);
    s_Scene->UpdateDirtyBounds();
    if (LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
        volumes->Update();
}

void EndFrameVisibilityStep()
{
    if (s_Scene != nullptr)
        s_Scene->EndFrameVisibility();
}
} // namespace rendererscene

RendererScene::RendererScene()
    : m_PendingRemovals(kMemDynamicArray), m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray),
      m_Visibility(kMemDynamicArray), m_DirtyList(kMemDynamicArray)
{
    GetEngineCallbackRegistry().afterCameraCulling.Register(&rendererscene::OnAfterCameraCulling);
}

RendererScene::~RendererScene()
{
    ReleaseOcclusionData();
    GetEngineCallbackRegistry().afterCameraCulling.Unregister(&rendererscene::OnAfterCameraCulling);
}

int32_t RendererScene::AddRendererChecked(Renderer& renderer)
{
    if (IsLocked())
    {
        GameObject* gameObject = renderer.GetGameObjectPtr();
        const core::string message = FormatString(
            "Enabling or adding a Renderer during rendering; this is not allowed. Renderer '%s' will not be added.",
            gameObject != nullptr ? gameObject->GetName() : "<null>");
        ErrorStringObject(message.c_str(), renderer.GetInstanceID());
        // -1 is the handle value that Renderer::IsInScene reads as not in the scene.
        return -1;
    }
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    return AddRenderer(&renderer, renderer.GetLayer(), bounds);
}

int32_t RendererScene::AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& worldBounds)
{
    // The new node goes at the end of all three arrays, so its index is the old size and existing
    // handles stay valid.
    const int32_t handle = int32_t(m_Nodes.size());
    RendererSceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    node.rendererType = renderer != nullptr ? uint8_t(renderer->GetRendererType()) : 0;
    m_Nodes.push_back(node);
    m_Bounds.push_back(worldBounds);
    m_Visibility.push_back(0);
    return handle;
}

// Takes one of three ways: a locked scene blanks the node and queues its handle, a static node is
// blanked but keeps its slot, and any other node is replaced by the last one. Returns the renderer
// the node held, which is null if the node was already blanked.
BaseRenderer* RendererScene::RemoveRenderer(int32_t handle)
{
    if (handle < 0 || size_t(handle) >= m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    RendererSceneNode& node = m_Nodes[size_t(handle)];
    BaseRenderer* removed = node.renderer;
    if (IsLocked())
    {
        // The renderer may be gone before the removal is applied: the node keeps no pointer.
        if (node.pendingRemoval == 0)
            m_PendingRemovals.push_back(handle);
        node.pendingRemoval = 1;
        node.renderer = nullptr;
        m_Visibility[size_t(handle)] = 0;
        return removed;
    }
    // Static nodes are addressed by position in the culling output, so their slots must not be
    // filled by another node.
    if (handle < GetStaticRendererCount())
    {
        node.renderer = nullptr;
        node.boundsDirty = 0;
        m_Visibility[size_t(handle)] = 0;
        return removed;
    }
    const size_t last = m_Nodes.size() - 1;
    if (size_t(handle) != last)
    {
        // With 10 nodes and handle 4, node 9 is copied to slot 4 in each array, its renderer is
        // told its handle is now 4, and the arrays shrink to 9.
        m_Nodes[size_t(handle)] = m_Nodes[last];
        m_Bounds[size_t(handle)] = m_Bounds[last];
        m_Visibility[size_t(handle)] = m_Visibility[last];
        // The moved node's entry in the dirty list still names its old slot, so it is listed again
        // under the new handle or its bounds would stay stale.
        if (m_Nodes[size_t(handle)].boundsDirty != 0)
            m_DirtyList.push_back(handle);
        if (Renderer* moved = rendererscene::AsRendererComponent(m_Nodes[size_t(handle)].renderer))
            moved->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void RendererScene::MarkBoundsDirty(int32_t handle)
{
    RendererSceneNode& node = m_Nodes[size_t(handle)];
    // The flag keeps a node from being listed again on every change before the next refresh. The
    // handle must be valid, as it is not checked here.
    if (node.boundsDirty != 0)
        return;
    node.boundsDirty = 1;
    m_DirtyList.push_back(handle);
}

void RendererScene::UpdateDirtyBounds()
{
    for (int32_t handle : m_DirtyList)
    {
        // Removals can leave handles in the list that are past the end or name a node that is not
        // dirty; both are skipped.
        if (size_t(handle) >= m_Nodes.size())
            continue;
        RendererSceneNode& node = m_Nodes[size_t(handle)];
        if (node.boundsDirty == 0)
            continue;
        if (node.renderer != nullptr)
            node.renderer->GetWorldAABB(m_Bounds[size_t(handle)]);
        node.boundsDirty = 0;
    }
    m_DirtyList.clear();
}

void RendererScene::BeginCameraRender()
{
    // Queued removals go first: preparation may compact the node array, and the queued handles
    // must still match their nodes when they are used.
    ApplyPendingRemovals();
    if (m_PreparationRequested != 0)
    {
        m_PreparationRequested = 0;
        PrepareForCulling();
    }
}

void RendererScene::EndCameraRender()
{
    ApplyPendingRemovals();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemovals.empty())
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest first, so moving the last node never moves a handle still to be removed.
    const int32_t savedLock = m_LockCount;
    // With the lock still counted, RemoveRenderer would take its deferring path again and the
    // nodes would stay. The saved count is put back after the loop.
    m_LockCount = 0;
    // With 3 and 9 queued out of 10 nodes, 9 is popped and then node 8 moves to slot 3. The other
    // way round, node 9 would move to slot 3 and survive, and handle 9 would be out of range.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
        RemoveRenderer(m_PendingRemovals[i]);
    m_LockCount = savedLock;
    m_PendingRemovals.clear();
    m_PendingRemovals.shrink_to_fit();
}

void RendererScene::StorePreviousRendererMatrices()
{
    for (RendererSceneNode& node : m_Nodes)
    {
        if (node.renderer != nullptr)
            node.renderer->StorePreviousTransform();
    }
}

void RendererScene::OnCullingFinished(const CullingOutput& output)
{
    const size_t staticCount = size_t(GetStaticRendererCount());
    for (size_t i = 0; i < output.visibleStaticCount; ++i)
    {
        const size_t index = size_t(output.visibleStatic[i]);
        if (index < m_Visibility.size())
            m_Visibility[index] |= kVisibleThisFrame;
    }
    for (size_t i = 0; i < output.visibleDynamicCount; ++i)
    {
        // Dynamic results count from the end of the static range: with 100 static nodes, dynamic
        // index 5 is node 105.
        const size_t index = staticCount + size_t(output.visibleDynamic[i]);
        if (index < m_Visibility.size())
            m_Visibility[index] |= kVisibleThisFrame;
    }
    // The callbacks may remove renderers. The lock turns that into blanking, so no node changes
    // its slot during the loop.
    LockForRendering(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Equality picks nodes with this bit alone. One that was visible last frame, or was
        // already reported for an earlier camera this frame, has another bit set and is passed
        // over.
        if (m_Visibility[i] != kVisibleThisFrame)
            continue;
        if (m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameVisible();
        m_Visibility[i] |= kBecameVisibleReported;
    }
    LockForRendering(false);
}

void RendererScene::EndFrameVisibility()
{
    LockForRendering(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Only the last-frame bit is left when no camera saw the node this frame, so this is the
        // moment it went out of view.
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->RendererBecameInvisible();
        // Moves this frame's bit into the last-frame position and drops the rest. A node seen in
        // frame 1 only is reported visible in frame 1, carries the last-frame bit through frame 2,
        // and is reported invisible at the end of frame 2.
        m_Visibility[i] = uint8_t((m_Visibility[i] & kVisibleThisFrame) << 1);
    }
    LockForRendering(false);
    // Applies what the callbacks queued, now that the loop is over and slots may move.
    ApplyPendingRemovals();
}

void RendererScene::PrepareForCulling()
{
    UpdateDirtyBounds();
    // No scene settings hold occlusion data here, so the reset is the whole binding.
    ReleaseOcclusionData();
}

void RendererScene::ReleaseOcclusionData()
{
    m_OcclusionData = nullptr;
    if (m_OcclusionBuffer != nullptr)
    {
        FreeWithLabel(m_OcclusionBuffer, kMemCulling);
        m_OcclusionBuffer = nullptr;
    }
    for (RendererSceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    for (size_t i = 0; i < m_Nodes.size();)
    {
        // Drops slots that were blanked but kept. Nodes awaiting a queued removal are left alone,
        // because their handles are still in the queue. The index advances only past a kept node,
        // as a removal can bring the last node into slot i, which has yet to be tested.
        if (m_Nodes[i].renderer == nullptr && m_Nodes[i].pendingRemoval == 0)
            RemoveRenderer(int32_t(i));
        else
            ++i;
    }
}

void RendererScene::LinkForSync(Renderer& renderer)
{
    // A node sits in one list at a time. Unlinking first makes repeated calls harmless and pulls
    // the renderer out of the deferred list if it was waiting there.
    renderer.GetSceneSyncNode().RemoveFromList();
    renderer.GetSceneSyncNode().InsertBefore(rendererscene::PendingList());
}

// Syncs each waiting renderer once. Without includeDeferred, renderers put off by an earlier pass
// keep waiting until a call that includes them, as the per-frame step does.
void RendererScene::ForEachDirty(bool includeDeferred)
{
    ListElement& pending = rendererscene::PendingList();
    ListElement& deferred = rendererscene::DeferredList();
    if (includeDeferred)
        rendererscene::AppendList(deferred, pending);
    // The walk takes the list as it is; renderers linked again meanwhile join the pending list
    // and wait in the deferred one. A renderer destroyed meanwhile leaves the walk by itself.
    ListElement walk;
    MakeEmptyList(walk);
    rendererscene::AppendList(pending, walk);
    while (!IsListEmpty(walk))
    {
        ListElement* element = walk.next;
        // Unlinked before the sync, so the sync is free to link the renderer again. It then lands
        // in the pending list rather than in this walk, which therefore ends.
        element->RemoveFromList();
        static_cast<ListNode<Renderer>*>(element)->owner->SyncSceneMembership();
    }
    rendererscene::AppendList(pending, deferred);
}

RendererScene& GetRendererScene()
{
    // The scene must exist; callers that may run before its creation or after its destruction use
    // TryGetRendererScene and test for null.
    return *rendererscene::s_Scene;
}

RendererScene* TryGetRendererScene()
{
    return rendererscene::s_Scene;
}

void CreateRendererScene()
{
    if (rendererscene::s_Scene == nullptr)
        rendererscene::s_Scene = VORNA_NEW(RendererScene, kMemRenderer)();
}

void DestroyRendererScene()
{
    VORNA_DELETE(rendererscene::s_Scene, kMemRenderer);
    rendererscene::s_Scene = nullptr;
}

void InstallRendererSceneSteps()
{
    PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    // The installed functions look up the scene on each call and return if there is none, so they
    // do not depend on the scene's lifetime.
    steps.PrepareRenderersForFrame = &rendererscene::SyncRenderersStep;
    steps.UpdateVisibilityHistory = &rendererscene::EndFrameVisibilityStep;
}

void RemoveRendererSceneSteps()
{
    PlayerLoopRenderSteps& steps = GetPlayerLoopRenderSteps();
    steps.PrepareRenderersForFrame = nullptr;
    steps.UpdateVisibilityHistory = nullptr;
}
