// The Metal back end of the graphics-device interface, over the Metal-shaped layer. One command
// buffer per frame, committed at present without waiting; per-frame memory is reused by frame
// numbers; one render encoder at a time, opened by the first clear or draw after a target change;
// fixed-function state kept as small descriptions and turned into pipeline and depth-stencil
// states at draw time.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/ShaderSubProgram.h"
#include "Runtime/GfxDevice/metal/MetalClearResources.h"
#include "Runtime/GfxDevice/metal/MetalConstantBufferRing.h"
#include "Runtime/GfxDevice/metal/MetalDevicePluginObjects.h"
#include "Runtime/GfxDevice/metal/MetalPipelineKeys.h"
#include "Runtime/GfxDevice/metal/MetalSamplerCache.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

class GpuProgramMetal;
class MetalBuffer;
class MetalCommandBuffer;
class MetalDepthStencilState;
class MetalDevice;
class MetalDisplay;
class MetalPipelineState;
class MetalRenderEncoder;
class MetalSamplerState;
class MetalTexture;
struct MetalRenderPassDescriptor;

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    // Null (logged) when the display has no device.
    static GfxDeviceMetal* Create(std::unique_ptr<MetalDisplay> display);
    ~GfxDeviceMetal() override;

    void ResetCachedState() override;
    void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil) override;
    void SetProjectionFlipY(bool flip) override;
    DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t reference) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserFrontFaceFlip(bool flip) override;
    void SetCullModeOverride(GfxCullMode cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWindingFlip(bool flip) override;
    void SetDepthBiasOverride(float bias, float slopeBias) override;
    void SetViewport(const GfxRectInt& rect) override;
    GfxRectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const GfxRectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    GfxRectInt GetScissorRect() const override { return m_Scissor; }

    // Bound textures reach the encoder at the next draw; an id without a texture binds nothing.
    void BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetSamplerState(TextureID texture, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy, float mipBias) override;
    // Writes the sheet's values over the current constant block (no new block).
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override;
    bool HasProgramAtStage(ShaderStage stage) const override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override { DeleteShaderSubProgram(subProgram); }
    // Lays out a new constant block (a region per stage's first constant buffer), writes the
    // stages' values into it and binds their textures.
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) override;
    // Drops the pipeline states made with the program, then deletes it.
    void DeleteGpuProgram(GpuProgram* program) override;

    GfxBuffer* NewIndexBuffer() override;
    GfxBuffer* NewVertexBuffer() override;
    void WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size, const void* data) override;
    // Null when the range passes the buffer's length or the buffer has no storage yet.
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t bytes) override;
    void FreeBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* LookupVertexDeclaration(const VertexChannelLayout& layout) override;
    // A draw whose pipeline state could not be made is skipped.
    void DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                         const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                         const VertexInputBindings& bindings) override;

    // The same surfaces as the current set-up change nothing (load and store actions included).
    void SetRenderTargets(const RenderSurfaceSetup& setup) override;
    void ResolveMultisampledColor(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetBoundColorSurface(int32_t index) const override;
    RenderSurfaceBase* GetBoundDepthSurface() const override { return m_Setup.depth; }
    int32_t GetBoundColorSurfaceCount() const override { return m_Setup.colorCount; }
    size_t GetRenderSurfaceSize(bool) const override { return sizeof(RenderSurfaceMetal); }
    bool CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format) override;
    bool CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format) override;
    void DestroySurfaceBackend(RenderSurfaceBase* surface) override;
    void SetSurfaceFlagsBackend(RenderSurfaceBase* surface, uint32_t bits, uint32_t mask) override;
    // The back buffer takes the two buffers' descriptions and textures (copies: the buffers stay
    // their maker's); null leaves an empty buffer of the screen's size.
    void SetMainSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetMainColorSurface() const override { return m_BackColor; }
    RenderSurfaceBase* GetMainDepthSurface() const override { return m_BackDepth; }

    // Uploads make the texture (anew when its size, format, shape or mip count changed) in the
    // format's Metal pixel format, converting what Metal cannot sample; compressed formats
    // without one are decoded to RGBA8 with a warning. Levels smaller than the format's
    // smallest image are not made. Formats that cannot be stored are logged once each.
    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height, GfxTextureFormat format,
                                 int32_t mipCount, GfxTextureUploadFlags flags) override;
    void UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height, const void* data,
                               uint32_t dataSize, GfxTextureFormat format) override;
    void CreateCubemapWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t faceSize, GfxTextureFormat format, int32_t mipCount,
                               GfxTextureUploadFlags flags) override;
    void CreateVolumeTextureWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height, int32_t depth,
                                     GfxTextureFormat format, int32_t mipCount) override;
    void CreateArrayTextureWithData(TextureID texture, const void* data, uint32_t sliceSize, int32_t width, int32_t height, int32_t layers,
                                    GfxTextureFormat format, int32_t mipCount) override;
    void DestroyTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    // A plug-in's MetalTexture (one made by the layer) sampled under the id; the id keeps its
    // sampling parameters when it already had a texture.
    void AttachNativeTexture(TextureID texture, void* nativeTexture) override;
    // Whether the id had a texture; it has none after.
    bool DetachNativeTexture(TextureID texture) override;
    // Labels of the layer objects: a surface's resolve and resolved textures get "<label> resolved".
    void SetTextureDebugLabel(TextureID texture, const char* label) override;
    void SetSurfaceDebugLabel(RenderSurfaceBase* surface, const char* label) override;
    void SetBufferDebugLabel(GfxBuffer* buffer, const char* label) override;
    void SetGpuProgramDebugLabel(GpuProgram* program, const char* label) override;

    bool IsFrameActive() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override { SetInsideFrame(false); }
    void PresentToScreen() override;
    bool IsDeviceUsable() const override { return true; }
    // Commits the frame's work so far and waits for it; the next work opens a new command buffer.
    void FinishCommands() override;
    // Readbacks commit the frame so far and wait; rectangles are clipped to the surface (false
    // when nothing of one lies inside) and rows come bottom first, as on GLES.
    // The main display's colour as RGBA8.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    // Colour target 0 into the image at the destination, converted to its format; false when the
    // rectangle does not fit the image.
    bool ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                           int32_t destinationY) override;
    // A GPU copy when the formats are equal, else read back and converted to the destination's.
    bool CopyFrameToRenderTexture(RenderSurfaceBase* destination, RenderSurfaceBase* second, int32_t x, int32_t y, int32_t width,
                                  int32_t height) override;
    // Copies the depth surface's single-sampled depth into the id's texture of the same format.
    void CopyDepthToTexture(RenderSurfaceBase* depth, TextureID destination) override;
    // Opens the pass, writes the per-object matrices into the block, binds the stages' regions
    // and copies the block forward for the next draw.
    void PrepareDraw() override;
    void RecreateAfterContextLoss() override {}
    void* GetNativeDevicePointer() override;
    int32_t GetReservedValue() const override { return 0; }
    int32_t SetActiveDisplay(int32_t) override { return 0; }
    DynamicVBO* NewDynamicVBO() override;
    MetalPluginObjects* GetMetalPluginObjects() override { return &m_PluginObjects; }

    // --- For the shell, the display and tests ---
    // Starts frame number + 1 on the display's main buffers, with the back buffer as target.
    void StartMetalFrame();
    // The frame's command buffer (made when missing).
    const std::shared_ptr<MetalCommandBuffer>& GetMetalCommandBuffer();
    // Commits the frame's command buffer and waits for everything committed. A buffer with nothing
    // in it yet is kept for the work to come: the wait is then for the buffers committed before.
    void CommitAndWait();
    void ApplyRenderTargets(const RenderSurfaceSetup& setup);
    void EndCurrentEncoder();
    void EnsureRenderPass();
    MetalDisplay& GetDisplay() { return *m_Display; }
    uint32_t GetFrameNumber() const { return m_FrameNumber.load(); }
    int32_t GetLastCompletedFrame() const { return m_LastCompletedFrame.load(); }
    MetalConstantBufferRing& GetConstantRing() { return m_ConstantRing; }
    // The texture uploaded or rendered under the id; null when there is none.
    std::shared_ptr<MetalTexture> FindTexture(TextureID texture) const;
    // The shared sampler state of the id's sampling parameters; null without a texture.
    std::shared_ptr<MetalSamplerState> GetTextureSampler(TextureID texture);
    // The surface's texture as drawn (resolved surfaces: their resolve texture).
    static std::shared_ptr<MetalTexture> GetSurfaceTexture(const RenderSurfaceBase* surface);

private:
    friend class MetalDevicePluginObjects;
    explicit GfxDeviceMetal(std::unique_ptr<MetalDisplay> display);
    void InitCapabilities();
    void CopyIntoBackBuffer(RenderSurfaceMetal& back, MetalSurfaceTextures& textures, const RenderSurfaceBase* source);
    void BeginRenderPass(GfxClearFlags flags, const float color[4], float depth, int32_t stencil);
    // Draws the clear quad inside the open pass; the device's state and programs come back after.
    void ClearWithQuad(GfxClearFlags flags, const float color[4]);
    void CloseEncoder();
    void ApplyViewportAndScissor();
    // The rectangle as the encoder takes it: y flipped on back-buffer targets.
    GfxRectInt FlipForTarget(const GfxRectInt& rect) const;
    MetalPipelineState* GetPipelineState(const MetalPipelineKey& key);
    MetalDepthStencilState* GetDepthStencilState(const MetalDepthStencilKey& key);
    void ApplyRasterState();
    void BindTexturesToEncoder();
    // Lets go of the units still naming a texture the pass draws into (left there by earlier
    // draws): a draw of the pass that samples one binds it again, and the layer refuses that draw.
    void ForgetAttachedTextures(const MetalRenderPassDescriptor& pass);
    // Logs the format's refusal the first time; false.
    bool RefuseTextureFormat(GfxTextureFormat format, const char* why);

    struct MetalReadback
    {
        int32_t format = 0;
        size_t rowBytes = 0;
        std::vector<uint8_t> pixels;
    };
    static bool ClipToSurface(const RenderSurfaceBase* surface, GfxRectInt& rect);
    // The next pass continues the current contents; closes the pass.
    void ContinueContentsAfterReadback();
    // The rectangle (inside the surface) of its single-sampled texture, after the frame's work.
    bool ReadbackMetalSurface(const RenderSurfaceBase* surface, const GfxRectInt& rect, bool bottomRowFirst, MetalReadback& out);
    bool WriteReadbackRows(const MetalReadback& read, const GfxRectInt& clipped, int32_t format, uint8_t* at, size_t rowBytes,
                           size_t pixelBytes) const;

    struct MetalTextureUpload
    {
        MetalTextureType type;
        GfxTextureFormat format;
        const void* data;
        uint32_t dataSize;
        // Bytes from one cube face or array layer to the next.
        uint32_t sliceStride;
        int32_t width, height;
        // Slices of a volume, layers of an array, else 1.
        int32_t depth;
        int32_t mipCount;
    };
    void UploadTexture(TextureID id, const MetalTextureUpload& upload);

    // Stages 1-5 (vertex to compute) in entries 0-4.
    enum { kTextureUnits = 16, kProgramStages = 5 };

    std::unique_ptr<MetalDisplay> m_Display;
    MetalDevicePluginObjects m_PluginObjects{*this};
    std::shared_ptr<MetalDevice> m_Device;
    MetalSamplerCache m_SamplerCache{m_Device};
    MetalConstantBufferRing m_ConstantRing{m_Device};
    std::shared_ptr<MetalCommandBuffer> m_CommandBuffer;
    std::shared_ptr<MetalRenderEncoder> m_Encoder;
    RenderSurfaceSetup m_Setup = {};
    bool m_PassOpen = false;

    void WriteStageParameters(int32_t stage, const uint8_t* values);

    GpuProgramMetal* m_Programs[kShaderStageCount] = {};
    const ProgramParameterSet* m_ParameterSets[kShaderStageCount] = {};
    int32_t m_StageConstantSizes[kShaderStageCount] = {};
    dynamic_array<uint8_t> m_PropertyOverrides{kMemGfxDevice};
    MetalClearResources m_ClearResources;
    std::vector<uint8_t> m_SavedConstantBlock;
    MetalDescriptionCaches m_Descriptions;
    std::map<MetalPipelineKey, std::shared_ptr<MetalPipelineState>, MetalBytewiseLess<MetalPipelineKey>> m_Pipelines;
    std::map<MetalDepthStencilKey, std::shared_ptr<MetalDepthStencilState>, MetalBytewiseLess<MetalDepthStencilKey>> m_DepthStencilStates;
    const BlendStateDesc* m_Blend = nullptr;
    const RasterStateDesc* m_Raster = nullptr;
    const DepthStateDesc* m_Depth = nullptr;
    const StencilStateDesc* m_Stencil = nullptr;
    int32_t m_StencilReference = 0;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    MetalBuffer* m_BoundVertexBuffers[kMaxVertexStreams] = {};
    int64_t m_BoundVertexOffsets[kMaxVertexStreams] = {};
    MetalPipelineState* m_BoundPipeline = nullptr;
    VertexDeclarationCacheMetal m_Declarations;
    TextureID m_BoundTextures[2][kTextureUnits] = {};
    bool m_TexturesDirty = true;
    uint64_t m_RefusedTextureFormats = 0;
    std::shared_ptr<MetalBuffer> m_DefaultAttributeBuffer;

    GfxRectInt m_Viewport = {0, 0, 0, 0};
    GfxRectInt m_Scissor = {0, 0, 0, 0};
    GfxRectInt m_AppliedViewport = {0, 0, 0, 0};
    GfxRectInt m_AppliedScissor = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    RenderSurfaceMetal* m_BackColor = nullptr;
    RenderSurfaceMetal* m_BackDepth = nullptr;
    MetalSurfaceTextures m_BackTextures;
    MetalSurfaceTextures m_BackDepthTextures;
    int32_t m_LastSetUpFrame = -1;
    std::atomic<uint32_t> m_FrameNumber{0};
    std::shared_ptr<std::atomic<int32_t>> m_CompletedFrame = std::make_shared<std::atomic<int32_t>>(0);
    std::atomic<int32_t>& m_LastCompletedFrame = *m_CompletedFrame;
    bool m_WindingFlip = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
};

// The Metal device on the headless display (or null, logged, when Vulkan has no device).
GfxDevice* CreateGfxDeviceMetal();
