// The graphics-device interface: every drawing subsystem reaches the GPU through the current
// device. The base keeps what every device shares (built-in values, matrices, statistics,
// immediate mode, default streams, surfaces, geometry jobs, texture ids) so that a back end
// only supplies what touches the graphics API. Its virtual operations are the device calls of
// GfxDeviceCalls.inc, in the list's order, which the command stream relies on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceCalls.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/HandleTable.h"
#include "Runtime/Utilities/dynamic_array.h"

class DynamicVBO;
class GfxDeviceCompute;
struct ComputeConstantBufferInfo;
struct ComputeConstantUpload;
struct ComputeKernelInfo;
struct ComputeResourceBindings;
struct ComputeValueInfo;
class GfxDeviceStereo;
class GfxThreadableDevice;
class GpuProgram;
class ImageReference;
class MetalPluginObjects;
class ProgramParameterSet;
class ShaderPropertyReader;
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
// (null none), the parameter buffer written for it and that buffer's byte size.
struct GpuProgramStageBindings
{
    GpuProgram* programs[5];
    const uint8_t* parameterBuffers[5];
    uint32_t parameterSizes[5];
    // The sets the values were written from: devices that lay values out themselves (Metal)
    // read the parameter offsets from them; null where no set was given.
    const ProgramParameterSet* parameterSets[5];
};

// What SetShadersWithParameters binds: one program per stage (null none) with the parameter set
// its values are written from, and the two sheets the values come from (the local one first;
// either may be null). The values are written by the device call, so a client writes them
// straight into its command stream.
struct GpuProgramStageParameters
{
    GpuProgram* programs[5];
    const ProgramParameterSet* parameters[5];
    const ShaderPropertyReader* local;
    const ShaderPropertyReader* global;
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
    // The device as a real, threadable one, or null: what a dynamic cast answers, without its
    // cost on every draw.
    virtual GfxThreadableDevice* AsThreadableDevice() { return nullptr; }
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    struct SparseTextureInfo
    {
        int32_t tileWidth;
        int32_t tileHeight;
    };

    // The device calls, declared once in GfxDeviceCalls.inc: every device implements the pure
    // ones; the base answers the others (GfxDeviceDefaults.cpp and the files beside it).
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    virtual returnType name parameters GFX_DEVICE_CALL_##implementation;
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL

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
    int32_t GetStereoMode() const { return m_StereoMode; }
    // The cube face of the last bound render targets (-1 none).
    int32_t GetActiveCubeFace() const { return m_LastCubeFace; }
    void SetActiveCubeFace(int32_t face) { m_LastCubeFace = face; }
    GfxDeviceMode GetDeviceMode() const { return m_DeviceMode; }
    float GetDepthBias() const { return m_DepthBias; }
    float GetSlopeDepthBias() const { return m_SlopeDepthBias; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetStats() { return m_Stats; }
    const GfxDeviceStats& GetStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    HandleTable& GetGeometryJobFences() { return m_GeometryJobFences; }
    // Waits for the jobs a client forwarded under a fence of its own table (this table never held
    // the handle; its slot of the fence's index holds them) and completes their writes.
    void FinishForwardedGeometryJobs(uint32_t fence);
    dynamic_array<JobFence>& GetPendingJobFences() { return m_PendingJobFences; }
    const BuiltinInstanceMatrixLocation* GetInstanceMatrixTable(int32_t stage) const { return m_InstanceMatrixTables[stage]; }

    // The dynamic VBO, made through NewDynamicVBO on first use.
    DynamicVBO& GetDynamicVBO();
    bool HasDynamicVBO() const { return m_DynamicVBO != nullptr; }
    // Unlinks the buffer from any list, then links it at the front of its target's list.
    void RegisterBuffer(GfxBuffer* buffer);
    void UnregisterBuffer(GfxBuffer* buffer);
    GfxBuffer* GetFirstBuffer(GfxBufferTarget target) const { return m_BufferLists[ToBits(target)]; }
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
    // Waits for the jobs of the fence's slot and completes their writes, keeping the handle.
    void FinishGeometryJobs(uint32_t fence);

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
    GfxCullMode m_ForcedCullMode = GfxCullMode::NotForced;
    GfxDeviceMode m_DeviceMode = GfxDeviceMode::Default;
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

// Each device call's type, by its name, for the declarations GFX_DEVICE_OVERRIDES makes.
struct GfxDeviceCallType
{
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    using name = returnType parameters;
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL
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
