/*
 * Carries out device calls made on the client side, either by writing them as commands for a
 * render thread or by running them directly on the real device. Most calls first update a local
 * copy of the state, then go through Send, or through SendOrForward, which lets Serializes choose
 * between the stream and the worker. Created objects are client records that callers use as
 * handles, with a field for the real object. Recording a display list points the current stream at
 * a growable one and turns serializing on, even without a render thread. Taking the context turns
 * serializing off until the matching give, so direct calls on the real device belong between the
 * two.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramStageValues.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// A state description as the key of its map: descriptions are compared as bytes.
template <class Desc>
uint64_t DescriptionKey(const Desc& desc)
{
    static_assert(sizeof(Desc) <= 12, "state descriptions are at most 12 bytes");
    // Both words start at zero, so the bytes a shorter description leaves unfilled do not vary. A
    // description of up to 8 bytes is its own key, since the second word stays 0. One of 9 to 12
    // bytes is folded from two words into one, so two descriptions can share a key; InternState
    // sorts that out by comparing the bytes.
    uint64_t key[2] = {0, 0};
    std::memcpy(key, &desc, sizeof(Desc));
    return key[0] ^ (key[1] * 0x9E3779B97F4A7C15ull);
}
}

// Serializing starts out equal to threaded, and the current stream is the main one until a
// recording replaces it. The stream is allocated only for a render thread, but the worker is made
// in both modes, because SendOrForward also runs commands through it when nothing is serialized.
GfxDeviceClientBase::GfxDeviceClientBase(bool threaded, uint32_t streamSize)
    : GfxDevice(GfxDeviceRenderer::Null), m_Threaded(threaded), m_Serializing(threaded), m_CurrentStream(&m_MainStream)
{
    if (threaded && !m_MainStream.Allocate(CommandStreamBuffer::kModeThreaded, streamSize))
        ErrorString("GfxDevice: the command stream could not be allocated");
    m_Worker = VORNA_NEW(GfxDeviceWorker, kMemGfxThread)(GfxDeviceClient::kDisplayListNesting, &m_MainStream);
}

// Sends the writer back to the ring's start before it reaches the end, by leaving a mark that the
// reader finds where it expects a command id. It must therefore be called between two commands,
// never inside one. PresentFrame and IssueCPUFence call it just before they send their own
// command.
void GfxDeviceClientBase::RestartMainStreamWhenFar()
{
    constexpr uint32_t kMaxLap = 512u << 10;
    // The lap is the distance the writer must have covered before a restart is worth it: 512 KiB,
    // or half the chunk limit in a smaller ring. With a chunk limit of 600 KiB the lap is 300 KiB.
    // At a write offset of 400 KiB the restart then goes ahead with up to 200 KiB unread, and is
    // left for a later call with more.
    const uint32_t lap = std::min(kMaxLap, m_MainStream.GetChunkLimit() / 2);
    const uint32_t offset = m_MainStream.GetWriteOffset();
    // The mark fits before the ring's end, so the reader meets it in this lap; and the reader has
    // left at least half of the lap behind, so the next frame finds room at the ring's start
    // instead of waiting there for a render thread far behind.
    if (!m_Threaded || offset < lap || offset + 4 > m_MainStream.GetBufferSize() ||
        m_MainStream.GetUnreadBytes() > offset / 2 || !Thread::CurrentThreadIsMainThread())
        return;
    GfxCommandWriter writer(m_MainStream);
    // The mark is one 4-byte word, which is what the check of offset + 4 against the buffer size
    // makes room for. It has to be written before the restart, as afterwards the writer's position
    // is the ring's start and the reader would run on into old bytes.
    writer.Word(kGfxCommandRingRestartMark);
    m_MainStream.RestartWritesAtRingStart();
}

// Writes into the stream the commands that were put aside in the deferred list. The list is
// swapped out under the lock and written after it, so a thread that wants to defer something waits
// for the swap and not for room in the stream.
void GfxDeviceClientBase::WriteDeferredCommands()
{
    {
        Mutex::AutoLock lock(m_DeferredMutex);
        // The writing list was cleared at the end of the last run, so the swap leaves an empty
        // list for new entries. The flag is lowered under the same lock, which keeps it in step
        // with the list for whoever holds the mutex.
        m_DeferredWriting.swap(m_Deferred);
        m_HasDeferred.store(false, std::memory_order_relaxed);
    }
    for (const DeferredCommand& deferred : m_DeferredWriting)
    {
        // WriteDeferredCommand takes the command as a template argument, so the switch turns the
        // stored value into one case for each command that can be deferred. A new deferrable
        // command needs its line here: a value without a case falls to the default and nothing is
        // written for it.
        switch (deferred.command)
        {
#define GFX_CLIENT_DEFERRED(name)                                                                                      \
    case GfxCommand::name:                                                                                             \
        WriteDeferredCommand<GfxCommand::name>(deferred.object);                                                       \
        break;
            GFX_CLIENT_DEFERRED(DestroySubProgram)
            GFX_CLIENT_DEFERRED(ReleaseSharedMeshData)
            GFX_CLIENT_DEFERRED(ReleaseSharedTextureData)
            GFX_CLIENT_DEFERRED(ReleaseThreadSharedObject)
            GFX_CLIENT_DEFERRED(FreeBuffer)
            GFX_CLIENT_DEFERRED(DeleteGpuProgram)
#undef GFX_CLIENT_DEFERRED
        default:
            break;
        }
    }
    m_DeferredWriting.clear();
}

GfxDeviceClientBase::~GfxDeviceClientBase()
{
    // Quit is sent only when a real device was adopted. After a failed launch there is none, and
    // the client is deleted without it.
    if (m_Threaded && m_RealDevice != nullptr)
    {
        GfxCommandCodec<GfxCommand::Quit>::Arguments quit{};
        Send<GfxCommand::Quit>(quit);
    }
    // The worker was given the address of the main stream, so it goes before the stream's memory
    // is freed.
    VORNA_DELETE(m_Worker, kMemGfxThread);
    m_MainStream.Free();
}

GfxDeviceClient::GfxDeviceClient(bool threaded, uint32_t streamSize)
    : GfxDeviceClientBase(threaded, streamSize), m_Declarations(ThreadedVertexDeclarationCache::Acquire())
{
    m_WorldMatrix = Matrix4x4f::identity;
    m_ProjectionMatrix = Matrix4x4f::identity;
    m_WorldViewMatrix = Matrix4x4f::identity;
    m_MatrixDirty = 7;
    // No real device is known yet, so AllocateSurfaceRecord takes its early return and these two
    // records are made without a command. They are tied to the real main surfaces later, in
    // AdoptRealDeviceState.
    m_MainColorSurface = AllocateSurfaceRecord(true);
    m_MainColorSurface->isBackBuffer = 1;
    m_MainDepthSurface = AllocateSurfaceRecord(false);
    m_MainDepthSurface->isBackBuffer = 1;
}

GfxDeviceClient::~GfxDeviceClient()
{
    // This comes first because it still sends deletion commands. The base destructor, which sends
    // Quit and frees the stream, runs after this body.
    m_Compute.ReleaseAll();
    ThreadedVertexDeclarationCache::Release(m_Declarations);
    DestroyImmediateData();
    ReleaseDynamicVBOObject();
    for (std::map<uint64_t, void*>* states : {&m_BlendStates, &m_DepthStates, &m_StencilStates, &m_RasterStates})
        for (auto& entry : *states)
            VORNA_FREE(kMemGfxDevice, entry.second);
    // The main surface records are the client's own; the real device frees its records.
    VORNA_FREE(kMemGfxThread, m_MainColorSurface);
    VORNA_FREE(kMemGfxThread, m_MainDepthSurface);
    m_MainColorSurface = m_MainDepthSurface = nullptr;
}

// Takes over what the client needs to know of the real device, so that later questions can be
// answered from this side. It is static with a plain pointer because it is handed to the worker's
// launch as a callback; LinkRealDevice also calls it directly when the launched device is not yet
// the adopted one.
void GfxDeviceClient::AdoptRealDeviceState(GfxDevice* real, void* user)
{
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(user);
    client.m_RealDevice = real;
    client.m_Caps = real->GetCapabilities();
    client.m_DeviceMode = real->GetDeviceMode();
    client.m_PresentedFrameCount = real->GetPresentedFrameCount();
    gfxclient::AdoptRealMainSurfaces(*real, client.m_MainColorSurface, client.m_MainDepthSurface);
    // Whether the real device has compute is kept as a flag, which ReleaseAll reads to decide if
    // there is anything to send at shutdown.
    client.m_RealHasCompute = real->GetCompute() != nullptr;
    client.m_RealHasStereo = real->GetStereo() != nullptr;
}

// Finishes the set-up once a device exists: state, immediate mode, then the device's own start
// hook. The hook is a direct call on the real device, so it stands between taking and giving up
// the context; without a render thread those two calls do nothing.
void GfxDeviceClient::LinkRealDevice(GfxDevice* real)
{
    if (m_RealDevice != real)
        AdoptRealDeviceState(real, this);
    ApplyCapsToImmediateMode();
    TakeContextOwnership();
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(real))
        threadable->OnRenderThreadStart(false);
    GiveUpContextOwnership();
}

// The common route of a call: a command in the stream when it is to be serialized, else the same
// command run by the worker at once, so records are resolved alike on both routes. The arguments
// are taken by value because a payload's Transfer changes them, for instance setting a size above
// 32 bits to 0. The result of Send is dropped, so a caller that must undo something on failure
// calls Send itself.
template <GfxCommand C>
void GfxDeviceClient::SendOrForward(typename GfxCommandCodec<C>::Arguments arguments)
{
    if (Serializes(GfxCommandCodec<C>::kFlags))
        Send<C>(arguments);
    else
        m_Worker->Run<C>(arguments, nullptr);
}

// --- State ---

void GfxDeviceClient::ResetStateForContext()
{
    // The records stay what callers hold; the reset context's main surfaces land in them.
    SendOrForward<GfxCommand::ResetStateForContext>({m_MainColorSurface, m_MainDepthSurface});
}

// The local matrices go back to the values the constructor gives them before the command is sent,
// so the mirror here and the device reset by the command start again from the same point.
void GfxDeviceClient::ResetCachedState()
{
    GfxDevice::ResetCachedState();
    m_WorldMatrix = Matrix4x4f::identity;
    m_ProjectionMatrix = Matrix4x4f::identity;
    m_WorldViewMatrix = Matrix4x4f::identity;
    m_MatrixDirty = 7;
    GfxDeviceClientBase::ResetCachedState();
}

void GfxDeviceClient::SetDeviceMode(GfxDeviceMode mode)
{
    GfxDevice::SetDeviceMode(mode);
    GfxDeviceClientBase::SetDeviceMode(mode);
}

void GfxDeviceClient::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    // Load states are followed only inside a frame. Depth and stencil share one surface, so
    // clearing either marks it, and SetLoadState skips a null surface, so having no depth bound
    // needs no check here.
    if (m_Stats.IsInsideFrame())
    {
        if (HasAnyFlag(flags, GfxClearFlags::Color))
            for (int32_t i = 0; i < m_BoundColorCount; ++i)
                SetLoadState(m_BoundColor[i], ClientRenderSurface::kCleared);
        if (HasAnyFlag(flags, GfxClearFlags::Depth | GfxClearFlags::Stencil))
            SetLoadState(m_BoundDepth, ClientRenderSurface::kCleared);
    }
    // A clear without a colour (depth or stencil only) sends black.
    static constexpr float kBlack[4] = {0, 0, 0, 0};
    GfxDeviceClientBase::Clear(flags, color != nullptr ? color : kBlack, depth, stencil);
}

// Keeps the flip on this side and sends it on. The base's update can come back through this
// class's UpdateViewProjectionMatrix, and the flag around the call keeps that from sending a
// second command for a change the flip command already brings about.
void GfxDeviceClient::SetProjectionFlipY(bool flip)
{
    if (flip == GetProjectionFlipY())
        return;
    // The base's own update of the flipped matrices stays local: the real device makes it again.
    m_LocalMatricesOnly = true;
    GfxDevice::SetProjectionFlipY(flip);
    m_LocalMatricesOnly = false;
    GfxDeviceClientBase::SetProjectionFlipY(flip);
}

// Returns one record for equal descriptions, so a state is created once however often it is asked
// for. On a key clash it tries the next key: if K holds another description, K + 1 is looked at,
// and so on to a free key, which the new record takes. This relies on entries staying in the map,
// since a hole in such a run would hide the ones behind it. Descriptions are compared as bytes, so
// their padding counts too.
template <GfxCommand C, class Desc, class State>
State* GfxDeviceClient::InternState(std::map<uint64_t, void*>& map, const Desc& desc)
{
    using Record = ClientStateRecord<Desc, State>;
    // Equal keys of different descriptions are told apart by their bytes.
    uint64_t key = DescriptionKey(desc);
    for (auto it = map.find(key); it != map.end(); it = map.find(++key))
        if (std::memcmp(&static_cast<Record*>(it->second)->desc, &desc, sizeof(Desc)) == 0)
            return reinterpret_cast<State*>(it->second);
    Record* record = static_cast<Record*>(VORNA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(Record), 16));
    record->desc = desc;
    // No real state exists yet when the record is made. Callers get the record as an opaque state
    // pointer, which is why it must not be used as a real state on this side.
    record->real = nullptr;
    map[key] = record;
    return reinterpret_cast<State*>(SendRecord<C>(record, desc));
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const BlendStateDesc& desc)
{
    return InternState<GfxCommand::CreateBlendState, BlendStateDesc, DeviceBlendState>(m_BlendStates, desc);
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const DepthStateDesc& desc)
{
    return InternState<GfxCommand::CreateDepthState, DepthStateDesc, DeviceDepthState>(m_DepthStates, desc);
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const StencilStateDesc& desc)
{
    return InternState<GfxCommand::CreateStencilState, StencilStateDesc, DeviceStencilState>(m_StencilStates, desc);
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const RasterStateDesc& desc)
{
    return InternState<GfxCommand::CreateRasterState, RasterStateDesc, DeviceRasterState>(m_RasterStates, desc);
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    GfxDeviceClientBase::SetSRGBWrite(enable);
}

void GfxDeviceClient::SetUserFrontFaceFlip(bool flip)
{
    m_UserFrontFaceFlip = flip;
    GfxDeviceClientBase::SetUserFrontFaceFlip(flip);
}

void GfxDeviceClient::SetCullModeOverride(GfxCullMode cullMode)
{
    m_ForcedCullMode = cullMode;
    GfxDeviceClientBase::SetCullModeOverride(cullMode);
}

void GfxDeviceClient::SetWireframe(bool wireframe)
{
    m_Wireframe = wireframe;
    GfxDeviceClientBase::SetWireframe(wireframe);
}

void GfxDeviceClient::SetDepthBiasOverride(float bias, float slopeBias)
{
    GfxDevice::SetDepthBiasOverride(bias, slopeBias);
    GfxDeviceClientBase::SetDepthBiasOverride(bias, slopeBias);
}

// --- Matrices and rectangles: the base keeps the local copies, then the command or the call ---

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    GfxDeviceClientBase::SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetViewMatrix(matrix);
    GfxDeviceClientBase::SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
    GfxDeviceClientBase::SetProjectionMatrix(matrix);
}

void GfxDeviceClient::UpdateViewProjectionMatrix()
{
    GfxDevice::UpdateViewProjectionMatrix();
    // SetProjectionFlipY raises this flag while it lets the base recompute the matrices; at other
    // times the update is passed on as well.
    if (!m_LocalMatricesOnly)
        GfxDeviceClientBase::UpdateViewProjectionMatrix();
}

void GfxDeviceClient::SetViewport(const GfxRectInt& rect)
{
    m_Viewport = rect;
    GfxDeviceClientBase::SetViewport(rect);
}

void GfxDeviceClient::SetScissorRect(const GfxRectInt& rect)
{
    m_Scissor = rect;
    m_ScissorState = 1;
    GfxDeviceClientBase::SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    GfxDeviceClientBase::DisableScissor();
}

// --- Textures, programs and property values ---

void GfxDeviceClient::ApplyPropertySheetCopy(const ShaderPropertySheet& sheet)
{
    if (sheet.GetPropertyCount() == 0)
        return;
    if (Serializes(0))
    {
        // The sheet is given by pointer, but the writer asks it for its size and has it write its
        // bytes into the stream during Send. The caller may therefore change or drop the sheet as
        // soon as this returns, unlike with ApplyPropertySheetShared.
        GfxCommandPayload_ApplyPropertySheetCopy::Arguments arguments{&sheet, 0, nullptr};
        Send<GfxCommand::ApplyPropertySheetCopy>(arguments);
    }
    else
        m_RealDevice->ApplyPropertySheetCopy(sheet);
}

// Sends the sheet itself instead of its contents, so the sheet has to live until the command has
// run. A reference taken here travels with the command for that.
void GfxDeviceClient::ApplyPropertySheetShared(const ShaderPropertySheet& sheet)
{
    if (sheet.GetPropertyCount() == 0)
        return;
    if (Serializes(0))
    {
        // The reference is taken before Send, because the render thread may run the command before
        // Send returns. If the command was not sent, nobody else will drop the reference, so it is
        // released below.
        const_cast<ShaderPropertySheet&>(sheet).AddRef();
        auto arguments = gfxcommand::Call<decltype(&GfxDevice::ApplyPropertySheetShared)>::Hold(sheet);
        if (!Send<GfxCommand::ApplyPropertySheetShared>(arguments))
            const_cast<ShaderPropertySheet&>(sheet).Release(sheet.GetMemoryLabel());
    }
    else
        m_RealDevice->ApplyPropertySheetShared(sheet);
}

// Creates a program and waits for it, as the caller needs the result and the outputs. The source
// and the outputs are passed as pointers, which holds because the caller stays blocked here until
// the request is done. Without a render thread, or on the thread that currently owns the device,
// the real device is called directly; waiting there would mean waiting for itself.
GpuProgram* GfxDeviceClient::NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs)
{
    if (!m_Threaded || IsBackendGfxDeviceThread())
        return m_RealDevice->NewGpuProgram(type, source, outputs);
    GpuProgramRequest* request = VORNA_NEW(GpuProgramRequest, kMemTempJobAlloc)();
    request->type = type;
    request->source = source;
    request->outputs = &outputs;
    request->result = nullptr;
    // The request is queued before its command is written, so it is already there when the worker
    // meets the command.
    m_Worker->QueueProgramRequest(request);
    // The command goes to the main stream and not to the current one. While a display list is
    // recorded, the current stream is not being executed, and the wait below would not end.
    GfxCommandWriter writer(m_MainStream);
    GfxCommandCodec<GfxCommand::NewGpuProgram>::Arguments none{};
    WriteGfxCommand<GfxCommand::NewGpuProgram>(writer, none);
    request->done.WaitForSignal();
    // The worker's command-done signal of the synchronous command is consumed as well.
    m_Worker->WaitForCommandDone();
    // The result is read after both waits and before the request is deleted, as the request is the
    // only place that holds it.
    GpuProgram* program = request->result;
    VORNA_DELETE(request, kMemTempJobAlloc);
    return program;
}

void GfxDeviceClient::SetShadersMainThread(const GpuProgramStageBindings& bindings)
{
    // The bindings have five stages. A shader stage numbered 5 or higher is always noted as having
    // no program, and the test on the index comes first so that the array is not read beyond its
    // end.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        m_StageHasProgram[stage] = stage < 5 && bindings.programs[stage] != nullptr;
    if (Serializes(0))
    {
        // Null sources tell the payload to copy the parameter buffers of the bindings. With no
        // patch lists given either, these values are fixed when recorded, and a replay of the list
        // uses them as they are.
        GfxCommandPayload_SetShadersMainThread::Arguments arguments{bindings, {}, nullptr, nullptr, nullptr, false};
        if (Send<GfxCommand::SetShadersMainThread>(arguments) && m_RecordingDepth > 0)
            m_RecordingShadersSet = true;
    }
    else if (GfxThreadableDevice* threadable = m_RealDevice->AsThreadableDevice())
        threadable->BindProgramsOnDeviceThread(bindings);
    else
        m_RealDevice->SetShadersMainThread(bindings);
}

// Binds programs whose values are computed while the command is written: the payload reserves room
// in the stream and fills it from the parameter sets, the sheets and the built-ins, without a
// buffer in between. A stage counts only if it has both a program and a parameter set.
void GfxDeviceClient::SetShadersWithParameters(const GpuProgramStageParameters& stages)
{
    GfxCommandPayload_SetShadersMainThread::Arguments arguments{};
    for (int32_t stage = 0; stage < 5; ++stage)
        if (stages.programs[stage] != nullptr && stages.parameters[stage] != nullptr)
        {
            arguments.bindings.programs[stage] = stages.programs[stage];
            arguments.bindings.parameterSets[stage] = stages.parameters[stage];
        }
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        m_StageHasProgram[stage] = stage < 5 && arguments.bindings.programs[stage] != nullptr;
    if (!Serializes(0))
    {
        // The values read the client's built-ins, as the stream's do.
        BindGpuProgramStageValues(*m_RealDevice, stages, GetBuiltinParamValues());
        return;
    }
    // The sizes must be known before Send, as the measure and the writer both go by them. For
    // stages 0 and 1 the command carries the mask 3, then for each stage a 24-byte head and its
    // values, where 10 bytes of values take up 12.
    for (int32_t stage = 0; stage < 5; ++stage)
        if (arguments.bindings.programs[stage] != nullptr)
            arguments.bindings.parameterSizes[stage] = stages.parameters[stage]->GetWrittenSize();
    arguments.sources = &stages;
    arguments.builtins = &GetBuiltinParamValues();
    // While recording, the writer also notes which values came from a sheet or a built-in, so that
    // a replay can put fresh ones in their place. The scratch lists are reused from call to call
    // and have to be emptied first, or patches of the previous call would be added to the
    // recording again.
    const bool recording = m_RecordingDepth > 0;
    if (recording)
        for (dynamic_array<GpuProgramParameterPatch>& list : m_StagePatches.lists)
            list.clear();
    arguments.patches = recording ? &m_StagePatches : nullptr;
    // The patches are kept only if the command is in the stream, since they name places inside it.
    // Those places are counted from the start of the recording buffer, which does not wrap, so
    // they are appended without a shift.
    if (Send<GfxCommand::SetShadersMainThread>(arguments) && recording)
    {
        m_RecordingShadersSet = true;
        m_RecordingPatches.Append(m_StagePatches, 0);
        // A missing texture has no patch entry: no replay could bind the one its call supplies.
        m_RecordingOnceOnly = m_RecordingOnceOnly || arguments.missingTexture;
    }
}

bool GfxDeviceClient::HasProgramAtStage(ShaderStage stage) const
{
    const int32_t index = static_cast<int32_t>(stage);
    return index >= 0 && index < kShaderStageCount && m_StageHasProgram[index];
}

// --- Buffers ---

GfxBuffer* GfxDeviceClient::NewBuffer(GfxBufferTarget target)
{
    ThreadedBuffer* buffer = VORNA_NEW(ThreadedBuffer, kMemGfxThread)(target);
    RegisterBuffer(buffer);
    return target == GfxBufferTarget::Index ? SendRecord<GfxCommand::NewIndexBuffer>(buffer)
                                            : SendRecord<GfxCommand::NewVertexBuffer>(buffer);
}

void GfxDeviceClient::WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size, const void* data)
{
    if (buffer == nullptr)
        return;
    // Mode, flags and size are noted on the client's record at once, not when the command runs.
    // BeginBufferWrite relies on it: it takes the size from here when asked for the whole buffer.
    buffer->usageMode = static_cast<uint32_t>(mode);
    buffer->usageFlags = flags;
    buffer->size = size;
    GfxDeviceClientBase::WriteBufferData(buffer, mode, flags, size, data);
}

// Gives the caller memory to fill. When commands are serialized this is a staging block, as the
// real buffer belongs to the render thread; otherwise it is the real buffer's own memory.
// EndBufferWrite must follow, and it tells the two cases apart by whether a staging block is
// present.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    if (buffer == nullptr)
        return nullptr;
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    if (!Serializes(0))
        return m_RealDevice->BeginBufferWrite(threaded->real, offset, size);
    // Offset 0 with size 0 stands for the whole buffer: after a WriteBufferData of 4096 bytes,
    // such a request stages 4096 bytes.
    if (offset == 0 && size == 0)
        size = buffer->size;
    // A block left from an earlier begin without its end is dropped, and what was written into it
    // is not sent.
    if (threaded->stagingMemory != nullptr)
        VORNA_FREE(kMemGfxThread, threaded->stagingMemory);
    // A size of 0 still allocates one byte, so that the pointer is not null and EndBufferWrite
    // recognises the write as staged.
    threaded->stagingMemory = VORNA_MALLOC_ALIGNED(kMemGfxThread, size > 0 ? size : 1, 32);
    threaded->stagingOffset = offset;
    threaded->stagingSize = size;
    return threaded->stagingMemory;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, uint32_t bytes)
{
    if (buffer == nullptr)
        return;
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    // Without a staging block the write was begun directly on the real buffer, or not at all. The
    // call is passed on only when nothing is being serialized.
    if (threaded->stagingMemory == nullptr)
    {
        if (!Serializes(0))
            m_RealDevice->EndBufferWrite(threaded->real, bytes);
        return;
    }
    // Ending with 0 bytes sends nothing but still frees the staging block below.
    if (bytes > 0)
    {
        // What is sent is limited to what was staged: after a begin of 256 bytes, an end with 300
        // sends 256 and an end with 100 sends the first 100.
        GfxCommandPayload_EndBufferWrite::Arguments arguments{buffer, threaded->stagingOffset,
                                                              bytes < threaded->stagingSize ? bytes : threaded->stagingSize,
                                                              threaded->stagingMemory};
        Send<GfxCommand::EndBufferWrite>(arguments);
    }
    // The block can be freed right after Send because this payload never passes its data by
    // pointer; the bytes have been copied into the stream by then.
    VORNA_FREE(kMemGfxThread, threaded->stagingMemory);
    threaded->stagingMemory = nullptr;
    threaded->stagingOffset = 0;
    threaded->stagingSize = 0;
}

// Drops a buffer in two ways. When serialized, the record is handed over with the command and is
// not deleted here, because commands written earlier may still refer to it. When direct, the real
// buffer is freed first and then the record. The staging block belongs to this side and is freed
// here in both cases.
void GfxDeviceClient::FreeBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterBuffer(buffer);
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    if (threaded->stagingMemory != nullptr)
    {
        VORNA_FREE(kMemGfxThread, threaded->stagingMemory);
        threaded->stagingMemory = nullptr;
    }
    if (Serializes(0))
    {
        auto arguments = gfxcommand::Call<decltype(&GfxDevice::FreeBuffer)>::Hold(buffer);
        Send<GfxCommand::FreeBuffer>(arguments);
        return;
    }
    if (threaded->real != nullptr)
        m_RealDevice->FreeBuffer(threaded->real);
    VORNA_DELETE(threaded, kMemGfxThread);
}

VertexDeclaration* GfxDeviceClient::LookupVertexDeclaration(const VertexChannelLayout& layout)
{
    return m_Declarations->GetVertexDeclaration(layout);
}

void GfxDeviceClient::DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                      const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                      const VertexInputBindings& bindings)
{
    PrepareDraw();
    // Sent, or executed as the worker does: the streams' buffers are client records.
    SendOrForward<GfxCommand::DrawFromBuffers>(gfxcommand::Call<decltype(&GfxDevice::DrawFromBuffers)>::Hold(
        indexBuffer, streams, streamCount, ranges, rangeCount, declaration, bindings));
}

void GfxDeviceClient::ScheduleGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count)
{
    // Sent, or executed as the worker does: the jobs' buffers are client records.
    SendOrForward<GfxCommand::ScheduleGeometryJobs>(
        gfxcommand::Call<decltype(&GfxDevice::ScheduleGeometryJobs)>::Hold(function, instructions, count));
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(JobFunc function, GeometryJobInstruction* instructions,
                                                     uint32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk)
{
    // With a render thread the jobs fill this side's chunk, which the fence's release sends and
    // the caller's handle names: the worker would write its own handle back through the caller's
    // pointer after the caller has moved on, and draws of the caller's handle would find nothing.
    if (IsSerializing())
    {
        GfxDevice::ScheduleDynamicVBOGeometryJobs(function, instructions, count, topology, chunk);
        return;
    }
    SendOrForward<GfxCommand::ScheduleDynamicVBOGeometryJobs>(
        gfxcommand::Call<decltype(&GfxDevice::ScheduleDynamicVBOGeometryJobs)>::Hold(function, instructions, count,
                                                                                     topology, chunk));
}

// The fences come from this side's table, so this side finishes the slot of its own dynamic-VBO
// jobs (sending their chunk). The handle stays taken until the frame ends, as the worker's slot
// of the same index, holding the other geometry jobs, is only finished then. Without a render
// thread every job ran on the real device's slot of the fence's index, which its own table never
// named: it is finished here, before the caller draws what the jobs write (the draw had read
// the chunk while the jobs still wrote it, and a later chunk could move the memory under them).
void GfxDeviceClient::PutGeometryJobFence(uint32_t fence)
{
    if (IsSerializing())
        FinishGeometryJobs(fence);
    else if (GetRealDevice() != nullptr)
        GetRealDevice()->FinishForwardedGeometryJobs(fence);
    GfxDeviceClientBase::PutGeometryJobFence(fence);
}

// Without a render thread the real device finishes the frame's jobs; this side's table, whose
// handles named them, is emptied with it (it had kept every handle of every frame).
void GfxDeviceClient::EndGeometryJobFrame()
{
    if (IsSerializing())
        GfxDevice::EndGeometryJobFrame();
    else
        GetGeometryJobFences().FreeAll();
    GfxDeviceClientBase::EndGeometryJobFrame();
}

// --- GPU skinning ---

void* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    return SendRecord<GfxCommand::CreateGPUSkinPoseBuffer>(VORNA_NEW(ThreadedGPUSkinPoseBuffer, kMemGfxThread)());
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(void* buffer)
{
    if (buffer == nullptr)
        return;
    auto arguments = gfxcommand::Call<decltype(&GfxDevice::DeleteGPUSkinPoseBuffer)>::Hold(buffer);
    SendOrForward<GfxCommand::DeleteGPUSkinPoseBuffer>(arguments);
}

void GfxDeviceClient::SetGpuSkinPoses(void* buffer, const Matrix4x4f* poses, int32_t count)
{
    if (buffer == nullptr)
        return;
    static_cast<ThreadedGPUSkinPoseBuffer*>(buffer)->boneCount = count;
    // Sent, or executed as the worker does: the buffer is a client record.
    SendOrForward<GfxCommand::SetGpuSkinPoses>(
        gfxcommand::Call<decltype(&GfxDevice::SetGpuSkinPoses)>::Hold(buffer, poses, count));
}

void GfxDeviceClient::QueueGpuSkinning(const VertexStreamSource& source, GfxBuffer* skin, void* poses,
                                       GfxBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                                       uint32_t channels, bool lastThisFrame)
{
    auto arguments = gfxcommand::Call<decltype(&GfxDevice::QueueGpuSkinning)>::Hold(
        source, skin, poses, destination, vertexCount, bonesPerVertex, channels, lastThisFrame);
    SendOrForward<GfxCommand::QueueGpuSkinning>(arguments);
}

// --- Render surfaces ---

void GfxDeviceClient::SetLoadState(RenderSurfaceBase* surface, uint32_t state)
{
    // Null is accepted, so callers can walk the bound slots without checking for empty ones.
    if (surface != nullptr)
        Record(surface)->loadState = state;
}

// Moves the load states on, remembers the new targets for later queries, then sends the setup or
// applies it to the real device. The states of the old targets have to be settled first, because
// the mirror that names them is overwritten right after.
void GfxDeviceClient::SetRenderTargets(const RenderSurfaceSetup& setup)
{
    const int32_t count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxRenderTargets ? kMaxRenderTargets : setup.colorCount);
    if (m_Stats.IsInsideFrame())
    {
        auto isBoundAgain = [&](RenderSurfaceBase* surface) {
            for (int32_t i = 0; i < count; ++i)
                if (setup.color[i] == surface)
                    return true;
            return setup.depth == surface;
        };
        // A surface that was used and is not bound again is marked as left. With A and B bound and
        // a new setup of A alone, B is marked if its state is not 0, while A keeps its state.
        for (int32_t i = 0; i < m_BoundColorCount; ++i)
            if (m_BoundColor[i] != nullptr && !isBoundAgain(m_BoundColor[i]) && Record(m_BoundColor[i])->loadState != 0)
                SetLoadState(m_BoundColor[i], ClientRenderSurface::kLeftAfterUse);
        if (m_BoundDepth != nullptr && !isBoundAgain(m_BoundDepth) && Record(m_BoundDepth)->loadState != 0)
            SetLoadState(m_BoundDepth, ClientRenderSurface::kLeftAfterUse);
    }
    // The whole array is written, with null in the slots beyond the count, so GetBoundColorSurface
    // cannot return a target of an earlier setup.
    for (int32_t i = 0; i < kMaxRenderTargets; ++i)
        m_BoundColor[i] = i < count ? setup.color[i] : nullptr;
    m_BoundDepth = setup.depth;
    m_BoundColorCount = count;
    m_LastCubeFace = setup.cubemapFace;
    m_LastDepthSlice = setup.depthSlice;
    RenderSurfaceBase* color = m_BoundColor[0];
    if (color != nullptr && color->isBackBuffer == 0 && setup.depth != nullptr &&
        (setup.depth->width != color->width || setup.depth->height != color->height))
        WarningString("Dimensions of color surface does not match dimensions of depth surface");
    if (Serializes(kGfxCommandPublishWrite))
    {
        auto arguments = gfxcommand::Call<decltype(&GfxDevice::SetRenderTargets)>::Hold(setup);
        Send<GfxCommand::SetRenderTargets>(arguments);
        return;
    }
    // The direct route has to translate, because the setup names client records and the device
    // knows its own surfaces. A slot within the count whose record has no real surface, or no
    // record at all, gets the real main colour surface; slots beyond the count become null. Depth
    // falls back to the main depth surface only when no depth was given.
    RenderSurfaceSetup real = setup;
    for (int32_t i = 0; i < kMaxRenderTargets; ++i)
    {
        RenderSurfaceBase* surface = i < count ? gfxclient::Real(setup.color[i]) : nullptr;
        real.color[i] = surface != nullptr || i >= count ? surface : Record(m_MainColorSurface)->real;
    }
    real.depth = setup.depth != nullptr ? gfxclient::Real(setup.depth) : Record(m_MainDepthSurface)->real;
    m_RealDevice->SetRenderTargets(real);
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
    {
        SetLoadState(surface, ClientRenderSurface::kNothingPending);
        surface->loadAction = GfxLoadAction::DontCare;
    }
    GfxDeviceClientBase::DiscardContents(surface);
}

void GfxDeviceClient::MarkCurrentTargetRestoreExpected()
{
    for (int32_t i = 0; i < m_BoundColorCount; ++i)
        SetLoadState(m_BoundColor[i], ClientRenderSurface::kNothingPending);
    SetLoadState(m_BoundDepth, ClientRenderSurface::kNothingPending);
}

void GfxDeviceClient::MarkRestoreExpected(RenderSurfaceBase* surface)
{
    SetLoadState(surface, ClientRenderSurface::kNothingPending);
}

RenderSurfaceBase* GfxDeviceClient::GetBoundColorSurface(int32_t index) const
{
    return index >= 0 && index < kMaxRenderTargets ? m_BoundColor[index] : nullptr;
}

int32_t GfxDeviceClient::GetBoundTargetWidth() const
{
    const RenderSurfaceBase* surface = m_BoundColor[0];
    if (surface == nullptr)
        return 0;
    const RenderSurfaceBase* real = gfxclient::Real(surface);
    // A record of width 0 answers with the width of its real surface if it has one: 0 here and
    // 1920 there gives 1920. The height below follows the same rule.
    return surface->width == 0 && real != nullptr ? real->width : surface->width;
}

int32_t GfxDeviceClient::GetBoundTargetHeight() const
{
    const RenderSurfaceBase* surface = m_BoundColor[0];
    if (surface == nullptr)
        return 0;
    const RenderSurfaceBase* real = gfxclient::Real(surface);
    return surface->height == 0 && real != nullptr ? real->height : surface->height;
}

// Copies the given records into the client's own main records instead of replacing the pointers,
// as callers and the mirror of bound targets may hold those. The copy covers a whole
// ClientRenderSurface, so the arguments must be such records and not bare surface descriptions.
// The back-buffer mark is set after the copy, which may have overwritten it.
void GfxDeviceClient::SetMainSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    GfxDeviceClientBase::SetMainSurfaces(color, depth);
    if (color != nullptr && color != m_MainColorSurface)
        std::memcpy(m_MainColorSurface, color, sizeof(ClientRenderSurface));
    if (depth != nullptr && depth != m_MainDepthSurface)
        std::memcpy(m_MainDepthSurface, depth, sizeof(ClientRenderSurface));
    m_MainColorSurface->isBackBuffer = 1;
    m_MainDepthSurface->isBackBuffer = 1;
}

RenderSurfaceBase* GfxDeviceClient::AllocateSurfaceRecord(bool isColor)
{
    ClientRenderSurface* surface = static_cast<ClientRenderSurface*>(VORNA_MALLOC_ALIGNED(kMemGfxThread, sizeof(ClientRenderSurface), 16));
    std::memset(surface, 0, sizeof(*surface));
    surface->base.sampleCount = 1;
    surface->base.dimension = 2;
    surface->base.isColor = isColor ? 1 : 0;
    // Before a device is adopted, the zeroed record is the whole result. The constructor depends
    // on this for the two main records, since at that point nobody could run a command.
    if (m_RealDevice == nullptr)
        return &surface->base;
    return &SendRecord<GfxCommand::AllocateSurfaceRecord>(surface, isColor)->base;
}

void GfxDeviceClient::FreeSurfaceRecord(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The mirror forgets a bound surface that goes away.
    for (RenderSurfaceBase*& bound : m_BoundColor)
        if (bound == surface)
            bound = nullptr;
    if (m_BoundDepth == surface)
        m_BoundDepth = nullptr;
    auto arguments = gfxcommand::Call<decltype(&GfxDevice::FreeSurfaceRecord)>::Hold(surface);
    SendOrForward<GfxCommand::FreeSurfaceRecord>(arguments);
}

bool GfxDeviceClient::CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format)
{
    auto arguments = gfxcommand::Call<decltype(&GfxDevice::CreateColorSurfaceBackend)>::Hold(surface, format);
    SendOrForward<GfxCommand::CreateColorSurfaceBackend>(arguments);
    // The answer is not a result of the command but the NoStorage flag of the surface, looked at
    // once the command has been sent or run. The depth version does the same.
    return !surface->HasFlag(RenderSurfaceFlags::NoStorage);
}

bool GfxDeviceClient::CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format)
{
    auto arguments = gfxcommand::Call<decltype(&GfxDevice::CreateDepthSurfaceBackend)>::Hold(surface, format);
    SendOrForward<GfxCommand::CreateDepthSurfaceBackend>(arguments);
    return !surface->HasFlag(RenderSurfaceFlags::NoStorage);
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) const
{
    if (destination == nullptr || source == nullptr)
        return;
    // Only the common description is copied. The client's extra fields behind it, such as the real
    // surface and the load state, stay those of the destination.
    std::memcpy(destination, source, sizeof(RenderSurfaceBase));
    GfxDeviceClientBase::CopyRenderSurfaceDesc(destination, source);
}

// --- Frames: the main thread runs at most one frame ahead of the render thread ---

bool GfxDeviceClient::IsFrameActive() const { return m_Threaded ? true : m_RealDevice->IsFrameActive(); }

void GfxDeviceClient::FlushVertexDeclarations() { m_Declarations->FlushPending(); }

// Starts a frame and holds the main thread back if the last present has not been carried out yet.
// The pending flag is cleared after the wait, so that each signalled present is waited for once.
void GfxDeviceClient::BeginFrame()
{
    m_FrameActive = true;
    SetInsideFrame(true);
    if (Serializes(0) && m_PresentPending)
    {
        m_Worker->WaitForPresent();
        m_PresentPending = false;
    }
    GfxDeviceClientBase::BeginFrame();
    m_PresentedFrameCount = m_Threaded ? m_Worker->GetPresentedFrameCount() : m_RealDevice->GetPresentedFrameCount();
}

void GfxDeviceClient::EndFrame()
{
    if (!m_FrameActive)
        return;
    m_FrameActive = false;
    SetInsideFrame(false);
    GfxDeviceClientBase::EndFrame();
    if (!IsGraphicsJobsEnabled())
        FlushVertexDeclarations();
}

// Sends the present and leaves the waiting to the next BeginFrame. The stream restart comes before
// the command is written, at a point where the reader expects a command id.
void GfxDeviceClient::PresentFrame()
{
    SetLoadState(m_MainColorSurface, ClientRenderSurface::kNothingPending);
    SetLoadState(m_MainDepthSurface, ClientRenderSurface::kNothingPending);
    if (!Serializes(0))
    {
        m_RealDevice->PresentFrame();
        return;
    }
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentNumber;
    RestartMainStreamWhenFar();
    // The worker is asked to signal only if no present was pending. Two presents in a row without
    // a BeginFrame send 1 and then 0, which makes one signal for the one wait that follows.
    GfxCommandPayload_PresentFrame::Arguments arguments{uint8_t(wasPending ? 0 : 1), 0, {0, 0}, m_PresentNumber};
    Send<GfxCommand::PresentFrame>(arguments);
}

// Brings back a device that is no longer usable. Open geometry jobs are finished and an active
// frame is ended before the context is taken, so the recovery does not run in the middle of
// either. The frame is begun again only if the recovery worked; after a failure the client stays
// outside a frame.
bool GfxDeviceClient::TryRecoverDevice()
{
    if (m_RealDevice->IsDeviceUsable())
        return true;
    EndGeometryJobFrame();
    const bool frameWasActive = m_FrameActive;
    if (frameWasActive)
        EndFrame();
    TakeContextOwnership();
    const bool recovered = m_RealDevice->TryRecoverDevice();
    GiveUpContextOwnership();
    if (frameWasActive && recovered)
        BeginFrame();
    return recovered;
}

// Puts a fence into the stream and returns its number, which WaitOnCPUFence accepts from then on.
// Without a render thread there is nothing to wait for and the number is 0.
uint32_t GfxDeviceClient::IssueCPUFence()
{
    if (!m_Threaded)
        return 0;
    RestartMainStreamWhenFar();
    auto none = gfxcommand::Call<decltype(&GfxDevice::IssueCPUFence)>::Arguments();
    Send<GfxCommand::IssueCPUFence>(none);
    m_LastCPUFence = GetNextCPUFence();
    return m_LastCPUFence;
}

uint32_t GfxDeviceClient::GetNextCPUFence()
{
    if (!m_Threaded)
        return 0;
    const uint32_t next = m_LastCPUFence + 1;
    // The number 0 is left out when the counter wraps: after 0xFFFFFFFF comes 1, so a threaded
    // client's fence is never mistaken for the 0 returned without a render thread.
    return next == 0 ? 1 : next;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    // The signed difference keeps the order right across the wrap. With 5 as the last fence, 5
    // gives 0 and is waited for, while 6 gives 1 and is refused as not issued yet. With 2 as the
    // last, 0xFFFFFFFE gives -4 and still counts as earlier. A fence more than half the number
    // range behind comes out positive and is refused as well.
    if (static_cast<int32_t>(fence - m_LastCPUFence) < 1)
        m_Worker->WaitForFence(fence);
    else
        ErrorString("CPU fence is invalid or very old!");
}

// Only the outermost take and give act: the worker hands the context over and back.
void GfxDeviceClient::TakeContextOwnership()
{
    // The depth counts nested calls: take, take, give, give runs through 1, 2, 1, 0, and only the
    // first and the last do any work. Without a render thread the depth is not touched.
    if (!m_Threaded || m_ContextOwnershipDepth++ > 0)
        return;
    auto none = gfxcommand::Call<decltype(&GfxDevice::TakeContextOwnership)>::Arguments();
    // The command goes first, because the worker has to let go of the context before this thread
    // can take it. Serializing is switched off last, and from there on calls reach the real device
    // directly. The thread is also claimed as the device thread, which is what sends NewGpuProgram
    // down its direct path.
    Send<GfxCommand::TakeContextOwnership>(none);
    m_RealDevice->TakeContextOwnership();
    ClaimBackendGfxDeviceThread();
    m_Serializing = false;
}

void GfxDeviceClient::GiveUpContextOwnership()
{
    // A give without a take is ignored, so the depth cannot drop below 0.
    if (!m_Threaded || m_ContextOwnershipDepth == 0 || --m_ContextOwnershipDepth > 0)
        return;
    // The reverse order of the take: this thread releases the context before the command tells the
    // worker to pick it up again.
    m_RealDevice->GiveUpContextOwnership();
    m_Serializing = true;
    auto none = gfxcommand::Call<decltype(&GfxDevice::GiveUpContextOwnership)>::Arguments();
    Send<GfxCommand::GiveUpContextOwnership>(none);
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    // The answer has to come from the real device itself, so the context is borrowed for the one
    // call. The texture version below works in the same way.
    TakeContextOwnership();
    void* pointer = m_RealDevice->GetNativeDevicePointer();
    GiveUpContextOwnership();
    return pointer;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID id)
{
    TakeContextOwnership();
    void* pointer = m_RealDevice->GetNativeTexturePointer(id);
    GiveUpContextOwnership();
    return pointer;
}

// --- Immediate mode and drawing set-up ---

void GfxDeviceClient::ImmediateFinish()
{
    PrepareDraw();
    GfxDeviceClientBase::ImmediateFinish();
}

// Marks the bound targets as drawn into, and so has to run before a draw is sent. Outside a frame
// it does nothing, as load states are not followed there.
void GfxDeviceClient::PrepareDraw()
{
    if (!m_Stats.IsInsideFrame())
        return;
    for (int32_t i = 0; i < m_BoundColorCount; ++i)
        SetLoadState(m_BoundColor[i], ClientRenderSurface::kDrawnInto);
    SetLoadState(m_BoundDepth, ClientRenderSurface::kDrawnInto);
}

// --- Statistics: the client's own, and the render thread's at the last synchronisation ---

void GfxDeviceClient::StatsReset()
{
    GfxDevice::StatsReset();
    GfxDeviceClientBase::StatsReset();
}

void GfxDeviceClient::StatsBeginFrame()
{
    GfxDevice::StatsBeginFrame();
    // The waiting time is counted afresh for each frame, since StatsEndFrame takes the whole of it
    // off the frame's end.
    m_MainStream.ResetWriterWaitSeconds();
    SetLoadState(m_MainColorSurface, ClientRenderSurface::kNothingPending);
    SetLoadState(m_MainDepthSurface, ClientRenderSurface::kNothingPending);
    GfxDeviceClientBase::StatsBeginFrame();
}

void GfxDeviceClient::StatsEndFrame()
{
    // The time the frame waited for room in the stream was the render thread's: the frame ends
    // that much earlier.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // If the frame ends at 10.020 s and 0.004 s of it went into waiting for room, the end is
    // recorded as 10.016 s.
    m_Stats.EndFrame(now - (m_Threaded ? m_MainStream.GetWriterWaitSeconds() : 0.0));
    GfxDeviceClientBase::StatsEndFrame();
}

void GfxDeviceClient::StatsSave()
{
    GfxDevice::StatsSave();
    GfxDeviceClientBase::StatsSave();
}

void GfxDeviceClient::StatsRestore()
{
    GfxDevice::StatsRestore();
    GfxDeviceClientBase::StatsRestore();
}

// Without a render thread the counters are copied from the real device and are current. With one,
// the last snapshot is copied first and the request for a new one is sent after, so the figures
// are those of an earlier synchronisation and nobody waits for them.
void GfxDeviceClient::StatsSync()
{
    if (!m_Threaded)
    {
        m_Stats.CopyCountersFrom(m_RealDevice->GetStats());
        return;
    }
    m_Worker->CopyStatsSnapshot(m_Stats);
    GfxDeviceClientBase::StatsSync();
}

// Written commands become visible to the reader when they are published, so publishing is all it
// takes to get the render thread going on them.
void GfxDeviceClient::WakeRenderThread() { m_MainStream.PublishWrites(); }

int32_t GfxDeviceClient::SetActiveDisplay(int32_t display)
{
    GfxDeviceClientBase::SetActiveDisplay(display);
    return 1;
}

void GfxDeviceClient::CopyMatricesFrom(const GfxDevice& other)
{
    GfxDevice::CopyMatricesFrom(other);
    // The surfaces remembered here belong to this client's earlier setup and are forgotten. The
    // count can stay as it is, because the loops over the bound slots skip null entries.
    for (RenderSurfaceBase*& surface : m_BoundColor)
        surface = nullptr;
    m_BoundDepth = nullptr;
    m_SRGBWrite = other.GetSRGBWrite();
}

DynamicVBO* GfxDeviceClient::NewDynamicVBO() { return VORNA_NEW(ThreadedDynamicVBO, kMemGfxDevice)(*this); }

void GfxDeviceClient::DrawDynamicChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                                       uint32_t channelMask, VertexDeclaration* declaration,
                                       const DynamicVBODrawParams& params, int32_t paramCount)
{
    PrepareDraw();
    // The reference is the first of paramCount consecutive entries, which is why its address is
    // passed. The payload copies the entries into the stream, and at least one of them even when
    // the count is 0 or less.
    SendOrForward<GfxCommand::DynamicVBODraw>({bindings, channelMask, declaration, handle, paramCount, &params});
}

void GfxDeviceClient::SendDynamicChunk(const GfxCommandPayload_DynamicVBOChunk::Arguments& chunk)
{
    // A copy is sent because the transfer works on changeable arguments; it sets the index pointer
    // to null for a chunk without indices, for example.
    GfxCommandPayload_DynamicVBOChunk::Arguments arguments = chunk;
    Send<GfxCommand::DynamicVBOChunk>(arguments);
}

// --- Stereo ---

void GfxDeviceClientStereo::SetStereoTarget(int32_t eye)
{
    m_Client.SendOrForward<GfxCommand::SetStereoTarget>({eye});
}

void GfxDeviceClientStereo::SetStereoMode(int32_t mode)
{
    if (mode == m_Client.m_StereoMode)
        return;
    m_Client.m_StereoMode = mode;
    m_Client.SendOrForward<GfxCommand::SetStereoMode>({mode});
}

void GfxDeviceClientStereo::NotifyVRDevice(int32_t event, int32_t value)
{
    m_Client.SendOrForward<GfxCommand::NotifyVRDevice>({event, value});
}

// --- Compute ---

GfxDeviceClientCompute::~GfxDeviceClientCompute()
{
    // Left only when no real device ever ran: the cells go with the client.
    for (ThreadedComputeProgram* cell : m_Programs)
        VORNA_DELETE(cell, kMemGfxThread);
    for (const auto& entry : m_ConstantBuffers)
        VORNA_DELETE(entry.second, kMemGfxThread);
}

// Deletes what is left through the normal calls, while commands can still be sent. If no device
// was adopted, or it has no compute, it returns at once and the destructor deletes the remaining
// cells itself.
void GfxDeviceClientCompute::ReleaseAll()
{
    if (m_Client.m_RealDevice == nullptr || !m_Client.m_RealHasCompute)
        return;
    // DeleteComputeProgram erases the program from the set, so the first entry is a new one each
    // time and the loop ends when the set is empty.
    while (!m_Programs.empty())
        DeleteComputeProgram(*m_Programs.begin());
    // The ids are gathered first because the deletion erases entries from the map, which must not
    // happen while it is being walked.
    dynamic_array<uint32_t> ids(kMemGfxThread);
    for (const auto& entry : m_ConstantBuffers)
        ids.push_back(entry.first);
    DeleteComputeConstantBuffers(int32_t(ids.size()), ids.data());
}

// Packs the values into the command's argument record, following the signature of the device
// function the codec names, and passes it on. The values must therefore be given in the order of
// that function's parameters.
template <GfxCommand C, class... V>
void GfxDeviceClientCompute::Send(V&&... values)
{
    using Codec = GfxCommandCodec<C>;
    m_Client.SendOrForward<C>(gfxcommand::Call<typename Codec::Function>::Hold(std::forward<V>(values)...));
}

void GfxDeviceClientCompute::WriteComputeBuffer(uint32_t id, const void* data, uint32_t size)
{
    Send<GfxCommand::WriteComputeBuffer>(id, data, size);
}

void GfxDeviceClientCompute::ReadComputeBuffer(uint32_t id, void* destination, uint32_t size)
{
    Send<GfxCommand::ReadComputeBuffer>(id, destination, size);
}

void GfxDeviceClientCompute::SetComputeBufferCounter(uint32_t id, uint32_t value)
{
    Send<GfxCommand::SetComputeBufferCounter>(id, value);
}

void GfxDeviceClientCompute::CopyComputeBufferCounter(uint32_t source, uint32_t destination, uint32_t offset)
{
    Send<GfxCommand::CopyComputeBufferCounter>(source, destination, offset);
}

void GfxDeviceClientCompute::SetRandomWriteTargetTexture(int32_t slot, TextureID texture)
{
    // The flag is kept on this side so that HasActiveRandomWriteTargets can answer without asking
    // the render thread. Setting a buffer raises it too, and clearing the targets lowers it.
    m_HasRandomWriteTargets = true;
    Send<GfxCommand::SetRandomWriteTargetTexture>(slot, texture);
}

void GfxDeviceClientCompute::SetRandomWriteTargetBuffer(int32_t slot, uint32_t id)
{
    m_HasRandomWriteTargets = true;
    Send<GfxCommand::SetRandomWriteTargetBuffer>(slot, id);
}

void GfxDeviceClientCompute::ClearRandomWriteTargets()
{
    m_HasRandomWriteTargets = false;
    Send<GfxCommand::ClearRandomWriteTargets>();
}

bool GfxDeviceClientCompute::HasActiveRandomWriteTargets() const { return m_HasRandomWriteTargets; }

void* GfxDeviceClientCompute::NewComputeProgram(const uint8_t* code, uint32_t size)
{
    ThreadedComputeProgram* cell = VORNA_NEW(ThreadedComputeProgram, kMemGfxThread)();
    m_Programs.insert(cell);
    return m_Client.SendRecord<GfxCommand::NewComputeProgram>(cell, code, size);
}

void GfxDeviceClientCompute::DeleteComputeProgram(void* program)
{
    if (program == nullptr)
        return;
    // The set is consulted before the pointer is used, so a foreign pointer or a second deletion
    // ends in the error and is never dereferenced. After the erase the cell goes along with the
    // command and is not deleted here.
    if (m_Programs.erase(static_cast<ThreadedComputeProgram*>(program)) == 0)
    {
        ErrorString("GfxDevice: a compute program that is not one of this device's is not deleted");
        return;
    }
    Send<GfxCommand::DeleteComputeProgram>(program);
}

void GfxDeviceClientCompute::ReflectComputeProgram(void* program, ComputeKernelInfo* kernel,
                                                   dynamic_array<ComputeConstantBufferInfo>* constantBuffers,
                                                   dynamic_array<ComputeValueInfo>* globals, bool update)
{
    Send<GfxCommand::ReflectComputeProgram>(program, kernel, constantBuffers, globals, update);
}

// Hands out ids at once, without waiting for the device. The ids are the client's own; the map
// leads from each to a cell, and the executing side writes the real id into that cell. Callers
// thus never see a real id, and UploadComputeConstants sends the cells along so that the real ones
// can be found.
void GfxDeviceClientCompute::NewComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* outputs)
{
    if (count <= 0 || sizes == nullptr || outputs == nullptr)
    {
        if (count != 0)
            ErrorStringMsg("GfxDevice: %d compute constant buffers asked for without their sizes or outputs", count);
        return;
    }
    dynamic_array<ThreadedComputeConstantBuffer*> cells(kMemGfxThread);
    cells.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        ThreadedComputeConstantBuffer* cell = VORNA_NEW(ThreadedComputeConstantBuffer, kMemGfxThread)();
        cell->real = 0;
        cell->size = static_cast<int32_t>(sizes[i]);
        // Id 0 stays "no buffer", as the devices' own ids do.
        if (++m_LastConstantBufferId == 0)
            ++m_LastConstantBufferId;
        outputs[i] = m_LastConstantBufferId;
        m_ConstantBuffers[m_LastConstantBufferId] = cell;
        cells.push_back(cell);
    }
    // The array of cell pointers is local, which is fine because the payload copies the pointers
    // into the stream. The cells themselves stay alive, held by the map.
    m_Client.SendOrForward<GfxCommand::NewComputeConstantBuffers>({count, cells.data()});
}

void GfxDeviceClientCompute::DeleteComputeConstantBuffers(int32_t count, const uint32_t* buffers)
{
    if (count <= 0 || buffers == nullptr)
        return;
    dynamic_array<ThreadedComputeConstantBuffer*> cells(kMemGfxThread);
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = m_ConstantBuffers.find(buffers[i]);
        if (found == m_ConstantBuffers.end())
        {
            // Id 0 means no buffer and is skipped silently, while other unknown ids are reported.
            // Neither stops the remaining ids from being deleted.
            if (buffers[i] != 0)
                ErrorStringMsg("GfxDevice: compute constant buffer %u is not one of this device's", buffers[i]);
            continue;
        }
        cells.push_back(found->second);
        // The entry is erased inside the loop, so an id given twice in one call is sent once and
        // reported as unknown the second time.
        m_ConstantBuffers.erase(found);
    }
    if (!cells.empty())
        m_Client.SendOrForward<GfxCommand::DeleteComputeConstantBuffers>({int32_t(cells.size()), cells.data()});
}

void GfxDeviceClientCompute::NewComputeBuffer(uint32_t id, uint32_t count, uint32_t stride, const void* data, uint32_t type)
{
    Send<GfxCommand::NewComputeBuffer>(id, count, stride, data, type);
}

void GfxDeviceClientCompute::DeleteComputeBuffer(uint32_t id) { Send<GfxCommand::DeleteComputeBuffer>(id); }

// Sends nothing yet: the uniform is added to the program's staging bytes as a header followed by
// its value, and goes out with the next UploadComputeConstants for that program. Uniforms set
// without an upload simply pile up there.
void GfxDeviceClientCompute::SetComputeUniform(void* program, const ComputeValueInfo& parameter, uint32_t size,
                                               const void* data)
{
    if (program == nullptr || (size > 0 && data == nullptr))
    {
        ErrorString("GfxDevice: a compute uniform without its program or its value");
        return;
    }
    ThreadedComputeProgram& cell = *static_cast<ThreadedComputeProgram*>(program);
    const ThreadedComputeUniformHeader header = {parameter, size};
    const size_t start = cell.staged.size();
    // The value is padded with zeros to a multiple of 4, so the next header starts 4-aligned
    // relative to this one. A value of 10 bytes takes up 12 behind its header, and the header's
    // size field still says 10.
    cell.staged.resize(start + sizeof(header) + ((size_t(size) + 3) & ~size_t(3)), 0);
    std::memcpy(cell.staged.data() + start, &header, sizeof(header));
    if (size > 0)
        std::memcpy(cell.staged.data() + start + sizeof(header), data, size);
    ++cell.stagedCount;
}

// Sends the staged uniforms and the constant data as one command. It works on its own copy of the
// upload, since the count, the bindings and the dirty mask may have to be corrected before they
// travel.
void GfxDeviceClientCompute::UploadComputeConstants(void* program, const ComputeConstantUpload& upload, const void* data)
{
    if (program == nullptr)
        return;
    ThreadedComputeProgram& cell = *static_cast<ThreadedComputeProgram*>(program);
    GfxCommandCodec<GfxCommand::UploadComputeConstants>::Arguments a = {
        program, cell.stagedCount, cell.staged.size(), cell.staged.empty() ? nullptr : cell.staged.data(), upload, {}, 0,
        data};
    // The loop below indexes the fixed array of cells with this count, so it is held between 0 and
    // the size of that array.
    a.upload.count = std::clamp(upload.count, 0, int32_t(kMaxComputeConstantBuffers));
    // The worker puts the real ids in from the cells; the bytes go up to the furthest dirty end.
    for (int32_t i = 0; i < a.upload.count; ++i)
    {
        auto found = m_ConstantBuffers.find(upload.ids[i]);
        if (found == m_ConstantBuffers.end())
        {
            if (upload.ids[i] != 0)
                ErrorStringMsg("GfxDevice: compute constant buffer %u is not one of this device's", upload.ids[i]);
            // A buffer without a cell gets the binding -1, and its cell pointer stays null from
            // the initialisation above.
            a.upload.bindings[i] = -1;
            continue;
        }
        a.cells[i] = found->second;
        // Only dirty ranges count towards the data to send. Dirty ranges of 64 bytes at 0 and 32
        // bytes at 256 make it 288, including the gap between them. The sum is formed in 64 bits
        // so that a large offset plus its size does not wrap.
        if ((upload.dirtyMask >> i) & 1u)
            a.dataSize = std::max<uint64_t>(a.dataSize, uint64_t(upload.offsets[i]) + upload.sizes[i]);
    }
    // Without data there is nothing to upload, so the ranges are declared not dirty. The staged
    // uniforms and the buffer bindings are still sent.
    if (data == nullptr)
    {
        a.dataSize = 0;
        a.upload.dirtyMask = 0;
    }
    m_Client.SendOrForward<GfxCommand::UploadComputeConstants>(a);
    // The arguments point into the staging bytes, so these are cleared after the command has
    // copied or used them. The program then starts its next batch from empty.
    cell.staged.clear();
    cell.stagedCount = 0;
}

void GfxDeviceClientCompute::BindComputeResources(const ComputeResourceBindings& bindings)
{
    Send<GfxCommand::BindComputeResources>(bindings);
}

void GfxDeviceClientCompute::Dispatch(void* program, uint32_t x, uint32_t y, uint32_t z)
{
    Send<GfxCommand::Dispatch>(program, x, y, z);
}

void GfxDeviceClientCompute::DispatchDirect(void* program, uint32_t x, uint32_t y, uint32_t z)
{
    Send<GfxCommand::DispatchDirect>(program, x, y, z);
}

void GfxDeviceClientCompute::DispatchIndirect(void* program, uint32_t buffer, uint32_t offset)
{
    Send<GfxCommand::DispatchIndirect>(program, buffer, offset);
}

void GfxDeviceClientCompute::DrawProceduralGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    Send<GfxCommand::DrawProceduralGeometry>(topology, vertexCount, instanceCount);
}

void GfxDeviceClientCompute::DrawProceduralIndirectGeometry(GfxPrimitiveType topology, uint32_t buffer, uint32_t offset)
{
    Send<GfxCommand::DrawProceduralIndirectGeometry>(topology, buffer, offset);
}

// Builds a client and launches its worker, around a given real device or a newly made one. The
// state is adopted through the callback or, failing that, by LinkRealDevice. The threading mode is
// set before the client and its worker exist.
GfxDevice* CreateGfxDeviceClient(GfxDeviceRenderer renderer, uint32_t flags, GfxDevice* real)
{
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    PrintConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    SetGfxThreadingMode(threaded ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded);
    GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(threaded);
    GfxDevice* device = real != nullptr
                            ? client->GetWorker().LaunchWithDevice(real, threaded, &GfxDeviceClient::AdoptRealDeviceState, client)
                            : client->GetWorker().Launch(renderer, threaded, &GfxDeviceClient::AdoptRealDeviceState, client);
    if (device == nullptr)
    {
        // After a failed launch the mode goes back to direct and the client is deleted. With no
        // real device adopted, its destructors send neither compute deletions nor Quit.
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        VORNA_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    client->LinkRealDevice(device);
    return client;
}

// --- Display lists ---

void GfxDeviceClient::SetDeviceFlag(int32_t stencilBits)
{
    // The last value set while recording is kept for the list, because CallDisplayList sets it
    // again on the caller's side after each call.
    if (m_RecordingDepth > 0)
        m_RecordingDeviceFlag = stencilBits;
    GfxDeviceClientBase::SetDeviceFlag(stencilBits);
}

// Redirects the following commands into the recording stream until FinishDisplayList. Recordings
// do not nest, though other lists may be called while one is recorded.
bool GfxDeviceClient::StartDisplayList()
{
    if (m_RecordingDepth > 0)
    {
        ErrorString("GfxDevice: a display list is started while another one is recorded");
        return false;
    }
    // The stream is allocated for the first recording and kept for later ones, which
    // FinishDisplayList prepares by resetting its positions.
    if (m_RecordingStream.GetMode() != CommandStreamBuffer::kModeGrowable &&
        !m_RecordingStream.Allocate(CommandStreamBuffer::kModeGrowable, 0))
    {
        ErrorString("GfxDevice: the display-list stream could not be allocated");
        return false;
    }
    m_RecordingDepth = 1;
    // Recorded shader calls change the stage flags although nothing is bound yet, so the flags
    // from before the recording are saved here and restored at the end.
    std::copy(m_StageHasProgram, m_StageHasProgram + kShaderStageCount, m_MainStageHasProgram);
    m_RecordingShadersSet = false;
    m_RecordingDeviceFlag = 0;
    m_RecordingOnceOnly = false;
    m_CurrentStream = &m_RecordingStream;
    // Without a render thread this flag is normally off and calls would run at once; it is raised
    // so that they are written into the list instead.
    m_Serializing = true;
    return true;
}

// Closes the recording, puts the client back to where it was before, and then calls the new list,
// since what was recorded has not been executed so far. It returns true only when the caller
// receives a list to keep; on false the recorded work has still been called, unless no recording
// was open.
bool GfxDeviceClient::FinishDisplayList(GfxDisplayList** list, const ShaderPropertySheet* sheet)
{
    if (m_RecordingDepth == 0)
    {
        ErrorString("GfxDevice: a display list is finished that was not started");
        if (list != nullptr)
            *list = nullptr;
        return false;
    }
    GfxCommandWriter writer(m_RecordingStream);
    GfxCommandCodec<GfxCommand::EndDisplayList>::Arguments end{};
    WriteGfxCommand<GfxCommand::EndDisplayList>(writer, end);
    const bool onceOnly = m_RecordingOnceOnly;
    bool stageFlags[ThreadedDisplayList::kStageCount] = {};
    std::copy(m_StageHasProgram, m_StageHasProgram + std::min<int32_t>(kShaderStageCount, ThreadedDisplayList::kStageCount),
              stageFlags);
    // The list is built from the recording's buffer, patches and flags, so this has to come before
    // they are reset below.
    ThreadedDisplayList* recorded = VORNA_NEW(ThreadedDisplayList, kMemGfxDevice)(
        m_RecordingStream.GetBuffer(), m_RecordingStream.GetBufferSize(), m_RecordingPatches, m_RecordingShadersSet,
        stageFlags, m_RecordingDeviceFlag);

    // The new list holds the lists it calls, because its bytes contain plain pointers to them.
    for (ThreadedDisplayList* called : m_RecordingCalledLists)
        recorded->HoldCalledList(*called);
    m_RecordingCalledLists.clear();
    m_RecordingStream.ResetPositions();
    m_RecordingPatches.Clear();
    m_RecordingOnceOnly = false;
    m_RecordingShadersSet = false;
    m_RecordingDeviceFlag = 0;
    m_RecordingDepth = 0;
    m_Serializing = m_Threaded;
    m_CurrentStream = &m_MainStream;
    // The flags are restored before the call below, which then sets them from the list if the list
    // binds shaders.
    std::copy(m_MainStageHasProgram, m_MainStageHasProgram + kShaderStageCount, m_StageHasProgram);

    recorded->Call(sheet);
    // A list that depends on something supplied once, or that nobody asked for, is released right
    // after its call. A call sent through the main stream carries its own reference, so the list
    // lasts until the worker has run it.
    if (onceOnly || list == nullptr)
    {
        recorded->Release(kMemGfxDevice);
        if (list != nullptr)
            *list = nullptr;
        return false;
    }
    *list = recorded;
    return true;
}

// Computes the values that change from call to call from the sheet and the built-ins, then sends
// them with the list or applies them and runs the list at once. Afterwards the client's view of
// stages and device flag is brought to what the list leaves behind.
void GfxDeviceClient::CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet* sheet)
{
    uint32_t sizes[kPatchKindCount];
    uint32_t total = 0;
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        sizes[kind] = list.GetPatches().BlockSize(kind);
        total += sizes[kind];
    }
    // The blocks of the different kinds lie one after the other in a single scratch buffer. Sizes
    // of 16, 0 and 64 put the first block at 0, leave the second null and put the third at 16. The
    // pointers are taken after the resize, which may move the memory.
    m_PatchScratch.resize_uninitialized(total > 0 ? total : 1);
    uint8_t* blocks[kPatchKindCount];
    uint32_t offset = 0;
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        blocks[kind] = sizes[kind] > 0 ? m_PatchScratch.data() + offset : nullptr;
        offset += sizes[kind];
    }
    // A missing or empty sheet is passed on as a null reader, and the values are then computed
    // with the built-ins alone.
    if (sheet != nullptr && sheet->GetPropertyCount() > 0)
    {
        const ShaderPropertySheetReader reader(*sheet);
        list.ComputePatchValues(&reader, GetBuiltinParamValues(), blocks);
    }
    else
        list.ComputePatchValues(nullptr, GetBuiltinParamValues(), blocks);

    const uint8_t* const* values = blocks;
    if (m_Serializing)
    {
        // The call's reference: held by the list being recorded, or carried through the main
        // stream to the worker.
        GfxCommandPayload_CallDisplayList::Arguments arguments{&list, {}};
        for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
            arguments.blocks[kind] = values[kind];
        if (m_RecordingDepth > 0)
        {
            // The called list is noted only if its command was written. FinishDisplayList later
            // passes the noted lists to the new list, which holds them for as long as it refers to
            // them.
            if (Send<GfxCommand::CallDisplayList>(arguments))
                m_RecordingCalledLists.push_back(&list);
        }
        else
        {
            // The reference is taken before the command is sent, because the worker may run it and
            // drop the reference before Send returns. If nothing was sent, it is given back here.
            list.AddRef();
            if (!Send<GfxCommand::CallDisplayList>(arguments))
                list.Release(kMemGfxDevice);
        }
    }
    else
    {
        // On the direct route the values are written into the list itself before it is run, so the
        // order of these two calls matters.
        list.ApplyPatchValues(values);
        m_Worker->CallDisplayListDirect(list);
    }
    // A list that binds no shaders leaves the stages as they were. One that does replaces the
    // flags, so that HasProgramAtStage answers for the programs now bound.
    if (list.GetShadersSet())
        std::copy(list.GetStageFlags(), list.GetStageFlags() + std::min<int32_t>(kShaderStageCount, ThreadedDisplayList::kStageCount),
                  m_StageHasProgram);
    // Goes through the full setter, so a list called inside a recording also passes its flag on to
    // the list being recorded.
    SetDeviceFlag(list.GetDeviceFlag());
}
