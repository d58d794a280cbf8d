// What the depth and replacement passes share: the per-job scratch with its slice of the sorted
// records, the job split, the view-space z the records are keyed with, and the run that sorts
// the records on a job and then draws them on the device.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderPassShape.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"

struct RenderNode;

class DepthOrReplacementPassScratch : public RenderPassScratch
{
public:
    using RenderPassScratch::RenderPassScratch;
    uint32_t firstRecord = 0;
    uint32_t endRecord = 0;
};

enum : uint32_t
{
    kDepthPassRecordsPerJob = 256,
};

// min(workers, records / 256 + 1) jobs; workers is 1 without parallel render jobs.
uint32_t DepthPassJobCount(uint32_t recordCount, uint32_t workers);
// Row 2 of the view matrix applied to the node's world-bounds centre.
float NodeViewSpaceZ(const Matrix4x4f& worldToCamera, const RenderNode& node);
// Dynamic batching needs the build's switch, no request against it and serial render jobs.
bool DepthPassBatches(bool noBatching, const ShaderPassContext& global);
// Sorts the records on a job, draws them in the split's jobs after the sort's fence, then drops
// the creator's reference on the pass.
void RunDepthOrReplacementPass(RenderPassSharedData& pass, uint32_t recordCount, JobFence& sortFence, JobFunc sort,
                               RenderPassJob job, ShaderPassContext& global);
