// The OpenGL ES back end of the graphics-device interface. It runs directly on the main thread
// and serves ES 2.0, ES 3.x and the desktop core levels; what differs between levels is
// decided by the detected capabilities, never by the class. Texture storage, render surfaces
// and drawing come with their own files; the slots for them answer without effect until then.
#pragma once

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/ShaderSubProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/ContextManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // The context level (1..13); false (logged) when the shell gives no current context or
    // a core function of the level is missing.
    bool InitializeContext(int32_t level) override;

    void ResetCachedState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    int32_t GetBackendValue(int32_t) const override { return m_Level; }
    void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil) override;
    void SetProjectionFlipY(bool) override {}
    void BlendBarrier() override;
    DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t reference) override;
    // The request is kept, but this back end never writes sRGB: the query answers false.
    void SetSRGBWrite(bool enable) override { m_State.SetSRGBRequest(enable); }
    bool GetSRGBWrite() const override { return false; }
    void SetUserFrontFaceFlip(bool flip) override;
    void SetCullModeOverride(int32_t cullMode) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetWindingFlip(bool flip) override;
    void SetViewport(const GfxRectInt& rect) override;
    GfxRectInt GetViewport() const override { return m_State.viewport; }
    void SetScissorRect(const GfxRectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled; }
    GfxRectInt GetScissorRect() const override { return m_State.scissor; }

    void BindTexture(int32_t, int32_t, const GfxTextureBinding*) override {}
    void SetSamplerState(TextureID, int32_t, int32_t, int32_t, float) override {}
    void ApplyPropertySheetCopy(const ShaderPropertySheet&) override {}
    bool HasProgramAtStage(int32_t) const override { return false; }
    void DestroySubProgram(ShaderSubProgram* subProgram) override { DeleteShaderSubProgram(subProgram); }
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings&) override {}
    void SetConstantBufferData(int32_t nameID, uint32_t size, const void* data) override;
    // Line smoothing, where the level has polygon modes (desktop GL); nothing on ES.
    void SetBackendSwitch(bool lineSmooth) override;

    void SetRenderTargets(const RenderSurfaceSetup&) override {}
    void ResolveMultisampledColor(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase*&) override {}
    RenderSurfaceBase* GetBoundColorSurface(int32_t) const override { return nullptr; }
    RenderSurfaceBase* GetBoundDepthSurface() const override { return nullptr; }
    int32_t GetBoundColorSurfaceCount() const override { return 0; }
    size_t GetRenderSurfaceSize(bool) const override { return sizeof(RenderSurfaceBase); }
    bool CreateColorSurfaceBackend(RenderSurfaceBase*, int32_t) override { return true; }
    bool CreateDepthSurfaceBackend(RenderSurfaceBase*, int32_t) override { return true; }
    void DestroySurfaceBackend(RenderSurfaceBase*) override {}
    void SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t) override {}
    void CreateTexture2DWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void UpdateTextureRegion2D(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, const void*, uint32_t, int32_t) override {}
    void CreateCubemapWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void CreateVolumeTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DestroyTexture(TextureID) override {}

    bool IsFrameActive() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsDeviceUsable() const override { return true; }
    bool TryRecoverDevice() override;
    void FlushCommands() override { m_Api.Flush(0); }
    void FinishCommands() override { m_Api.Flush(1); }
    void TakeContextOwnership() override;
    void GiveUpContextOwnership() override;
    bool CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }
    bool ReadPixelsToImage(ImageReference&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool CopyFrameToRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int32_t, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    void PrepareDraw() override;
    // Makes the master context's record current and resets every cache for it.
    void ResetStateForContext() override { ResetStateForContext(ContextManagerGLES::kMasterContext); }
    void ResetStateForContext(uint64_t nativeContext);
    void RecreateAfterContextLoss() override;
    int32_t GetDefaultRenderTextureFormat() const override;
    int32_t GetDefaultHDRRenderTextureFormat() const override;
    int32_t GetReservedValue() const override { return 0; }
    int32_t SetActiveDisplay(int32_t) override { return 0; }
    DynamicVBO* NewDynamicVBO() override;

    ApiGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_State; }
    ContextManagerGLES& GetContexts() { return m_Contexts; }
    ConstantBufferManagerGLES& GetConstantBuffers() { return m_ConstantBuffers; }

private:
    void ApplyRequestedRasterState();

    ApiGLES m_Api;
    DeviceStateGLES m_State;
    ContextManagerGLES m_Contexts;
    ConstantBufferManagerGLES m_ConstantBuffers;
    ContextLevel m_Level = kGLContextNone;
    bool m_Initialized = false;
};

// A device of the renderer (8, 11 or 17) at the level its renderer and the shell's API code
// give; null when its context cannot be initialised.
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer);
