/*
 * Executes the client's recorded command stream on the real device. A launch installs the device
 * and, when threaded, starts a thread that reads one command at a time from m_CurrentStream;
 * ExecuteCommand decodes it and the matching Run turns the client's records into the real objects
 * behind them before it calls the device. Display lists are replayed by pointing m_CurrentStream
 * at a stack of playback streams, so nested lists go through the same path as the main stream.
 * Results travel back through the records, atomic counters, a mutex-guarded snapshot and
 * semaphores. A launch must have succeeded before a command runs, since Run dereferences
 * m_RealDevice.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCodec.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The render surface flag a failed backend creation leaves on both records.

template <class T>
void DestroyRecord(T* record)
{
    // Client records are freed here, at their place in the stream, because commands recorded
    // earlier may still read them.
    VORNA_DELETE(record, kMemGfxThread);
}
}

// Both stream pointers start at the main stream; m_CurrentStream moves with display lists, while
// m_MainStream stays as the place to return to. The worker does not own this stream and must not
// outlive it while commands run.
GfxDeviceWorker::GfxDeviceWorker(int32_t nestingCapacity, CommandStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_Reader(*mainStream), m_NestingCapacity(nestingCapacity),
      m_ProgramRequests(CreateAtomicQueue())
{
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    // The thread goes first, because it uses the device and the request queue released below.
    // ProcessLoop leaves once m_Quit is set, and nothing here sets it, so the Quit command has to
    // be in the stream before the worker is destroyed.
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(true);
        VORNA_DELETE(m_Thread, kMemGfxThread);
        m_Thread = nullptr;
    }
    if (m_RealDevice != nullptr)
    {
        // The real device is destroyed on the thread that destroys the worker.
        ClaimBackendGfxDeviceThread();
        // An installed device is released through the backend's own call, another one is deleted
        // directly; one of the two runs, so the device is destroyed once.
        if (BackendGfxDevice() == m_RealDevice)
            ReleaseBackendGfxDevice();
        else
            VORNA_DELETE(m_RealDevice, kMemGfxDevice);
        m_RealDevice = nullptr;
    }
    DestroyAtomicQueue(m_ProgramRequests);
}

GfxDevice* GfxDeviceWorker::Launch(GfxDeviceRenderer renderer, bool threaded, PrepareFunction prepare, void* user)
{
    GfxDevice* device = CreateBackendGfxDevice(renderer);
    // On failure no member has been touched and no thread exists, so the worker can still be
    // destroyed or launched again.
    if (device == nullptr)
        return nullptr;
    return LaunchWithDevice(device, threaded, prepare, user);
}

GfxDevice* GfxDeviceWorker::LaunchWithDevice(GfxDevice* device, bool threaded, PrepareFunction prepare, void* user)
{
    if (device == nullptr)
        return nullptr;
    // All that the render thread reads without a lock (device, threadable side, frame count) is
    // set before Run starts it.
    m_RealDevice = device;
    // Null when the device does not implement the interface; SetShadersMainThread then falls back
    // to the device's own call.
    m_Threadable = dynamic_cast<GfxThreadableDevice*>(device);
    m_PresentedFrames.store(device->GetPresentedFrameCount());
    InstallBackendGfxDevice(device);
    if (prepare != nullptr)
        prepare(device, user);
    // Without a thread m_Thread stays null, IsThreaded answers false and the caller drives
    // ExecuteCommand itself.
    if (threaded)
    {
        m_Thread = VORNA_NEW(Thread, kMemGfxThread)();
        m_Thread->SetName(kThreadName);
        // Pairs with TakeContextOwnership at the start of ThreadMain. It has to come before Run,
        // or the new thread could ask for the context while this one still holds it; it comes
        // after `prepare`, which may therefore use the context.
        device->GiveUpContextOwnership();
        m_Thread->Run(&GfxDeviceWorker::ThreadMain, this, kThreadStackSize, GetThreadProcessor());
        m_Thread->SetPriority(GetThreadPriority());
    }
    return device;
}

void* GfxDeviceWorker::ThreadMain(void* self)
{
    // The context is taken and the backend claimed before the start hook and the first command, as
    // both may call the device.
    GfxDeviceWorker* worker = static_cast<GfxDeviceWorker*>(self);
    worker->m_RealDevice->TakeContextOwnership();
    ClaimBackendGfxDeviceThread();
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(worker->m_RealDevice))
        threadable->OnRenderThreadStart(true);
    worker->ProcessLoop();
    return nullptr;
}

void GfxDeviceWorker::ReportUnhandledCommand(int32_t id) { AbortOnUnhandledGfxCommand(id, m_LastCommand); }

// Inline into the loops that run the stream command after command.
__attribute__((always_inline)) bool GfxDeviceWorker::ExecuteCommand(CommandStreamBuffer& stream)
{
    // Set anew for each command, since the previous one may have entered or left a display list.
    m_Reader.SetStream(stream);
    const int32_t id = m_Reader.ReadCommandId();
    // The command's case of the switch knows its flags: no table lookup per command.
    const int32_t flags = RunGfxCommand(m_Reader, id, *this);
    // Negative flags mean the command did not run. An unassigned id does not come back from
    // ReportUnhandledCommand; other negative values reach the error below.
    if (flags < 0)
    {
        if (flags == kGfxCommandUnassigned)
            ReportUnhandledCommand(id);
        ErrorStringMsg("GfxDevice: command %d could not be read (Last command: %d)", id, m_LastCommand);
        // After an unreadable command the start of the next one is unknown. In the threaded stream
        // that ends the loop; in another mode m_Quit keeps its value and the caller leaves the
        // list instead.
        m_Quit = m_Quit || stream.GetMode() == CommandStreamBuffer::kModeThreaded;
        return false;
    }
    // Updated after the command has run, so an error raised while reading the next command names
    // the one before it.
    m_LastCommand = id;
    // Signalled after Run has returned, so a client woken here finds the results written.
    if ((flags & kGfxCommandSync) != 0)
        m_CommandDone.Signal();
    m_Reader.EndCommand(static_cast<uint32_t>(flags));
    return !m_Quit;
}

void GfxDeviceWorker::ProcessLoop()
{
    // ExecuteCommand also returns false after Quit, so the loop tests m_Quit itself and does not
    // take false as the end.
    while (!m_Quit)
    {
        // The hooks of the push close the pool, even when the command destroyed the device
        // that installed them.
        const GfxAutoreleasePoolHooks* hooks = GetGfxAutoreleasePoolHooks();
        // One pool per command: objects autoreleased by a command go at its end and do not pile up
        // for the life of the thread.
        void* pool = hooks != nullptr ? hooks->push() : nullptr;
        // Kept from before the command, which may switch streams. The comparison below then makes
        // sure that the list popped is the one that failed and not its caller.
        CommandStreamBuffer& stream = *m_CurrentStream;
        // A list that cannot be read on is left (the error is logged).
        if (!ExecuteCommand(stream) && m_PlaybackDepth > 0 && &stream == m_CurrentStream)
            PopDisplayList();
        if (hooks != nullptr)
            hooks->pop(pool);
    }
}

void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList& list)
{
    // The smaller limit wins, because the playback arrays have kMaxPlaybackDepth (4) slots: a
    // nesting capacity of 10 gives 4, one of 2 gives 2. A refused call changes nothing, and
    // reading goes on behind it in the calling stream.
    const int32_t capacity = std::min<int32_t>(m_NestingCapacity, kMaxPlaybackDepth);
    if (m_PlaybackDepth >= capacity)
    {
        ErrorStringMsg("GfxDevice: display lists are called at most %d deep; a deeper call is left out", capacity);
        return;
    }
    // This reference belongs to the replay and is given back in PopDisplayList; it keeps the bytes
    // that the playback stream reads alive.
    list.AddRef();
    // Each depth has its own stream object, so the caller's stream keeps its read position: a list
    // called at depth 1 uses slot 1 while slot 0 waits.
    CommandStreamBuffer& stream = m_PlaybackStreams[m_PlaybackDepth];
    stream.CommandStreamBufferExternal(list.GetMutableData(), static_cast<uint32_t>(list.GetData().size()));
    m_PlaybackLists[m_PlaybackDepth] = &list;
    ++m_PlaybackDepth;
    m_CurrentStream = &stream;
}

void GfxDeviceWorker::PopDisplayList()
{
    // At depth 0 there is no slot to leave, and the decrement would index the arrays with -1.
    if (m_PlaybackDepth == 0)
    {
        ErrorString("GfxDevice: the end of a display list outside a replay");
        return;
    }
    --m_PlaybackDepth;
    // The pointer is saved and the stream freed before the release at the end, since that release
    // may destroy the list and the bytes the stream was set up on.
    ThreadedDisplayList* list = m_PlaybackLists[m_PlaybackDepth];
    m_PlaybackLists[m_PlaybackDepth] = nullptr;
    m_PlaybackStreams[m_PlaybackDepth].Free();
    // Going from depth 2 to 1 resumes the stream in slot 0, the list that made the call; going
    // from 1 to 0 resumes the main stream.
    m_CurrentStream = m_PlaybackDepth > 0 ? &m_PlaybackStreams[m_PlaybackDepth - 1] : m_MainStream;
    list->Release(kMemGfxDevice);
}

void GfxDeviceWorker::CallDisplayListDirect(ThreadedDisplayList& list)
{
    // The depth is noted before the push, so the loop ends when this list is done even if it was
    // called inside another replay. From 0, a list calling a second one runs 1, 2, 1, 0. A refused
    // push leaves the depth unchanged and the loop does not run.
    const int32_t depth = m_PlaybackDepth;
    PushDisplayList(list);
    while (m_PlaybackDepth > depth)
    {
        CommandStreamBuffer& stream = *m_CurrentStream;
        if (!ExecuteCommand(stream) && m_PlaybackDepth > depth && &stream == m_CurrentStream)
            PopDisplayList();
    }
}

void GfxDeviceWorker::WaitForFence(uint32_t fence)
{
    // The signed difference keeps the order across a wrap as long as the two numbers are less than
    // 2^31 apart. Fence 2 with 0xFFFFFFFF completed gives 3 and waits; fence 5 with 7 completed
    // gives -2 and returns. The loop tests again after each wake-up, since a signal may belong to
    // an earlier fence.
    while (static_cast<int32_t>(fence - m_CompletedFences.load()) > 0)
        m_FenceDone.WaitForSignal();
}

void GfxDeviceWorker::CopyStatsSnapshot(GfxDeviceStats& target)
{
    // The lock keeps a StatsSync on the render thread from changing the counters during the copy.
    // The figures are those of the last StatsSync command, not the device's current ones.
    Mutex::AutoLock lock(m_StatsMutex);
    target.CopyCountersFrom(m_StatsSnapshot);
}

void GfxDeviceWorker::QueueProgramRequest(GpuProgramRequest* request)
{
    // The node carries just the pointer, so the request and what it points to must live until
    // `done` is signalled. Queuing creates nothing by itself: the queue is served when a
    // NewGpuProgram command runs.
    AtomicNode* node = VORNA_NEW(AtomicNode, kMemThread)();
    node->Set(0, request);
    m_ProgramRequests->Enqueue(node);
}

void GfxDeviceWorker::ServeProgramRequests()
{
    // Empties the whole queue, so one command may serve several requests and a later one may find
    // none left.
    while (AtomicNode* node = m_ProgramRequests->Dequeue())
    {
        GpuProgramRequest* request = static_cast<GpuProgramRequest*>(node->Get(0));
        VORNA_DELETE(node, kMemThread);
        request->result = m_RealDevice->NewGpuProgram(request->type, request->source, *request->outputs);
        // The result is stored first, and the request is not touched after the signal: the waiting
        // client may already have destroyed it.
        request->done.Signal();
    }
}

// Each instantiation keeps one branch of this chain. The order matters: commands that need work of
// their own are named before the general Compute, Stereo and device branches, which would
// otherwise take them.
template <GfxCommand C, class Arguments>
void GfxDeviceWorker::Run(Arguments& a, void* result)
{
    using Codec = GfxCommandCodec<C>;
    GfxDevice& real = *m_RealDevice;
    gfxclient::Translator translate(real);
    if constexpr (Codec::kKind == gfxcommand::PayloadKind::Record)
    {
        // The real object lands in the client's record.
        if constexpr (Codec::kTarget == gfxcommand::Target::Compute)
        {
            // Without a compute interface nothing is called and the record's `real` stays as the
            // client left it.
            if (GfxDeviceCompute* compute = real.GetCompute())
                CallGfxCommand<C>(*compute, a.call, &a.record->real, translate);
        }
        else
            CallGfxCommand<C>(real, a.call, &a.record->real, translate);
    }
    else if constexpr (C == GfxCommand::FreeBuffer)
    {
        // The record must exist, but its real buffer may be null, as with a device that makes no
        // buffers; the record is then freed alone.
        ThreadedBuffer* buffer = static_cast<ThreadedBuffer*>(std::get<0>(a));
        if (buffer->real != nullptr)
            real.FreeBuffer(buffer->real);
        DestroyRecord(buffer);
    }
    else if constexpr (C == GfxCommand::DeleteGPUSkinPoseBuffer)
    {
        ThreadedGPUSkinPoseBuffer* buffer = static_cast<ThreadedGPUSkinPoseBuffer*>(std::get<0>(a));
        if (buffer->real != nullptr)
            real.DeleteGPUSkinPoseBuffer(buffer->real);
        DestroyRecord(buffer);
    }
    else if constexpr (C == GfxCommand::SetGpuSkinPoses)
    {
        auto& [buffer, poses, count] = a;
        real.SetGpuSkinPoses(static_cast<ThreadedGPUSkinPoseBuffer*>(buffer)->real, poses, count);
    }
    else if constexpr (C == GfxCommand::QueueGpuSkinning)
    {
        // Null poses are allowed and passed on as null; other poses are replaced by the real
        // buffer in their record.
        auto& [source, skin, poses, destination, vertexCount, bonesPerVertex, channels, last] = a;
        real.QueueGpuSkinning(translate(source), gfxclient::Real(skin),
                              poses != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(poses)->real : nullptr,
                              gfxclient::Real(destination), vertexCount, bonesPerVertex, channels, last);
    }
    else if constexpr (C == GfxCommand::FreeSurfaceRecord)
    {
        ClientRenderSurface* surface = reinterpret_cast<ClientRenderSurface*>(std::get<0>(a));
        if (surface->real != nullptr)
            real.FreeSurfaceRecord(surface->real);
        VORNA_FREE(kMemGfxThread, surface);
    }
    else if constexpr (C == GfxCommand::CreateColorSurfaceBackend || C == GfxCommand::CreateDepthSurfaceBackend)
    {
        ClientRenderSurface* surface = reinterpret_cast<ClientRenderSurface*>(std::get<0>(a));
        // Without a real surface there is nothing to create, and the record's flags stay
        // unchanged.
        if (surface->real == nullptr)
            return;
        // The client's description overwrites the base part of the real surface, so the backend
        // creates from the client's current values; what the real surface holds beyond the base is
        // kept.
        std::memcpy(surface->real, &surface->base, sizeof(RenderSurfaceBase));
        bool created;
        if constexpr (C == GfxCommand::CreateColorSurfaceBackend)
            created = real.CreateColorSurfaceBackend(surface->real, std::get<1>(a));
        else
            created = real.CreateDepthSurfaceBackend(surface->real, std::get<1>(a));
        if (!created)
        {
            // Both need the flag set separately, because the copy above was made before the
            // creation and later changes to one do not reach the other.
            surface->real->AddFlags(RenderSurfaceFlags::NoStorage);
            surface->base.AddFlags(RenderSurfaceFlags::NoStorage);
        }
    }
    else if constexpr (C == GfxCommand::ApplyPropertySheetCopy)
    {
        // Rebuilt from the bytes in the command for this one call; when they cannot be read, the
        // device's properties stay as they were.
        ShaderPropertySheet sheet(kMemTempAlloc);
        if (sheet.ReadFromCommandStream(static_cast<const uint8_t*>(a.bytes), a.size))
            real.ApplyPropertySheetCopy(sheet);
    }
    else if constexpr (C == GfxCommand::ApplyPropertySheetShared)
    {
        // The reference the client took for the command.
        const ShaderPropertySheet* sheet = std::get<0>(a);
        // Applied before the release, which may destroy the sheet.
        real.ApplyPropertySheetShared(*sheet);
        const_cast<ShaderPropertySheet*>(sheet)->Release(sheet->GetMemoryLabel());
    }
    else if constexpr (C == GfxCommand::SetShadersMainThread)
    {
        if (m_Threadable != nullptr)
            m_Threadable->BindProgramsOnDeviceThread(a.bindings);
        else
            real.SetShadersMainThread(a.bindings);
    }
    else if constexpr (C == GfxCommand::ScheduleGeometryJobs || C == GfxCommand::ScheduleDynamicVBOGeometryJobs)
    {
        // The jobs name the client's buffer records.
        const JobFunc function = std::get<0>(a);
        const GeometryJobInstruction* instructions = std::get<1>(a);
        const uint32_t count = std::get<2>(a);
        // The buffers are replaced in a copy, so the command's own instructions keep naming the
        // client's records.
        dynamic_array<GeometryJobInstruction> jobs(kMemTempAlloc);
        jobs.assign(instructions, instructions + count);
        for (GeometryJobInstruction& job : jobs)
        {
            job.vertexBuffer = gfxclient::Real(job.vertexBuffer);
            job.indexBuffer = gfxclient::Real(job.indexBuffer);
        }
        if constexpr (C == GfxCommand::ScheduleGeometryJobs)
            real.ScheduleGeometryJobs(function, jobs.data(), count);
        else
            real.ScheduleDynamicVBOGeometryJobs(function, jobs.data(), count, std::get<3>(a), std::get<4>(a));
    }
    else if constexpr (C == GfxCommand::PresentFrame)
    {
        real.PresentFrame();
        // Stored before the signal, so a client coming back from WaitForPresent reads the count
        // that includes this frame.
        m_PresentedFrames.store(real.GetPresentedFrameCount());
        // Bit 0 asks for the signal: 1 and 3 signal, 0 and 2 do not. A client must wait only for
        // presents it sent with the bit, or the semaphore and its waits fall out of step.
        if ((a.signalPresent & 1u) != 0)
            m_PresentDone.Signal();
    }
    else if constexpr (C == GfxCommand::IssueCPUFence)
    {
        // Published before the fence count moves, so a client woken by the fence does not get
        // ahead of the stream's published reads.
        m_CurrentStream->PublishReads();
        // Zero is the count before the first fence and is skipped on a wrap: 0xFFFFFFFF is
        // followed by 1. The client's numbering has to skip it too.
        uint32_t next = m_CompletedFences.load() + 1;
        if (next == 0)
            next = 1;
        // The count is stored before the signal: a waiter woken first would read the old count and
        // go back to sleep.
        m_CompletedFences.store(next);
        m_FenceDone.Signal();
    }
    else if constexpr (C == GfxCommand::Quit)
    {
        // The thread that destroys the device takes its context next.
        if (m_Thread != nullptr)
            real.GiveUpContextOwnership();
        // Makes ExecuteCommand return false, so ProcessLoop ends after this command and the thread
        // can exit.
        m_Quit = true;
    }
    else if constexpr (C == GfxCommand::EndBufferWrite)
    {
        GfxBuffer* buffer = gfxclient::Real(a.buffer);
        // A device that makes no buffers (the null device) has nothing to write into.
        if (buffer == nullptr)
            return;
        // With a 256-byte buffer, offset 200 and size 100 end at 300 and are refused. The two
        // single tests catch an offset or size so large that the sum wraps round to a small
        // number.
        if (buffer->size < a.offset + a.size || buffer->size < a.offset || buffer->size < a.size)
        {
            ErrorString("Illegal offset/size in BeginBufferWrite()");
            return;
        }
        // The client's bytes came with the command, so mapping, copying and ending the write all
        // happen here in one go.
        void* mapped = real.BeginBufferWrite(buffer, static_cast<uint32_t>(a.offset), static_cast<uint32_t>(a.size));
        if (mapped != nullptr && a.size > 0)
            std::memcpy(mapped, a.data, a.size);
        real.EndBufferWrite(buffer, static_cast<uint32_t>(a.size));
    }
    else if constexpr (C == GfxCommand::DrawFromBuffers)
    {
        // The streams name the client's buffer records.
        auto& [indexBuffer, sources, streamCount, ranges, rangeCount, declaration, bindings] = a;
        // A local copy, so the command keeps the client's records; streams beyond the array's
        // kMaxVertexStreams + 2 entries are left out.
        VertexStreamSource streams[kMaxVertexStreams + 2];
        const int32_t count = std::min<int32_t>(streamCount, int32_t(kMaxVertexStreams + 2));
        for (int32_t i = 0; i < count; ++i)
        {
            streams[i] = sources[i];
            streams[i].buffer = gfxclient::Real(streams[i].buffer);
        }
        real.DrawFromBuffers(gfxclient::Real(indexBuffer), streams, count, ranges, rangeCount, translate(declaration),
                             bindings);
    }
    else if constexpr (C == GfxCommand::DynamicVBOChunk)
    {
        // Starts as the client's handle and receives the real chunk from GetChunk; a.handle keeps
        // the client's id, needed below.
        DynamicVBOChunkHandle handle = a.handle;
        // On this return m_LastChunkClientId still names the earlier chunk, so a draw with a
        // different id is skipped.
        if (!real.IsDeviceUsable() ||
            !real.GetDynamicVBO().GetChunk(a.stride, a.vertexCount, a.indexCount, a.topology, &handle))
            return;
        if (handle.vertexPointer != nullptr)
            std::memcpy(handle.vertexPointer, a.vertices, GfxCommandPayload_DynamicVBOChunk::VertexBytes(a));
        // Indices are two bytes each: 6 indices copy 12 bytes. A chunk without indices skips this.
        if (handle.indexPointer != nullptr && a.indices != nullptr)
            std::memcpy(handle.indexPointer, a.indices, size_t(a.indexCount) * 2);
        real.GetDynamicVBO().ReleaseChunk(handle, a.vertexCount, a.indexCount);
        // The client's id is stored beside the real handle because the draw command knows just the
        // client's id.
        m_LastChunkClientId = a.handle.id;
        m_LastChunk = handle;
    }
    else if constexpr (C == GfxCommand::DynamicVBODraw)
    {
        // The last chunk filled is the one that can be drawn, any number of times; a draw naming
        // another id does nothing.
        if (!real.IsDeviceUsable() || a.handle.id != m_LastChunkClientId)
            return;
        real.GetDynamicVBO().DrawChunk(m_LastChunk, a.bindings, a.channelMask, translate(a.declaration),
                                       a.paramCount > 0 ? a.params : nullptr, a.paramCount);
    }
    else if constexpr (C == GfxCommand::ResetStateForContext)
    {
        real.ResetStateForContext();
        // Follows the reset, so the client's records take the main surfaces the device has
        // afterwards.
        gfxclient::AdoptRealMainSurfaces(real, a.color, a.depth);
    }
    else if constexpr (C == GfxCommand::StatsSync)
    {
        // The same lock as in CopyStatsSnapshot, so the client does not read counters halfway
        // through an update.
        Mutex::AutoLock lock(m_StatsMutex);
        m_StatsSnapshot.CopyCountersFrom(real.GetStats());
    }
    else if constexpr (C == GfxCommand::GiveUpContextOwnership)
    {
        // The client gives the context back.
        real.TakeContextOwnership();
        // The commands are named from the client's side and mirrored here: when the client gives
        // up the context this thread takes it, and the reverse in the branch below.
        ClaimBackendGfxDeviceThread();
    }
    else if constexpr (C == GfxCommand::TakeContextOwnership)
        real.GiveUpContextOwnership();
    else if constexpr (C == GfxCommand::NewGpuProgram)
        ServeProgramRequests();
    else if constexpr (C == GfxCommand::CallDisplayList)
    {
        ThreadedDisplayList* list = static_cast<ThreadedDisplayList*>(a.list);
        if (list == nullptr)
        {
            ErrorString("GfxDevice: a display-list call without a list");
            return;
        }
        // Patched before the push, so the replay reads the new values from its first command.
        list->ApplyPatchValues(a.blocks);
        // A call in the main stream carries a reference of the client's; a call inside a list is
        // held by that list.
        const bool fromMainStream = m_PlaybackDepth == 0;
        // The depth was read before this push, which changes it. The push adds the replay's
        // reference before the client's is released, so a count of 1 goes to 2 and back to 1 and
        // the list survives until its end. A refused push still releases the client's reference.
        PushDisplayList(*list);
        if (fromMainStream)
            list->Release(kMemGfxDevice);
    }
    else if constexpr (C == GfxCommand::EndDisplayList)
        PopDisplayList();
    else if constexpr (Codec::kTarget == gfxcommand::Target::Compute)
    {
        GfxDeviceCompute* compute = real.GetCompute();
        if (compute == nullptr)
            return;
        if constexpr (C == GfxCommand::DeleteComputeProgram)
        {
            // The cell is freed even when no real program was ever created for it.
            ThreadedComputeProgram* cell = static_cast<ThreadedComputeProgram*>(std::get<0>(a));
            if (cell == nullptr)
                return;
            if (cell->real != nullptr)
                compute->DeleteComputeProgram(cell->real);
            VORNA_DELETE(cell, kMemGfxThread);
        }
        else if constexpr (C == GfxCommand::NewComputeConstantBuffers || C == GfxCommand::DeleteComputeConstantBuffers)
        {
            // One array serves both commands: it holds the sizes to create with, or the real ids
            // to delete.
            dynamic_array<uint32_t> values(size_t(a.count), 0u, kMemGfxThread);
            for (int32_t i = 0; i < a.count; ++i)
                values[i] = C == GfxCommand::NewComputeConstantBuffers ? uint32_t(a.cells[i]->size) : a.cells[i]->real;
            if constexpr (C == GfxCommand::NewComputeConstantBuffers)
            {
                dynamic_array<uint32_t> ids(size_t(a.count), 0u, kMemGfxThread);
                compute->NewComputeConstantBuffers(a.count, values.data(), ids.data());
                // The new ids go into the cells, where later commands look them up.
                for (int32_t i = 0; i < a.count; ++i)
                    a.cells[i]->real = ids[i];
            }
            else
            {
                // The device gets the ids from the copied array, before the cells that held them
                // are freed.
                compute->DeleteComputeConstantBuffers(a.count, values.data());
                for (int32_t i = 0; i < a.count; ++i)
                    VORNA_DELETE(a.cells[i], kMemGfxThread);
            }
        }
        else if constexpr (C == GfxCommand::UploadComputeConstants)
        {
            void* program = gfxclient::RealComputeProgram(a.program);
            const uint8_t* values = static_cast<const uint8_t*>(a.values);
            // The values are a run of headers, each followed by its data padded to four bytes. The
            // offset does not pass a.size, so the subtractions below cannot wrap.
            size_t offset = 0;
            for (uint32_t i = 0; i < a.count; ++i)
            {
                ThreadedComputeUniformHeader header;
                if (values == nullptr || a.size - offset < sizeof(header))
                {
                    ErrorString("GfxDevice: the compute uniforms of an upload end early");
                    break;
                }
                std::memcpy(&header, values + offset, sizeof(header));
                offset += sizeof(header);
                // Rounds up to a multiple of four: a size of 6 moves on by 8, a size of 8 by 8.
                // The device still gets the unpadded size.
                const size_t padded = (size_t(header.size) + 3) & ~size_t(3);
                // Uniforms set before the break stay set, and the constant buffers are still
                // uploaded after the loop.
                if (a.size - offset < padded)
                {
                    ErrorString("GfxDevice: the compute uniforms of an upload end early");
                    break;
                }
                if (program != nullptr)
                    compute->SetComputeUniform(program, header.parameter, header.size, values + offset);
                offset += padded;
            }
            // The ids are filled into a copy, so the command's own upload stays as recorded; an
            // empty cell gives id 0, and entries from kMaxComputeConstantBuffers on are not
            // touched.
            ComputeConstantUpload upload = a.upload;
            for (int32_t i = 0; i < upload.count && i < kMaxComputeConstantBuffers; ++i)
                upload.ids[i] = a.cells[i] != nullptr ? a.cells[i]->real : 0;
            if (program != nullptr)
                compute->UploadComputeConstants(program, upload, a.data);
        }
        else
        {
            // Commands on a program carry its cell first.
            if constexpr (std::tuple_size_v<Arguments> > 0)
                if constexpr (std::is_same_v<std::tuple_element_t<0, Arguments>, void*>)
                    std::get<0>(a) = gfxclient::RealComputeProgram(std::get<0>(a));
            CallGfxCommand<C>(*compute, a, result, translate);
        }
    }
    else if constexpr (Codec::kTarget == gfxcommand::Target::Stereo)
    {
        // Without a stereo interface the call is left out and `result` keeps what the caller put
        // there.
        if (GfxDeviceStereo* stereo = real.GetStereo())
            CallGfxCommand<C>(*stereo, a, result, translate);
    }
    else
    {
        // A device command added with a custom payload but no branch above stops the build here,
        // instead of being passed on untranslated.
        static_assert(Codec::kKind != gfxcommand::PayloadKind::Custom, "every command with a payload of its own is executed above");
        CallGfxCommand<C>(real, a, result, translate);
    }
}

// Every command's execution, for the client's calls outside the stream (SendOrForward) in a file
// of its own.
#define GFX_COMMAND(id, name, target, flags, payload)                                              \
    template void GfxDeviceWorker::Run<GfxCommand::name, GfxCommandCodec<GfxCommand::name>::Arguments>( \
        GfxCommandCodec<GfxCommand::name>::Arguments&, void*);
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
