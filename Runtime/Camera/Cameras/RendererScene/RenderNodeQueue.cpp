/*
 * Turns the visible lists of a culling result into an array of render nodes, first in jobs and
 * then on the main thread. PrepareRenderNodeQueue reserves one slot per visible renderer and gives
 * every job its own chunk of the array, so the jobs write without locks. WriteRange hands runs of
 * one renderer type to that type's writer, and Compact closes the gaps afterwards.
 * CompleteRenderNodeQueue must follow for a non-null preparation, since it also frees it. The node
 * array must not be resized before the deferred renderers are written, because the chunks hold a
 * raw pointer into it.
 */
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"

#include <new>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/RendererScene/Projector.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/SharedMaterialData.h"

// The chunk and range arrays of a preparation have a fixed size of kRenderNodeQueueMaxJobs, so
// jobCount must not go above 16.
enum : uint32_t
{
    kRenderNodeQueueMinRenderersPerJob = 128,
    kRenderNodeQueueMaxJobs = 16,
};

// The state of one fill. The jobs and the chunks keep plain pointers to it, so it must stay at one
// address and may be deleted only after the fence is synced.
struct RenderNodePreparation
{
    RenderNodeQueueChunk chunks[kRenderNodeQueueMaxJobs];
    JobRange ranges[kRenderNodeQueueMaxJobs];
    uint32_t jobCount = 0;
    JobFence fence;
    void* perTypeData[kRendererTypeCount] = {};
    uint32_t flags = 0;
    RenderNodeQueue* queue = nullptr;
    ScenePartList groups[kScenePartCount];
    VisibleNodeList lists[kScenePartCount];
    const LODSelection* lod = nullptr;
    uint32_t lodCount = 0;
    // The first slot the jobs write, the base Compact counts from, and the value the final node
    // count is compared with.
    uint32_t writtenAtStart = 0;
    // What the projectors' nodes check of the camera.
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool replacementShader = false;
};

RenderNodeQueue::RenderNodeQueue(MemoryLabel label) : m_Nodes(label), m_PageAllocator(label, "RenderNodeQueue") {}

RenderNodeQueue::~RenderNodeQueue()
{
    RenderNode* nodes = m_Nodes.data();
    for (uint32_t i = 0; i < m_Nodes.size(); ++i)
    {
        RenderNode& node = nodes[i];
        // The callback runs while the node still holds its property sheet and materials; the
        // releases below may free them.
        if (node.cleanup != nullptr)
            node.cleanup(nodes, i);
        if (node.customProperties != nullptr)
            node.customProperties->Release(kMemShader);
        for (int32_t m = 0; m < node.materialCount && node.materials != nullptr; ++m)
            if (node.materials[m].sharedData != nullptr)
                node.materials[m].sharedData->Release(kMemMaterial);
    }
    m_Nodes.clear();
    m_PageAllocator.Release();
}

uint32_t RenderNodeQueue::AppendNodes(uint32_t count)
{
    // An index stays valid when a later resize moves the array. m_WrittenCount is left alone, so
    // these nodes show in GetNodeCount but not in GetWrittenCount.
    const uint32_t first = GetNodeCount();
    m_Nodes.resize(first + count);
    return first;
}

PagedLinearAllocator& RenderNodeQueue::GetMainThreadAllocator()
{
    if (m_MainThreadAllocator.m_PageAllocator == nullptr)
        m_MainThreadAllocator.Init(m_PageAllocator);
    return m_MainThreadAllocator;
}

BaseRenderer* RenderNodeQueueChunk::GetWritableRenderer(uint32_t visiblePosition) const
{
    const RendererSceneNode& sceneNode = groupNodes[visible[visiblePosition]];
    if (sceneNode.pendingRemoval != 0 || sceneNode.renderer == nullptr)
        return nullptr;
    if ((header->flags & kRenderNodeQueueShadowCastersOnly) != 0 &&
        (sceneNode.renderer->m_RenderData.GetFlags() & kRendererShadowCastingMask) == 0)
        return nullptr;
    return sceneNode.renderer;
}

float RenderNodeQueueChunk::GetLODFade(uint32_t visiblePosition) const
{
    const RendererSceneNode& sceneNode = groupNodes[visible[visiblePosition]];
    // Callers that pass no selection leave lodCount at 0, so every manager index fails this test
    // and the null lod pointer is not read.
    if (sceneNode.lodMask == 0 || sceneNode.lodManager >= header->lodCount)
        return 0.0f;
    const LODSelection& selection = header->lod[sceneNode.lodManager];
    if (sceneNode.lodGroupIndex >= selection.count)
        return 0.0f;
    return CalculateLODFade(sceneNode.lodGroupIndex, uint32_t(sceneNode.lodMask), selection.masks, selection.fades);
}

bool RenderNodeQueueChunk::WriteThroughRenderer(BaseRenderer& renderer, float lodFade)
{
    // Per-node data comes from the chunk's own allocator, which no other job uses. nextNode moves
    // only after a node was written, so the next renderer takes over a refused slot.
    const RenderNodeWriteRequest request{&renderer, lodFade, nextNode, &allocator};
    if (renderer.WriteRenderNode(nodes, request) < 0)
        return false;
    ++nextNode;
    return true;
}

struct RenderNodeQueueJobs
{
    // Without a job writer every renderer of the run waits for the main thread.
    static void DeferRun(RenderNodeQueueChunk& chunk)
    {
        for (; chunk.position < chunk.runEnd; ++chunk.position)
            if (chunk.GetWritableRenderer(chunk.position) != nullptr)
                chunk.Defer(chunk.position);
    }

    static void WriteOnMainThread(RenderNodeQueueChunk& chunk)
    {
        for (; chunk.position < chunk.runEnd; ++chunk.position)
            if (BaseRenderer* renderer = chunk.GetWritableRenderer(chunk.position))
                chunk.WriteThroughRenderer(*renderer, chunk.GetLODFade(chunk.position));
    }

    static void SelectGroup(RenderNodeQueueChunk& chunk, const RenderNodePreparation& header, uint32_t group)
    {
        chunk.group = group;
        chunk.groupNodes = header.groups[group].nodes;
        chunk.visible = header.lists[group].indices;
    }

    // Walks the range over the groups; each run of one renderer type goes to that type's writer.
    static void WriteRange(void* userData, uint32_t job)
    {
        RenderNodePreparation& header = *static_cast<RenderNodePreparation*>(userData);
        RenderNodeQueueChunk& chunk = header.chunks[job];
        // A job's range counts over all groups laid end to end, and skip is what is left to pass
        // over. With lists of 200 and 100 and a range of start 150, count 100, group 0 gives
        // positions 150 to 199 and group 1 gives 0 to 49.
        uint64_t skip = header.ranges[job].start;
        uint64_t remaining = header.ranges[job].count;
        for (uint32_t group = 0; group < kScenePartCount && remaining > 0; ++group)
        {
            const uint32_t listCount = header.lists[group].count;
            if (skip >= listCount)
            {
                skip -= listCount;
                continue;
            }
            SelectGroup(chunk, header, group);
            const uint32_t end = uint32_t(skip + remaining < listCount ? skip + remaining : listCount);
            remaining -= end - skip;
            uint32_t position = uint32_t(skip);
            skip = 0;
            while (position < end)
            {
                const BaseRenderer* first = chunk.groupNodes[chunk.visible[position]].renderer;
                // A null renderer counts as type 0, so that type's writer must cope with null
                // entries, as GetWritableRenderer does.
                const uint32_t type = first != nullptr ? first->GetRendererType() : 0;
                uint32_t runEnd = position + 1;
                while (runEnd < end)
                {
                    const BaseRenderer* next = chunk.groupNodes[chunk.visible[runEnd]].renderer;
                    if ((next != nullptr ? next->GetRendererType() : 0) != type)
                        break;
                    ++runEnd;
                }
                chunk.position = position;
                chunk.runEnd = runEnd;
                const RendererNodeWriter writer = GetRendererTypeCallbacks(type).jobWriter;
                (writer != nullptr ? writer : &DeferRun)(chunk);
                position = runEnd;
            }
        }
    }

    // One callback node per projector that takes it, in the projectors' queue order, after the
    // renderer nodes.
    static void AddProjectorNodes(const RenderNodePreparation& header)
    {
        RenderNodeQueue& queue = *header.queue;
        const RenderManager* manager = TryGetRenderManager();
        if (manager == nullptr || manager->GetProjectors().empty())
            return;
        const dynamic_array<RenderManager::ProjectorEntry>& projectors = manager->GetProjectors();
        // Room for all projectors is made up front, and the caller trims what refused ones leave.
        // With 10 written nodes and 3 projectors of which the second is refused, nodes land at 10
        // and 11 and the final size is 12.
        queue.m_Nodes.resize(queue.m_WrittenCount + uint32_t(projectors.size()));
        for (const RenderManager::ProjectorEntry& entry : projectors)
            if (Projector::AddRenderNode(entry.renderQueue, queue.m_WrittenCount + queue.m_ProjectorCount, *entry.projector, queue,
                                         queue.GetMainThreadAllocator(), header.cullingMask, header.replacementShader))
                ++queue.m_ProjectorCount;
    }

    // Moves the nodes of later jobs down behind those gathered so far, in job order.
    static void Compact(void* userData)
    {
        RenderNodePreparation& header = *static_cast<RenderNodePreparation*>(userData);
        RenderNode* nodes = header.queue->m_Nodes.data();
        // If two jobs have 128 slots each and write 100 and 50 nodes, nodes 128 to 177 move to 100
        // to 149 and the count is 150. As long as no job writes more nodes than its range holds,
        // the target is not above the source, so the forward copy overwrites nothing unread.
        uint32_t total = header.writtenAtStart;
        for (uint32_t job = 0; job < header.jobCount; ++job)
        {
            const RenderNodeQueueChunk& chunk = header.chunks[job];
            for (uint32_t i = chunk.firstNode; i < chunk.nextNode; ++i, ++total)
                if (i != total)
                    nodes[total] = nodes[i];
        }
        header.queue->m_WrittenCount = total;
    }
};

RenderNodePreparation* PrepareRenderNodeQueue(RenderNodeQueue& queue, const ScenePartList* groups, const VisibleNodeList* lists, uint32_t flags,
                                              const LODSelection* lod, uint32_t lodCount)
{
    uint32_t total = 0;
    for (int32_t k = 0; k < kScenePartCount; ++k)
        total += lists[k].count;
    if (total == 0)
        return nullptr;
    RenderNodePreparation* header = VORNA_NEW(RenderNodePreparation, kMemTempJobAlloc)();
    header->flags = flags;
    header->queue = &queue;
    header->lod = lod;
    header->lodCount = lodCount;
    for (int32_t k = 0; k < kScenePartCount; ++k)
    {
        header->groups[k] = groups[k];
        header->lists[k] = lists[k];
    }
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        if (RendererPerJobDataCreate create = GetRendererTypeCallbacks(type).createPerJobData)
            header->perTypeData[type] = create();
    header->writtenAtStart = queue.m_WrittenCount;
    // One slot per visible renderer also covers the deferred ones, as a renderer is either written
    // by its job or deferred. The resize must come before the data pointer is taken for the
    // chunks.
    queue.m_Nodes.resize(header->writtenAtStart + total);
    header->jobCount = ConfigureJobRanges(header->ranges, total, kRenderNodeQueueMinRenderersPerJob);
    for (uint32_t job = 0; job < header->jobCount; ++job)
    {
        RenderNodeQueueChunk& chunk = header->chunks[job];
        chunk.header = header;
        chunk.nodes = queue.m_Nodes.data();
        chunk.firstNode = chunk.nextNode = header->writtenAtStart + uint32_t(header->ranges[job].start);
        chunk.allocator.Init(queue.m_PageAllocator);
    }
    ScheduleJobForEach(header->fence, &RenderNodeQueueJobs::WriteRange, header, header->jobCount, &RenderNodeQueueJobs::Compact);
    return header;
}

bool CompleteRenderNodeQueue(RenderNodePreparation* header)
{
    if (header == nullptr)
        return false;
    JobFence::Sync(header->fence);
    RenderNodeQueue& queue = *header->queue;
    // Chunk 0 is reused for the main-thread writing, with its node pointer and allocator, and goes
    // on right after the compacted nodes. Compact sets that count, so the fence has to be synced
    // first.
    RenderNodeQueueChunk& main = header->chunks[0];
    main.nextNode = queue.m_WrittenCount;
    for (uint32_t job = 0; job < header->jobCount; ++job)
    {
        const dynamic_array<uint64_t>& deferred = header->chunks[job].deferred;
        // A main-thread writer that defers again would grow chunk 0's list under the loop.
        const size_t deferredCount = deferred.size();
        for (size_t d = 0; d < deferredCount; ++d)
        {
            const uint64_t entry = deferred[d];
            // Position 7 in group 2 is stored as 0x0000000700000002. Each entry is replayed as a
            // run of one, so main-thread writers get the same kind of chunk as job writers.
            RenderNodeQueueJobs::SelectGroup(main, *header, uint32_t(entry & 0xFFFFFFFFu));
            main.position = uint32_t(entry >> 32);
            main.runEnd = main.position + 1;
            const BaseRenderer* renderer = main.groupNodes[main.visible[main.position]].renderer;
            const RendererNodeWriter writer = GetRendererTypeCallbacks(renderer != nullptr ? renderer->GetRendererType() : 0).mainThreadWriter;
            (writer != nullptr ? writer : &RenderNodeQueueJobs::WriteOnMainThread)(main);
        }
    }
    queue.m_WrittenCount = main.nextNode;
    queue.m_ProjectorCount = 0;
    if ((header->flags & kRenderNodeQueueAddProjectors) != 0)
        RenderNodeQueueJobs::AddProjectorNodes(*header);
    // Compact copies nodes and leaves the originals behind. Cutting the array here keeps leftovers
    // away from the destructor, which would release their references a second time.
    queue.m_Nodes.resize(queue.m_WrittenCount + queue.m_ProjectorCount);
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        if (header->perTypeData[type] != nullptr)
            GetRendererTypeCallbacks(type).destroyPerJobData(header->perTypeData[type]);
    const bool changed = queue.GetNodeCount() != header->writtenAtStart;
    VORNA_DELETE(header, kMemTempJobAlloc);
    return changed;
}

bool PrepareAndCompleteRenderNodeQueue(const CameraCullingResult& result, uint32_t flags, RenderNodeQueue& queue)
{
    RenderNodePreparation* header = PrepareRenderNodeQueue(queue, result.parameters.parts, result.output.parts, flags,
                                                           result.parameters.lodSelections, result.parameters.lodManagerCount);
    if (header != nullptr)
    {
        // The jobs are already scheduled at this point. Setting these two fields so late works
        // because AddProjectorNodes alone reads them, and it runs inside the completion below.
        header->cullingMask = result.parameters.cullingMask;
        header->replacementShader = result.replacementShader != nullptr;
    }
    return CompleteRenderNodeQueue(header);
}
