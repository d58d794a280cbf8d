// Low-priority workers for work that must not compete with the frame, and the list of
// callbacks such work leaves for the main thread, drained once per frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/Mutex.h"

class JobQueue;

class BackgroundJobQueue
{
public:
    using Callback = void (*)(void* userData);

    enum : uint64_t
    {
        kWorkerTempAllocatorSize = 0x8000,
    };

    // Starts the workers at once.
    BackgroundJobQueue();
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    // One worker per processor ("BackgroundWorker", lowest priority); false when running.
    bool CreateBackgroundWorkers();
    // Joins the workers without draining pending work; queued callbacks stay unrun.
    void Stop();
    bool IsRunning() const { return m_Running; }
    JobQueue* GetQueue() const { return m_Queue; }

    JobFence ScheduleJob(JobFunc function, void* userData, const JobFence& dependsOn = JobFence());

    // Any thread; ignored while stopped.
    void ScheduleMainThreadCallback(Callback function, void* userData);
    // Main thread, once per frame: runs the callbacks in the order they came. Callbacks
    // scheduled meanwhile run in the next call.
    void ExecuteMainThreadCallbacks();

private:
    using CallbackList = std::vector<std::pair<Callback, void*>>;

    JobQueue* m_Queue = nullptr;
    CallbackList m_MainThreadCallbacks;
    // Set under the lock with the first callback, cleared under it when they are taken: the
    // frame's drain reads it without the lock and skips the lock when nothing came.
    std::atomic<bool> m_HasCallbacks{false};
    Mutex m_Mutex;
    bool m_Running = false;
};

BackgroundJobQueue& GetBackgroundJobQueue();
