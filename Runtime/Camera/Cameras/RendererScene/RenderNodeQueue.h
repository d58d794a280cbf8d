// The nodes one camera render draws and the pages their per-node data lives in. A queue is
// filled in one step from a culling result: job writers write at the starts of their own ranges,
// the written blocks are compacted in job order, then renderers the jobs deferred are written on
// the main thread after them. Destroying the queue runs each node's clean-up and releases the
// references the nodes hold.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

struct CameraCullingResult;
struct LODSelection;
struct RenderNodePreparation;

class RenderNodeQueue
{
public:
    explicit RenderNodeQueue(MemoryLabel label);
    ~RenderNodeQueue();
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    uint32_t GetNodeCount() const { return uint32_t(m_Nodes.size()); }
    const RenderNode& GetNode(uint32_t index) const { return m_Nodes[index]; }
    RenderNode* GetNodes() { return m_Nodes.data(); }
    const RenderNode* GetNodes() const { return m_Nodes.data(); }
    uint32_t GetWrittenCount() const { return m_WrittenCount; }
    uint32_t GetProjectorCount() const { return m_ProjectorCount; }
    // Appends count empty nodes (no callbacks, no materials) for writers on the main thread,
    // such as command buffers; the first new index.
    uint32_t AppendNodes(uint32_t count);
    // The per-node data of nodes written on the main thread, on the queue's pages.
    PagedLinearAllocator& GetMainThreadAllocator();

private:
    friend RenderNodePreparation* PrepareRenderNodeQueue(RenderNodeQueue&, const ScenePartList*, const VisibleNodeList*, uint32_t,
                                                         const LODSelection*, uint32_t);
    friend bool CompleteRenderNodeQueue(RenderNodePreparation*);
    friend struct RenderNodeQueueJobs;

    dynamic_array<RenderNode> m_Nodes;
    PageAllocator m_PageAllocator;
    PagedLinearAllocator m_MainThreadAllocator;
    uint32_t m_WrittenCount = 0;
    uint32_t m_ProjectorCount = 0;
};

enum RenderNodeQueueFlags : uint32_t
{
    kRenderNodeQueueAddProjectors = 1,
    kRenderNodeQueueForCamera = 2,
    kRenderNodeQueueShadowCastersOnly = 4,
};

// What a type's writer works on: the run [position, runEnd) of one group's visible list, written
// from nextNode on. A renderer it cannot complete goes on the deferred list.
struct RenderNodeQueueChunk
{
    RenderNode* nodes = nullptr;
    uint32_t firstNode = 0;
    uint32_t nextNode = 0;
    uint32_t group = 0;
    uint32_t position = 0;
    uint32_t runEnd = 0;
    const RendererSceneNode* groupNodes = nullptr;
    const int32_t* visible = nullptr;
    PagedLinearAllocator allocator;
    // Position in the visible list in the high half, group in the low half.
    dynamic_array<uint64_t> deferred{kMemTempJobAlloc};
    RenderNodePreparation* header = nullptr;

    // Defers the renderer at `position`.
    void Defer(uint32_t visiblePosition) { deferred.push_back(uint64_t(visiblePosition) << 32 | group); }
    // The renderer at a visible position, null when its node is pending removal or (casters
    // only) it casts no shadows.
    BaseRenderer* GetWritableRenderer(uint32_t visiblePosition) const;
    // The node fade of the renderer at a visible position from its LOD group's selection.
    float GetLODFade(uint32_t visiblePosition) const;
    // Writes the renderer's node at nextNode through its WriteRenderNode; false when it wrote none.
    bool WriteThroughRenderer(BaseRenderer& renderer, float lodFade);
};

// Null when every visible list is empty (the queue keeps its nodes).
// The LOD selection (one per LOD group manager) gives renderers in groups their node fade.
RenderNodePreparation* PrepareRenderNodeQueue(RenderNodeQueue& queue, const ScenePartList* groups, const VisibleNodeList* lists,
                                              uint32_t flags, const LODSelection* lod = nullptr, uint32_t lodCount = 0);
// Waits, writes the deferred renderers, fixes the count and frees the preparation; true when the
// node count changed. Nothing happens for null.
bool CompleteRenderNodeQueue(RenderNodePreparation* preparation);
bool PrepareAndCompleteRenderNodeQueue(const CameraCullingResult& result, uint32_t flags, RenderNodeQueue& queue);
