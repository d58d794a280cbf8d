// Sorting a camera's visible renderers for the calls made after culling: the renderers whose
// scripts want "OnWillRenderObject" and, per renderer type with visible-renderer callbacks, that
// type's visible renderers. One job per range of at least 500 visible indices of each scene part
// collects, and a combine step appends the ranges in part and range order. Only the ranges a
// part's node count can fill get a job: a part's visible count is known only once culling ran,
// but never exceeds its node count (a small scene runs one job, not one per possible range).
#include "Runtime/Camera/Cameras/CameraCullingResult.h"

#include <algorithm>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"

namespace cameracullingpartition
{
constexpr uint32_t kMinIndicesPerJob = 500;
constexpr uint32_t kRangesPerPart = kSceneCullingMaxRanges;

struct Collected
{
    BaseRenderer* renderer;
    uint8_t willRender;
    uint8_t type;
};

struct PartitionData
{
    CameraCullingResult* result = nullptr;
    // Each job's part and range slot, in part and slot order, and how many slots each part
    // has: the most ranges its node count can make.
    uint32_t jobCount = 0;
    uint8_t jobPart[kScenePartCount * kRangesPerPart] = {};
    uint8_t jobSlot[kScenePartCount * kRangesPerPart] = {};
    uint8_t partSlots[kScenePartCount] = {};
    // Read on the main thread before scheduling: the callback arrays are main-thread state.
    bool typeHasCallbacks[kRendererTypeVisibleArrayCount] = {};
    // What each job collected, appended in job order.
    dynamic_array<Collected> collected[kScenePartCount * kRangesPerPart] = {};
};

// A range of the part's visible list (known once culling ran). The ranges only split the work:
// appended in order they are the whole list however many there are.
void CollectRange(void* userData, uint32_t job)
{
    PartitionData& data = *static_cast<PartitionData*>(userData);
    const uint32_t part = data.jobPart[job];
    const uint32_t range = data.jobSlot[job];
    const VisibleNodeList& visible = data.result->output.parts[part];
    JobRange ranges[kRangesPerPart];
    const uint32_t jobCount = std::min(CalculateJobCount(visible.count, kMinIndicesPerJob), uint32_t(data.partSlots[part]));
    if (range >= FillJobRanges(ranges, visible.count, jobCount))
        return;
    const RendererSceneNode* nodes = data.result->parameters.parts[part].nodes;
    dynamic_array<Collected>& out = data.collected[job];
    out.set_memory_label(kMemTempJobAlloc);
    const uint32_t end = uint32_t(ranges[range].start + ranges[range].count);
    for (uint32_t i = uint32_t(ranges[range].start); i < end; ++i)
    {
        const RendererSceneNode& node = nodes[visible.indices[i]];
        if (node.renderer == nullptr)
            continue;
        const uint32_t type = node.rendererType;
        const bool typed = type < kRendererTypeVisibleArrayCount && data.typeHasCallbacks[type];
        if (node.willRenderReceiver != 0 || typed)
            out.push_back(Collected{node.renderer, node.willRenderReceiver, uint8_t(typed ? type : 0xFF)});
    }
}

void CombineRanges(void* userData)
{
    PartitionData* data = static_cast<PartitionData*>(userData);
    CameraCullingResult& result = *data->result;
    for (uint32_t job = 0; job < data->jobCount; ++job)
    {
        for (const Collected& entry : data->collected[job])
        {
            if (entry.willRender != 0)
                result.willRenderRenderers.push_back(entry.renderer);
            if (entry.type != 0xFF)
                result.visibleByType[entry.type].push_back(entry.renderer);
        }
    }
    VORNA_DELETE(data, kMemTempJobAlloc);
}
} // namespace cameracullingpartition

void CameraCullingResult::SchedulePartition()
{
    using namespace cameracullingpartition;
    uint32_t nodes = 0;
    for (const ScenePartList& part : parameters.parts)
        nodes += part.count;
    // Nothing can be visible: no jobs.
    if (nodes == 0)
        return;
    PartitionData* data = VORNA_NEW(PartitionData, kMemTempJobAlloc)();
    data->result = this;
    const EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    for (int32_t type = 0; type < kRendererTypeVisibleArrayCount; ++type)
        data->typeHasCallbacks[type] = registry.rendererTypeVisible[type].GetCount() != 0;
    uint32_t& jobs = data->jobCount;
    for (uint32_t part = 0; part < kScenePartCount; ++part)
    {
        const uint32_t slots = std::min(CalculateJobCount(parameters.parts[part].count, kMinIndicesPerJob), kRangesPerPart);
        data->partSlots[part] = uint8_t(slots);
        for (uint32_t slot = 0; slot < slots; ++slot, ++jobs)
        {
            data->jobPart[jobs] = uint8_t(part);
            data->jobSlot[jobs] = uint8_t(slot);
        }
    }
    ScheduleJobForEachDepends(partitionFence, &CollectRange, data, jobs, &CombineRanges, sceneCullingFence.GetFence());
}
