// The device the engine calls when the real device runs behind a render thread: every operation
// is written into the render command stream for the worker (or, when no thread runs, called on the
// real device at once); getters are answered from mirrors and created objects are client-side
// records handed out at once (ThreadedResources.h). Only the operations the command table marks
// synchronous wait for the render thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceStereo.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCodec.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

// Commands a display list must not repeat: a recording that writes one is played once and given
// up.
constexpr bool IsOnceOnlyGfxCommand(GfxCommand command)
{
    switch (command)
    {
    case GfxCommand::DestroySubProgram:
    case GfxCommand::DeleteGpuProgram:
    case GfxCommand::CreateTexture2DWithData:
    case GfxCommand::UpdateTextureRegion2D:
    case GfxCommand::CreateCubemapWithData:
    case GfxCommand::CreateVolumeTextureWithData:
    case GfxCommand::CreateArrayTextureWithData:
    case GfxCommand::CopyTexture:
    case GfxCommand::CopyTextureElement:
    case GfxCommand::CopyTextureRegion:
    case GfxCommand::CreateSparseTextureStorage:
    case GfxCommand::UpdateSparseTextureTile:
    case GfxCommand::SetTextureDebugLabel:
    case GfxCommand::SetSurfaceDebugLabel:
    case GfxCommand::SetBufferDebugLabel:
    case GfxCommand::SetGpuProgramDebugLabel:
    case GfxCommand::WriteComputeBuffer:
    case GfxCommand::NewComputeProgram:
        return true;
    default:
        return false;
    }
}

// Releases other threads make (a mesh or shader freed by the batch-delete thread): they wait in the
// client until the main thread writes its next command.
constexpr bool IsDeferredFromOtherThreads(GfxCommand command)
{
    return command == GfxCommand::DestroySubProgram || command == GfxCommand::ReleaseSharedMeshData ||
           command == GfxCommand::ReleaseSharedTextureData || command == GfxCommand::ReleaseThreadSharedObject ||
           command == GfxCommand::FreeBuffer || command == GfxCommand::DeleteGpuProgram;
}

// The client's state and the device calls as their entries' command columns route them: an
// operation with a command of its parameters is written while the client serialises and called on
// the real device otherwise; the base's own local operations keep the base behaviour; the other
// calls without a command go to the real device. GfxDeviceClient implements the calls with
// payloads of their own (and those marked ByClient), and overrides what needs more.
class GfxDeviceClientBase : public GfxDevice
{
public:
    GfxDeviceClientBase(bool threaded, uint32_t streamSize);
    ~GfxDeviceClientBase() override;

    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serializing; }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker& GetWorker() { return *m_Worker; }
    CommandStreamBuffer& GetMainStream() { return m_MainStream; }
    CommandStreamBuffer& GetCurrentStream() { return *m_CurrentStream; }

    // Each entry by its command column: a command of the call's parameters (Args, Data, Array) is
    // sent from here; a Record, a Custom payload or ByClient is the client's own override (it
    // makes the record, or writes the payload or other commands), declared again pure here so that
    // the client cannot build without it; a call without a command keeps the base behaviour (Local
    // Base) or runs on the real device at once, and is never Queued or Handle.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    GFX_CLIENT_CALL(kind, implementation, returnType, name, parameters, arguments, GFX_DEVICE_CALL_COMMAND_##command)
#define GFX_CLIENT_CALL(...) GFX_CLIENT_CALL_PARTS(__VA_ARGS__)
#define GFX_CLIENT_CALL_PARTS(kind, implementation, returnType, name, parameters, arguments, id, flags, payload) \
    GFX_COMMAND_CAT(GFX_CLIENT_ROUTE_, GFX_COMMAND_KIND(payload))(kind, implementation, returnType, name, parameters, arguments)
#define GFX_CLIENT_ROUTE_Args(kind, implementation, returnType, name, parameters, arguments) \
    returnType name parameters override { return Self().Route<&GfxDevice::name, GfxCommand::name> arguments; }
#define GFX_CLIENT_ROUTE_Data GFX_CLIENT_ROUTE_Args
#define GFX_CLIENT_ROUTE_Array GFX_CLIENT_ROUTE_Args
#define GFX_CLIENT_ROUTE_Custom(kind, implementation, returnType, name, parameters, arguments) \
    returnType name parameters override = 0;
#define GFX_CLIENT_ROUTE_Record GFX_CLIENT_ROUTE_Custom
#define GFX_CLIENT_ROUTE_ByClient GFX_CLIENT_ROUTE_Custom
#define GFX_CLIENT_ROUTE_Direct(kind, implementation, returnType, name, parameters, arguments)                  \
    static_assert(GfxDeviceCallKind::kind != GfxDeviceCallKind::Queued &&                                       \
                      GfxDeviceCallKind::kind != GfxDeviceCallKind::Handle,                                     \
                  #name " would run on the calling thread behind a render thread: give it a command or mark it " \
                        "ByClient in GfxDeviceCalls.inc");                                                       \
    returnType name parameters override { GFX_CLIENT_DIRECT_##kind##_##implementation(name, arguments) }
#define GFX_CLIENT_DIRECT_Local_Base(name, arguments) return GfxDevice::name arguments;
#define GFX_CLIENT_DIRECT_Local_Pure(name, arguments) return Self().Forward<&GfxDevice::name> arguments;
#define GFX_CLIENT_DIRECT_Sync_Base GFX_CLIENT_DIRECT_Local_Pure
#define GFX_CLIENT_DIRECT_Sync_Pure GFX_CLIENT_DIRECT_Local_Pure
#define GFX_CLIENT_DIRECT_Queued_Base GFX_CLIENT_DIRECT_Local_Pure
#define GFX_CLIENT_DIRECT_Queued_Pure GFX_CLIENT_DIRECT_Local_Pure
#define GFX_CLIENT_DIRECT_Handle_Base GFX_CLIENT_DIRECT_Local_Pure
#define GFX_CLIENT_DIRECT_Handle_Pure GFX_CLIENT_DIRECT_Local_Pure
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_CLIENT_DIRECT_Handle_Pure
#undef GFX_CLIENT_DIRECT_Handle_Base
#undef GFX_CLIENT_DIRECT_Queued_Pure
#undef GFX_CLIENT_DIRECT_Queued_Base
#undef GFX_CLIENT_DIRECT_Sync_Pure
#undef GFX_CLIENT_DIRECT_Sync_Base
#undef GFX_CLIENT_DIRECT_Local_Pure
#undef GFX_CLIENT_DIRECT_Local_Base
#undef GFX_CLIENT_ROUTE_Direct
#undef GFX_CLIENT_ROUTE_ByClient
#undef GFX_CLIENT_ROUTE_Record
#undef GFX_CLIENT_ROUTE_Custom
#undef GFX_CLIENT_ROUTE_Array
#undef GFX_CLIENT_ROUTE_Data
#undef GFX_CLIENT_ROUTE_Args
#undef GFX_CLIENT_CALL_PARTS
#undef GFX_CLIENT_CALL
#undef GFX_DEVICE_CALL
#pragma GCC diagnostic pop

protected:
    // Whether a command with these table flags is written now (else the real device is called).
    bool Serializes(uint32_t flags) const
    {
        if (!m_Serializing)
            return false;
        if ((flags & (kGfxCommandSync | kGfxCommandThreadedOnly)) != 0)
            return m_Threaded;
        return true;
    }
    // Writes the command; a synchronous one goes to the main stream and is waited for.
    template <GfxCommand C>
    bool Send(typename GfxCommandCodec<C>::Arguments& arguments, void* result = nullptr)
    {
        constexpr bool kSync = (GfxCommandCodec<C>::kFlags & kGfxCommandSync) != 0;
        // The stream has one writer, the main thread.
        if (m_Threaded && !Thread::CurrentThreadIsMainThread())
        {
            if constexpr (IsDeferredFromOtherThreads(C))
            {
                Mutex::AutoLock lock(m_DeferredMutex);
                m_Deferred.push_back(DeferredCommand{C, const_cast<void*>(static_cast<const void*>(std::get<0>(arguments)))});
                m_HasDeferred.store(true, std::memory_order_release);
                return true;
            }
            else
            {
                ErrorStringMsg("GfxDevice: command %d was asked for on a thread other than the main thread and is left out",
                               int32_t(C));
                return false;
            }
        }
        if (m_HasDeferred.load(std::memory_order_acquire))
            WriteDeferredCommands();
        GfxCommandWriter writer(kSync ? m_MainStream : *m_CurrentStream);
        if (!WriteGfxCommand<C>(writer, arguments, result))
            return false;
        if constexpr (IsOnceOnlyGfxCommand(C))
            m_RecordingOnceOnly = m_RecordingOnceOnly || m_RecordingDepth > 0;
        if constexpr (kSync)
            m_Worker->WaitForCommandDone();
        return true;
    }
    template <auto F, class... V>
    typename gfxcommand::Call<decltype(F)>::Result Forward(V&&... values)
    {
        gfxclient::Translator translate(*m_RealDevice);
        return (m_RealDevice->*F)(translate(std::forward<V>(values))...);
    }
    // A call with a command of its parameters: written while the client serialises, else called
    // on the real device.
    template <auto F, GfxCommand C, class... V>
    typename gfxcommand::Call<decltype(F)>::Result Route(V&&... values)
    {
        using Traits = gfxcommand::Call<decltype(F)>;
        using Result = typename Traits::Result;
        using Codec = GfxCommandCodec<C>;
        // Work the render thread does for the shell inside a present (a read-back of the frame)
        // reaches the client too: it runs on the real device at once.
        const bool onRenderThread = (Codec::kFlags & kGfxCommandSync) != 0 && m_Threaded && IsBackendGfxDeviceThread();
        if (Serializes(Codec::kFlags) && !onRenderThread)
        {
            typename Codec::Arguments arguments = Traits::Hold(std::forward<V>(values)...);
            if constexpr (std::is_void_v<Result>)
            {
                Send<C>(arguments);
                return;
            }
            else
            {
                std::remove_cv_t<std::remove_reference_t<Result>> answer{};
                Send<C>(arguments, Codec::kReturns ? &answer : nullptr);
                return answer;
            }
        }
        return Forward<F>(std::forward<V>(values)...);
    }
    GfxDeviceClientBase& Self() const { return const_cast<GfxDeviceClientBase&>(*this); }

    bool m_Threaded;
    bool m_Serializing;
    GfxDevice* m_RealDevice = nullptr;
    CommandStreamBuffer m_MainStream;
    CommandStreamBuffer* m_CurrentStream;
    GfxDeviceWorker* m_Worker;
    // Writes the releases other threads asked for into the main stream.
    void WriteDeferredCommands();
    // At a frame's end (a present or a CPU fence), once the main stream has come a quarter of the
    // ring (at most 512 KiB) into its lap and the render thread has read at least half of it: the
    // lap ends there and the next frame's commands start the ring again. A frame's commands then
    // reuse the same bytes, which stay in the cache, instead of sweeping all of the ring's 8 MiB.
    void RestartMainStreamWhenFar();
    template <GfxCommand C>
    void WriteDeferredCommand(void* object)
    {
        using Pointer = std::tuple_element_t<0, typename GfxCommandCodec<C>::Arguments>;
        typename GfxCommandCodec<C>::Arguments arguments(static_cast<Pointer>(object));
        GfxCommandWriter writer(m_MainStream);
        WriteGfxCommand<C>(writer, arguments);
    }
    struct DeferredCommand
    {
        GfxCommand command;
        void* object;
    };
    Mutex m_DeferredMutex;
    dynamic_array<DeferredCommand> m_Deferred{kMemGfxThread};
    dynamic_array<DeferredCommand> m_DeferredWriting{kMemGfxThread};
    std::atomic<bool> m_HasDeferred{false};
    // The display-list recording: its depth (0 or 1) and whether it wrote a command a replay must
    // not repeat.
    int32_t m_RecordingDepth = 0;
    bool m_RecordingOnceOnly = false;
};

class GfxDeviceClient;

// The client's compute, offered when the real device has compute. A program's handle is a cell
// the executing side fills; constant buffers get ids of the client's own, each mapped to its cell.
// Every other call is sent or forwarded as the device's calls are.
class GfxDeviceClientCompute final : public GfxDeviceCompute
{
public:
    explicit GfxDeviceClientCompute(GfxDeviceClient& client) : m_Client(client) {}
    ~GfxDeviceClientCompute();
    // Deletes the programs and constant buffers nobody deleted, while the real device still runs
    // (the client's destruction).
    void ReleaseAll();
    GfxDeviceClientCompute(const GfxDeviceClientCompute&) = delete;
    GfxDeviceClientCompute& operator=(const GfxDeviceClientCompute&) = delete;

#include "Runtime/GfxDevice/GfxDeviceComputeOverrides.inc"

private:
    template <GfxCommand C, class... V>
    void Send(V&&... values);

    GfxDeviceClient& m_Client;
    bool m_HasRandomWriteTargets = false;
    uint32_t m_LastConstantBufferId = 0;
    std::map<uint32_t, ThreadedComputeConstantBuffer*> m_ConstantBuffers;
    std::set<ThreadedComputeProgram*> m_Programs;
};

// The client's stereo output, offered when the real device has it: each call is sent or
// forwarded; a stereo mode equal to the current one sends nothing.
class GfxDeviceClientStereo final : public GfxDeviceStereo
{
public:
    explicit GfxDeviceClientStereo(GfxDeviceClient& client) : m_Client(client) {}
    GfxDeviceClientStereo(const GfxDeviceClientStereo&) = delete;
    GfxDeviceClientStereo& operator=(const GfxDeviceClientStereo&) = delete;

#define GFX_DEVICE_STEREO_CALL(kind, command, returnType, name, parameters, arguments) returnType name parameters override;
#define GFX_DEVICE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_STEREO_CALL

private:
    GfxDeviceClient& m_Client;
};

class GfxDeviceClient : public GfxDeviceClientBase
{
public:
    enum : uint32_t
    {
        kMainStreamSize = 8u << 20,
        kDisplayListNesting = 4,
    };

    GfxDeviceClient(bool threaded, uint32_t streamSize = kMainStreamSize);
    ~GfxDeviceClient() override;
    // Connects the client to the real device the worker launched (its renderer, mode and main
    // surfaces), then lets the real device start on the calling thread.
    void LinkRealDevice(GfxDevice* real);
    // The part of the link that reads the real device's state: before its render thread starts
    // (a PrepareFunction of the worker's launch, with the client as `user`).
    static void AdoptRealDeviceState(GfxDevice* real, void* client);

    GFX_DEVICE_OVERRIDES(
        ResetCachedState, BeforePluginEvent, AfterPluginEvent, SetDeviceMode, Clear, SetProjectionFlipY,
        CreateBlendState, CreateDepthState, CreateStencilState, CreateRasterState, SetSRGBWrite, GetSRGBWrite,
        SetUserFrontFaceFlip, SetCullModeOverride, SetWireframe, GetWireframe, SetWorldMatrix, SetViewMatrix,
        SetProjectionMatrix, UpdateViewProjectionMatrix, SetViewport, GetViewport, SetScissorRect, DisableScissor,
        IsScissorEnabled, GetScissorRect, ApplyPropertySheetCopy, ApplyPropertySheetShared, NewGpuProgram,
        SetShadersMainThread, SetShadersWithParameters, HasProgramAtStage, NewIndexBuffer, NewVertexBuffer,
        WriteBufferData, BeginBufferWrite, EndBufferWrite, FreeBuffer, LookupVertexDeclaration, DrawFromBuffers,
        ScheduleGeometryJobs, ScheduleDynamicVBOGeometryJobs, PutGeometryJobFence, EndGeometryJobFrame,
        CreateGPUSkinPoseBuffer, DeleteGPUSkinPoseBuffer, SetGpuSkinPoses, QueueGpuSkinning, SetRenderTargets, DiscardContents,
        MarkCurrentTargetRestoreExpected, MarkRestoreExpected, GetBoundColorSurface, GetBoundDepthSurface,
        GetBoundColorSurfaceCount, GetBoundTargetWidth, GetBoundTargetHeight, SetMainSurfaces, ResetStateForContext,
        GetCompute, GetStereo, GetRenderSurfaceSize, AllocateSurfaceRecord, FreeSurfaceRecord,
        CreateColorSurfaceBackend, CreateDepthSurfaceBackend, CopyRenderSurfaceDesc, GetBackendSurface,
        IsFrameActive, FlushVertexDeclarations, BeginFrame, EndFrame, PresentToScreen,
        PresentFrame, TryRecoverDevice, IssueCPUFence, GetNextCPUFence, WaitOnCPUFence, TakeContextOwnership,
        GiveUpContextOwnership, ImmediateFinish, PrepareDraw, RecreateAfterContextLoss, StatsReset,
        StatsBeginFrame, StatsEndFrame, StatsSave, StatsRestore, StatsSync, SetDepthBiasOverride, WakeRenderThread,
        GetNativeDevicePointer, GetNativeTexturePointer, GetPresentedFrameCount, SetActiveDisplay, CopyMatricesFrom,
        NewDynamicVBO, SetDeviceFlag)
    // What the calls above do here, beyond the interface's own description:
    // SetShadersWithParameters: Writes each stage's values straight into the stream item; a recording keeps where the
    //   values from a sheet or a built-in lie, for its replays to patch.

    // The dynamic-VBO chunk protocol behind ThreadedDynamicVBO: a filled chunk, and a draw of it.
    void SendDynamicChunk(const GfxCommandPayload_DynamicVBOChunk::Arguments& chunk);
    void DrawDynamicChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings, uint32_t channelMask,
                          VertexDeclaration* declaration, const DynamicVBODrawParams& params, int32_t paramCount);

    // Display lists (GfxDisplayList.h). StartDisplayList records the client's commands instead
    // of executing them (false while a recording runs). FinishDisplayList ends the recording,
    // plays the list once with `sheet` and stores it in `list`; a recording with a command a
    // replay must not repeat is played once and given up (null and false).
    bool StartDisplayList();
    bool FinishDisplayList(GfxDisplayList** list, const ShaderPropertySheet* sheet);
    // A call of a list (GfxDisplayList::Call): written with its patch values while the client
    // serialises, else patched and replayed at once.
    void CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet* sheet);
    bool IsRecordingDisplayList() const { return m_RecordingDepth > 0; }

    // For tests: the context-ownership depth and the present bookkeeping.
    int32_t GetContextOwnershipDepth() const { return m_ContextOwnershipDepth; }
    bool IsPresentPending() const { return m_PresentPending; }

private:
    friend class GfxDeviceClientCompute;
    friend class GfxDeviceClientStereo;
    GfxBuffer* NewBuffer(GfxBufferTarget target);
    ClientRenderSurface* Record(RenderSurfaceBase* surface) const { return reinterpret_cast<ClientRenderSurface*>(surface); }
    void SetLoadState(RenderSurfaceBase* surface, uint32_t state);
    template <GfxCommand C, class Desc, class State>
    State* InternState(std::map<uint64_t, void*>& map, const Desc& desc);
    template <GfxCommand C>
    void SendOrForward(typename GfxCommandCodec<C>::Arguments arguments);
    // A call of the Record kind: the record the caller gets, sent with the call's parameters, or
    // given its real object at once.
    template <GfxCommand C, class Record, class... V>
    Record* SendRecord(Record* record, V&&... values)
    {
        using Codec = GfxCommandCodec<C>;
        SendOrForward<C>({record, gfxcommand::Call<typename Codec::Function>::Hold(std::forward<V>(values)...)});
        return record;
    }

    ThreadedVertexDeclarationCache* m_Declarations;
    std::map<uint64_t, void*> m_BlendStates;
    std::map<uint64_t, void*> m_DepthStates;
    std::map<uint64_t, void*> m_StencilStates;
    std::map<uint64_t, void*> m_RasterStates;
    GfxRectInt m_Viewport = {0, 0, 0, 0};
    GfxRectInt m_Scissor = {0, 0, 0, 0};
    int32_t m_ScissorState = -1;
    RenderSurfaceBase* m_BoundColor[kMaxRenderTargets] = {};
    RenderSurfaceBase* m_BoundDepth = nullptr;
    int32_t m_BoundColorCount = 1;
    bool m_StageHasProgram[kShaderStageCount] = {};
    int32_t m_ContextOwnershipDepth = 0;
    uint32_t m_LastCPUFence = 0;
    int32_t m_PresentedFrameCount = 0;
    int32_t m_PresentNumber = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_FrameActive = false;
    bool m_LocalMatricesOnly = false;
    // The recording context: its stream, patch entries, stage flags and device flag; the main
    // context's stage flags wait while a recording runs.
    CommandStreamBuffer m_RecordingStream;
    GfxDisplayListPatches m_RecordingPatches;
    bool m_RecordingShadersSet = false;
    int32_t m_RecordingDeviceFlag = 0;
    bool m_MainStageHasProgram[kShaderStageCount] = {};
    dynamic_array<uint8_t> m_PatchScratch{kMemGfxThread};
    GpuProgramPatchLists m_StagePatches;
    // The lists the recording calls, held by the list it becomes.
    dynamic_array<ThreadedDisplayList*> m_RecordingCalledLists{kMemGfxThread};
    bool m_RealHasCompute = false;
    GfxDeviceClientCompute m_Compute{*this};
    bool m_RealHasStereo = false;
    GfxDeviceClientStereo m_Stereo{*this};
};

// The device calls answered in line.
inline void GfxDeviceClient::BeforePluginEvent() {}

inline void GfxDeviceClient::AfterPluginEvent() {}

inline bool GfxDeviceClient::GetSRGBWrite() const { return m_SRGBWrite; }

inline bool GfxDeviceClient::GetWireframe() const { return m_Wireframe; }

inline GfxRectInt GfxDeviceClient::GetViewport() const { return m_Viewport; }

inline bool GfxDeviceClient::IsScissorEnabled() const { return m_ScissorState == 1; }

inline GfxRectInt GfxDeviceClient::GetScissorRect() const { return m_Scissor; }

inline GfxBuffer* GfxDeviceClient::NewIndexBuffer() { return NewBuffer(GfxBufferTarget::Index); }

inline GfxBuffer* GfxDeviceClient::NewVertexBuffer() { return NewBuffer(GfxBufferTarget::Vertex); }

inline RenderSurfaceBase* GfxDeviceClient::GetBoundDepthSurface() const { return m_BoundDepth; }

inline int32_t GfxDeviceClient::GetBoundColorSurfaceCount() const { return m_BoundColorCount; }

inline GfxDeviceCompute* GfxDeviceClient::GetCompute() { return m_RealHasCompute ? &m_Compute : nullptr; }

inline GfxDeviceStereo* GfxDeviceClient::GetStereo() { return m_RealHasStereo ? &m_Stereo : nullptr; }

inline size_t GfxDeviceClient::GetRenderSurfaceSize(bool) const { return sizeof(ClientRenderSurface); }

inline RenderSurfaceBase* GfxDeviceClient::GetBackendSurface(RenderSurfaceBase* surface)
{
    return gfxclient::Real(surface);
}

inline void GfxDeviceClient::PresentToScreen() { PresentFrame(); }

inline void GfxDeviceClient::RecreateAfterContextLoss() {}

inline int32_t GfxDeviceClient::GetPresentedFrameCount() const { return m_PresentedFrameCount; }

// The device client installed as the current device: with kGfxCreateThreaded a render thread runs
// the real device. `real` is the device the worker takes over (null: the renderer's backend).
GfxDevice* CreateGfxDeviceClient(GfxDeviceRenderer renderer, uint32_t flags, GfxDevice* real = nullptr);
