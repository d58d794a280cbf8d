// Sorting a camera's visible renderers for the calls made after culling: the renderers whose
// scripts want "OnWillRenderObject" and, per renderer type with visible-renderer callbacks, that
// type's visible renderers. One job per range of at least 500 visible indices of each scene part
// collects, and a combine step appends the ranges in part and range order.
#include "Runtime/Camera/Cameras/CameraCullingResult.h"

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
    // Read on the main thread before scheduling: the callback arrays are main-thread state.
    bool typeHasCallbacks[kRendererTypeVisibleArrayCount] = {};
    dynamic_array<Collected> collected[kScenePartCount * kRangesPerPart] = {};
};

// Iteration part * 16 + range: the range of the part's visible list (known once culling ran).
void CollectRange(void* userData, uint32_t iteration)
{
    PartitionData& data = *static_cast<PartitionData*>(userData);
    const uint32_t part = iteration / kRangesPerPart;
    const uint32_t range = iteration % kRangesPerPart;
    const VisibleNodeList& visible = data.result->output.parts[part];
    JobRange ranges[kRangesPerPart];
    if (range >= ConfigureJobRanges(ranges, visible.count, kMinIndicesPerJob))
        return;
    const RendererSceneNode* nodes = data.result->parameters.parts[part].nodes;
    dynamic_array<Collected>& out = data.collected[iteration];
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
    for (const dynamic_array<Collected>& collected : data->collected)
    {
        for (const Collected& entry : collected)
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
    ScheduleJobForEachDepends(partitionFence, &CollectRange, data, kScenePartCount * kRangesPerPart, &CombineRanges,
                              sceneCullingFence.GetFence());
}
