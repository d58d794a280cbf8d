// The shape every render pass of the camera loops shares: reference-counted shared data read by
// all of the pass's jobs, and one scratch per job holding its own copy of the global shader pass
// context and its slice of the sorted items. The device runs the jobs in index order after the
// pass's sort fence and calls each scratch's ReleaseAfterJob right after its job.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderPassSharedData : public ThreadSharedObject
{
};

class RenderPassScratch : public GfxDeviceAsyncCommand
{
public:
    explicit RenderPassScratch(const ShaderPassContext& global) : passContext(kMemTempJobAlloc)
    {
        CopyShaderPassContext(passContext, global);
    }
    ~RenderPassScratch() override = default;
    RenderPassScratch(const RenderPassScratch&) = delete;
    RenderPassScratch& operator=(const RenderPassScratch&) = delete;

    void OnComplete() final { ReleaseAfterJob(); }
    // What the scratch lets go of once its job has run.
    virtual void ReleaseAfterJob() {}

    ShaderPassContext passContext;
};

using RenderPassJob = void (*)(GfxDeviceAsyncCommand* scratch, void* shared);

// Runs the jobs on the device after the fence, then clears the fence and frees the scratches
// (label TempJobAlloc).
template<class Scratch>
void RunRenderPassJobs(GfxDevice& device, dynamic_array<Scratch*>& scratches, RenderPassJob job, void* shared, JobFence& fence)
{
    dynamic_array<GfxDeviceAsyncCommand*> commands(kMemTempJobAlloc);
    commands.reserve(scratches.size());
    for (Scratch* scratch : scratches)
        commands.push_back(scratch);
    device.RunAsyncRenderJobs(int32_t(commands.size()), job, commands.data(), shared, fence);
    JobFence::Sync(fence);
    for (Scratch* scratch : scratches)
        VORNA_DELETE(scratch, kMemTempJobAlloc);
    scratches.clear();
}
