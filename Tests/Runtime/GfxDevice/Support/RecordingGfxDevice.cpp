/*
 * Implements the test device by turning graphics work into lines of text and plain memory. Most
 * overrides format their arguments and append them to the call log, while buffer writes also
 * change bytes that a test can read back through FindBuffer. Buffers are owned by the device's
 * list from creation until FreeBuffer or the destructor, and one id counter names them in the log.
 * Vertex declarations and the dummy state objects are instead shared by all devices in the
 * process, so neither belongs to a single device.
 */
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/ShaderSubProgram.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
class RecordingDeclarationCache : public VertexDeclarationCache
{
public:
    // Clear has to run here: once the base destructor starts, a virtual call no longer reaches the
    // DestroyVertexDeclaration override below.
    ~RecordingDeclarationCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override
    {
        return VORNA_NEW(VertexDeclaration, kMemVertexData)(layout);
    }
    // Uses the same memory label as the allocation above; the two must change together.
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override { VORNA_DELETE(declaration, kMemVertexData); }
};

RecordingDeclarationCache& RecordingDeclarations()
{
    // Built on first use and kept until process exit, so devices created one after another share
    // this instance.
    static RecordingDeclarationCache s_Cache;
    return s_Cache;
}

// Gives the buffer's id as text, or "-" for null. The cast is unchecked, so the buffer must be one
// made by a RecordingGfxDevice.
std::string BufferName(const GfxBuffer* buffer)
{
    return buffer != nullptr ? std::to_string(static_cast<const RecordingBuffer*>(buffer)->id) : std::string("-");
}

// Stands in for the opaque device states. The Create functions return its address cast to the
// state type, so the pointer may be compared or passed back but not read as a real state or
// deleted.
struct RecordingStateObject
{
    int32_t kind;
};
}

// Index buffer 2, one stream from buffer 1 with stride 24, and a range with topology 0, first
// index byte 12, 6 indices, base vertex 4, first vertex 0 and 4 vertices give "ib=2 streams=1/24
// ranges=0:12+6@4/0+4". Further streams or ranges follow after commas, and a count of zero leaves
// that list empty. Tests compare this text exactly, so changing a separator changes what they must
// expect.
std::string DescribeRecordedDraw(const GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                 const DrawBuffersRange* ranges, int32_t rangeCount)
{
    std::string text = "ib=" + BufferName(indexBuffer) + " streams=";
    for (int32_t i = 0; i < streamCount; ++i)
        text += (i ? "," : "") + BufferName(streams[i].buffer) + "/" + std::to_string(streams[i].stride);
    text += " ranges=";
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& r = ranges[i];
        text += (i ? "," : "") + std::to_string(r.topology) + ":" + std::to_string(r.firstIndexByte) + "+" +
                std::to_string(r.indexCount) + "@" + std::to_string(r.baseVertex) + "/" + std::to_string(r.firstVertex) +
                "+" + std::to_string(r.vertexCount);
    }
    return text;
}

RecordingGfxDevice::RecordingGfxDevice(const RecordingGfxDeviceOptions& options)
    : GfxThreadableDevice(options.renderer), m_Options(options)
{
    m_Caps.rendererString = "Recording Device";
    m_Caps.hasNativeQuads = options.nativeQuads;
    m_Caps.immediateUsesDynamicVBO = options.immediateUsesDynamicVBO;
    m_Caps.usesGenericVertexAttributes = options.genericVertexAttributes;
    m_Caps.usesOpenGLClipSpace = options.openGLClipSpace;
    m_Caps.glContextLevel = options.glContextLevel;
    m_Caps.maxAntiAliasing = 4;
    // Comes after the capability fields are filled, so the options are in place when it runs.
    // Later edits through MutableCaps do not repeat this step.
    ApplyCapsToImmediateMode();
    SetDeviceReady(true);
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // The dynamic VBO was built with a reference to this device, so it is released while the
    // buffer list and the overrides still exist.
    ReleaseDynamicVBO();
    DestroyImmediateData();
    // Deletes what tests left unfreed. This bypasses FreeBuffer, which would erase from the list
    // being walked.
    for (RecordingBuffer* buffer : m_Buffers)
    {
        UnregisterBuffer(buffer);
        VORNA_DELETE(buffer, kMemGfxDevice);
    }
    // Declarations are per process; a fresh device starts with an empty cache.
    RecordingDeclarations().Clear();
}

RecordingBuffer* RecordingGfxDevice::FindBuffer(int32_t id) const
{
    for (RecordingBuffer* buffer : m_Buffers)
        if (buffer->id == id)
            return buffer;
    return nullptr;
}

std::vector<std::string> RecordingGfxDevice::CallsStartingWith(const char* prefix) const
{
    std::vector<std::string> found;
    // Searching backwards from position 0 can only match at the start of the call. The match
    // ignores word ends: "NewVertexBuffer 1" also finds "NewVertexBuffer 12".
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

// The log line holds only the flag bits and the stencil value; the colour goes to lastClearColor
// and the depth is dropped.
void RecordingGfxDevice::Clear(GfxClearFlags flags, const float color[4], float, int32_t stencil)
{
    for (int i = 0; i < 4; ++i)
        lastClearColor[i] = color[i];
    lastClearScissor = m_ScissorEnabled ? m_Scissor : GfxRectInt{0, 0, -1, -1};
    Log("Clear " + std::to_string(ToBits(flags)) + " " + std::to_string(stencil));
}

void RecordingGfxDevice::DestroySubProgram(ShaderSubProgram* subProgram)
{
    Log("DestroySubProgram");
    DeleteShaderSubProgram(subProgram);
}

DeviceBlendState* RecordingGfxDevice::CreateBlendState(const BlendStateDesc&)
{
    // One static object serves every description, so two different blend descriptions yield the
    // same pointer. The other Create functions below work alike, each with its own object.
    static RecordingStateObject s_State{0};
    return reinterpret_cast<DeviceBlendState*>(&s_State);
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const DepthStateDesc&)
{
    static RecordingStateObject s_State{1};
    return reinterpret_cast<DeviceDepthState*>(&s_State);
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const StencilStateDesc&)
{
    static RecordingStateObject s_State{2};
    return reinterpret_cast<DeviceStencilState*>(&s_State);
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const RasterStateDesc&)
{
    static RecordingStateObject s_State{3};
    return reinterpret_cast<DeviceRasterState*>(&s_State);
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState*, int32_t reference)
{
    Log("SetStencilState " + std::to_string(reference));
}

void RecordingGfxDevice::SetWindingFlip(bool flip)
{
    Log(std::string("SetWindingFlip ") + (flip ? "1" : "0"));
}

// Each binding adds unit, sampler slot and texture id: stage 1 with unit 0, slot 2 and texture 57
// logs "BindTexture 1 0/2/57".
void RecordingGfxDevice::BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    std::string text = "BindTexture " + std::to_string(int32_t(stage));
    for (int32_t i = 0; i < count; ++i)
        text += " " + std::to_string(bindings[i].unit) + "/" + std::to_string(bindings[i].samplerSlot) + "/" +
                std::to_string(bindings[i].textureID);
    Log(text);
}

GfxBuffer* RecordingGfxDevice::NewIndexBuffer()
{
    // Index and vertex buffers draw from the same counter, and freed ids are not reused, so an id
    // in the log means one buffer for the device's whole life.
    auto* buffer = VORNA_NEW(RecordingBuffer, kMemGfxDevice)(GfxBufferTarget::Index, m_NextBufferId++);
    m_Buffers.push_back(buffer);
    RegisterBuffer(buffer);
    Log("NewIndexBuffer " + std::to_string(buffer->id));
    return buffer;
}

GfxBuffer* RecordingGfxDevice::NewVertexBuffer()
{
    auto* buffer = VORNA_NEW(RecordingBuffer, kMemGfxDevice)(GfxBufferTarget::Vertex, m_NextBufferId++);
    m_Buffers.push_back(buffer);
    RegisterBuffer(buffer);
    Log("NewVertexBuffer " + std::to_string(buffer->id));
    return buffer;
}

void RecordingGfxDevice::WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size,
                                         const void* data)
{
    Log("WriteBufferData " + BufferName(buffer) + " mode=" + std::to_string(ToBits(mode)) + " size=" + std::to_string(size) +
        (data != nullptr ? " data" : ""));
    // The call is already logged at this point, so a refused write still shows in the log while
    // bytes, size, mode and flags keep their old values. A size equal to the limit is accepted.
    if (size > maxBufferSize)
        return;
    auto* recording = static_cast<RecordingBuffer*>(buffer);
    // Replaces the whole content, so without data the buffer reads as zeros rather than its former
    // bytes.
    recording->bytes.assign(size, 0);
    if (data != nullptr)
        std::memcpy(recording->bytes.data(), data, size);
    buffer->size = size;
    buffer->usageMode = ToBits(mode);
    buffer->usageFlags = flags;
}

void* RecordingGfxDevice::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    Log("BeginBufferWrite " + BufferName(buffer) + " " + std::to_string(offset) + " " + std::to_string(size));
    auto* recording = static_cast<RecordingBuffer*>(buffer);
    // The sum is taken in 64 bits because offset 0xfffffff0 plus size 0x20 would wrap to 0x10 in
    // 32 bits and pass the check. A buffer with no storage gives null even for a zero-sized write.
    if (uint64_t(offset) + size > recording->bytes.size() || recording->bytes.empty())
        return nullptr;
    // Points straight into the vector, so the caller's writes land at once and EndBufferWrite only
    // logs. A later WriteBufferData or FreeBuffer can invalidate the pointer.
    return recording->bytes.data() + offset;
}

void RecordingGfxDevice::EndBufferWrite(GfxBuffer* buffer, uint32_t bytes)
{
    Log("EndBufferWrite " + BufferName(buffer) + " " + std::to_string(bytes));
}

void RecordingGfxDevice::FreeBuffer(GfxBuffer* buffer)
{
    // Logged first because the name is read from the buffer, which is deleted below. Removing it
    // from the list keeps the destructor from deleting it again.
    Log("FreeBuffer " + BufferName(buffer));
    auto* recording = static_cast<RecordingBuffer*>(buffer);
    m_Buffers.erase(std::remove(m_Buffers.begin(), m_Buffers.end(), recording), m_Buffers.end());
    UnregisterBuffer(buffer);
    VORNA_DELETE(recording, kMemGfxDevice);
}

VertexDeclaration* RecordingGfxDevice::LookupVertexDeclaration(const VertexChannelLayout& layout)
{
    return RecordingDeclarations().GetVertexDeclaration(layout);
}

void RecordingGfxDevice::DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                         const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration*,
                                         const VertexInputBindings&)
{
    Log("DrawFromBuffers " + DescribeRecordedDraw(indexBuffer, streams, streamCount, ranges, rangeCount));
}

// Changes only the surface's load action and leaves no log entry; the caller's pointer is not
// replaced.
void RecordingGfxDevice::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        surface->loadAction = GfxLoadAction::DontCare;
}

bool RecordingGfxDevice::CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format)
{
    Log("CreateColorSurfaceBackend " + std::to_string(surface->textureID) + " " + std::to_string(int32_t(format)));
    // The attempt is logged even when failSurfaceCreation makes it fail.
    return !failSurfaceCreation;
}

bool RecordingGfxDevice::CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format)
{
    Log("CreateDepthSurfaceBackend " + std::to_string(surface->textureID) + " " + std::to_string(int32_t(format)));
    return !failSurfaceCreation;
}

void RecordingGfxDevice::DestroySurfaceBackend(RenderSurfaceBase* surface)
{
    Log("DestroySurfaceBackend " + std::to_string(surface->textureID));
}

void RecordingGfxDevice::ShareSurfaceStorage(RenderSurfaceBase* surface, TextureID previous)
{
    Log("ShareSurfaceStorage " + std::to_string(surface->textureID) + " " + std::to_string(previous));
}

void RecordingGfxDevice::BeforePluginEvent()
{
    // Logged before the base call, so anything the base logs follows this entry.
    Log("BeforePluginEvent");
    GfxThreadableDevice::BeforePluginEvent();
}

void RecordingGfxDevice::AfterPluginEvent()
{
    Log("AfterPluginEvent");
    GfxThreadableDevice::AfterPluginEvent();
}

void* RecordingGfxDevice::CreateGPUSkinPoseBuffer()
{
    if (!m_Caps.supportsGPUSkinning)
        return nullptr;
    ++livePoseBuffers;
    // The counter's own address serves as a non-null token. All pose buffers share it, so only the
    // count tells how many are alive, and the token must not be freed or written through.
    return &livePoseBuffers;
}

void RecordingGfxDevice::DeleteGPUSkinPoseBuffer(void* buffer)
{
    if (buffer != nullptr)
        --livePoseBuffers;
}

void RecordingGfxDevice::SetGpuSkinPoses(void*, const Matrix4x4f*, int32_t count)
{
    Log("SetGpuSkinPoses " + std::to_string(count));
}

void RecordingGfxDevice::QueueGpuSkinning(const VertexStreamSource&, GfxBuffer*, void*, GfxBuffer*, int32_t vertexCount,
                                          int32_t bonesPerVertex, uint32_t channels, bool lastThisFrame)
{
    Log("QueueGpuSkinning " + std::to_string(vertexCount) + " " + std::to_string(bonesPerVertex) + " " + std::to_string(channels) +
        " last=" + (lastThisFrame ? "1" : "0"));
}

DynamicVBO* RecordingGfxDevice::NewDynamicVBO()
{
    // Mode and page sizes come from the options, which lets a test choose the sub-allocation
    // scheme per device.
    return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, m_Options.dynamicVBOMode, m_Options.vertexPageSize,
                                                       m_Options.indexPageSize);
}

VertexInputBindings PositionColorUVPass()
{
    VertexInputBindings pass;
    pass.Init();
    pass.Bind(kVertexChannelPosition, kVertexInputPosition);
    pass.Bind(kVertexChannelColor, kVertexInputColor);
    pass.Bind(kVertexChannelTexCoord0, kVertexInputTexCoord0);
    return pass;
}
