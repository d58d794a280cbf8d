// The OpenGL ES back end of the graphics-device interface. It runs directly on the main thread
// and serves ES 2.0, ES 3.x and the desktop core levels; what differs between levels is
// decided by the detected capabilities, never by the class. Texture storage, render surfaces
// and drawing come with their own files; the slots for them answer without effect until then.
#pragma once

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/ShaderSubProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/ContextManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"

#include <vector>

class FramebufferGLES;
class GlslGpuProgramGLES;
struct TextureGLES;

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // The context level (1..13); false (logged) when the shell gives no current context or
    // a core function of the level is missing.
    bool InitializeContext(int32_t level) override;

    GFX_DEVICE_OVERRIDES(
        ResetCachedState, BeforePluginEvent, AfterPluginEvent, GetBackendValue, Clear, SetProjectionFlipY,
        BlendBarrier, CreateBlendState, CreateDepthState, CreateStencilState, CreateRasterState, SetBlendState,
        SetRasterState, SetDepthState, SetStencilState, SetSRGBWrite, GetSRGBWrite, SetUserFrontFaceFlip,
        SetCullModeOverride, SetWireframe, GetWireframe, SetWorldMatrix, SetViewMatrix, SetProjectionMatrix,
        SetWindingFlip, SetViewport, GetViewport, SetScissorRect, DisableScissor, IsScissorEnabled, GetScissorRect,
        BindTexture, SetSamplerState, ApplyPropertySheetCopy, HasProgramAtStage, DestroySubProgram,
        DeleteGpuProgram, NewGpuProgram, NewIndexBuffer, NewVertexBuffer, WriteBufferData, BeginBufferWrite,
        EndBufferWrite, FreeBuffer, LookupVertexDeclaration, DrawFromBuffers, SetConstantBufferData,
        CreateGPUSkinPoseBuffer, DeleteGPUSkinPoseBuffer, SetGpuSkinPoses, QueueGpuSkinning, SetRenderTargets,
        ResolveMultisampledColor, DiscardContents, GetBoundColorSurface, GetBoundDepthSurface,
        GetBoundColorSurfaceCount, GetRenderSurfaceSize, CreateColorSurfaceBackend, CreateDepthSurfaceBackend,
        DestroySurfaceBackend, ShareSurfaceStorage, SetSurfaceFlagsBackend, AttachNativeTexture,
        DetachNativeTexture, CreateTexture2DWithData, UpdateTextureRegion2D, CreateCubemapWithData,
        CreateVolumeTextureWithData, CreateArrayTextureWithData, DestroyTexture, CreateSparseTextureStorage,
        UpdateSparseTextureTile, SetTextureDebugLabel, SetSurfaceDebugLabel, GetNativeTexturePointer, IsFrameActive,
        BeginFrame, EndFrame, PresentToScreen, IsDeviceUsable, TryRecoverDevice, FlushCommands, FinishCommands,
        TakeContextOwnership, GiveUpContextOwnership, CaptureScreenshot, ReadPixelsToImage, CopyTexture,
        CopyTextureElement, CopyTextureRegion, CopyFrameToRenderTexture, CopyDepthToTexture, GetMainColorSurface,
        GetMainDepthSurface, PrepareDraw, ResetStateForContext, RecreateAfterContextLoss,
        GetDefaultRenderTextureFormat, GetDefaultHDRRenderTextureFormat, GetReservedValue, SetActiveDisplay,
        NewDynamicVBO, GetCompute)
    // What the calls above do here, beyond the interface's own description:
    // BindTexture: An id without a record binds name 0 as a 2D texture.
    // SetSamplerState: Trilinear filtering of a texture without mipmaps samples bilinearly; anisotropy 0 leaves the
    //   driver's setting.
    // ApplyPropertySheetCopy: The sheet's values for the bound program (through its parameter set's overrides);
    //   nothing without a bound program or for an empty sheet.
    // NewGpuProgram: The GLSL kinds this device's level takes are built on this device; others as the base does.
    // CreateGPUSkinPoseBuffer: GPU skinning by transform feedback (GfxDeviceGLESSkinning.cpp); no pose buffer without
    //   it.
    // SetRenderTargets: A set-up with the attachments of the pending target and without the force flag (0x10) changes
    //   nothing; otherwise it becomes pending and is bound by the next draw or clear.
    // ResolveMultisampledColor: Blits the multisampled colour surface into the destination's texture; warns for
    //   non-colour surfaces and for surfaces without storage.
    // CreateColorSurfaceBackend: False (the surface then has no storage) when the size exceeds the device's limits or
    //   GL reports an error for the allocation.
    // AttachNativeTexture: The texture's GL name (passed as the pointer) as a 2D texture of the id.
    // DetachNativeTexture: Frees the id's record; the GL texture stays with its owner.
    // CreateCubemapWithData: dataSize holds the six faces one after the other.
    // CreateArrayTextureWithData: sliceSize is the byte distance between the layers.
    // SetSurfaceDebugLabel: Labels the surface's texture, else its renderbuffer; nothing for a surface without
    //   storage.
    // GetNativeTexturePointer: The GL name of the id's texture; null without a record.
    // CaptureScreenshot: False for an empty rectangle or one outside the bound target.
    // ReadPixelsToImage: Reads the bound target (a multisampled one through a resolved temporary) straight into an
    //   image of the read width whose format the read fills (RGBA32, or RGBAHalf / RGBAFloat from float targets),
    //   otherwise through RGBA in the read type and the texture module's conversion; false when the rectangle does not
    //   fit the image at the destination position or the image format is not readable.
    // CopyTexture: GPU copies (glCopyImageSubData) after checking both records and the formats' block sizes.
    // CopyFrameToRenderTexture: Copies a rectangle of the bound target into the destination's texture at (0, 0): drawn
    //   with the copy program from a sampleable texture, else copied or blitted by GL (a multisampled source resolved
    //   first). Nothing for a null or back-buffer destination.
    // CopyDepthToTexture: Blits the bound depth into the texture's depth over the surface's size.
    // GetMainColorSurface: The framebuffer tracker's back-buffer records.
    // GetCompute: Null where the context has no compute shaders.

    // Binds the vertex-stage program, sends its parameter buffer's values and binds its
    // textures; an unsupported program binds nothing.
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) override;

    // Line smoothing, where the level has polygon modes (desktop GL); nothing on ES.
    void SetBackendSwitch(bool lineSmooth) override;

    void ResetStateForContext(uint64_t nativeContext);

    ApiGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_State; }
    ContextManagerGLES& GetContexts() { return m_Contexts; }
    ConstantBufferManagerGLES& GetConstantBuffers() { return m_ConstantBuffers; }
    ComputeGLES& GetComputeGLES() { return m_Compute; }
    // The current context's framebuffer tracker (made on first use).
    FramebufferGLES& GetFramebuffer() const;

    // --- For the framebuffer tracker ---
    // Regenerates the mipmaps of the queued surfaces and empties the queue.
    void GeneratePendingMipmaps();
    void QueueMipmapGeneration(RenderSurfaceBase* surface);
    void DropMipmapGeneration(const RenderSurfaceBase* surface);
    // Clears the bound target: the write masks come from variants of the current state objects,
    // which stay applied. flags: bit 0 colour, bit 1 depth, bit 2 stencil.
    void ClearBoundTarget(GfxClearFlags flags, const float color[4], float depth, int32_t stencil);

    GlslGpuProgramGLES* GetBoundProgram() const { return m_BoundProgram; }

private:
    void ApplyRequestedRasterState();
    // The per-object matrices of the bound program for the dirty bits, then the bits cleared.
    void UploadBuiltinMatrices();
    // A multisampled bound colour surface resolved into a new single-sample one that the read
    // frame buffer becomes; null when the source needs no resolve.
    RenderSurfaceBase* ResolveForReadback(GLuint& readFramebuffer);
    // The id's record for a creation of the dimension (a GL name made when it has none).
    TextureGLES& PrepareTextureForUpload(TextureID texture, int32_t dimension);
    // A GL write into the texture (upload, copy, blit, resolve) waits for what images wrote into it.
    void WaitForImageWrites(const TextureGLES& texture, MemoryBarriersGLES::Kind kind);
    // A copy's two records once what images wrote into them is done; false (logged) when the two
    // cannot be copied.
    bool PrepareTextureCopy(TextureID source, TextureID destination, const TextureGLES*& from, const TextureGLES*& to);

    ApiGLES m_Api;
    DeviceStateGLES m_State;
    ContextManagerGLES m_Contexts;
    ConstantBufferManagerGLES m_ConstantBuffers;
    ComputeGLES m_Compute{*this};
    void DestroyFramebuffers();

    ContextLevel m_Level = kGLContextNone;
    bool m_Initialized = false;
    std::vector<RenderSurfaceBase*> m_PendingMipmaps;
    VertexDeclarationCacheGLES m_Declarations;
    GlslGpuProgramGLES* m_BoundProgram = nullptr;
    bool m_TopologyMismatchLogged = false;
    // ApplyPropertySheetCopy's scratch buffer of parameter overrides.
    dynamic_array<uint8_t> m_PropertyOverrides{kMemGfxDevice};
};

// The device calls answered in line.
inline int32_t GfxDeviceGLES::GetBackendValue(int32_t) const { return m_Level; }

inline void GfxDeviceGLES::SetProjectionFlipY(bool) {}

// The request is kept, but this back end never writes sRGB: the query answers false.
inline void GfxDeviceGLES::SetSRGBWrite(bool enable) { m_State.SetSRGBRequest(enable); }

inline bool GfxDeviceGLES::GetSRGBWrite() const { return false; }

inline void GfxDeviceGLES::SetWireframe(bool) {}

inline bool GfxDeviceGLES::GetWireframe() const { return false; }

inline GfxRectInt GfxDeviceGLES::GetViewport() const { return m_State.viewport; }

inline bool GfxDeviceGLES::IsScissorEnabled() const { return m_State.scissorEnabled; }

inline GfxRectInt GfxDeviceGLES::GetScissorRect() const { return m_State.scissor; }

inline void GfxDeviceGLES::DestroySubProgram(ShaderSubProgram* subProgram) { DeleteShaderSubProgram(subProgram); }

inline void GfxDeviceGLES::SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t, uint32_t) {}

inline bool GfxDeviceGLES::IsFrameActive() const { return true; }

inline bool GfxDeviceGLES::IsDeviceUsable() const { return true; }

inline void GfxDeviceGLES::FlushCommands() { m_Api.Flush(0); }

inline void GfxDeviceGLES::FinishCommands() { m_Api.Flush(1); }

// Makes the master context's record current and resets every cache for it.
inline void GfxDeviceGLES::ResetStateForContext() { ResetStateForContext(ContextManagerGLES::kMasterContext); }

inline int32_t GfxDeviceGLES::GetReservedValue() const { return 0; }

inline int32_t GfxDeviceGLES::SetActiveDisplay(int32_t) { return 0; }

// A device of the renderer (8, 11 or 17) at the level its renderer and the shell's API code
// give; null when its context cannot be initialised.
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer);
