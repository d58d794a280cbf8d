// A pool of worker threads running jobs: a function and a user-data pointer. Jobs are
// scheduled in groups; a group may depend on one other group and runs only after it.
// All lists are lock-free, and groups, their nodes and job nodes are recycled through
// two process-wide free lists, so scheduling allocates nothing once warmed up.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/LightweightSemaphore.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/TaggedPointer.h"
#include "Runtime/Utilities/EngineString.h"

class AtomicStack;
class Semaphore;
class Thread;

// One job; also the waiter node a blocked thread leaves in a running group.
struct JobInfo : AtomicStackNode
{
    void* function;
    void* userData;
    // Bit 31 set: for-each iteration with bits 0-30 the index; clear: plain job.
    uint32_t index;
    JobGroup* group;
};

// A group's list tag T means queued, T + 1 running, anything else done; its fence has
// version T + 2. Tags only grow, so an old fence never matches a later use.
struct alignas(16) JobGroup
{
    // Before the start the job chain; while running the completion list (jobs of
    // dependent groups, waiter nodes); afterwards empty.
    TaggedPointer list;
    // Jobs not finished (+1 while a combine job is owed); bit 31 = a queue holds the node.
    std::atomic<uint32_t> count;
    JobInfo* lastJob;
    JobFunc combineFunction;
    void* combineUserData;
    AtomicNode* node;
    JobGroup* dependsOn;
    uint32_t dependsOnVersion;
    std::atomic<uint32_t> scheduleType;
};

enum JobGroupType : uint32_t
{
    kJobGroupPending = 0,
    kJobGroupImmediate = 1,
    kJobGroupMainThread = 4,
};

struct JobDescription
{
    JobFunc function;
    void* userData;
};

class JobQueue
{
public:
    enum QuitMode : int32_t
    {
        kRunning = 0,
        kQuitNow = 1,
        kQuitWhenIdle = 2,
    };

    enum : uint32_t
    {
        kQueuedBit = 0x80000000u,
        kForEachBit = 0x80000000u,
    };

    // Starts the workers at once; a negative firstProcessor means no processor masks.
    JobQueue(uint32_t workerCount, uint64_t tempAllocatorSize, int32_t firstProcessor, const char* queueName, const char* threadName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // The general forms; type is a JobGroupType. A null dependency means none.
    JobFence ScheduleJobInternal(JobFunc function, void* userData, const JobFence& dependsOn, uint32_t type);
    JobFence ScheduleJobForEachInternal(JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                                        const JobFence& dependsOn, uint32_t type);
    JobFence ScheduleMultipleJobsInternal(const JobDescription* jobs, uint32_t count, const JobFence& dependsOn, uint32_t type);

    // Waits for the use `version` of the group, running ready jobs meanwhile.
    void WaitForGroup(JobGroup* group, uint32_t version);

    bool ExecuteOneReadyJob();
    bool ProcessOnePendingGroup();
    // Runs at most one main-thread job; false when none is queued.
    bool ExecuteMainThreadJob();

    void Shutdown(QuitMode mode);
    void SetThreadPriority(int32_t priority);

    uint32_t GetWorkerCount() const { return m_WorkerCount; }
    const Thread& GetWorker(uint32_t index) const;
    const char* GetQueueName() const { return m_QueueName.c_str(); }
    int32_t GetPendingJobCount() const { return m_PendingJobs.load(); }
    LightweightSemaphore& GetWakeSemaphore() { return m_WakeSemaphore; }

    // Groups, group nodes and job nodes allocated so far (not taken from a free list).
    static uint64_t GetNodeAllocationCount();

    // Used by JobBatch: a one-job group kept out of every queue until EnqueueBatch.
    JobGroup* CreateBatchGroup(JobFunc function, void* userData, JobGroup* dependsOn, uint32_t dependsOnVersion);
    void EnqueueBatch(AtomicNode* first, AtomicNode* last, uint32_t jobCount);
    JobGroup* GetSentinel() const { return m_Sentinel; }

private:
    // One more spin round of an idle loop (true), or, the spin used up, false with the rounds reset:
    // the loop then blocks.
    bool SpinWhileIdle(uint32_t& idleRounds) const;
    JobGroup* CreateGroup(uint32_t jobCount, JobGroup* dependsOn, uint32_t dependsOnVersion);
    JobGroup* CreateGroupFor(uint32_t jobCount, const JobFence& dependsOn);
    JobFence ScheduleGroup(JobGroup* group, uint32_t type);
    int StartGroup(JobGroup* group, JobInfo* first, uint64_t tag, uint32_t decrement, bool runFirstJob);
    void PushJobsAfterDependency(JobGroup* group, AtomicStackNode* first, AtomicStackNode* last);
    int ExecuteJob(JobInfo* job, uint64_t newTag, uint32_t decrement);
    void CompleteDependency(JobGroup* dependency, uint32_t version);
    void FinishGroup(JobGroup* group, uint64_t newTag);
    void ReleaseQueueHold(JobGroup* group);
    bool AddWaiter(JobGroup* group, uint32_t version, Semaphore* waiter);
    bool HasRealDependency(const JobGroup* group) const { return group->dependsOn != nullptr && group->dependsOn != m_Sentinel; }
    void WakeWorkers(uint32_t jobCount);
    // At shutdown, once the workers are gone: the groups still in the pending queue (some
    // only as the queue's hold on a group a waiting thread already ran) and the jobs still
    // ready are dropped unrun, counted finished so every group and node is recycled.
    void DropLeftoverWork();
    void DropJob(JobInfo* job);
    void WorkerLoop();
    static void* WorkerEntry(void* queue);

    AtomicStack* m_ReadyStack;
    AtomicQueue* m_PendingQueue;
    AtomicQueue* m_MainThreadQueue;
    JobGroup* m_Sentinel;
    uint32_t m_SentinelVersion;
    uint32_t m_WorkerCount;
    Thread* m_Workers;
    LightweightSemaphore m_WakeSemaphore;
    std::atomic<int32_t> m_PendingJobs { 0 };
    std::atomic<int32_t> m_ActiveWorkers { 0 };
    std::atomic<int32_t> m_QuitMode { kRunning };
    core::string m_QueueName;
    core::string m_ThreadName;
    // Polls before an idle thread blocks; each gives up the time slice instead of
    // pausing on machines with few processors.
    uint32_t m_IdleSpinRounds;
    bool m_IdleRoundsYield;
};
