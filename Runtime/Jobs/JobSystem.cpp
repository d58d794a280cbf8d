/*
 * Routes the free scheduling functions to one process-wide queue held in a static pointer. A
 * schedule call that fills a caller's fence first waits for the group that fence still stands for,
 * then checks that the queue exists and stores the new group's fence. Waiting goes through the
 * same queue, so a waiting thread can run jobs itself. The pointer is neither atomic nor locked,
 * so creation and destruction must not overlap with other calls.
 */
#include "Runtime/Jobs/JobSystem.h"

#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
JobQueue* s_MainQueue = nullptr;

// Bit 0 of the flags; kJobNoDefaultDependency changes nothing here, as the default
// dependency of the main queue (its sentinel) is no dependency either.
uint32_t ScheduleType(uint32_t flags) { return flags & kJobScheduleImmediate; }

bool MainQueueExists()
{
    if (s_MainQueue != nullptr)
        return true;
    ErrorString("Jobs cannot be scheduled before the job system is created");
    return false;
}
}

// On 8 processors a request of -1 gives 7 workers; on one processor it gives 0, which the last
// line raises to 1. A request of 500 gives 128.
uint32_t ClampJobWorkerCount(int32_t requested, int32_t processorCount)
{
    int32_t count = requested < 0 ? processorCount - 1 : requested;
    if (count < 0)
        count = 0;
    if (count > static_cast<int32_t>(kMaxJobWorkerCount))
        count = kMaxJobWorkerCount;
    return count < 1 ? 1u : static_cast<uint32_t>(count);
}

JobQueue* CreateJobQueue(const char* queueName, const char* threadName, int32_t workerCount)
{
    // A second call ignores its names and worker count and hands back the existing queue.
    if (s_MainQueue != nullptr)
    {
        ErrorString("The main job queue already exists");
        return s_MainQueue;
    }
    const uint32_t count = ClampJobWorkerCount(workerCount, Thread::GetProcessorCount());
    s_MainQueue = new JobQueue(count, kJobWorkerTempAllocatorSize, -1, queueName, threadName);
    return s_MainQueue;
}

void CreateMainJobSystem() { CreateJobQueue("Vorna Job System", "Worker Thread", -1); }

void DestroyMainJobSystem()
{
    delete s_MainQueue;
    // Cleared only after the destructor has returned, so jobs run during shutdown still find the
    // queue; afterwards a new one can be created.
    s_MainQueue = nullptr;
}

bool IsMainJobSystemCreated() { return s_MainQueue != nullptr; }
// Needs an existing queue, as the pointer is dereferenced unchecked.
JobQueue& GetMainJobQueue() { return *s_MainQueue; }
uint32_t GetJobWorkerCount() { return s_MainQueue != nullptr ? s_MainQueue->GetWorkerCount() : 0; }

void JobFence::Sync(JobFence& fence)
{
    Wait(fence);
    fence.Clear();
}

void JobFence::Wait(const JobFence& fence)
{
    if (fence.group == nullptr)
        return;
    if (s_MainQueue != nullptr)
    {
        s_MainQueue->WaitForGroup(fence.group, fence.version);
        return;
    }
    // A fence of another queue while no main queue exists to help with.
    while (!IsDone(fence))
        Thread::Sleep(0.0);
}

bool JobFence::IsDone(const JobFence& fence)
{
    if (fence.group == nullptr)
        return true;
    const uint32_t tag = static_cast<uint32_t>(fence.group->list.LoadTag());
    // With fence version 10 the group is queued at tag 8 and running at tag 9. Tag 10, or a higher
    // one from a later use of the recycled group, means done.
    return tag != fence.version - 2 && tag != fence.version - 1;
}

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, uint32_t flags)
{
    ScheduleJobDepends(fence, function, userData, JobFence(), flags);
}

void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn, uint32_t flags)
{
    // The fence is overwritten below, so its earlier group must finish first. If dependsOn is the
    // same variable, that dependency has therefore already been met.
    JobFence::Sync(fence);
    if (!MainQueueExists())
        return;
    fence = s_MainQueue->ScheduleJobInternal(function, userData, dependsOn, ScheduleType(flags));
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine, uint32_t flags)
{
    ScheduleJobForEachDepends(fence, function, userData, iterations, combine, JobFence(), flags);
}

void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                               const JobFence& dependsOn, uint32_t flags)
{
    JobFence::Sync(fence);
    if (!MainQueueExists())
        return;
    fence = s_MainQueue->ScheduleJobForEachInternal(function, userData, iterations, combine, dependsOn, ScheduleType(flags));
}

void ScheduleMultipleJobs(JobFence& fence, const JobDescription* jobs, uint32_t count, uint32_t flags)
{
    ScheduleMultipleJobsDepends(fence, jobs, count, JobFence(), flags);
}

void ScheduleMultipleJobsDepends(JobFence& fence, const JobDescription* jobs, uint32_t count, const JobFence& dependsOn, uint32_t flags)
{
    // Returns before the Sync, so the fence keeps its earlier group, unfinished or not.
    if (count == 0)
        return;
    JobFence::Sync(fence);
    if (!MainQueueExists())
        return;
    fence = s_MainQueue->ScheduleMultipleJobsInternal(jobs, count, dependsOn, ScheduleType(flags));
}

JobFence ScheduleJobOnMainQueue(JobFunc function, void* userData, const JobFence& dependsOn)
{
    if (!MainQueueExists())
        return JobFence();
    // The type is passed directly because ScheduleType would keep only the immediate bit.
    return s_MainQueue->ScheduleJobInternal(function, userData, dependsOn, kJobGroupMainThread);
}

void RunMainThreadJob()
{
    if (s_MainQueue != nullptr)
        s_MainQueue->ExecuteMainThreadJob();
}

bool ExecuteOneJobOnMainQueue()
{
    if (s_MainQueue == nullptr)
        return false;
    // A pending group is processed only when no ready job was run.
    return s_MainQueue->ExecuteOneReadyJob() || s_MainQueue->ProcessOnePendingGroup();
}

uint32_t CalculateJobCountForWorkers(uint32_t workerCount, uint32_t iterations, uint32_t minIterationsPerJob)
{
    if (workerCount == 0)
        return 1;
    const uint32_t minimum = minIterationsPerJob > 0 ? minIterationsPerJob : 1;
    // Rounds up in 64 bits so the sum cannot overflow. For 1000 iterations, a minimum of 64 and 4
    // workers, bySize is 16 and byWorkers 10, so the result is 10.
    const uint64_t bySize = (static_cast<uint64_t>(iterations) + minimum - 1) / minimum;
    const uint64_t byWorkers = 2 * static_cast<uint64_t>(workerCount) + 2;
    uint64_t count = bySize < byWorkers ? bySize : byWorkers;
    if (count > 16)
        count = 16;
    return static_cast<uint32_t>(count);
}

uint32_t CalculateJobCount(uint32_t iterations, uint32_t minIterationsPerJob)
{
    return CalculateJobCountForWorkers(GetJobWorkerCount(), iterations, minIterationsPerJob);
}

uint32_t FillJobRanges(JobRange* ranges, uint32_t iterations, uint32_t jobCount)
{
    if (iterations == 0 || jobCount == 0)
        return 0;
    // Rounding up can leave fewer ranges than requested: 9 iterations over 6 jobs give 2 per job
    // and 5 ranges, the last holding 1. The count never exceeds jobCount, so that many entries are
    // enough.
    const uint64_t perJob = (static_cast<uint64_t>(iterations) + jobCount - 1) / jobCount;
    const uint64_t count = (iterations + perJob - 1) / perJob;
    for (uint64_t i = 0; i < count; ++i)
    {
        ranges[i].start = i * perJob;
        ranges[i].count = i + 1 < count ? perJob : iterations - i * perJob;
        ranges[i].jobCount = count;
    }
    return static_cast<uint32_t>(count);
}

uint32_t ConfigureJobRanges(JobRange* ranges, uint32_t iterations, uint32_t minIterationsPerJob)
{
    // The array needs room for up to 16 ranges; zero iterations fill none and return 0.
    return FillJobRanges(ranges, iterations, CalculateJobCount(iterations, minIterationsPerJob));
}
