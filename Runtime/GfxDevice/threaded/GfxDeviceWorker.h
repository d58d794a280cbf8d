// Owns the real device behind a client and executes the render command stream on it: on its
// render thread when threaded, on the calling thread otherwise. Answers synchronous commands
// through the command-done semaphore, presents and CPU fences through their own semaphores,
// creates GPU programs on request and keeps a statistics snapshot for the client.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/threaded/GfxCommand.h"
#include "Runtime/GfxDevice/threaded/GfxCommandItems.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"

class AtomicQueue;
class GfxDevice;
class GfxThreadableDevice;
class GpuProgram;
class Thread;
class ThreadedDisplayList;
struct GpuProgramCreationOutputs;

// A program the client asks the render thread to create; the client waits on `done`.
struct GpuProgramRequest
{
    GpuProgramType type;
    const char* source;
    GpuProgramCreationOutputs* outputs;
    GpuProgram* result;
    Semaphore done;
};

class GfxDeviceWorker
{
public:
    enum : uint32_t
    {
        kThreadStackSize = 0x40000,
    };
    static constexpr const char* kThreadName = "VornaGfxDeviceWorker";

    GfxDeviceWorker(int32_t nestingCapacity, CommandStreamBuffer* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device for the renderer and, when asked, the render thread; null (and no
    // thread) when the device cannot be created.
    // `prepare` (when given) sees the device before the render thread starts.
    using PrepareFunction = void (*)(GfxDevice* device, void* user);
    GfxDevice* Launch(GfxDeviceRenderer renderer, bool threaded, PrepareFunction prepare = nullptr,
                      void* user = nullptr);
    // The same with a device the caller made; the worker owns it from here on.
    GfxDevice* LaunchWithDevice(GfxDevice* device, bool threaded, PrepareFunction prepare = nullptr,
                                void* user = nullptr);

    // The id outside the table and the one executed before it: the stream cannot be read on.
    [[noreturn]] virtual void ReportUnhandledCommand(int32_t id);
    virtual int32_t GetThreadProcessor() const { return -1; }
    virtual int32_t GetThreadPriority() const { return 2; }
    // The render thread's loop, until the quit command.
    virtual void ProcessLoop();

    // Reads one command from the stream and executes it; false once the quit command ran.
    bool ExecuteCommand(CommandStreamBuffer& stream);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Thread != nullptr; }
    void WaitForCommandDone() { m_CommandDone.WaitForSignal(); }
    void WaitForPresent() { m_PresentDone.WaitForSignal(); }
    // Until the completed-fence count reaches the fence (fence numbers may wrap).
    void WaitForFence(uint32_t fence);
    uint32_t GetCompletedFences() const { return m_CompletedFences.load(); }
    // The real device's presented-frame count after the last present the worker ran.
    int32_t GetPresentedFrameCount() const { return m_PresentedFrames.load(); }
    void CopyStatsSnapshot(GfxDeviceStats& target);
    void QueueProgramRequest(GpuProgramRequest* request);
    int32_t GetLastCommand() const { return m_LastCommand; }

    // Replays a list on the calling thread (a client without a render thread): until the list and
    // the lists it calls have ended.
    void CallDisplayListDirect(ThreadedDisplayList& list);
    int32_t GetPlaybackDepth() const { return m_PlaybackDepth; }

    // The command handler of the command table (GfxCommandCodec.h): executes one command read.
    template <GfxCommand C, class Arguments>
    void Run(Arguments& arguments, void* result);

private:
    static void* ThreadMain(void* self);
    void ServeProgramRequests();
    // Reads on from the list (the caller holds a reference for the replay).
    void PushDisplayList(ThreadedDisplayList& list);
    // At a list's end: back to the stream below, the replay's reference released.
    void PopDisplayList();

    enum : int32_t
    {
        kMaxPlaybackDepth = 4,
    };

    Semaphore m_PresentDone;
    Semaphore m_FenceDone;
    Semaphore m_CommandDone;
    Mutex m_StatsMutex;
    GfxDeviceStats m_StatsSnapshot;
    int32_t m_LastCommand = 0;
    GfxDevice* m_RealDevice = nullptr;
    // The real device's render-thread side, when it has one.
    GfxThreadableDevice* m_Threadable = nullptr;
    Thread* m_Thread = nullptr;
    CommandStreamBuffer* m_CurrentStream;
    CommandStreamBuffer* m_MainStream;
    GfxCommandReader m_Reader;
    int32_t m_NestingCapacity;
    int32_t m_PlaybackDepth = 0;
    ThreadedDisplayList* m_PlaybackLists[kMaxPlaybackDepth] = {};
    CommandStreamBuffer m_PlaybackStreams[kMaxPlaybackDepth];
    std::atomic<uint32_t> m_CompletedFences{0};
    std::atomic<int32_t> m_PresentedFrames{0};
    bool m_Quit = false;
    AtomicQueue* m_ProgramRequests;
    // The real chunk behind the client's last dynamic-VBO chunk, which the next draw uses.
    int32_t m_LastChunkClientId = -1;
    DynamicVBOChunkHandle m_LastChunk;
};
