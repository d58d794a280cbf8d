// The graphics-device interface: every drawing subsystem reaches the GPU through the current
// device. The base keeps what every device shares (built-in values, matrices, statistics,
// immediate mode, default streams, surfaces, geometry jobs, texture ids) so that a back end
// only supplies what touches the graphics API. The virtual operations keep their order: the
// devices and the command stream rely on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/HandleTable.h"
#include "Runtime/Utilities/dynamic_array.h"

class DynamicVBO;
class GpuProgram;
class ImageReference;
class MetalPluginObjects;
class ShaderPropertySheet;
class ThreadSharedObject;
class VertexDeclaration;
struct BatchVertexSource;
struct GpuProgramCreationOutputs;
struct ImmediateModeData;
struct ShaderSubProgram;

// A location of a per-object matrix in the program bound on one stage.
struct BuiltinInstanceMatrixLocation
{
    int32_t location;
    uint64_t value;
    uint8_t flag;
};

// What SetShadersMainThread and BindProgramsOnDeviceThread bind: one program per stage
// (null none) and the parameter buffer written for it.
struct GpuProgramStageBindings
{
    GpuProgram* programs[5];
    const uint8_t* parameterBuffers[5];
};

// What a geometry job fills: pointers and sizes into mapped or dynamic-VBO memory.
struct GeometryJobData
{
    void* vertexData;
    uint32_t vertexSize;
    uint32_t vertexCount;
    void* indexData;
    uint32_t indexSize;
    uint32_t indexCount;
    void* userData;
};

// One geometry job as a renderer prepares it. For ScheduleDynamicVBOGeometryJobs the stride
// and counts say how much room the job needs; for ScheduleGeometryJobs the buffer ranges.
struct GeometryJobInstruction
{
    uint32_t fence;
    GfxBuffer* vertexBuffer;
    uint32_t vertexOffset;
    uint32_t vertexSize;
    GfxBuffer* indexBuffer;
    uint32_t indexOffset;
    uint32_t indexSize;
    uint32_t vertexStride;
    uint32_t vertexCount;
    uint32_t indexCount;
    // Handed to the job function as its argument.
    GeometryJobData* output;
    JobFence dependsOn;
};

// A chunk of the dynamic VBO: vertex and index write pointers, id (-1 none), frame stamp.
struct DynamicVBOChunkHandle
{
    void* vertexPointer = nullptr;
    void* indexPointer = nullptr;
    int32_t id = -1;
    int32_t frameStamp = 0;

    bool IsEmpty() const { return id == -1; }
};

// Commands the render loops run through RunAsyncRenderJobs.
class GfxDeviceAsyncCommand
{
public:
    virtual ~GfxDeviceAsyncCommand() = default;
    virtual void OnComplete() = 0;
    class GfxDevice* device = nullptr;
};

class GfxDevice
{
public:
    explicit GfxDevice(GfxDeviceRenderer renderer);
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // --- State ---
    // Forgets cached state: user front-face flip off, forced cull -1, immediate vertex reset.
    virtual void ResetCachedState();
    virtual void BeforePluginEvent() { ResetCachedState(); }
    virtual void AfterPluginEvent() { ResetCachedState(); }
    virtual int32_t GetBackendValue(int32_t) const { return 0; }
    // The graphics tier (0..2).
    virtual void SetCapsValue(int32_t tier) { m_Caps.hardwareTier = tier; }
    virtual void SetDeviceMode(int32_t mode) { m_DeviceMode = mode; }
    // flags: 1 colour, 2 depth, 4 stencil.
    virtual void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil) = 0;
    virtual void SetProjectionFlipY(bool flip);
    virtual void BlendBarrier() {}
    virtual DeviceBlendState* CreateBlendState(const BlendStateDesc& desc) = 0;
    virtual DeviceDepthState* CreateDepthState(const DepthStateDesc& desc) = 0;
    virtual DeviceStencilState* CreateStencilState(const StencilStateDesc& desc) = 0;
    virtual DeviceRasterState* CreateRasterState(const RasterStateDesc& desc) = 0;
    virtual void SetBlendState(const DeviceBlendState* state) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int32_t reference) = 0;
    virtual void SetDeviceFlag(int32_t stencilBits) { m_StencilReferenceBits = stencilBits; }
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() const = 0;
    virtual void SetUserFrontFaceFlip(bool flip) = 0;
    virtual void SetCullModeOverride(int32_t cullMode) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;

    // --- Matrices ---
    // Bit 2 of the transform type (odd negative scale) flips the winding.
    virtual void SetWorldMatrixWithTransformType(const Matrix4x4f& matrix, uint32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix);
    virtual void SetViewMatrix(const Matrix4x4f& matrix);
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix);
    virtual void UpdateViewProjectionMatrix();
    virtual const Matrix4x4f& GetWorldViewMatrix();
    virtual const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    virtual const Matrix4x4f& GetViewMatrix() const { return m_BuiltinParamValues.matrices[kShaderMatView]; }
    virtual const Matrix4x4f& GetProjectionMatrix() const { return m_ProjectionMatrix; }
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const { return m_BuiltinParamValues.matrices[kShaderMatProj]; }
    // A GL-style clip space keeps the matrix; otherwise flip the y row when asked, then map
    // clip depth from -1..1 to 0..1.
    virtual void ConvertToDeviceProjection(Matrix4x4f& matrix, bool glClipSpace, bool flipY) const;
    virtual void SetWindingFlip(bool flip) = 0;
    virtual void SetViewport(const GfxRectInt& rect) = 0;
    virtual GfxRectInt GetViewport() const = 0;
    virtual void SetScissorRect(const GfxRectInt& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual GfxRectInt GetScissorRect() const = 0;

    // --- Textures, programs and property values ---
    virtual void BindTexture(int32_t stage, int32_t count, const GfxTextureBinding* bindings) = 0;
    virtual void SetSamplerState(TextureID texture, int32_t filter, int32_t wrap, int32_t anisotropy, float mipBias) = 0;
    virtual void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) = 0;
    virtual void ApplyPropertySheetShared(const ShaderPropertySheet& sheet) { ApplyPropertySheetCopy(sheet); }
    virtual GpuProgram* NewGpuProgram(int32_t kind, const char* source, GpuProgramCreationOutputs& outputs);
    virtual void SetShadersMainThread(const GpuProgramStageBindings& bindings) = 0;
    virtual bool HasProgramAtStage(int32_t stage) const = 0;
    // Deletes the sub-program (DeleteShaderSubProgram) once the device no longer uses it.
    virtual void DestroySubProgram(ShaderSubProgram* subProgram) = 0;
    virtual void DeleteGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferData(int32_t, uint32_t, const void*) {}

    // --- Buffers ---
    virtual GfxBuffer* NewIndexBuffer() { return nullptr; }
    virtual GfxBuffer* NewVertexBuffer() { return nullptr; }
    virtual void WriteBufferData(GfxBuffer*, uint32_t, uint32_t, uint32_t, const void*) {}
    // Offset and size 0 and 0 map the whole buffer.
    virtual void* BeginBufferWrite(GfxBuffer*, uint32_t, uint32_t) { return nullptr; }
    virtual void EndBufferWrite(GfxBuffer*, uint32_t) {}
    virtual void FreeBuffer(GfxBuffer*) {}
    virtual VertexDeclaration* LookupVertexDeclaration(const VertexChannelLayout&) { return nullptr; }
    virtual void DrawFromBuffers(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t,
                                 VertexDeclaration*, const VertexInputBindings&)
    {
    }

    // --- Geometry jobs ---
    virtual void ScheduleGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count);
    virtual void ScheduleDynamicVBOGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count,
                                                int32_t topology, DynamicVBOChunkHandle* chunk);
    // A stale handle is ignored.
    virtual void PutGeometryJobFence(uint32_t fence);
    virtual void EndGeometryJobFrame();
    virtual void WaitForPendingJobs();

    // --- Dynamic batching: meshes transformed on the CPU into one dynamic-VBO chunk ---
    // The chunk is asked for at the batch's final size (quads as 6 indices per 4); when it
    // cannot be had the batch stays inactive and appends and the submit do nothing.
    virtual void BeginBatch(const VertexInputBindings& bindings, uint32_t channels, uint32_t stride,
                            VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices, int32_t topology);
    // Indices rebased onto the vertices already appended (strips joined by degenerate
    // triangles), then the vertices of `channels` transformed into world space. transformFlags
    // are DynamicBatching::TransformFlags. A mesh that would overflow the batch is refused.
    virtual void AppendMeshToBatch(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
                                   uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                   uint32_t transformFlags);
    // Draws the chunk under an identity world matrix and counts the batch.
    virtual void SubmitBatch(uint32_t transformType);
    virtual void AddBatchingStats(int32_t batches) { m_Stats.Counters().addedBatches += batches; }
    virtual void ReleaseSharedMeshData(ThreadSharedObject* data);
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data);
    virtual void ReleaseThreadSharedObject(ThreadSharedObject* object);

    // --- GPU skinning (GLES) ---
    virtual void* CreateGPUSkinPoseBuffer() { return nullptr; }
    virtual void DeleteGPUSkinPoseBuffer(void*) {}
    virtual void SetGpuSkinPoses(void*, const Matrix4x4f*, int32_t) {}
    virtual void QueueGpuSkinning(const VertexStreamSource&, GfxBuffer*, void*, GfxBuffer*, int32_t, int32_t, uint32_t, bool) {}

    // --- Render surfaces ---
    virtual void SetRenderTargets(const RenderSurfaceSetup& setup) = 0;
    virtual RenderSurfaceBase* NewColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                               int32_t slices, int32_t dimension, int32_t format, uint32_t flags);
    virtual RenderSurfaceBase* NewDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                               int32_t dimension, int32_t format, uint32_t flags);
    // Null and back-buffer surfaces are left alone.
    virtual void DeleteSurface(RenderSurfaceBase** surface);
    virtual void ResolveMultisampledColor(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void CopyDepthToTexture(RenderSurfaceBase*, TextureID) {}
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    virtual void MarkCurrentTargetRestoreExpected() {}
    virtual void MarkRestoreExpected(RenderSurfaceBase*) {}
    virtual RenderSurfaceBase* GetBoundColorSurface(int32_t index) const = 0;
    virtual RenderSurfaceBase* GetBoundDepthSurface() const = 0;
    virtual int32_t GetBoundColorSurfaceCount() const = 0;
    virtual int32_t GetBoundTargetWidth() const;
    virtual int32_t GetBoundTargetHeight() const;
    virtual RenderSurfaceBase* GetMainColorSurface() const { return m_MainColorSurface; }
    virtual RenderSurfaceBase* GetMainDepthSurface() const { return m_MainDepthSurface; }
    virtual void SetMainSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth);
    virtual size_t GetRenderSurfaceSize(bool isColor) const = 0;
    virtual RenderSurfaceBase* AllocateSurfaceRecord(bool isColor);
    virtual void FreeSurfaceRecord(RenderSurfaceBase* surface);
    virtual bool CreateColorSurfaceBackend(RenderSurfaceBase* surface, int32_t format) = 0;
    virtual bool CreateDepthSurfaceBackend(RenderSurfaceBase* surface, int32_t format) = 0;
    virtual void DestroySurfaceBackend(RenderSurfaceBase* surface) = 0;
    virtual void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) const;
    virtual void ShareSurfaceStorage(RenderSurfaceBase*, TextureID) {}
    virtual bool IsRenderTargetSampleCountSupported(int32_t a, int32_t b) const;
    virtual void SetSurfaceFlagsBackend(RenderSurfaceBase* surface, uint32_t flags) = 0;

    // --- Textures ---
    // From 11 up, atomic, never reused.
    virtual TextureID NewTextureId();
    virtual void ReleaseTextureId(TextureID) {}
    virtual void AttachNativeTexture(TextureID texture, void* nativeTexture);
    virtual bool DetachNativeTexture(TextureID texture);
    virtual void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width,
                                         int32_t height, int32_t format, int32_t mipCount, uint32_t flags) = 0;
    virtual void UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width,
                                       int32_t height, const void* data, uint32_t dataSize, int32_t format) = 0;
    virtual void CreateCubemapWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t faceSize,
                                       int32_t format, int32_t mipCount, uint32_t flags) = 0;
    virtual void CreateVolumeTextureWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width,
                                             int32_t height, int32_t depth, int32_t format, int32_t mipCount) = 0;
    virtual void DestroyTexture(TextureID texture) = 0;
    virtual void CreateArrayTextureWithData(TextureID, const void*, uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual void CopyTexture(TextureID, TextureID) {}
    virtual void CopyTextureElement(TextureID, int32_t, int32_t, TextureID, int32_t, int32_t) {}
    virtual void CopyTextureRegion(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, TextureID, int32_t,
                                   int32_t, int32_t, int32_t)
    {
    }
    struct SparseTextureInfo
    {
        int32_t tileWidth;
        int32_t tileHeight;
    };
    virtual SparseTextureInfo CreateSparseTextureStorage(TextureID, int32_t, int32_t, int32_t, int32_t, uint32_t)
    {
        return SparseTextureInfo{1, 1};
    }
    virtual void UpdateSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const void*, uint32_t) {}

    // --- Frames ---
    virtual bool IsFrameActive() const = 0;
    virtual void FlushVertexDeclarations() {}
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentToScreen() = 0;
    virtual void PresentFrame() { PresentToScreen(); }
    // Creates the dynamic VBO when missing and runs its per-frame reset.
    virtual void ResetDynamicVBOForFrame(uint32_t frameNumber);
    virtual bool IsDeviceUsable() const = 0;
    virtual bool TryRecoverDevice() { return true; }
    virtual void ResetDynamicResources() {}
    virtual void FlushCommands() {}
    virtual void FinishCommands() = 0;
    virtual uint32_t IssueCPUFence() { return 0; }
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t) {}
    virtual void TakeContextOwnership() {}
    virtual void GiveUpContextOwnership() {}

    // --- Immediate mode ---
    // Shape 0 a box, 1 a sphere drawn as the enclosing dodecahedron.
    virtual void DrawImmediateShape(int32_t shape, float x, float y, float z, float size);
    virtual void ImmediateAddVertex(float x, float y, float z);
    virtual void ImmediateSetNormal(float x, float y, float z);
    virtual void ImmediateSetColor(float r, float g, float b, float a);
    virtual void ImmediateSetTexCoordAll(float s, float t, float r);
    // Units above 3 are ignored.
    virtual void ImmediateSetTexCoord(int32_t unit, float s, float t, float r);
    virtual void ImmediateStart(int32_t mode, const VertexInputBindings* bindings);
    virtual void ImmediateFinish();

    // --- Readback and drawing set-up ---
    virtual bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) = 0;
    virtual bool ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t destinationX, int32_t destinationY) = 0;
    virtual bool CopyFrameToRenderTexture(RenderSurfaceBase* destination, RenderSurfaceBase* second, int32_t x,
                                          int32_t y, int32_t width, int32_t height) = 0;
    virtual void PrepareDraw() = 0;
    virtual void OnFrameHook() {}
    virtual void ResetStateForContext() {}

    // --- Statistics ---
    virtual void StatsReset() { m_Stats.Reset(); }
    virtual void StatsBeginFrame();
    virtual void StatsEndFrame();
    virtual void StatsSave() { m_SavedStats.CopyCountersFrom(m_Stats); }
    virtual void StatsRestore() { m_Stats.CopyCountersFrom(m_SavedStats); }
    virtual void StatsSync() {}
    virtual void SetDepthBiasOverride(float bias, float slopeBias);
    virtual void SetTextureDebugLabel(TextureID, const char*) {}
    virtual void SetSurfaceDebugLabel(RenderSurfaceBase*, const char*) {}
    virtual void SetBufferDebugLabel(GfxBuffer*, const char*) {}
    virtual void SetGpuProgramDebugLabel(GpuProgram*, const char*) {}
    virtual void RecreateAfterContextLoss() = 0;
    virtual void WakeRenderThread() {}
    virtual int32_t GetDefaultRenderTextureFormat() const { return 0; }
    virtual int32_t GetDefaultHDRRenderTextureFormat() const { return 2; }
    virtual void* GetNativeDevicePointer() { return nullptr; }
    virtual void* GetNativeTexturePointer(TextureID) { return nullptr; }
    virtual RenderSurfaceBase* GetBackendSurface(RenderSurfaceBase* surface) { return surface; }
    // The objects a Metal device hands to native plug-ins; null on every other device. Defined
    // beside the plug-in table, so linking any device links the table's registration.
    virtual MetalPluginObjects* GetMetalPluginObjects();
    virtual void SendPluginDeviceEvent(int32_t event);
    virtual void RunPluginCallback(void (*callback)(int32_t), int32_t eventId);

    // --- Compute ---
    // From 1 up, atomic.
    virtual uint32_t NewComputeBufferId();
    virtual void ReleaseComputeBufferId(uint32_t) {}
    virtual void WriteComputeBuffer(uint32_t, const void*, uint32_t) {}
    virtual void ReadComputeBuffer(uint32_t, void*, uint32_t) {}
    virtual void SetComputeBufferCounter(uint32_t, uint32_t) {}
    virtual void CopyComputeBufferCounter(uint32_t, uint32_t, uint32_t) {}
    virtual void SetRandomWriteTargetTexture(int32_t, TextureID) {}
    virtual void SetRandomWriteTargetBuffer(int32_t, uint32_t) {}
    virtual void ClearRandomWriteTargets() {}
    virtual bool HasActiveRandomWriteTargets() const { return false; }
    virtual void* NewComputeProgram(const uint8_t*, uint32_t) { return nullptr; }
    virtual void DeleteComputeProgram(void*) {}
    virtual void ReflectComputeProgram(void*) {}
    virtual void NewComputeConstantBuffers(int32_t, const uint32_t*, uint32_t*) {}
    virtual void DeleteComputeConstantBuffers(int32_t, const uint32_t*) {}
    virtual void NewComputeBuffer(uint32_t, uint32_t, uint32_t, const void*, uint32_t) {}
    virtual void DeleteComputeBuffer(uint32_t) {}
    virtual void SetComputeUniform(void*, int32_t, uint32_t, const void*) {}
    virtual void UploadComputeConstants(void*) {}
    virtual void BindComputeResources(void*) {}
    virtual void Dispatch(void*, uint32_t, uint32_t, uint32_t) {}
    virtual void DispatchDirect(void*, uint32_t, uint32_t, uint32_t) {}
    virtual void DispatchIndirect(void*, uint32_t, uint32_t) {}
    virtual void DrawProceduralGeometry(int32_t, int32_t, int32_t) {}
    virtual void DrawProceduralIndirectGeometry(int32_t, uint32_t, uint32_t) {}

    // --- Stereo, displays, asynchronous work ---
    virtual void SetStereoTarget(int32_t) {}
    virtual void SetStereoMode(int32_t) {}
    // Forwarded to the global VR device when one exists; this platform has none.
    virtual void NotifyVRDevice(int32_t, int32_t) {}
    virtual bool IsReady() const { return true; }
    virtual int32_t GetPresentedFrameCount() const { return 0; }
    virtual int32_t GetReservedValue() const { return 0; }
    virtual int32_t SetActiveDisplay(int32_t) { return 0; }
    // One time-sliced step of the asynchronous texture upload on this device.
    virtual void AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB, int32_t waitTarget);
    // Steps the upload until the command (an AsyncUploadCommand) completed after its counter
    // read `value`.
    virtual void WaitForAsyncUpload(int32_t waitTarget, void* command, int32_t value, int32_t bufferSizeMB);
    virtual bool NeedsJobSync() const { return false; }
    virtual void CopyMatricesFrom(const GfxDevice& other);
    virtual void RunAsyncRenderJobs(int32_t count, void (*job)(GfxDeviceAsyncCommand*, void*),
                                    GfxDeviceAsyncCommand** commands, void* userData, JobFence& fence);
    virtual DynamicVBO* NewDynamicVBO() = 0;

    // --- Non-virtual helpers ---
    GfxDeviceRenderer GetRenderer() const { return m_Caps.renderer; }
    const DeviceCapabilities& GetCapabilities() const { return m_Caps; }
    // For graphics start (derived values) and release (strings) only.
    DeviceCapabilities& GetMutableCapabilities() { return m_Caps; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool GetProjectionFlipY() const { return m_ProjectionFlipY; }
    // -1 while the render loops draw a node of odd negative scale, +1 otherwise.
    void SetProjectionFlipSign(bool flip) { m_ProjectionFlipSign = flip ? -1.0f : 1.0f; }
    float GetProjectionFlipSign() const { return m_ProjectionFlipSign; }
    int32_t GetStencilReferenceBits() const { return m_StencilReferenceBits; }
    int32_t GetDeviceMode() const { return m_DeviceMode; }
    float GetDepthBias() const { return m_DepthBias; }
    float GetSlopeDepthBias() const { return m_SlopeDepthBias; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetStats() { return m_Stats; }
    const GfxDeviceStats& GetStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    HandleTable& GetGeometryJobFences() { return m_GeometryJobFences; }
    dynamic_array<JobFence>& GetPendingJobFences() { return m_PendingJobFences; }
    const BuiltinInstanceMatrixLocation* GetInstanceMatrixTable(int32_t stage) const { return m_InstanceMatrixTables[stage]; }

    // The dynamic VBO, made through NewDynamicVBO on first use.
    DynamicVBO& GetDynamicVBO();
    bool HasDynamicVBO() const { return m_DynamicVBO != nullptr; }
    // Unlinks the buffer from any list, then links it at the front of its target's list.
    void RegisterBuffer(GfxBuffer* buffer);
    void UnregisterBuffer(GfxBuffer* buffer);
    GfxBuffer* GetFirstBuffer(GfxBufferTarget target) const { return m_BufferLists[target]; }
    // A copy of the source record with the texture id replaced, sharing its storage.
    RenderSurfaceBase* CreateRenderSurfaceCopy(TextureID texture, const RenderSurfaceBase* source);
    // The white-colour (0) or normal-and-tangent (1) stream for at least vertexCount vertices.
    VertexStreamSource GetDefaultVertexStreams(int32_t stream, uint32_t vertexCount);
    // Adds the default streams for channels the bindings need and the chunk lacks.
    int32_t AddDefaultVertexStreams(VertexStreamSource* streams, int32_t streamCount, uint32_t availableChannels,
                                    const VertexInputBindings& bindings, uint32_t vertexCount);
    // Frees the immediate data and the default vertex buffers; back ends call it from their
    // destructors while their buffer functions still work.
    void DestroyImmediateData();
    ImmediateModeData* GetImmediateData() { return m_Immediate; }

    static void WaitForPendingJobsGlobal();

protected:
    // For the back ends: the frame flags and the device-ready flag.
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    void SetDeviceReady(bool ready) { m_DeviceReady = ready; }
    void ReleaseDynamicVBOObject();
    // Back ends call it once their capabilities are filled: the immediate mode takes its
    // dynamic-VBO use and default bindings from them.
    void ApplyCapsToImmediateMode();

    BuiltinShaderParamValues m_BuiltinParamValues;
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldViewMatrix;
    uint32_t m_MatrixDirty = 0;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_RecordingDisplayList = false;
    bool m_DeviceReady = false;
    int32_t m_LastCubeFace = -1;
    int32_t m_LastDepthSlice = 0;
    int32_t m_StereoMode = 0;
    GfxBuffer* m_DefaultVertexBuffers[2] = {nullptr, nullptr};
    BuiltinInstanceMatrixLocation m_EmptyInstanceMatrices[kShaderInstanceMatCount];
    const BuiltinInstanceMatrixLocation* m_InstanceMatrixTables[kShaderStageCount];
    float m_DepthBias = 0.0f;
    float m_SlopeDepthBias = 0.0f;
    int32_t m_StencilReferenceBits = 0;
    bool m_ProjectionFlipY = false;
    float m_ProjectionFlipSign = 1.0f;
    bool m_UserFrontFaceFlip = false;
    int32_t m_ForcedCullMode = -1;
    int32_t m_DeviceMode = 0;
    int32_t m_BackendDefault = 0;
    RenderSurfaceBase* m_MainColorSurface = nullptr;
    RenderSurfaceBase* m_MainDepthSurface = nullptr;
    DeviceCapabilities m_Caps;

private:
    struct GeometryJobSlot
    {
        GfxBuffer* vertexBuffer = nullptr;
        GfxBuffer* indexBuffer = nullptr;
        uint32_t vertexSize = 0;
        uint32_t indexSize = 0;
        dynamic_array<JobFence> fences{kMemGfxDevice};
        uint32_t dynamicVertexCount = 0;
        uint32_t dynamicIndexCount = 0;
        bool dynamicVBO = false;
    };
    void EnsureGeometryJobSlots(uint32_t index);
    void FinishGeometryJobSlot(GeometryJobSlot& slot);
    void ImmediateBeginWriting();
    void ImmediateDraw();

    ImmediateModeData* m_Immediate = nullptr;
    dynamic_array<GeometryJobSlot> m_GeometryJobSlots{kMemGfxDevice};
    DynamicVBOChunkHandle m_GeometryJobChunk;
    HandleTable m_GeometryJobFences{kMemGfxDevice};
    dynamic_array<JobFence> m_PendingJobFences{kMemDynamicArray};
    DynamicVBO* m_DynamicVBO = nullptr;
    GfxBuffer* m_BufferLists[2] = {nullptr, nullptr};

    // All zero between batches.
    struct BatchState
    {
        bool active = false;
        uint64_t startTicks = 0;
        VertexInputBindings bindings = {};
        uint32_t channels = 0;
        uint32_t stride = 0;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        uint32_t meshCount = 0;
        int32_t topology = 0;
        DynamicVBOChunkHandle chunk;
        uint8_t* vertexCursor = nullptr;
        uint16_t* indexCursor = nullptr;
        VertexDeclaration* declaration = nullptr;
    };
    BatchState m_Batch;
    dynamic_array<uint16_t> m_BatchQuadIndices{kMemGfxDevice};
};

// Flag 4 reloads every texture, flag 2 logs that shaders cannot be reloaded, flag 1 releases
// every render texture; the texture modules install the two hooks.
void ReloadAllShaders(uint32_t flags);
struct GfxReloadHooks
{
    void (*reloadAllTextures)();
    void (*releaseAllRenderTextures)();
};
void SetGfxReloadHooks(const GfxReloadHooks* hooks);

// Flips a viewport or scissor rectangle vertically against the target height and clamps it.
namespace ViewportClamp
{
void Update(GfxRectInt& rect, int32_t targetHeight);
}

// Sends a render event to every linked native plug-in; the plug-in list installs it.
void SetGfxPluginEventHook(void (*hook)(int32_t event));
