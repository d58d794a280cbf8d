// A device for tests: buffers live in CPU memory, and every operation that would reach a
// graphics API is written to a call log, so tests compare logs and bytes.
#pragma once

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"

// A vertex or index buffer held in CPU memory; ids count from 1 per device.
class RecordingBuffer : public GfxBuffer
{
public:
    RecordingBuffer(GfxBufferTarget target, int32_t id) : GfxBuffer(target), id(id) {}
    int32_t id;
    std::vector<uint8_t> bytes;
};

struct RecordingGfxDeviceOptions
{
    GfxDeviceRenderer renderer = GfxDeviceRenderer::OpenGLES3x;
    bool nativeQuads = false;
    bool immediateUsesDynamicVBO = false;
    bool genericVertexAttributes = false;
    bool openGLClipSpace = true;
    int32_t glContextLevel = 3;
    // How the dynamic VBO sub-allocates (1 per chunk, 2 paged) and its page sizes.
    int32_t dynamicVBOMode = 1;
    uint32_t vertexPageSize = 0;
    uint32_t indexPageSize = 0;
};

class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    explicit RecordingGfxDevice(const RecordingGfxDeviceOptions& options = RecordingGfxDeviceOptions());
    ~RecordingGfxDevice() override;

    std::vector<std::string> calls;
    // The record of the last SetRenderTargets.
    RenderSurfaceSetup lastSetup = {};
    // The last Clear's colour and the scissor rectangle it ran under (width -1 when unscissored).
    float lastClearColor[4] = {};
    GfxRectInt lastClearScissor = {0, 0, -1, -1};
    // Buffers refuse to grow past this many bytes (WriteBufferData then leaves them as they are).
    uint32_t maxBufferSize = 0xffffffffu;
    bool failSurfaceCreation = false;

    void ClearCalls() { calls.clear(); }
    // The logged calls that begin with the prefix (a call's name, e.g. "DrawFromBuffers"), in order.
    std::vector<std::string> CallsStartingWith(const char* prefix) const;
    RecordingBuffer* FindBuffer(int32_t id) const;
    DeviceCapabilities& MutableCaps() { return m_Caps; }

    void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil) override;
    DeviceBlendState* CreateBlendState(const BlendStateDesc&) override;
    DeviceDepthState* CreateDepthState(const DepthStateDesc&) override;
    DeviceStencilState* CreateStencilState(const StencilStateDesc&) override;
    DeviceRasterState* CreateRasterState(const RasterStateDesc&) override;
    void SetBlendState(const DeviceBlendState*) override { Log("SetBlendState"); }
    void SetRasterState(const DeviceRasterState*) override { Log("SetRasterState"); }
    void SetDepthState(const DeviceDepthState*) override { Log("SetDepthState"); }
    void SetStencilState(const DeviceStencilState*, int32_t reference) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserFrontFaceFlip(bool flip) override { m_UserFrontFaceFlip = flip; }
    void SetCullModeOverride(GfxCullMode mode) override { m_ForcedCullMode = mode; }
    void SetWireframe(bool wireframe) override { m_Wireframe = wireframe; }
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWindingFlip(bool flip) override;
    void SetViewport(const GfxRectInt& rect) override { m_Viewport = rect; }
    GfxRectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const GfxRectInt& rect) override { m_Scissor = rect, m_ScissorEnabled = true; }
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    GfxRectInt GetScissorRect() const override { return m_Scissor; }
    void BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetSamplerState(TextureID, TextureFilterMode, TextureWrapMode, int32_t, float) override { Log("SetSamplerState"); }
    void ApplyPropertySheetCopy(const ShaderPropertySheet&) override { Log("ApplyPropertySheetCopy"); }
    bool HasProgramAtStage(ShaderStage) const override { return false; }
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void BindProgramsOnDeviceThread(const GpuProgramStageBindings&) override { Log("BindProgramsOnDeviceThread"); }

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

    void SetRenderTargets(const RenderSurfaceSetup& setup) override
    {
        lastSetup = setup;
        Log("SetRenderTargets");
    }
    void ResolveMultisampledColor(RenderSurfaceBase*, RenderSurfaceBase*) override { Log("ResolveMultisampledColor"); }
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetBoundColorSurface(int32_t) const override { return m_BoundColor; }
    RenderSurfaceBase* GetBoundDepthSurface() const override { return nullptr; }
    int32_t GetBoundColorSurfaceCount() const override { return m_BoundColor != nullptr ? 1 : 0; }
    void SetBoundColorSurface(RenderSurfaceBase* surface) { m_BoundColor = surface; }
    // Four bytes of its own after the shared record.
    size_t GetRenderSurfaceSize(bool) const override { return sizeof(RenderSurfaceBase) + 4; }
    bool CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format) override;
    bool CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format) override;
    void DestroySurfaceBackend(RenderSurfaceBase* surface) override;
    void SetSurfaceFlagsBackend(RenderSurfaceBase*, uint32_t, uint32_t) override { Log("SetSurfaceFlagsBackend"); }
    void ShareSurfaceStorage(RenderSurfaceBase* surface, TextureID previous) override;

    void CreateTexture2DWithData(TextureID, const void*, uint32_t, int32_t, int32_t, GfxTextureFormat, int32_t,
                                 GfxTextureUploadFlags) override {}
    void UpdateTextureRegion2D(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, const void*, uint32_t,
                               GfxTextureFormat) override {}
    void CreateCubemapWithData(TextureID, const void*, uint32_t, int32_t, GfxTextureFormat, int32_t,
                               GfxTextureUploadFlags) override {}
    void CreateVolumeTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, GfxTextureFormat,
                                     int32_t) override {}
    void DestroyTexture(TextureID) override {}

    bool IsFrameActive() const override { return true; }
    void BeginFrame() override { SetInsideFrame(true); }
    void EndFrame() override { SetInsideFrame(false); }
    void PresentToScreen() override { Log("PresentToScreen"); }
    bool IsDeviceUsable() const override { return true; }
    void FinishCommands() override {}
    void FlushVertexDeclarations() override { Log("FlushVertexDeclarations"); }
    bool CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }
    bool ReadPixelsToImage(ImageReference&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool CopyFrameToRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int32_t, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    void PrepareDraw() override {}
    void RecreateAfterContextLoss() override {}
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    DynamicVBO* NewDynamicVBO() override;

    // GPU skinning, when the capabilities report it: pose buffers are counted, uploads and
    // skinning calls logged ("SetGpuSkinPoses <bones>", "QueueGpuSkinning <vertices> <bones>
    // <channels> last=<0|1>").
    void* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(void* buffer) override;
    void SetGpuSkinPoses(void* buffer, const Matrix4x4f* poses, int32_t count) override;
    void QueueGpuSkinning(const VertexStreamSource& source, GfxBuffer* skin, void* poses, GfxBuffer* destination,
                          int32_t vertexCount, int32_t bonesPerVertex, uint32_t channels, bool lastThisFrame) override;
    int32_t livePoseBuffers = 0;

private:
    void Log(const std::string& call) { calls.push_back(call); }

    RecordingGfxDeviceOptions m_Options;
    int32_t m_NextBufferId = 1;
    std::vector<RecordingBuffer*> m_Buffers;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_ScissorEnabled = false;
    GfxRectInt m_Viewport = {0, 0, 0, 0};
    GfxRectInt m_Scissor = {0, 0, 0, 0};
    RenderSurfaceBase* m_BoundColor = nullptr;
};

// "ib=<id|->" with each stream "<id>/<stride>" and each range "<topology>:<first index byte>+<index count>
// @<base vertex>/<first vertex>+<vertex count>", as the log writes draws.
std::string DescribeRecordedDraw(const GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                 const DrawBuffersRange* ranges, int32_t rangeCount);

// A pass's vertex inputs with position, colour and the first texture coordinate bound.
VertexInputBindings PositionColorUVPass();
