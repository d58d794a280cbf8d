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

    void ResetCachedState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    int32_t GetBackendValue(int32_t) const override { return m_Level; }
    void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil) override;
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
    void SetCullModeOverride(GfxCullMode cullMode) override;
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

    // An id without a record binds name 0 as a 2D texture.
    void BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    // Trilinear filtering of a texture without mipmaps samples bilinearly; anisotropy 0 leaves
    // the driver's setting.
    void SetSamplerState(TextureID texture, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy,
                         float mipBias) override;
    // The sheet's values for the bound program (through its parameter set's overrides); nothing
    // without a bound program or for an empty sheet.
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override;
    bool HasProgramAtStage(ShaderStage stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override { DeleteShaderSubProgram(subProgram); }
    // Binds the vertex-stage program, sends its parameter buffer's values and binds its
    // textures; an unsupported program binds nothing.
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) override;
    void DeleteGpuProgram(GpuProgram* program) override;
    // The GLSL kinds this device's level takes are built on this device; others as the base does.
    GpuProgram* NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs) override;

    GfxBuffer* NewIndexBuffer() override;
    GfxBuffer* NewVertexBuffer() override;
    void WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size, const void* data) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t bytes) override;
    void FreeBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* LookupVertexDeclaration(const VertexChannelLayout& layout) override;
    void DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                         const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                         const VertexInputBindings& bindings) override;
    void SetConstantBufferData(int32_t nameID, uint32_t size, const void* data) override;
    // GPU skinning by transform feedback (GfxDeviceGLESSkinning.cpp); no pose buffer without it.
    void* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(void* buffer) override;
    void SetGpuSkinPoses(void* buffer, const Matrix4x4f* poses, int32_t count) override;
    void QueueGpuSkinning(const VertexStreamSource& source, GfxBuffer* skin, void* poses, GfxBuffer* destination,
                          int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush) override;
    // Line smoothing, where the level has polygon modes (desktop GL); nothing on ES.
    void SetBackendSwitch(bool lineSmooth) override;

    // A set-up with the attachments of the pending target and without the force flag (0x10)
    // changes nothing; otherwise it becomes pending and is bound by the next draw or clear.
    void SetRenderTargets(const RenderSurfaceSetup& setup) override;
    // Blits the multisampled colour surface into the destination's texture; warns for
    // non-colour surfaces and for surfaces without storage.
    void ResolveMultisampledColor(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetBoundColorSurface(int32_t index) const override;
    RenderSurfaceBase* GetBoundDepthSurface() const override;
    int32_t GetBoundColorSurfaceCount() const override;
    size_t GetRenderSurfaceSize(bool) const override;
    // False (the surface then has no storage) when the size exceeds the device's limits or GL
    // reports an error for the allocation.
    bool CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format) override;
    bool CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format) override;
    void DestroySurfaceBackend(RenderSurfaceBase* surface) override;
    void ShareSurfaceStorage(RenderSurfaceBase* surface, TextureID previousTexture) override;
    void SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t, uint32_t) override {}
    // The texture's GL name (passed as the pointer) as a 2D texture of the id.
    void AttachNativeTexture(TextureID texture, void* nativeTexture) override;
    // Frees the id's record; the GL texture stays with its owner.
    bool DetachNativeTexture(TextureID texture) override;
    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height,
                                 GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags) override;
    void UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height,
                               const void* data, uint32_t dataSize, GfxTextureFormat format) override;
    // dataSize holds the six faces one after the other.
    void CreateCubemapWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t faceSize,
                               GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags) override;
    void CreateVolumeTextureWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width,
                                     int32_t height, int32_t depth, GfxTextureFormat format, int32_t mipCount) override;
    // sliceSize is the byte distance between the layers.
    void CreateArrayTextureWithData(TextureID texture, const void* data, uint32_t sliceSize, int32_t width,
                                    int32_t height, int32_t layers, GfxTextureFormat format, int32_t mipCount) override;
    void DestroyTexture(TextureID texture) override;
    SparseTextureInfo CreateSparseTextureStorage(TextureID texture, int32_t width, int32_t height,
                                                 GfxTextureFormat format, int32_t mipCount, uint32_t srgb) override;
    void UpdateSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const void* data,
                                 uint32_t dataSize) override;
    void SetTextureDebugLabel(TextureID texture, const char* label) override;
    // Labels the surface's texture, else its renderbuffer; nothing for a surface without storage.
    void SetSurfaceDebugLabel(RenderSurfaceBase* surface, const char* label) override;
    // The GL name of the id's texture; null without a record.
    void* GetNativeTexturePointer(TextureID texture) override;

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
    // False for an empty rectangle or one outside the bound target.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    // Reads the bound target (a multisampled one through a resolved temporary) straight into an
    // image of the read width whose format the read fills (RGBA32, or RGBAHalf / RGBAFloat from
    // float targets), otherwise through RGBA in the read type and the texture module's
    // conversion; false when the rectangle does not fit the image at the destination position
    // or the image format is not readable.
    bool ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t destinationX, int32_t destinationY) override;
    // GPU copies (glCopyImageSubData) after checking both records and the formats' block sizes.
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination,
                            int32_t destinationElement, int32_t destinationMip) override;
    void CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, int32_t sourceX, int32_t sourceY,
                           int32_t width, int32_t height, TextureID destination, int32_t destinationElement,
                           int32_t destinationMip, int32_t destinationX, int32_t destinationY) override;
    // Copies a rectangle of the bound target into the destination's texture at (0, 0): drawn with
    // the copy program from a sampleable texture, else copied or blitted by GL (a multisampled
    // source resolved first). Nothing for a null or back-buffer destination.
    bool CopyFrameToRenderTexture(RenderSurfaceBase* destination, RenderSurfaceBase* second, int32_t x, int32_t y,
                                  int32_t width, int32_t height) override;
    // Blits the bound depth into the texture's depth over the surface's size.
    void CopyDepthToTexture(RenderSurfaceBase* depth, TextureID destination) override;
    // The framebuffer tracker's back-buffer records.
    RenderSurfaceBase* GetMainColorSurface() const override;
    RenderSurfaceBase* GetMainDepthSurface() const override;
    void PrepareDraw() override;
    // Makes the master context's record current and resets every cache for it.
    void ResetStateForContext() override { ResetStateForContext(ContextManagerGLES::kMasterContext); }
    void ResetStateForContext(uint64_t nativeContext);
    void RecreateAfterContextLoss() override;
    GfxRenderTextureFormat GetDefaultRenderTextureFormat() const override;
    GfxRenderTextureFormat GetDefaultHDRRenderTextureFormat() const override;
    int32_t GetReservedValue() const override { return 0; }
    int32_t SetActiveDisplay(int32_t) override { return 0; }
    DynamicVBO* NewDynamicVBO() override;
    // Null where the context has no compute shaders.
    GfxDeviceCompute* GetCompute() override;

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

// A device of the renderer (8, 11 or 17) at the level its renderer and the shell's API code
// give; null when its context cannot be initialised.
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer);
