// Engine threads over POSIX threads, and the main-thread identity. Every engine thread
// runs in a Thread so it gets its own temporary allocator and its name.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

using ThreadID = pthread_t;

enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    enum : uint64_t
    {
        kDefaultTempAllocatorSize = 0x10000,
    };

    Thread() = default;
    // Joins a thread still running, so its entry never outlives the object.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread; a stack size of 0 keeps the platform default. The processor
    // mask is stored but not applied on this platform.
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int32_t processorMask = -1);
    bool IsRunning() const { return m_Running.load(); }
    void SignalQuit() { m_QuitRequested.store(true); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }
    // Joins (signalling quit first when asked and still running); harmless when already joined.
    void WaitForExit(bool signalQuit = true);

    void SetPriority(int32_t priority);
    int32_t GetPriority() const { return m_Priority; }
    void SetName(const char* name) { m_Name = name ? name : ""; }
    const char* GetName() const { return m_Name.c_str(); }
    void SetTempAllocatorSize(uint64_t size) { m_TempAllocatorSize = size; }
    uint64_t GetTempAllocatorSize() const { return m_TempAllocatorSize; }
    int32_t GetProcessorMask() const { return m_ProcessorMask; }
    bool IsCurrentThread() const;

    // The platform scheduling value for an engine priority, given the thread's priority
    // at creation and the platform's range.
    static int32_t MapPriority(int32_t priority, int32_t creationPriority, int32_t platformMin, int32_t platformMax);

    static ThreadID GetCurrentThreadID();
    // Records the calling thread as the main thread; called at start-up.
    static void InitMainThreadID();
    static bool CurrentThreadIsMainThread()
    {
        return s_MainThreadRecorded.load() && pthread_equal(s_MainThreadID, pthread_self());
    }
    static void Sleep(double seconds);
    // Number of processors online, at least 1.
    static int32_t GetProcessorCount();

private:
    // Asked on every main-thread-only call: read inline.
    static inline ThreadID s_MainThreadID = {};
    static inline std::atomic<bool> s_MainThreadRecorded{false};

    static void* ThreadEntry(void* self);
    void ApplyPriority();
    void JoinUnjoinedHandle();

    pthread_t m_Handle = {};
    bool m_HasHandle = false;
    // A thread that tried to join itself, still to be joined by the owner.
    pthread_t m_UnjoinedHandle = {};
    bool m_HasUnjoinedHandle = false;
    int32_t m_CreationPriority = 0;
    int32_t m_ProcessorMask = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running { false };
    std::atomic<bool> m_QuitRequested { false };
    int32_t m_Priority = kNormalPriority;
    uint64_t m_TempAllocatorSize = kDefaultTempAllocatorSize;
    core::string m_Name;
    // Held while Run creates the thread, so the new thread sees its own handle.
    Mutex m_StartMutex;
};
