/*
 * Splits a sorted record list into contiguous slices, one per render job, and starts the sort that
 * those jobs wait for.
 */
#include "Runtime/Camera/RenderLoops/DepthPassJobs.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/SceneManager/BuildSettings.h"

// With 8 workers, 600 records give 600 / 256 + 1 = 3 jobs. The result is at least 1, even for no
// records, so the caller can divide by it.
uint32_t DepthPassJobCount(uint32_t recordCount, uint32_t workers)
{
    return std::min(std::max(workers, 1u), recordCount / kDepthPassRecordsPerJob + 1);
}

float NodeViewSpaceZ(const Matrix4x4f& worldToCamera, const RenderNode& node)
{
    const float* m = worldToCamera.GetPtr();
    const Vector3f& c = node.worldAABB.m_Center;
    return m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
}

bool DepthPassBatches(bool noBatching, const ShaderPassContext& global)
{
    const BuildSettings* build = TryGetBuildSettings();
    return !noBatching && build != nullptr && build->m_EnableDynamicBatching && !global.renderLoopFlag;
}

void RunDepthOrReplacementPass(RenderPassSharedData& pass, uint32_t count, JobFence& sortFence, JobFunc sort,
                               RenderPassJob job, ShaderPassContext& global)
{
    // Without a job system the sort runs at once, before any draw is issued.
    if (IsMainJobSystemCreated())
        ScheduleJob(sortFence, sort, &pass);
    else
        sort(&pass);
    const uint32_t workers = global.renderLoopFlag && IsMainJobSystemCreated() ? GetJobWorkerCount() : 1u;
    const uint32_t jobs = DepthPassJobCount(count, workers);
    const uint32_t per = count / jobs;
    dynamic_array<DepthOrReplacementPassScratch*> scratches(kMemTempJobAlloc);
    for (uint32_t i = 0; i < jobs; ++i)
    {
        DepthOrReplacementPassScratch* scratch = VORNA_NEW(DepthOrReplacementPassScratch, kMemTempJobAlloc)(global);
        scratch->firstRecord = i * per;
        // The last job also takes the remainder: 1000 records in 3 jobs give 0-333, 333-666 and
        // 666-1000, with the end excluded.
        scratch->endRecord = i + 1 == jobs ? count : (i + 1) * per;
        scratches.push_back(scratch);
    }
    GfxDevice& device = *CurrentGfxDevice();
    RunRenderPassJobs(device, scratches, job, &pass, sortFence);
    device.ReleaseThreadSharedObject(&pass);
}
