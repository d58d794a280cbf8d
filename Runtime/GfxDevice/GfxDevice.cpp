/*
 * Keeps the state and bookkeeping that back ends share: matrices, surface records, buffer lists,
 * default vertex streams, immediate data and ids. Matrix setters write into the built-in shader
 * values and mark what depends on them, and the world-view product is rebuilt when asked for.
 * Creating a surface fills a record here and then passes it to a back end step; deleting one
 * undoes the storage first and the record last. Objects that own device buffers have to go while
 * the back end can still free them. Ids and hooks are process-wide, not per device.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// NewTextureId adds one to the value before the increment, so the first id handed out is 11.
std::atomic<uint32_t> s_TextureIdCounter{10};
std::atomic<uint32_t> s_ComputeBufferIdCounter{0};
void (*s_PluginEventHook)(int32_t) = nullptr;
const GfxReloadHooks* s_ReloadHooks = nullptr;

double GfxDeviceClockSeconds()
{
    // A steady clock does not jump when the system time is changed, so differences between two
    // readings stay valid; a single reading means nothing as a date.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MultiplyDeviceMatrices(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    MultiplyMatrices4x4(a.GetPtr(), b.GetPtr(), out.GetPtr());
}

// Inverse of the upper 3x3 block with the translation re-derived; all zero when singular.
void InvertViewAffine(const Matrix4x4f& m, Matrix4x4f& out)
{
    const float a = m.Get(0, 0), b = m.Get(0, 1), c = m.Get(0, 2);
    const float d = m.Get(1, 0), e = m.Get(1, 1), f = m.Get(1, 2);
    const float g = m.Get(2, 0), h = m.Get(2, 1), i = m.Get(2, 2);
    // Cofactors already in transposed order, so that dividing them by the determinant gives the
    // inverse directly. The bottom row of the input is never read: it is taken to be 0, 0, 0, 1.
    const float c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    const float c10 = f * g - d * i, c11 = a * i - c * g, c12 = c * d - a * f;
    const float c20 = d * h - e * g, c21 = b * g - a * h, c22 = a * e - b * d;
    const float det = a * c00 + b * c10 + c * c20;
    out.SetZero();
    // Squaring makes the test independent of the sign, so mirrored views pass. A uniform scale of
    // 0.0001 has a determinant of 1e-12 and is still inverted; at 0.00005 the square is about
    // 1.6e-26 and the result stays zero.
    if (det * det < 1e-25f)
        return;
    const float inv = 1.0f / det;
    out.Get(0, 0) = c00 * inv, out.Get(0, 1) = c01 * inv, out.Get(0, 2) = c02 * inv;
    out.Get(1, 0) = c10 * inv, out.Get(1, 1) = c11 * inv, out.Get(1, 2) = c12 * inv;
    out.Get(2, 0) = c20 * inv, out.Get(2, 1) = c21 * inv, out.Get(2, 2) = c22 * inv;
    const float tx = m.Get(0, 3), ty = m.Get(1, 3), tz = m.Get(2, 3);
    // The inverse translation is the old one sent through the inverted block and negated. A scale
    // of 2 with x translation 4 gives 0.5 and -2.
    for (int row = 0; row < 3; ++row)
        out.Get(row, 3) = -(out.Get(row, 0) * tx + out.Get(row, 1) * ty + out.Get(row, 2) * tz);
    out.Get(3, 3) = 1.0f;
}
}

GfxDevice::GfxDevice(GfxDeviceRenderer renderer)
{
    m_Caps.renderer = renderer;
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    for (BuiltinInstanceMatrixLocation& entry : m_EmptyInstanceMatrices)
        entry = BuiltinInstanceMatrixLocation{-1, 0, 0};
    // Tables point at entries with index -1 instead of null, so a reader can index them before
    // real ones are set.
    for (const BuiltinInstanceMatrixLocation*& table : m_InstanceMatrixTables)
        table = m_EmptyInstanceMatrices;
    m_Immediate = VORNA_NEW(ImmediateModeData, kMemGfxDevice)();
    // This runs before the body of a derived constructor, so capabilities filled in there are not
    // seen yet; ApplyCapsToImmediateMode repeats the Init for them.
    m_Immediate->Init(*this);
}

GfxDevice::~GfxDevice()
{
    // The derived part of the object is already destroyed here, so virtual calls no longer reach
    // the back end. Work that needs it has to be done earlier, such as DestroyImmediateData, which
    // frees device buffers.
    EndGeometryJobFrame();
    ReleaseDynamicVBOObject();
    VORNA_DELETE(m_Immediate, kMemGfxDevice);
    // The main surface records are the base's own copies; the back end released what lies behind them.
    VORNA_FREE(kMemGfxDevice, m_MainColorSurface);
    VORNA_FREE(kMemGfxDevice, m_MainDepthSurface);
}

void GfxDevice::ReleaseDynamicVBOObject()
{
    // The VBO's destructor may free its buffers through this device, as GenericDynamicVBO does, so
    // the device must still be able to take those calls. With the pointer null, GetDynamicVBO
    // makes a new one on its next use.
    VORNA_DELETE(m_DynamicVBO, kMemGfxDevice);
    m_DynamicVBO = nullptr;
}

void GfxDevice::ApplyCapsToImmediateMode()
{
    if (m_Immediate != nullptr)
        m_Immediate->Init(*this);
}

void GfxDevice::ResetCachedState()
{
    m_UserFrontFaceFlip = false;
    m_ForcedCullMode = GfxCullMode::NotForced;
    if (m_Immediate != nullptr)
        m_Immediate->ResetCurrentVertex();
}

void GfxDevice::SetProjectionFlipY(bool flip)
{
    // The sign changes below toggle the stored matrix, so running them for an unchanged flag would
    // undo the flip.
    if (flip == m_ProjectionFlipY)
        return;
    m_ProjectionFlipY = flip;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams].x = flip ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kShaderMatProj];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
    UpdateViewProjectionMatrix();
}

void GfxDevice::SetWorldMatrixWithTransformType(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Set on each call, so a transform without bit 4 also clears the flip left by the one before.
    SetWindingFlip((transformType & 4u) != 0);
}

void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    // Bit 1 marks a changed world matrix, bit 2 a changed view and bit 4 a changed projection.
    m_MatrixDirty |= 1u;
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    // Both bits are set because the world matrix is reset to identity below. Callers therefore set
    // the view first and the world matrix after it, or their world matrix is lost.
    m_MatrixDirty |= 3u;
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    // A singular view leaves an all-zero inverse here.
    InvertViewAffine(matrix, m_BuiltinParamValues.matrices[kShaderMatInvView]);
    m_WorldMatrix.SetIdentity();
    UpdateViewProjectionMatrix();
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    Matrix4x4f& device = m_BuiltinParamValues.matrices[kShaderMatProj];
    // Two versions are kept: m_ProjectionMatrix holds the caller's matrix untouched, and the
    // shader value is converted for the device.
    device = matrix;
    m_ProjectionMatrix = matrix;
    // A device with another one behind it converts by that one's clip space rules, but with its
    // own flip flag.
    GfxDevice* backend = BackendGfxDevice();
    const GfxDevice& converter = backend != nullptr ? *backend : *this;
    converter.ConvertToDeviceProjection(device, converter.GetCapabilities().usesOpenGLClipSpace, m_ProjectionFlipY);
    // The view-projection product is not rebuilt here. It follows on the next
    // UpdateViewProjectionMatrix, which SetViewMatrix and SetProjectionFlipY also call.
    m_MatrixDirty |= 4u;
}

void GfxDevice::UpdateViewProjectionMatrix()
{
    MultiplyDeviceMatrices(m_BuiltinParamValues.matrices[kShaderMatProj], m_BuiltinParamValues.matrices[kShaderMatView],
                           m_BuiltinParamValues.matrices[kShaderMatViewProj]);
}

const Matrix4x4f& GfxDevice::GetWorldViewMatrix()
{
    // Only world and view changes make this product stale. The projection bit is left standing
    // when the other two are cleared. The returned reference is to the member, so later calls can
    // change what it shows.
    if ((m_MatrixDirty & 3u) != 0)
    {
        MultiplyDeviceMatrices(m_BuiltinParamValues.matrices[kShaderMatView], m_WorldMatrix, m_WorldViewMatrix);
        m_MatrixDirty &= ~3u;
    }
    return m_WorldViewMatrix;
}

void GfxDevice::ConvertToDeviceProjection(Matrix4x4f& matrix, bool glClipSpace, bool flipY) const
{
    if (glClipSpace)
        return;
    if (flipY)
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    // Maps clip depth from the range -w to w onto 0 to w. With w = 2, a z of -2 becomes 0 and a z
    // of 2 stays 2.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

void GfxDevice::CopyMatricesFrom(const GfxDevice& other)
{
    m_WorldMatrix = other.m_WorldMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldViewMatrix = other.m_WorldViewMatrix;
    // The dirty bits travel with the matrices: a world-view product that was stale in the other
    // device is stale here too and must be rebuilt before use.
    m_MatrixDirty = other.m_MatrixDirty;
    m_BuiltinParamValues = other.m_BuiltinParamValues;
    m_InsideFrame = other.m_InsideFrame;
    m_LastCubeFace = other.m_LastCubeFace;
    m_LastDepthSlice = other.m_LastDepthSlice;
    m_StereoMode = other.m_StereoMode;
    m_ProjectionFlipY = other.m_ProjectionFlipY;
    m_UserFrontFaceFlip = other.m_UserFrontFaceFlip;
    m_ForcedCullMode = other.m_ForcedCullMode;
    m_DepthBias = other.m_DepthBias;
    m_SlopeDepthBias = other.m_SlopeDepthBias;
}

GpuProgram* GfxDevice::NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs)
{
    return GpuProgram::Create(type, source, outputs);
}

void GfxDevice::DeleteGpuProgram(GpuProgram* program)
{
    VORNA_DELETE(program, kMemShader);
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    // The three releases for shared objects differ in the memory label they pass, so an object has
    // to go through the one that matches its allocation.
    if (data != nullptr)
        data->Release(kMemVertexData);
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemTexture);
}

void GfxDevice::ReleaseThreadSharedObject(ThreadSharedObject* object)
{
    if (object != nullptr)
        object->Release(kMemTempJobAlloc);
}

// --- Render surfaces ---

RenderSurfaceBase* GfxDevice::AllocateSurfaceRecord(bool isColor)
{
    // A back end may ask for a larger record to keep its own fields behind the base ones, but it
    // never gets less than the base. The memory is zeroed and no constructor runs, so those fields
    // start at zero.
    const size_t size = GetRenderSurfaceSize(isColor);
    auto* surface = static_cast<RenderSurfaceBase*>(VORNA_CALLOC(kMemGfxDevice, 1, size < sizeof(RenderSurfaceBase) ? sizeof(RenderSurfaceBase) : size));
    surface->sampleCount = 1;
    surface->isColor = isColor ? 1 : 0;
    return surface;
}

void GfxDevice::FreeSurfaceRecord(RenderSurfaceBase* surface)
{
    VORNA_FREE(kMemGfxDevice, surface);
}

RenderSurfaceBase* GfxDevice::NewColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                              int32_t slices, TextureDimension dimension, GfxRenderTextureFormat format,
                                              RenderSurfaceFlags flags)
{
    RenderSurfaceBase* surface = AllocateSurfaceRecord(true);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->sampleCount = samples;
    surface->sliceCount = slices;
    surface->dimension = int32_t(dimension);
    surface->flags = ToBits(flags);
    surface->isBackBuffer = 0;
    // A back end failure does not give a null result. The caller gets a record flagged NoStorage,
    // which it still owns and has to delete.
    if (!CreateColorSurfaceBackend(surface, format))
        surface->AddFlags(RenderSurfaceFlags::NoStorage);
    return surface;
}

RenderSurfaceBase* GfxDevice::NewDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                              TextureDimension dimension, GfxDepthFormat format, RenderSurfaceFlags flags)
{
    RenderSurfaceBase* surface = AllocateSurfaceRecord(false);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->sampleCount = samples;
    surface->sliceCount = 1;
    surface->dimension = int32_t(dimension);
    surface->flags = ToBits(flags);
    surface->isBackBuffer = 0;
    if (!CreateDepthSurfaceBackend(surface, format))
        surface->AddFlags(RenderSurfaceFlags::NoStorage);
    return surface;
}

void GfxDevice::DeleteSurface(RenderSurfaceBase** surface)
{
    // Back buffer records are left alone, and so is the caller's pointer to them: the main
    // surfaces belong to the device and go with it.
    if (surface == nullptr || *surface == nullptr || (*surface)->isBackBuffer != 0)
        return;
    // Pending jobs may still use the surface, so they are waited for before its storage goes. The
    // wait is on the current device, which need not be this one.
    if (GfxDevice* current = CurrentGfxDevice())
        current->WaitForPendingJobs();
    // The back end reads its own fields from the record, so the record is freed after this step.
    DestroySurfaceBackend(*surface);
    FreeSurfaceRecord(*surface);
    *surface = nullptr;
}

void GfxDevice::SetMainSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    // The records are allocated once and then overwritten, so pointers to them stay valid when the
    // main surfaces change. A null argument keeps the earlier contents.
    if (m_MainColorSurface == nullptr)
        m_MainColorSurface = AllocateSurfaceRecord(true);
    if (m_MainDepthSurface == nullptr)
        m_MainDepthSurface = AllocateSurfaceRecord(false);
    if (color != nullptr)
        CopyRenderSurfaceDesc(m_MainColorSurface, color);
    if (depth != nullptr)
        CopyRenderSurfaceDesc(m_MainDepthSurface, depth);
    // Set after the copies, which overwrite the whole record including this mark. DeleteSurface
    // relies on it.
    m_MainColorSurface->isBackBuffer = 1;
    m_MainDepthSurface->isBackBuffer = 1;
}

void GfxDevice::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) const
{
    // The size comes from the source's kind, so the destination must have been allocated for the
    // same kind, or the copy could run past its end.
    const size_t size = GetRenderSurfaceSize(source->isColor != 0);
    std::memcpy(static_cast<void*>(destination), source, size < sizeof(RenderSurfaceBase) ? sizeof(RenderSurfaceBase) : size);
}

RenderSurfaceBase* GfxDevice::CreateRenderSurfaceCopy(TextureID texture, const RenderSurfaceBase* source)
{
    RenderSurfaceBase* copy = AllocateSurfaceRecord(source->isColor != 0);
    CopyRenderSurfaceDesc(copy, source);
    // The copied record still names the source's texture. That id is saved before it is replaced,
    // so the back end can find the storage to share.
    const TextureID previous = copy->textureID;
    copy->textureID = texture;
    ShareSurfaceStorage(copy, previous);
    return copy;
}

bool GfxDevice::IsRenderTargetSampleCountSupported(int32_t a, int32_t b) const
{
    return m_Caps.maxAntiAliasing >= a && m_Caps.maxAntiAliasing >= b;
}

int32_t GfxDevice::GetBoundTargetWidth() const
{
    const RenderSurfaceBase* surface = GetBoundColorSurface(0);
    return surface != nullptr ? surface->width : 0;
}

int32_t GfxDevice::GetBoundTargetHeight() const
{
    const RenderSurfaceBase* surface = GetBoundColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

// --- Buffers and default streams ---

void GfxDevice::RegisterBuffer(GfxBuffer* buffer)
{
    // Registering twice would otherwise corrupt the links. It also moves a buffer to the other
    // list when its target has changed.
    UnregisterBuffer(buffer);
    GfxBuffer*& head = m_BufferLists[buffer->target == GfxBufferTarget::Index ? 1 : 0];
    buffer->listNext = head;
    // The back link points at the pointer that leads to this buffer, either the list head or the
    // previous buffer's listNext. Removal can then patch it without knowing which list it is in.
    buffer->listPrevLink = &head;
    if (head != nullptr)
        head->listPrevLink = &buffer->listNext;
    head = buffer;
}

void GfxDevice::UnregisterBuffer(GfxBuffer* buffer)
{
    // A null back link means the buffer is in no list, which makes a second removal do nothing.
    if (buffer->listPrevLink == nullptr)
        return;
    *buffer->listPrevLink = buffer->listNext;
    if (buffer->listNext != nullptr)
        buffer->listNext->listPrevLink = buffer->listPrevLink;
    buffer->listNext = nullptr;
    buffer->listPrevLink = nullptr;
}

VertexStreamSource GfxDevice::GetDefaultVertexStreams(int32_t stream, uint32_t vertexCount)
{
    static const uint8_t kDefaultVertices[2][8] = {{255, 255, 255, 255, 0, 0, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
    GfxBuffer*& buffer = m_DefaultVertexBuffers[stream];
    if (buffer == nullptr)
        buffer = NewVertexBuffer();
    if (buffer == nullptr)
        return VertexStreamSource{nullptr, 8, 0};
    // Zero vertices count as one, so the stream always has an element to read.
    const uint32_t needed = (vertexCount > 1 ? vertexCount : 1);
    if (buffer->size < needed * 8)
    {
        // The buffer grows to a power of two and is never shrunk, so slowly rising counts do not
        // refill it each time. For 100 vertices it holds 128 copies of the same 8 bytes, 1024
        // bytes in all.
        uint32_t count = 1;
        while (count < needed)
            count *= 2;
        dynamic_array<uint8_t> bytes(size_t(count) * 8, kMemTempAlloc);
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(bytes.data() + i * 8, kDefaultVertices[stream], 8);
        WriteBufferData(buffer, GfxBufferMode::Static, 0, count * 8, bytes.data());
    }
    return VertexStreamSource{buffer, 8, 0};
}

int32_t GfxDevice::AddDefaultVertexStreams(VertexStreamSource* streams, int32_t streamCount, uint32_t availableChannels,
                                           const VertexInputBindings& bindings, uint32_t vertexCount)
{
    // Channels the shader reads but the mesh does not supply.
    const uint32_t missing = bindings.channelMask & ~availableChannels;
    const uint32_t fromStream1 = (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);
    bool added[2] = {false, false};
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((missing & (1u << channel)) == 0)
            continue;
        const int32_t stream = (fromStream1 & (1u << channel)) != 0 ? 1 : 0;
        // Several missing channels share one default stream, so it is appended once: missing
        // normal and tangent add one stream, not two. When the stream array is full, the channel
        // is skipped and the count stays as it is.
        if (added[stream] || streamCount >= kMaxVertexStreams)
            continue;
        added[stream] = true;
        streams[streamCount++] = GetDefaultVertexStreams(stream, vertexCount);
    }
    return streamCount;
}

void GfxDevice::DestroyImmediateData()
{
    if (m_Immediate != nullptr)
    {
        // These buffers belong to the device, so they are freed through it before the object that
        // names them is deleted.
        if (m_Immediate->vertexBuffer != nullptr)
            FreeBuffer(m_Immediate->vertexBuffer);
        if (m_Immediate->quadIndexBuffer != nullptr)
            FreeBuffer(m_Immediate->quadIndexBuffer);
        VORNA_DELETE(m_Immediate, kMemGfxDevice);
        m_Immediate = nullptr;
    }
    for (GfxBuffer*& buffer : m_DefaultVertexBuffers)
    {
        if (buffer != nullptr)
            FreeBuffer(buffer);
        buffer = nullptr;
    }
}

// --- Textures and ids ---

TextureID GfxDevice::NewTextureId()
{
    // Relaxed order is enough: threads need distinct numbers, and no other data is published
    // through the counter.
    return s_TextureIdCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t GfxDevice::NewComputeBufferId()
{
    return s_ComputeBufferIdCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void GfxDevice::AttachNativeTexture(TextureID texture, void* nativeTexture)
{
    AttachNativeTextureToMap(texture, nativeTexture);
}

bool GfxDevice::DetachNativeTexture(TextureID texture)
{
    return DetachNativeTextureFromMap(texture);
}

// --- Frames, statistics, plug-ins ---

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = NewDynamicVBO();
    return *m_DynamicVBO;
}

void GfxDevice::ResetDynamicVBOForFrame(uint32_t frameNumber)
{
    GetDynamicVBO().ResetForFrame(frameNumber);
}

void GfxDevice::StatsBeginFrame()
{
    m_Stats.BeginFrame(GfxDeviceClockSeconds());
}

void GfxDevice::StatsEndFrame()
{
    m_Stats.EndFrame(GfxDeviceClockSeconds());
}

void GfxDevice::SetDepthBiasOverride(float bias, float slopeBias)
{
    m_DepthBias = bias;
    m_SlopeDepthBias = slopeBias;
}

void GfxDevice::SendPluginDeviceEvent(int32_t event)
{
    // The dispatcher brackets each plug-in's call with the real device's plug-in events.
    if (s_PluginEventHook != nullptr)
        s_PluginEventHook(event);
}

void GfxDevice::RunPluginCallback(void (*callback)(int32_t), int32_t eventId)
{
    // The two steps run even without a callback, so they stay paired.
    BeforePluginEvent();
    if (callback != nullptr)
        callback(eventId);
    AfterPluginEvent();
}

void GfxDevice::AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB, int32_t waitTarget)
{
    GetAsyncUploadQueue().AsyncResourceUpload(*this, timeSliceMs, bufferSizeMB, waitTarget);
}

void GfxDevice::WaitForAsyncUpload(int32_t waitTarget, void* command, int32_t value, int32_t bufferSizeMB)
{
    // The untyped pointer must really be an AsyncUploadCommand. With null there is no command to
    // wait for and the call returns at once.
    if (command != nullptr)
        GetAsyncUploadQueue().WaitForAsyncUpload(*this, waitTarget, *static_cast<const AsyncUploadCommand*>(command), value,
                                                 bufferSizeMB);
}

void GfxDevice::RunAsyncRenderJobs(int32_t count, void (*job)(GfxDeviceAsyncCommand*, void*),
                                   GfxDeviceAsyncCommand** commands, void* userData, JobFence& fence)
{
    // The jobs may depend on the work behind the fence, so it is finished first. They then run one
    // after another on the calling thread and are done when this returns.
    if (fence.IsSet())
        JobFence::Sync(fence);
    for (int32_t i = 0; i < count; ++i)
    {
        commands[i]->device = this;
        job(commands[i], userData);
        // Called last: the command is not touched again after it has reported completion.
        commands[i]->OnComplete();
    }
}

void GfxDevice::WaitForPendingJobsGlobal()
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->WaitForPendingJobs();
}

void SetGfxPluginEventHook(void (*hook)(int32_t event))
{
    s_PluginEventHook = hook;
}

void SetGfxReloadHooks(const GfxReloadHooks* hooks)
{
    // Only the pointer is kept, so the table has to stay alive while installed. Null removes it.
    s_ReloadHooks = hooks;
}

void ReloadAllShaders(uint32_t flags)
{
    // The bits are independent and handled in this order: 4 reloads textures, 2 only logs an
    // error, 1 releases render textures. Flags of 5 do the first and the last.
    if ((flags & 4u) != 0 && s_ReloadHooks != nullptr && s_ReloadHooks->reloadAllTextures != nullptr)
        s_ReloadHooks->reloadAllTextures();
    if ((flags & 2u) != 0)
        ErrorString("Cannot reload shaders on this platform");
    if ((flags & 1u) != 0 && s_ReloadHooks != nullptr && s_ReloadHooks->releaseAllRenderTextures != nullptr)
        s_ReloadHooks->releaseAllRenderTextures();
}

void ViewportClamp::Update(GfxRectInt& rect, int32_t targetHeight)
{
    // Turns a rectangle measured from the bottom into one measured from the top. In a target 100
    // high, y 10 with height 30 gives edges 90 and 60, so y becomes 60 and the height stays 30.
    const int32_t d = targetHeight - rect.y;
    const int32_t e = d - rect.height;
    // Sorting the edges lets a negative height describe the same area as a positive one.
    const int32_t low = e < d ? e : d;
    const int32_t high = e > d ? e : d;
    // What lies above the target is cut off: y 80 with height 40 gives edges 20 and -20, so y is 0
    // and the height 20. A rectangle wholly above it ends with height 0.
    const int32_t y = low > 0 ? low : 0;
    const int32_t height = high - y;
    rect.y = y;
    rect.height = height > 0 ? height : 0;
}
