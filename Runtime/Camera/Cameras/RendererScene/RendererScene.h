// The one table of everything cameras cull: a node per renderer that is enabled, has content and
// sits on an active game object, its world bounds in a parallel array and a visibility byte per
// node. Culling jobs read the arrays directly, so the scene keeps them dense, refreshes bounds
// through a dirty list, refuses additions and defers removals while locked, and tells renderers
// when they become visible and invisible.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class Renderer;

struct RendererSceneNode
{
    // Null for a placeholder of an occlusion-data renderer that is not loaded.
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    int32_t occlusionIndex = -1;
    uint16_t lodManager = 0;
    uint16_t lodGroupIndex = 0;
    int32_t lodMask = 0;
    uint8_t willRenderReceiver = 0;
    uint8_t boundsDirty = 0;
    // Removed while locked; node writers skip it.
    uint8_t pendingRemoval = 0;
    // The renderer's type code, fixed for its life: culling jobs read it here rather than from
    // the renderer, whose flags the main thread changes while they run.
    uint8_t rendererType = 0;
};

// The visible-index lists of one culled camera: static nodes, then dynamic ones counted from the
// first dynamic node.
struct CullingOutput
{
    const int32_t* visibleStatic = nullptr;
    size_t visibleStaticCount = 0;
    const int32_t* visibleDynamic = nullptr;
    size_t visibleDynamicCount = 0;
};

class RendererScene
{
public:
    enum : uint8_t
    {
        kVisibleThisFrame = 1,
        kVisibleLastFrame = 2,
        kBecameVisibleReported = 4,
    };

    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // -1 with an error while locked.
    int32_t AddRendererChecked(Renderer& renderer);
    int32_t AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& worldBounds);
    // The removed renderer; null for an invalid handle (logged) and while locked (deferred).
    BaseRenderer* RemoveRenderer(int32_t handle);
    void MarkBoundsDirty(int32_t handle);
    void UpdateDirtyBounds();

    size_t GetNodeCount() const { return m_Nodes.size(); }
    RendererSceneNode& GetNode(int32_t handle) { return m_Nodes[size_t(handle)]; }
    AABB& GetBounds(int32_t handle) { return m_Bounds[size_t(handle)]; }
    uint8_t GetVisibility(int32_t handle) const { return m_Visibility[size_t(handle)]; }
    const RendererSceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBoundsArray() const { return m_Bounds.data(); }
    // This system binds no occlusion data, so every node is dynamic.
    int32_t GetStaticRendererCount() const { return 0; }
    size_t GetDynamicRendererCount() const { return m_Nodes.size() - size_t(GetStaticRendererCount()); }
    const RendererSceneNode* GetFirstDynamicNode() const { return m_Nodes.data() + GetStaticRendererCount(); }
    const AABB* GetFirstDynamicBounds() const { return m_Bounds.data() + GetStaticRendererCount(); }

    void LockForRendering(bool on) { m_LockCount += on ? 1 : -1; }
    bool IsLocked() const { return m_LockCount > 0; }
    void BeginCameraRender();
    void EndCameraRender();
    void ApplyPendingRemovals();
    void StorePreviousRendererMatrices();

    // After one camera's culling: marks its visible nodes and reports those seen first now.
    void OnCullingFinished(const CullingOutput& output);
    // Frame start: reports nodes seen last frame and not this one, then rolls the bytes over.
    void EndFrameVisibility();
    // The occlusion binding: bounds refreshed, then the reset; there is no occlusion data to bind.
    void PrepareForCulling();
    void ReleaseOcclusionData();
    void RequestPreparation() { m_PreparationRequested = 1; }

    // The scene-sync lists of the renderers. Linking appends to the pending list; a sync (with
    // the flag, the deferred list first joins it) brings every pending renderer's membership in
    // step, and renderers linked again meanwhile wait in the deferred list.
    static void LinkForSync(Renderer& renderer);
    static void ForEachDirty(bool includeDeferred);

private:
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<RendererSceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyList;
    void* m_OcclusionBuffer = nullptr;
    const void* m_OcclusionData = nullptr;
    int32_t m_LockCount = 0;
    uint8_t m_PreparationRequested = 0;
};

// Made at engine start and destroyed at shutdown.
RendererScene& GetRendererScene();
RendererScene* TryGetRendererScene();
void CreateRendererScene();
void DestroyRendererScene();

// The scene's steps of the player loop.
void InstallRendererSceneSteps();
void RemoveRendererSceneSteps();
