#include "Runtime/Jobs/JobQueue.h"

#include <pthread.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Shared by every queue: free groups (as their nodes) and free job nodes. They live
// while any queue does.
AtomicStack* s_GroupFreeList = nullptr;
AtomicStack* s_JobFreeList = nullptr;
int32_t s_LiveQueues = 0;
Mutex s_FreeListMutex;
std::atomic<uint64_t> s_NodeAllocations { 0 };
// The main thread's waiter while it sleeps in a wait, so that a main-thread job scheduled
// meanwhile (perhaps by the very work it waits for) wakes it to run that job.
std::atomic<Semaphore*> s_SleepingMainWaiter { nullptr };

// The function of a waiter node: never called, it only marks the node.
void WaiterSignalMarker(void*) {}

// Each thread that blocks while waiting keeps its semaphore here.
pthread_key_t s_WaiterKey;

void DestroyWaiter(void* waiter) { VORNA_DELETE(static_cast<Semaphore*>(waiter), kMemThread); }

struct WaiterKeyCreator
{
    WaiterKeyCreator() { pthread_key_create(&s_WaiterKey, &DestroyWaiter); }
} s_WaiterKeyCreator;

Semaphore* GetWaiterRecord()
{
    Semaphore* waiter = static_cast<Semaphore*>(pthread_getspecific(s_WaiterKey));
    if (waiter == nullptr)
    {
        waiter = VORNA_NEW(Semaphore, kMemThread)();
        pthread_setspecific(s_WaiterKey, waiter);
    }
    return waiter;
}

// With s_FreeListMutex held.
void FreeFreeListNodesLocked()
{
    for (AtomicStackNode* node = s_GroupFreeList->PopAll(); node != nullptr;)
    {
        AtomicNode* groupNode = static_cast<AtomicNode*>(node);
        node = LoadNext(node);
        VORNA_DELETE(static_cast<JobGroup*>(groupNode->Get(0)), kMemThread);
        VORNA_DELETE(groupNode, kMemThread);
    }
    for (AtomicStackNode* node = s_JobFreeList->PopAll(); node != nullptr;)
    {
        JobInfo* job = static_cast<JobInfo*>(node);
        node = LoadNext(node);
        VORNA_DELETE(job, kMemThread);
    }
}

void AcquireFreeLists()
{
    Mutex::AutoLock lock(s_FreeListMutex);
    if (s_LiveQueues++ == 0)
    {
        s_GroupFreeList = CreateAtomicStack();
        s_JobFreeList = CreateAtomicStack();
    }
}

// The last queue frees the nodes too: it may have shut down while another queue lived,
// when its shutdown had to leave them.
void ReleaseFreeLists()
{
    Mutex::AutoLock lock(s_FreeListMutex);
    if (--s_LiveQueues == 0)
    {
        FreeFreeListNodesLocked();
        DestroyAtomicStack(s_GroupFreeList);
        DestroyAtomicStack(s_JobFreeList);
        s_GroupFreeList = s_JobFreeList = nullptr;
    }
}

// Frees the nodes only while no other queue lives: another queue's threads may be
// reading a node of the shared lists at any moment. The last queue frees them all.
void FreeFreeListNodes()
{
    Mutex::AutoLock lock(s_FreeListMutex);
    if (s_LiveQueues <= 1)
        FreeFreeListNodesLocked();
}

JobInfo* AllocateJobInfo()
{
    JobInfo* job = static_cast<JobInfo*>(s_JobFreeList->Pop());
    if (job == nullptr)
    {
        s_NodeAllocations.fetch_add(1, std::memory_order_relaxed);
        job = VORNA_NEW(JobInfo, kMemThread)();
    }
    return job;
}

void FreeJobInfo(JobInfo* job) { s_JobFreeList->Push(job); }

void RecycleGroup(JobGroup* group) { s_GroupFreeList->Push(group->node); }

// Rounds of polling (a processor pause each) before an idle worker or the waiting main
// thread blocks: some tens of microseconds. With fewer than four processors the spin most
// often holds the processor the thread that would give it work is waiting for (the main
// thread, the loader, the driver's threads), so those queues poll a few times giving up
// the time slice instead: the thread that schedules or finishes the work runs at once,
// and the poller, still awake, needs no system call to be woken for the next job.
constexpr uint32_t kIdleSpinRounds = 1024;
constexpr uint32_t kIdleYieldRounds = 32;
constexpr int32_t kMinProcessorsToSpin = 4;

uint32_t Low31(uint32_t count) { return count & 0x7FFFFFFFu; }

// Fence versions are the low 32 bits of the 64-bit tags.
uint32_t Version(uint64_t tag) { return static_cast<uint32_t>(tag); }
}

uint64_t JobQueue::GetNodeAllocationCount() { return s_NodeAllocations.load(); }

JobQueue::JobQueue(uint32_t workerCount, uint64_t tempAllocatorSize, int32_t firstProcessor, const char* queueName,
                   const char* threadName)
    : m_WorkerCount(workerCount), m_WakeSemaphore(static_cast<int32_t>(workerCount)), m_QueueName(queueName ? queueName : ""),
      m_ThreadName(threadName ? threadName : ""),
      m_IdleSpinRounds(Thread::GetProcessorCount() >= kMinProcessorsToSpin ? kIdleSpinRounds : kIdleYieldRounds),
      m_IdleRoundsYield(Thread::GetProcessorCount() < kMinProcessorsToSpin)
{
    AcquireFreeLists();
    m_ReadyStack = CreateAtomicStack();
    m_PendingQueue = CreateAtomicQueue();
    m_MainThreadQueue = CreateAtomicQueue();
    m_Sentinel = CreateGroup(0, nullptr, 0);
    m_SentinelVersion = Version(m_Sentinel->list.LoadTag()) + 2;

    m_Workers = static_cast<Thread*>(AllocateWithLabel(sizeof(Thread) * (workerCount ? workerCount : 1), kMemThread, 16, __FILE__, __LINE__));
    for (uint32_t i = 0; i < workerCount; ++i)
    {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName(m_ThreadName.c_str());
        worker->SetTempAllocatorSize(tempAllocatorSize);
        const int32_t mask = firstProcessor < 0 ? -1 : static_cast<int32_t>(1u << ((firstProcessor + i) % 32));
        worker->Run(&WorkerEntry, this, 0, mask);
    }
}

JobQueue::~JobQueue()
{
    Shutdown(kQuitNow);
    ReleaseFreeLists();
}

const Thread& JobQueue::GetWorker(uint32_t index) const { return m_Workers[index]; }

void JobQueue::SetThreadPriority(int32_t priority)
{
    for (uint32_t i = 0; m_Workers != nullptr && i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

JobGroup* JobQueue::CreateGroup(uint32_t jobCount, JobGroup* dependsOn, uint32_t dependsOnVersion)
{
    AtomicNode* node = static_cast<AtomicNode*>(s_GroupFreeList->Pop());
    JobGroup* group;
    if (node != nullptr)
        group = static_cast<JobGroup*>(node->Get(0));
    else
    {
        s_NodeAllocations.fetch_add(1, std::memory_order_relaxed);
        node = VORNA_NEW(AtomicNode, kMemThread)();
        group = VORNA_NEW(JobGroup, kMemThread)();
        group->list.Clear();
        group->node = node;
        node->Set(0, group);
    }
    group->dependsOn = dependsOn;
    group->dependsOnVersion = dependsOnVersion;
    group->combineFunction = nullptr;
    group->combineUserData = nullptr;
    group->scheduleType.store(kJobGroupPending, std::memory_order_relaxed);
    // The group is not published yet: its first fields need no ordering of their own (the
    // schedule's push or enqueue publishes them), and only this thread changes its list.
    group->lastJob = nullptr;
    group->count.store(jobCount, std::memory_order_relaxed);
    if (jobCount == 0)
        return group;

    JobInfo* first = nullptr;
    JobInfo* previous = nullptr;
    for (uint32_t i = 0; i < jobCount; ++i)
    {
        JobInfo* job = AllocateJobInfo();
        job->group = group;
        job->index = 0;
        if (previous != nullptr)
            StoreNext(previous, job);
        else
            first = job;
        previous = job;
    }
    StoreNext(previous, nullptr);
    group->lastJob = previous;
    group->list.Store(first, group->list.LoadStableTag());
    return group;
}

JobGroup* JobQueue::CreateGroupFor(uint32_t jobCount, const JobFence& dependsOn)
{
    if (dependsOn.group != nullptr)
        return CreateGroup(jobCount, dependsOn.group, dependsOn.version);
    return CreateGroup(jobCount, m_Sentinel, m_SentinelVersion);
}

JobFence JobQueue::ScheduleJobInternal(JobFunc function, void* userData, const JobFence& dependsOn, uint32_t type)
{
    JobGroup* group = CreateGroupFor(1, dependsOn);
    JobInfo* job = static_cast<JobInfo*>(group->list.LoadPointer());
    job->function = reinterpret_cast<void*>(function);
    job->userData = userData;
    return ScheduleGroup(group, type);
}

JobFence JobQueue::ScheduleJobForEachInternal(JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                                              const JobFence& dependsOn, uint32_t type)
{
    JobGroup* group = CreateGroupFor(iterations, dependsOn);
    uint32_t index = 0;
    for (AtomicStackNode* node = static_cast<AtomicStackNode*>(group->list.LoadPointer()); node != nullptr; node = LoadNext(node))
    {
        JobInfo* job = static_cast<JobInfo*>(node);
        job->function = reinterpret_cast<void*>(function);
        job->userData = userData;
        job->index = index++ | kForEachBit;
    }
    if (combine != nullptr && iterations > 0)
    {
        group->combineFunction = combine;
        group->combineUserData = userData;
        group->count.fetch_add(1);
    }
    return ScheduleGroup(group, type);
}

JobFence JobQueue::ScheduleMultipleJobsInternal(const JobDescription* jobs, uint32_t count, const JobFence& dependsOn, uint32_t type)
{
    JobGroup* group = CreateGroupFor(count, dependsOn);
    uint32_t i = 0;
    for (AtomicStackNode* node = static_cast<AtomicStackNode*>(group->list.LoadPointer()); node != nullptr; node = LoadNext(node), ++i)
    {
        JobInfo* job = static_cast<JobInfo*>(node);
        job->function = reinterpret_cast<void*>(jobs[i].function);
        job->userData = jobs[i].userData;
    }
    return ScheduleGroup(group, type);
}

void JobQueue::WakeWorkers(uint32_t jobCount)
{
    const uint32_t wake = jobCount < m_WorkerCount ? jobCount : m_WorkerCount;
    if (wake > 0)
        m_WakeSemaphore.Release(static_cast<int32_t>(wake));
}

JobFence JobQueue::ScheduleGroup(JobGroup* group, uint32_t type)
{
    const uint32_t count = group->count.load();
    if (count == 0)
    {
        RecycleGroup(group);
        return JobFence();
    }
    // Still unpublished: see CreateGroup.
    const uint64_t tag = group->list.LoadStableTag();
    const JobFence fence = { group, Version(tag) + 2 };
    group->scheduleType.store(type, std::memory_order_relaxed);

    if (type == kJobGroupMainThread)
    {
        // A main-thread group counts as running from now on, its one job kept aside, so
        // groups depending on it wait in its completion list and no worker can take the
        // job that only the main thread may run.
        group->list.Store(nullptr, tag + 1);
        group->count.fetch_add(kQueuedBit);
        m_MainThreadQueue->Enqueue(group->node);
        if (Semaphore* sleeping = s_SleepingMainWaiter.exchange(nullptr))
            sleeping->Signal();
        return fence;
    }

    const uint32_t jobCount = Low31(count) - (group->combineFunction != nullptr ? 1 : 0);
    m_PendingJobs.fetch_add(static_cast<int32_t>(jobCount));
    if (type == kJobGroupImmediate)
    {
        JobInfo* last = group->lastJob;
        AtomicStackNode* first = static_cast<AtomicStackNode*>(group->list.Take(tag + 1));
        if (HasRealDependency(group))
            PushJobsAfterDependency(group, first, last);
        else
            m_ReadyStack->PushChain(first, last);
    }
    else
    {
        group->count.fetch_add(kQueuedBit);
        m_PendingQueue->Enqueue(group->node);
    }
    WakeWorkers(jobCount);
    return fence;
}

JobGroup* JobQueue::CreateBatchGroup(JobFunc function, void* userData, JobGroup* dependsOn, uint32_t dependsOnVersion)
{
    JobGroup* group = dependsOn != nullptr ? CreateGroup(1, dependsOn, dependsOnVersion) : CreateGroup(1, m_Sentinel, m_SentinelVersion);
    JobInfo* job = group->lastJob;
    job->function = reinterpret_cast<void*>(function);
    job->userData = userData;
    group->count.fetch_add(kQueuedBit);
    return group;
}

void JobQueue::EnqueueBatch(AtomicNode* first, AtomicNode* last, uint32_t jobCount)
{
    m_PendingJobs.fetch_add(static_cast<int32_t>(jobCount));
    m_PendingQueue->EnqueueChain(first, last);
    WakeWorkers(jobCount);
}

void JobQueue::ReleaseQueueHold(JobGroup* group)
{
    if (group->count.fetch_add(kQueuedBit) + kQueuedBit != 0)
        return;
    // The last job may still be publishing the group's completion.
    while (group->list.LoadTag() & 1)
        CpuYield();
    RecycleGroup(group);
}

int JobQueue::StartGroup(JobGroup* group, JobInfo* first, uint64_t tag, uint32_t decrement, bool runFirstJob)
{
    TaggedPointer::Pair expected = { first, tag };
    if (group->list.CompareExchange(expected, { nullptr, tag + 1 }))
    {
        JobInfo* last = group->lastJob;
        if (HasRealDependency(group))
            PushJobsAfterDependency(group, first, last);
        else if (runFirstJob)
        {
            AtomicStackNode* rest = LoadNext(first);
            if (rest != nullptr)
                m_ReadyStack->PushChain(rest, last);
            return ExecuteJob(first, tag + 2, decrement) == 1 ? 1 : -1;
        }
        else
            m_ReadyStack->PushChain(first, last);
    }
    if (decrement & kQueuedBit)
        ReleaseQueueHold(group);
    return 0;
}

void JobQueue::PushJobsAfterDependency(JobGroup* group, AtomicStackNode* first, AtomicStackNode* last)
{
    JobGroup* dependency = group->dependsOn;
    uint32_t version = group->dependsOnVersion;
    for (;;)
    {
        if (dependency == nullptr || dependency == m_Sentinel)
            break;
        TaggedPointer::Pair current = dependency->list.Load();
        const uint32_t tag = Version(current.tag);
        if (tag == version - 2 && current.pointer != nullptr)
        {
            // Still queued: start it here, then follow its own dependency with its jobs.
            TaggedPointer::Pair expected = current;
            if (dependency->list.CompareExchange(expected, { nullptr, current.tag + 1 }))
            {
                if (!dependency->list.ReplacePointerIfTag(first, last, current.tag + 1))
                    m_ReadyStack->PushChain(first, last);
                first = static_cast<AtomicStackNode*>(current.pointer);
                last = dependency->lastJob;
                version = dependency->dependsOnVersion;
                dependency = dependency->dependsOn;
                continue;
            }
            if (dependency->list.ReplacePointerIfTag(first, last, current.tag + 1))
                return;
            break;
        }
        if (tag == version - 1 && dependency->list.ReplacePointerIfTag(first, last, current.tag))
            return;
        break;
    }
    m_ReadyStack->PushChain(first, last);
}

void JobQueue::CompleteDependency(JobGroup* dependency, uint32_t version)
{
    TaggedPointer::Pair current = dependency->list.Load();
    if (Version(current.tag) == version - 2 && current.pointer != nullptr &&
        dependency->scheduleType.load(std::memory_order_relaxed) != kJobGroupMainThread)
        StartGroup(dependency, static_cast<JobInfo*>(current.pointer), current.tag, 1, true);
    for (;;)
    {
        const uint32_t tag = Version(dependency->list.LoadTag());
        if (tag != version - 2 && tag != version - 1)
            return;
        if (!ExecuteOneReadyJob())
            CpuYield();
    }
}

int JobQueue::ExecuteJob(JobInfo* job, uint64_t newTag, uint32_t decrement)
{
    JobGroup* group = job->group;
    // Read before the count drops: once it does, another thread may recycle the group.
    const JobFunc combine = group->combineFunction;
    void* const combineUserData = group->combineUserData;
    if (group->scheduleType.load(std::memory_order_relaxed) != kJobGroupMainThread)
        m_PendingJobs.fetch_sub(1);
    if (HasRealDependency(group))
        CompleteDependency(group->dependsOn, group->dependsOnVersion);

    if (job->index & kForEachBit)
        reinterpret_cast<JobForEachFunc>(job->function)(job->userData, job->index & ~kForEachBit);
    else
        reinterpret_cast<JobFunc>(job->function)(job->userData);

    uint32_t count = group->count.fetch_sub(decrement) - decrement;
    if (combine != nullptr && Low31(count) == 1)
    {
        combine(combineUserData);
        count = group->count.fetch_sub(1) - 1;
    }
    int result = 0;
    if (Low31(count) == 0)
    {
        FinishGroup(group, newTag);
        if (count == 0)
            RecycleGroup(group);
        result = 1;
    }
    FreeJobInfo(job);
    return result;
}

void JobQueue::FinishGroup(JobGroup* group, uint64_t newTag)
{
    AtomicStackNode* node = static_cast<AtomicStackNode*>(group->list.Exchange(nullptr, newTag).pointer);
    AtomicStackNode* readyFirst = nullptr;
    AtomicStackNode* readyLast = nullptr;
    AtomicStackNode* waitersFirst = nullptr;
    AtomicStackNode* waitersLast = nullptr;
    uint32_t readyCount = 0;
    while (node != nullptr)
    {
        JobInfo* job = static_cast<JobInfo*>(node);
        node = LoadNext(node);
        if (job->function == reinterpret_cast<void*>(&WaiterSignalMarker))
        {
            static_cast<Semaphore*>(job->userData)->Signal();
            StoreNext(job, waitersFirst);
            waitersFirst = job;
            if (waitersLast == nullptr)
                waitersLast = job;
        }
        else
        {
            StoreNext(job, readyFirst);
            readyFirst = job;
            if (readyLast == nullptr)
                readyLast = job;
            ++readyCount;
        }
    }
    if (readyFirst != nullptr)
    {
        m_ReadyStack->PushChain(readyFirst, readyLast);
        WakeWorkers(readyCount);
    }
    if (waitersFirst != nullptr)
        s_JobFreeList->PushChain(waitersFirst, waitersLast);
}

bool JobQueue::AddWaiter(JobGroup* group, uint32_t version, Semaphore* waiter)
{
    const uint64_t tag = group->list.LoadTag();
    if (Version(tag) != version - 1)
        return false;
    JobInfo* node = AllocateJobInfo();
    node->function = reinterpret_cast<void*>(&WaiterSignalMarker);
    node->userData = waiter;
    node->index = 0;
    node->group = nullptr;
    if (group->list.ReplacePointerIfTag(node, node, tag))
        return true;
    FreeJobInfo(node);
    return false;
}

bool JobQueue::ExecuteOneReadyJob()
{
    JobInfo* job = static_cast<JobInfo*>(m_ReadyStack->Pop());
    if (job == nullptr)
        return false;
    // The group runs until this job finishes: its tag cannot change before.
    ExecuteJob(job, job->group->list.LoadStableTag() + 1, 1);
    return true;
}

bool JobQueue::ProcessOnePendingGroup()
{
    AtomicNode* node = m_PendingQueue->Dequeue();
    if (node == nullptr)
        return false;
    // The node that comes out of the queue is the group's node from now on.
    JobGroup* group = static_cast<JobGroup*>(node->Get(0));
    group->node = node;
    const TaggedPointer::Pair current = group->list.Load();
    if (current.pointer != nullptr && (current.tag & 1) == 0)
        StartGroup(group, static_cast<JobInfo*>(current.pointer), current.tag, kQueuedBit | 1, true);
    else
        ReleaseQueueHold(group);
    return true;
}

bool JobQueue::ExecuteMainThreadJob()
{
    AtomicNode* node = m_MainThreadQueue->Dequeue();
    if (node == nullptr)
        return false;
    JobGroup* group = static_cast<JobGroup*>(node->Get(0));
    group->node = node;
    ExecuteJob(group->lastJob, group->list.LoadStableTag() + 1, kQueuedBit | 1);
    return true;
}

void JobQueue::WaitForGroup(JobGroup* group, uint32_t version)
{
    if (group == nullptr)
        return;
    const bool mainThreadGroup = group->scheduleType.load(std::memory_order_relaxed) == kJobGroupMainThread;
    const bool onMainThread = Thread::CurrentThreadIsMainThread();
    uint32_t idleRounds = 0;
    for (;;)
    {
        const TaggedPointer::Pair current = group->list.Load();
        const uint32_t tag = Version(current.tag);
        if (tag != version - 2 && tag != version - 1)
            return;
        if (mainThreadGroup)
        {
            if (!(onMainThread && ExecuteMainThreadJob()) && !ExecuteOneReadyJob())
                CpuYield();
            continue;
        }
        if (tag == version - 2)
        {
            // Still queued: start it here and run its first job.
            if (current.pointer == nullptr || StartGroup(group, static_cast<JobInfo*>(current.pointer), current.tag, 1, true) != 1)
                CpuYield();
            continue;
        }
        if (ExecuteOneReadyJob())
            continue;
        if (!onMainThread)
        {
            CpuYield();
            continue;
        }
        // The group may wait for a main-thread job; only this thread can run it.
        if (ExecuteMainThreadJob())
            continue;
        // Short jobs finish within microseconds: spin that long before blocking.
        if (SpinWhileIdle(idleRounds))
            continue;
        Semaphore* waiter = GetWaiterRecord();
        if (!AddWaiter(group, version, waiter))
            continue;
        s_SleepingMainWaiter.store(waiter);
        // Extra signals this leaves behind (from the scheduler, or from the group's
        // completion after an early wake) only cost a later wait one more round.
        if (!m_MainThreadQueue->IsEmpty())
        {
            if (s_SleepingMainWaiter.exchange(nullptr) == nullptr)
                waiter->WaitForSignal();
            continue;
        }
        waiter->WaitForSignal();
        s_SleepingMainWaiter.store(nullptr);
    }
}

bool JobQueue::SpinWhileIdle(uint32_t& idleRounds) const
{
    if (idleRounds < m_IdleSpinRounds)
    {
        ++idleRounds;
        if (m_IdleRoundsYield)
            Thread::Sleep(0.0);
        else
            CpuYield();
        return true;
    }
    idleRounds = 0;
    return false;
}

void JobQueue::WorkerLoop()
{
    m_ActiveWorkers.fetch_add(1);
    uint32_t idleRounds = 0;
    while (m_QuitMode.load() != kQuitNow)
    {
        if (ExecuteOneReadyJob() || ProcessOnePendingGroup())
        {
            idleRounds = 0;
            continue;
        }
        if (m_QuitMode.load() == kQuitWhenIdle)
            break;
        // Work often follows within microseconds: a short spin spares the sleep and the
        // scheduler's system call to wake this worker again.
        if (SpinWhileIdle(idleRounds))
            continue;
        if (m_PendingJobs.load() < m_ActiveWorkers.load())
        {
            m_ActiveWorkers.fetch_sub(1);
            m_WakeSemaphore.Wait();
            m_ActiveWorkers.fetch_add(1);
        }
        else
            Thread::Sleep(0.0);
    }
    m_ActiveWorkers.fetch_sub(1);
}

void* JobQueue::WorkerEntry(void* queue)
{
    static_cast<JobQueue*>(queue)->WorkerLoop();
    return nullptr;
}

void JobQueue::DropJob(JobInfo* job)
{
    JobGroup* group = job->group;
    uint32_t count = group->count.fetch_sub(1) - 1;
    if (group->combineFunction != nullptr && Low31(count) == 1)
        count = group->count.fetch_sub(1) - 1;
    if (Low31(count) == 0)
    {
        // Releases the chains of dependent groups onto the ready stack, to be dropped in turn.
        FinishGroup(group, group->list.LoadTag() + 1);
        if (count == 0)
            RecycleGroup(group);
    }
    FreeJobInfo(job);
}

void JobQueue::DropLeftoverWork()
{
    for (;;)
    {
        if (JobInfo* job = static_cast<JobInfo*>(m_ReadyStack->Pop()))
        {
            DropJob(job);
            continue;
        }
        AtomicNode* node = m_PendingQueue->Dequeue();
        if (node == nullptr)
            return;
        JobGroup* group = static_cast<JobGroup*>(node->Get(0));
        group->node = node;
        const TaggedPointer::Pair current = group->list.Load();
        if (current.pointer != nullptr && (current.tag & 1) == 0)
        {
            // Never started: it counts as running while its jobs are dropped.
            group->list.Store(nullptr, current.tag + 1);
            m_ReadyStack->PushChain(static_cast<AtomicStackNode*>(current.pointer), group->lastJob);
        }
        ReleaseQueueHold(group);
    }
}

void JobQueue::Shutdown(QuitMode mode)
{
    int32_t expected = kRunning;
    if (!m_QuitMode.compare_exchange_strong(expected, mode))
        return;
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
        m_WakeSemaphore.Release(1);
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].WaitForExit(true);
        m_Workers[i].~Thread();
    }
    FreeWithLabel(m_Workers, kMemThread);
    m_Workers = nullptr;

    while (ExecuteMainThreadJob())
    {
    }
    DropLeftoverWork();
    RecycleGroup(m_Sentinel);
    FreeFreeListNodes();
    DestroyAtomicQueue(m_PendingQueue);
    DestroyAtomicStack(m_ReadyStack);
    DestroyAtomicQueue(m_MainThreadQueue);
    m_PendingQueue = m_MainThreadQueue = nullptr;
    m_ReadyStack = nullptr;
}
