// Binding render targets given as surfaces; apart from the other helpers because render
// textures use it and the clear quad's shader code must not come with them.
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GraphicsHelper.h"

void SetRenderTargetsFromTextures(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colors,
                                  RenderSurfaceBase* depth, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                                  uint32_t flags)
{
    RenderSurfaceSetup setup;
    std::memset(&setup, 0, sizeof(setup));
    setup.colorCount = colorCount < kMaxRenderTargets ? colorCount : kMaxRenderTargets;
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* color = colors[i];
        setup.color[i] = color;
        if (color == nullptr)
            continue;
        setup.colorLoadActions[i] = color->loadAction;
        setup.colorStoreActions[i] = color->invalidateOnLeave;
        color->loadAction = 0;
        color->invalidateOnLeave = 0;
    }
    setup.depth = depth;
    if (depth != nullptr)
    {
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->invalidateOnLeave;
        depth->loadAction = 0;
        depth->invalidateOnLeave = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubemapFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}
