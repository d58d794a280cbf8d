// The per-job scratch of the passes that read the camera's render-loop context: its slice of the
// pass's items and a reference on the context, dropped as soon as the job has run.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderPassShape.h"

class RenderLoopContextScratch : public RenderPassScratch
{
public:
    RenderLoopContextScratch(const ShaderPassContext& global, RenderLoopContext& loopContext)
        : RenderPassScratch(global), context(&loopContext)
    {
        context->AddRef();
    }
    ~RenderLoopContextScratch() override { ReleaseAfterJob(); }
    void ReleaseAfterJob() override
    {
        if (context != nullptr)
            context->Release(kMemTempJobAlloc);
        context = nullptr;
    }

    RenderLoopContext* context;
    uint32_t firstItem = 0;
    uint32_t endItem = 0;
};
