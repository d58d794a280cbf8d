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

    GFX_DEVICE_OVERRIDES(
        ResetCachedState, Clear, SetProjectionFlipY, CreateBlendState, CreateDepthState, CreateStencilState,
        CreateRasterState, SetBlendState, SetRasterState, SetDepthState, SetStencilState, SetSRGBWrite,
        GetSRGBWrite, SetUserFrontFaceFlip, SetCullModeOverride, SetWireframe, GetWireframe, SetWindingFlip,
        SetDepthBiasOverride, SetViewport, GetViewport, SetScissorRect, DisableScissor, IsScissorEnabled,
        GetScissorRect, BindTexture, SetSamplerState, ApplyPropertySheetCopy, HasProgramAtStage, DestroySubProgram,
        DeleteGpuProgram, NewIndexBuffer, NewVertexBuffer, WriteBufferData, BeginBufferWrite, EndBufferWrite,
        FreeBuffer, LookupVertexDeclaration, DrawFromBuffers, SetRenderTargets, ResolveMultisampledColor,
        DiscardContents, GetBoundColorSurface, GetBoundDepthSurface, GetBoundColorSurfaceCount,
        GetRenderSurfaceSize, CreateColorSurfaceBackend, CreateDepthSurfaceBackend, DestroySurfaceBackend,
        SetSurfaceFlagsBackend, SetMainSurfaces, GetMainColorSurface, GetMainDepthSurface, CreateTexture2DWithData,
        UpdateTextureRegion2D, CreateCubemapWithData, CreateVolumeTextureWithData, CreateArrayTextureWithData,
        DestroyTexture, GetNativeTexturePointer, AttachNativeTexture, DetachNativeTexture, SetTextureDebugLabel,
        SetSurfaceDebugLabel, SetBufferDebugLabel, SetGpuProgramDebugLabel, IsFrameActive, BeginFrame, EndFrame,
        PresentToScreen, IsDeviceUsable, FinishCommands, CaptureScreenshot, ReadPixelsToImage,
        CopyFrameToRenderTexture, CopyDepthToTexture, PrepareDraw, RecreateAfterContextLoss, GetNativeDevicePointer,
        GetReservedValue, SetActiveDisplay, NewDynamicVBO, GetMetalPluginObjects)
    // What the calls above do here, beyond the interface's own description:
    // BindTexture: Bound textures reach the encoder at the next draw; an id without a texture binds nothing.
    // ApplyPropertySheetCopy: Writes the sheet's values over the current constant block (no new block).
    // DeleteGpuProgram: Drops the pipeline states made with the program, then deletes it.
    // BeginBufferWrite: Null when the range passes the buffer's length or the buffer has no storage yet.
    // DrawFromBuffers: A draw whose pipeline state could not be made is skipped.
    // SetRenderTargets: The same surfaces as the current set-up change nothing (load and store actions included).
    // SetMainSurfaces: The back buffer takes the two buffers' descriptions and textures (copies: the buffers stay
    //   their maker's); null leaves an empty buffer of the screen's size.
    // CreateTexture2DWithData: Uploads make the texture (anew when its size, format, shape or mip count changed) in
    //   the format's Metal pixel format, converting what Metal cannot sample; compressed formats without one are
    //   decoded to RGBA8 with a warning. Levels smaller than the format's smallest image are not made. Formats that
    //   cannot be stored are logged once each.
    // AttachNativeTexture: A plug-in's MetalTexture (one made by the layer) sampled under the id; the id keeps its
    //   sampling parameters when it already had a texture.
    // DetachNativeTexture: Whether the id had a texture; it has none after.
    // SetTextureDebugLabel: Labels of the layer objects: a surface's resolve and resolved textures get "<label>
    //   resolved".
    // FinishCommands: Commits the frame's work so far and waits for it; the next work opens a new command buffer.
    // CaptureScreenshot: Readbacks commit the frame so far and wait; rectangles are clipped to the surface (false when
    //   nothing of one lies inside) and rows come bottom first, as on GLES. The main display's colour as RGBA8.
    // ReadPixelsToImage: Colour target 0 into the image at the destination, converted to its format; false when the
    //   rectangle does not fit the image.
    // CopyFrameToRenderTexture: A GPU copy when the formats are equal, else read back and converted to the
    //   destination's.
    // CopyDepthToTexture: Copies the depth surface's single-sampled depth into the id's texture of the same format.
    // PrepareDraw: Opens the pass, writes the per-object matrices into the block, binds the stages' regions and copies
    //   the block forward for the next draw.

    // Lays out a new constant block (a region per stage's first constant buffer), writes the
    // stages' values into it and binds their textures.
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings) override;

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

// The device calls answered in line.
inline void GfxDeviceMetal::SetSRGBWrite(bool enable) { m_SRGBWrite = enable; }

inline bool GfxDeviceMetal::GetSRGBWrite() const { return m_SRGBWrite; }

inline bool GfxDeviceMetal::GetWireframe() const { return m_Wireframe; }

inline GfxRectInt GfxDeviceMetal::GetViewport() const { return m_Viewport; }

inline bool GfxDeviceMetal::IsScissorEnabled() const { return m_ScissorEnabled; }

inline GfxRectInt GfxDeviceMetal::GetScissorRect() const { return m_Scissor; }

inline void GfxDeviceMetal::DestroySubProgram(ShaderSubProgram* subProgram) { DeleteShaderSubProgram(subProgram); }

inline RenderSurfaceBase* GfxDeviceMetal::GetBoundDepthSurface() const { return m_Setup.depth; }

inline int32_t GfxDeviceMetal::GetBoundColorSurfaceCount() const { return m_Setup.colorCount; }

inline size_t GfxDeviceMetal::GetRenderSurfaceSize(bool) const { return sizeof(RenderSurfaceMetal); }

inline RenderSurfaceBase* GfxDeviceMetal::GetMainColorSurface() const { return m_BackColor; }

inline RenderSurfaceBase* GfxDeviceMetal::GetMainDepthSurface() const { return m_BackDepth; }

inline bool GfxDeviceMetal::IsFrameActive() const { return true; }

inline void GfxDeviceMetal::EndFrame() { SetInsideFrame(false); }

inline bool GfxDeviceMetal::IsDeviceUsable() const { return true; }

inline void GfxDeviceMetal::RecreateAfterContextLoss() {}

inline int32_t GfxDeviceMetal::GetReservedValue() const { return 0; }

inline int32_t GfxDeviceMetal::SetActiveDisplay(int32_t) { return 0; }

inline MetalPluginObjects* GfxDeviceMetal::GetMetalPluginObjects() { return &m_PluginObjects; }

// The Metal device on the headless display (or null, logged, when Vulkan has no device).
GfxDevice* CreateGfxDeviceMetal();
