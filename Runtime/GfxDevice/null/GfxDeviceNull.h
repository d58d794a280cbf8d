// The null renderer: a device that draws nothing. Used headless, in batch mode and in tests.
// Every operation a back end must provide answers here without effect: no buffers, no
// surfaces of its own, no programs skipped.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderSubProgram.h"

class GfxDeviceNull : public GfxDevice
{
public:
    // Creation and destruction are reported to the device-event callbacks.
    GfxDeviceNull();
    ~GfxDeviceNull() override;

    GFX_DEVICE_OVERRIDES(
        Clear, CreateBlendState, CreateDepthState, CreateStencilState, CreateRasterState, SetBlendState,
        SetRasterState, SetDepthState, SetStencilState, SetSRGBWrite, GetSRGBWrite, SetUserFrontFaceFlip,
        SetCullModeOverride, SetWireframe, GetWireframe, SetWindingFlip, SetViewport, GetViewport, SetScissorRect,
        DisableScissor, IsScissorEnabled, GetScissorRect, BindTexture, SetSamplerState, ApplyPropertySheetCopy,
        SetShadersMainThread, HasProgramAtStage, DestroySubProgram, SetRenderTargets, ResolveMultisampledColor,
        DiscardContents, GetBoundColorSurface, GetBoundDepthSurface, GetBoundColorSurfaceCount,
        GetRenderSurfaceSize, CreateColorSurfaceBackend, CreateDepthSurfaceBackend, DestroySurfaceBackend,
        SetSurfaceFlagsBackend, CreateTexture2DWithData, UpdateTextureRegion2D, CreateCubemapWithData,
        CreateVolumeTextureWithData, DestroyTexture, IsFrameActive, BeginFrame, EndFrame, PresentToScreen,
        IsDeviceUsable, FinishCommands, CaptureScreenshot, ReadPixelsToImage, CopyFrameToRenderTexture, PrepareDraw,
        RecreateAfterContextLoss, NewDynamicVBO)

protected:
    // For devices that stand in for another renderer (tests).
    explicit GfxDeviceNull(GfxDeviceRenderer renderer);

private:
    bool m_SRGBWrite = false;
    GfxRectInt m_Viewport = {0, 0, 0, 0};
};
