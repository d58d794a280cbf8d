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

    void Clear(GfxClearFlags, const float*, float, int32_t) override {}
    DeviceBlendState* CreateBlendState(const BlendStateDesc&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const DepthStateDesc&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const StencilStateDesc&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const RasterStateDesc&) override { return nullptr; }
    void SetBlendState(const DeviceBlendState*) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int32_t) override {}
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserFrontFaceFlip(bool) override {}
    void SetCullModeOverride(GfxCullMode) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWindingFlip(bool) override {}
    void SetViewport(const GfxRectInt& rect) override { m_Viewport = rect; }
    GfxRectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const GfxRectInt&) override {}
    void DisableScissor() override {}
    bool IsScissorEnabled() const override { return false; }
    GfxRectInt GetScissorRect() const override { return GfxRectInt{0, 0, 0, 0}; }
    void BindTexture(ShaderStage, int32_t, const GfxTextureBinding*) override {}
    void SetSamplerState(TextureID, TextureFilterMode, TextureWrapMode, int32_t, float) override {}
    void ApplyPropertySheetCopy(const ShaderPropertySheet&) override {}
    void SetShadersMainThread(const GpuProgramStageBindings&) override {}
    bool HasProgramAtStage(ShaderStage) const override { return false; }
    void DestroySubProgram(ShaderSubProgram* subProgram) override { DeleteShaderSubProgram(subProgram); }
    void SetRenderTargets(const RenderSurfaceSetup&) override {}
    void ResolveMultisampledColor(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase*&) override {}
    RenderSurfaceBase* GetBoundColorSurface(int32_t) const override { return nullptr; }
    RenderSurfaceBase* GetBoundDepthSurface() const override { return nullptr; }
    int32_t GetBoundColorSurfaceCount() const override { return 0; }
    size_t GetRenderSurfaceSize(bool) const override { return sizeof(RenderSurfaceBase); }
    bool CreateColorSurfaceBackend(RenderSurfaceBase*, GfxRenderTextureFormat) override { return true; }
    bool CreateDepthSurfaceBackend(RenderSurfaceBase*, GfxDepthFormat) override { return true; }
    void DestroySurfaceBackend(RenderSurfaceBase*) override {}
    void SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t, uint32_t) override {}
    void CreateTexture2DWithData(TextureID, const void*, uint32_t, int32_t, int32_t, GfxTextureFormat, int32_t,
                                 GfxTextureUploadFlags) override {}
    void UpdateTextureRegion2D(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, const void*, uint32_t,
                               GfxTextureFormat) override {}
    void CreateCubemapWithData(TextureID, const void*, uint32_t, int32_t, GfxTextureFormat, int32_t,
                               GfxTextureUploadFlags) override {}
    void CreateVolumeTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, GfxTextureFormat,
                                     int32_t) override {}
    void DestroyTexture(TextureID) override {}
    // Direct devices always have an active frame.
    bool IsFrameActive() const override { return true; }
    void BeginFrame() override { SetInsideFrame(true); }
    void EndFrame() override { SetInsideFrame(false); }
    void PresentToScreen() override {}
    bool IsDeviceUsable() const override { return true; }
    void FinishCommands() override {}
    bool CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }
    bool ReadPixelsToImage(ImageReference&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool CopyFrameToRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int32_t, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    void PrepareDraw() override {}
    void RecreateAfterContextLoss() override {}
    // Over the null buffers every chunk request fails, so nothing is ever written.
    DynamicVBO* NewDynamicVBO() override;

protected:
    // For devices that stand in for another renderer (tests).
    explicit GfxDeviceNull(GfxDeviceRenderer renderer);

private:
    bool m_SRGBWrite = false;
    GfxRectInt m_Viewport = {0, 0, 0, 0};
};
