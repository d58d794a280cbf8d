/*
 * Runs low-priority jobs on a queue of its own and brings their callbacks back to the main thread.
 * Jobs go straight to that queue, while callbacks gather in a list under a mutex until the main
 * thread takes the whole list and runs it. After Stop, the workers can be created again, and
 * callbacks left in the list then run at the next drain.
 */
#include "Runtime/Jobs/BackgroundJobQueue.h"

#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
RuntimeStatic<BackgroundJobQueue> s_BackgroundJobQueue(kMemJobScheduler, "Jobs", "BackgroundJobQueue", kRuntimeStaticCreateOnAccess, 0);
}

BackgroundJobQueue& GetBackgroundJobQueue() { return s_BackgroundJobQueue.Get(); }

BackgroundJobQueue::BackgroundJobQueue() { CreateBackgroundWorkers(); }

BackgroundJobQueue::~BackgroundJobQueue() { Stop(); }

bool BackgroundJobQueue::CreateBackgroundWorkers()
{
    if (m_Running)
        return false;
    m_Queue = VORNA_NEW(JobQueue, kMemJobScheduler)(static_cast<uint32_t>(Thread::GetProcessorCount()), kWorkerTempAllocatorSize, -1,
                                                    "Background Workers", "BackgroundWorker");
    m_Queue->SetThreadPriority(kLowPriority);
    m_Running = true;
    return true;
}

void BackgroundJobQueue::Stop()
{
    if (!m_Running)
        return;
    // A worker finishes the job it is on and then leaves its loop; jobs still queued are dropped
    // without being run.
    m_Queue->Shutdown(JobQueue::kQuitNow);
    VORNA_DELETE(m_Queue, kMemJobScheduler);
    m_Queue = nullptr;
    m_Running = false;
}

JobFence BackgroundJobQueue::ScheduleJob(JobFunc function, void* userData, const JobFence& dependsOn)
{
    if (!m_Running)
    {
        ErrorString("The background job queue is stopped; the job is not scheduled");
        // A null fence counts as done, so a caller that waits on it goes on although the job never
        // ran.
        return JobFence();
    }
    return m_Queue->ScheduleJobInternal(function, userData, dependsOn, kJobGroupPending);
}

void BackgroundJobQueue::ScheduleMainThreadCallback(Callback function, void* userData)
{
    if (!m_Running)
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_MainThreadCallbacks.emplace_back(function, userData);
    m_HasCallbacks.store(true, std::memory_order_release);
}

void BackgroundJobQueue::ExecuteMainThreadCallbacks()
{
    // One scheduled while this reads false runs in the next call, as one scheduled after the swap.
    if (!m_Running || !m_HasCallbacks.load(std::memory_order_acquire))
        return;
    CallbackList callbacks;
    {
        // Swapping keeps the lock time independent of the callbacks.
        Mutex::AutoLock lock(m_Mutex);
        // Cleared under the lock that guards the setting of the flag: a callback added after the
        // swap sets it again, whereas a clear outside the lock could wipe that out and leave the
        // callback waiting.
        m_HasCallbacks.store(false, std::memory_order_relaxed);
        if (m_MainThreadCallbacks.empty())
            return;
        callbacks.swap(m_MainThreadCallbacks);
    }
    // The mutex is free by now, so a callback may schedule another one, and workers are not held
    // up meanwhile.
    for (const std::pair<Callback, void*>& callback : callbacks)
        callback.first(callback.second);
}
