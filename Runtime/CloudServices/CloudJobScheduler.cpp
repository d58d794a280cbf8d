/*
 * Runs jobs in order on one worker thread. Schedule appends to a list and, if no pump is active,
 * gives the queue a single Pump job that empties it from the front; m_Mutex guards both the list
 * and m_Pumping.
 */
#include "Runtime/CloudServices/CloudJobScheduler.h"

#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"

namespace VornaEngine::CloudWebService
{
namespace
{
const uint64_t kWorkerTempAllocatorSize = 32768;
}

CloudJobScheduler::~CloudJobScheduler()
{
    Stop();
}

bool CloudJobScheduler::Start()
{
    if (m_Started)
        return false;
    m_Queue = VORNA_NEW(JobQueue, kMemCloudService)(1, kWorkerTempAllocatorSize, -1, "CloudJobScheduler", "Worker Thread");
    m_Queue->SetThreadPriority(kBelowNormalPriority);
    m_Started = true;
    return true;
}

bool CloudJobScheduler::Stop()
{
    if (!m_Started)
        return false;
    // Must come before the deletion and the clearing below, because a draining pump still uses
    // this object and its list.
    m_Queue->Shutdown(JobQueue::kQuitWhenIdle);
    VORNA_DELETE(m_Queue, kMemCloudService);
    m_Queue = nullptr;
    m_Started = false;
    // What could not run any more (scheduled after the drain began) is dropped with the queue.
    Mutex::AutoLock lock(m_Mutex);
    m_Jobs.clear();
    m_Pumping = false;
    return true;
}

bool CloudJobScheduler::Schedule(JobFunc function, void* data)
{
    bool startPump = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Jobs.emplace_back(function, data);
        // Decided under the same lock as the append. Pump clears m_Pumping in the locked section
        // where it finds the list empty, so a new job is either seen by the running pump or starts
        // another.
        startPump = !m_Pumping && m_Queue != nullptr;
        m_Pumping = m_Pumping || startPump;
    }
    // The queue's own order is not first-in first-out: one pump job runs the list instead.
    if (startPump)
        m_Queue->ScheduleJobInternal(&Pump, this, JobFence(), kJobGroupImmediate);
    return true;
}

void CloudJobScheduler::Pump(void* self)
{
    CloudJobScheduler& scheduler = *static_cast<CloudJobScheduler*>(self);
    for (;;)
    {
        std::pair<JobFunc, void*> job;
        {
            Mutex::AutoLock lock(scheduler.m_Mutex);
            if (scheduler.m_Jobs.empty())
            {
                scheduler.m_Pumping = false;
                return;
            }
            job = scheduler.m_Jobs.front();
            scheduler.m_Jobs.pop_front();
        }
        // Runs outside the lock, so a job may itself call Schedule.
        job.first(job.second);
    }
}
}
