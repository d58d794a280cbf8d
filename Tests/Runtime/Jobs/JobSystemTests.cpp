#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <vector>

#include "Runtime/Jobs/JobBatch.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Threads/Thread.h"

namespace
{
class JobSystemTests : public testing::Test
{
protected:
    void SetUp() override { CreateMainJobSystem(); }
    void TearDown() override { DestroyMainJobSystem(); }
};

void Increment(void* counter) { static_cast<std::atomic<int>*>(counter)->fetch_add(1); }

struct ForEachData
{
    std::vector<std::atomic<int>> hits;
    std::atomic<int> done { 0 };
    std::atomic<int> combines { 0 };
    int doneAtCombine = -1;
    explicit ForEachData(uint32_t n) : hits(n) {}
};

void ForEachIteration(void* data, uint32_t index)
{
    ForEachData* d = static_cast<ForEachData*>(data);
    d->hits[index].fetch_add(1);
    d->done.fetch_add(1);
}

void ForEachCombine(void* data)
{
    ForEachData* d = static_cast<ForEachData*>(data);
    d->doneAtCombine = d->done.load();
    d->combines.fetch_add(1);
}

// Stops every worker until released, so the test decides who runs what.
struct WorkerBlocker
{
    std::atomic<int> blocked { 0 };
    std::atomic<bool> release { false };
    std::vector<JobFence> fences;

    static void Block(void* data)
    {
        WorkerBlocker* blocker = static_cast<WorkerBlocker*>(data);
        blocker->blocked.fetch_add(1);
        while (!blocker->release.load())
            sched_yield();
    }
    // One blocking job at a time: an idle worker may go to sleep while jobs are pending as long
    // as fewer are pending than workers are active, busy ones included, so jobs that wait for
    // each other are handed out singly or the last of them could wait for a sleeping worker.
    void BlockAll()
    {
        const uint32_t workers = GetJobWorkerCount();
        fences.resize(workers);
        for (uint32_t i = 0; i < workers; ++i)
        {
            ScheduleJob(fences[i], &Block, this);
            while (blocked.load() <= static_cast<int>(i))
                sched_yield();
        }
    }
    void Release()
    {
        release.store(true);
        for (JobFence& fence : fences)
            JobFence::Sync(fence);
    }
};
}

TEST_F(JobSystemTests, MainQueueHasNamedWorkersWithTheirTemporarySize)
{
    ASSERT_TRUE(IsMainJobSystemCreated());
    JobQueue& queue = GetMainJobQueue();
    EXPECT_STREQ(queue.GetQueueName(), "Vorna Job System");
    EXPECT_EQ(queue.GetWorkerCount(), ClampJobWorkerCount(-1, Thread::GetProcessorCount()));
    for (uint32_t i = 0; i < queue.GetWorkerCount(); ++i)
    {
        EXPECT_STREQ(queue.GetWorker(i).GetName(), "Worker Thread");
        EXPECT_EQ(queue.GetWorker(i).GetTempAllocatorSize(), 0x40000u);
        EXPECT_EQ(queue.GetWorker(i).GetProcessorMask(), -1);
    }
}

TEST_F(JobSystemTests, ScheduledJobsRunAndTheirFencesComplete)
{
    std::atomic<int> counter { 0 };
    for (uint32_t flags : { 0u, uint32_t(kJobScheduleImmediate), uint32_t(kJobNoDefaultDependency) })
    {
        JobFence fence;
        ScheduleJob(fence, &Increment, &counter, flags);
        EXPECT_TRUE(fence.IsSet());
        JobFence::Sync(fence);
        EXPECT_FALSE(fence.IsSet());
    }
    EXPECT_EQ(counter.load(), 3);

    // Scheduling into a fence variable that is still set completes it first.
    JobFence fence;
    ScheduleJob(fence, &Increment, &counter);
    const JobFence first = fence;
    ScheduleJob(fence, &Increment, &counter);
    EXPECT_TRUE(JobFence::IsDone(first));
    JobFence::Sync(fence);
    EXPECT_EQ(counter.load(), 5);
}

TEST_F(JobSystemTests, ForEachRunsEveryIterationOnceThenOneCombine)
{
    for (uint32_t flags : { 0u, uint32_t(kJobScheduleImmediate) })
    {
        ForEachData data(300);
        JobFence fence;
        ScheduleJobForEach(fence, &ForEachIteration, &data, 300, &ForEachCombine, flags);
        JobFence::Sync(fence);
        EXPECT_EQ(data.combines.load(), 1);
        EXPECT_EQ(data.doneAtCombine, 300);
        for (std::atomic<int>& hit : data.hits)
            ASSERT_EQ(hit.load(), 1);
    }
}

TEST_F(JobSystemTests, MultipleJobsRunAndCountZeroLeavesTheFenceAlone)
{
    std::atomic<int> counters[3];
    for (std::atomic<int>& counter : counters)
        counter.store(0);
    JobDescription jobs[3] = { { &Increment, &counters[0] }, { &Increment, &counters[1] }, { &Increment, &counters[2] } };
    JobFence fence;
    ScheduleMultipleJobs(fence, jobs, 3);
    const JobFence scheduled = fence;
    ScheduleMultipleJobs(fence, jobs, 0);
    EXPECT_EQ(fence.group, scheduled.group);
    EXPECT_EQ(fence.version, scheduled.version);
    JobFence::Sync(fence);
    for (std::atomic<int>& counter : counters)
        EXPECT_EQ(counter.load(), 1);
}

namespace
{
struct Chain
{
    std::atomic<int> step { 0 };
    std::atomic<int> violations { 0 };
};

void Step0(void* data)
{
    Chain* chain = static_cast<Chain*>(data);
    Thread::Sleep(0.002);
    if (chain->step.exchange(1) != 0)
        chain->violations.fetch_add(1);
}

void Step1(void* data, uint32_t)
{
    Chain* chain = static_cast<Chain*>(data);
    if (chain->step.load() < 1)
        chain->violations.fetch_add(1);
}

void Step1Combine(void* data) { static_cast<Chain*>(data)->step.store(2); }

void Step2(void* data)
{
    Chain* chain = static_cast<Chain*>(data);
    if (chain->step.load() != 2)
        chain->violations.fetch_add(1);
    chain->step.store(3);
}
}

TEST_F(JobSystemTests, DependentGroupsRunOnlyAfterTheirDependency)
{
    for (int round = 0; round < 20; ++round)
    {
        Chain chain;
        JobFence a, b, c;
        ScheduleJob(a, &Step0, &chain);
        ScheduleJobForEachDepends(b, &Step1, &chain, 8, &Step1Combine, a);
        ScheduleJobDepends(c, &Step2, &chain, b, round % 2 ? uint32_t(kJobScheduleImmediate) : 0u);
        JobFence::Sync(c);
        EXPECT_EQ(chain.step.load(), 3);
        EXPECT_EQ(chain.violations.load(), 0);
        EXPECT_TRUE(JobFence::IsDone(a));
        EXPECT_TRUE(JobFence::IsDone(b));
    }
}

TEST_F(JobSystemTests, WaitingThreadRunsQueuedJobsItselfIncludingTheDependency)
{
    WorkerBlocker blocker;
    blocker.BlockAll();
    // Every worker is busy: only the waiting thread can run these.
    Chain chain;
    JobFence a, b;
    ScheduleJob(a, &Step0, &chain);
    ScheduleJobForEachDepends(b, &Step1, &chain, 4, &Step1Combine, a);
    JobFence::Sync(b);
    EXPECT_EQ(chain.step.load(), 2);
    EXPECT_EQ(chain.violations.load(), 0);
    blocker.Release();
}

TEST_F(JobSystemTests, FenceOfARecycledGroupReadsAsDone)
{
    std::atomic<int> counter { 0 };
    JobFence fence;
    ScheduleJob(fence, &Increment, &counter);
    const JobFence old = fence;
    JobFence::Sync(fence);
    for (int i = 0; i < 50; ++i)
    {
        ScheduleJob(fence, &Increment, &counter);
        // Whether or not the group was reused for this job, the old use is finished.
        EXPECT_TRUE(JobFence::IsDone(old));
        JobFence::Wait(old);
    }
    JobFence::Sync(fence);
    EXPECT_EQ(counter.load(), 51);
}

namespace
{
struct MainThreadProbe
{
    std::atomic<int> runs { 0 };
    std::atomic<bool> onMain { false };
    JobFence fence;
};

void MainThreadJob(void* data)
{
    MainThreadProbe* probe = static_cast<MainThreadProbe*>(data);
    probe->onMain.store(Thread::CurrentThreadIsMainThread());
    probe->runs.fetch_add(1);
}

void ScheduleMainThreadJobFromWorker(void* data)
{
    MainThreadProbe* probe = static_cast<MainThreadProbe*>(data);
    probe->fence = ScheduleJobOnMainQueue(&MainThreadJob, probe);
}
}

TEST_F(JobSystemTests, MainThreadJobFromAWorkerRunsAtTheNextFrameCall)
{
    MainThreadProbe probe;
    JobFence scheduler;
    ScheduleJob(scheduler, &ScheduleMainThreadJobFromWorker, &probe);
    // Not Sync: a main thread that waits runs queued main-thread jobs (the group it waits for
    // may need one), and the worker's job can still be finishing after it queued the probe.
    while (!JobFence::IsDone(scheduler))
        Thread::Sleep(0.0005);
    JobFence::Sync(scheduler);
    Thread::Sleep(0.002);
    EXPECT_EQ(probe.runs.load(), 0);
    EXPECT_FALSE(JobFence::IsDone(probe.fence));
    RunMainThreadJob();
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_TRUE(probe.onMain.load());
    EXPECT_TRUE(JobFence::IsDone(probe.fence));
    // Once per call: nothing more is queued.
    RunMainThreadJob();
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(JobSystemTests, MainThreadWaitingOnAMainThreadJobRunsIt)
{
    MainThreadProbe probe;
    std::atomic<int> before { 0 };
    JobFence dependency;
    ScheduleJob(dependency, &Increment, &before);
    JobFence fence = ScheduleJobOnMainQueue(&MainThreadJob, &probe, dependency);
    // A worker job depending on the main-thread job waits for it, never takes it.
    std::atomic<int> after { 0 };
    JobFence dependent;
    ScheduleJobDepends(dependent, &Increment, &after, fence);
    Thread::Sleep(0.002);
    EXPECT_EQ(after.load(), 0);
    JobFence::Sync(dependent);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_TRUE(probe.onMain.load());
    EXPECT_EQ(before.load(), 1);
    EXPECT_EQ(after.load(), 1);
}

namespace
{
struct NestedMainThreadWork
{
    std::atomic<bool> started { false };
    MainThreadProbe probe;
};

// Runs on a worker while the main thread sleeps waiting for it.
void NeedsTheMainThread(void* data)
{
    NestedMainThreadWork* work = static_cast<NestedMainThreadWork*>(data);
    work->started.store(true);
    Thread::Sleep(0.02);
    JobFence fence = ScheduleJobOnMainQueue(&MainThreadJob, &work->probe);
    JobFence::Sync(fence);
}
}

TEST_F(JobSystemTests, SleepingMainThreadWakesForAMainThreadJobOfTheWorkItWaitsFor)
{
    NestedMainThreadWork work;
    JobFence fence;
    ScheduleJob(fence, &NeedsTheMainThread, &work);
    while (!work.started.load())
        sched_yield();
    JobFence::Sync(fence);
    EXPECT_EQ(work.probe.runs.load(), 1);
    EXPECT_TRUE(work.probe.onMain.load());
}

TEST_F(JobSystemTests, ExecuteOneJobOnMainQueueRunsReadyOrPendingWork)
{
    EXPECT_FALSE(ExecuteOneJobOnMainQueue());
    WorkerBlocker blocker;
    blocker.BlockAll();
    std::atomic<int> counter { 0 };
    JobFence fence;
    ScheduleJob(fence, &Increment, &counter);
    EXPECT_TRUE(ExecuteOneJobOnMainQueue());
    EXPECT_EQ(counter.load(), 1);
    EXPECT_TRUE(JobFence::IsDone(fence));
    blocker.Release();
    JobFence::Sync(fence);
}

TEST_F(JobSystemTests, BatchPublishesAtItsLimitOrOnKick)
{
    WorkerBlocker blocker;
    blocker.BlockAll();
    std::atomic<int> counter { 0 };
    JobFence fences[3];
    {
        JobBatch batch(0, JobBatch::kPublishOnDemand);
        for (JobFence& fence : fences)
            batch.ScheduleJob(fence, &Increment, &counter);
        EXPECT_EQ(batch.GetPendingCount(), 3);
        // Nothing is queued yet: the main thread finds no work.
        EXPECT_FALSE(ExecuteOneJobOnMainQueue());
        batch.Kick();
        EXPECT_EQ(batch.GetPendingCount(), 0);
        EXPECT_TRUE(ExecuteOneJobOnMainQueue());
    }
    {
        JobBatch batch(0, 2);
        JobFence more[2];
        batch.ScheduleJob(more[0], &Increment, &counter);
        EXPECT_EQ(batch.GetPendingCount(), 1);
        batch.ScheduleJob(more[1], &Increment, &counter, fences[0]);
        EXPECT_EQ(batch.GetPendingCount(), 0);
        blocker.Release();
        for (JobFence& fence : more)
            JobFence::Sync(fence);
    }
    for (JobFence& fence : fences)
        JobFence::Sync(fence);
    EXPECT_EQ(counter.load(), 5);
}

TEST_F(JobSystemTests, FenceListCombinesManyFencesIntoOne)
{
    ForEachData first(64), second(64);
    JobFenceList list;
    JobFenceList::Prepare(list, 2);
    EXPECT_TRUE(JobFenceList::AddForEach(list, &ForEachIteration, &first, 64, &ForEachCombine));
    EXPECT_TRUE(JobFenceList::AddForEach(list, &ForEachIteration, &second, 64, nullptr));
    EXPECT_EQ(list.GetCount(), 2);
    ForEachData overflow(4);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(JobFenceList::AddForEach(list, &ForEachIteration, &overflow, 4, nullptr));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(overflow.done.load(), 4);

    JobFenceList::Combine(list);
    EXPECT_FALSE(list.HoldsList());
    EXPECT_TRUE(list.GetFence().IsSet());
    JobFence fence = list.GetFence();
    JobFence::Sync(fence);
    EXPECT_EQ(first.done.load(), 64);
    EXPECT_EQ(first.combines.load(), 1);
    EXPECT_EQ(second.done.load(), 64);
    JobFenceList::Sync(list);
}

namespace
{
void RunWorkPattern(std::atomic<int>& counter)
{
    ForEachData data(32);
    JobFence a, b, c;
    ScheduleJob(a, &Increment, &counter);
    ScheduleJobForEachDepends(b, &ForEachIteration, &data, 32, &ForEachCombine, a);
    JobDescription jobs[4] = { { &Increment, &counter }, { &Increment, &counter }, { &Increment, &counter }, { &Increment, &counter } };
    ScheduleMultipleJobsDepends(c, jobs, 4, b, kJobScheduleImmediate);
    {
        JobBatch batch;
        JobFence batched[4];
        for (JobFence& fence : batched)
            batch.ScheduleJob(fence, &Increment, &counter, c);
        batch.Kick();
        for (JobFence& fence : batched)
            JobFence::Sync(fence);
    }
    JobFence main = ScheduleJobOnMainQueue(&Increment, &counter, c);
    JobFence::Sync(main);
    JobFence::Sync(c);
    // A group the main thread ran itself stays held by the pending queue until someone
    // dequeues its node; like a frame's end, give the queue back its groups before the
    // next round so the rounds do not outrun the sleeping workers.
    while (ExecuteOneJobOnMainQueue())
    {
    }
}
}

TEST_F(JobSystemTests, SchedulingAllocatesNothingOnceWarmedUp)
{
    std::atomic<int> counter { 0 };
    // Warm up with far more groups and jobs in flight at once than the pattern uses.
    {
        WorkerBlocker blocker;
        blocker.BlockAll();
        std::vector<JobFence> fences(64);
        std::vector<ForEachData*> data;
        for (JobFence& fence : fences)
        {
            data.push_back(new ForEachData(64));
            ScheduleJobForEach(fence, &ForEachIteration, data.back(), 64, nullptr);
        }
        blocker.Release();
        for (JobFence& fence : fences)
            JobFence::Sync(fence);
        for (ForEachData* d : data)
            delete d;
    }
    RunWorkPattern(counter);
    const uint64_t allocations = JobQueue::GetNodeAllocationCount();
    for (int round = 0; round < 200; ++round)
        RunWorkPattern(counter);
    EXPECT_EQ(JobQueue::GetNodeAllocationCount(), allocations);
    EXPECT_EQ(counter.load(), 201 * 10);
}

namespace
{
void SlowIncrement(void* counter)
{
    Thread::Sleep(0.0002);
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}
}

TEST_F(JobSystemTests, ShutdownWhenIdleDrainsPendingGroups)
{
    JobQueue* queue = new JobQueue(2, 0x8000, -1, "Test Queue", "Test Worker");
    std::atomic<int> counter { 0 };
    for (int i = 0; i < 40; ++i)
        queue->ScheduleJobInternal(&SlowIncrement, &counter, JobFence(), kJobGroupPending);
    queue->Shutdown(JobQueue::kQuitWhenIdle);
    EXPECT_EQ(counter.load(), 40);
    delete queue;
}

TEST_F(JobSystemTests, ShutdownRunsQueuedMainThreadJobsOnTheCallingThread)
{
    JobQueue* queue = new JobQueue(1, 0x8000, 3, "Test Queue", "Test Worker");
    EXPECT_EQ(queue->GetWorker(0).GetProcessorMask(), 1 << 3);
    MainThreadProbe probe;
    queue->ScheduleJobInternal(&MainThreadJob, &probe, JobFence(), kJobGroupMainThread);
    queue->Shutdown(JobQueue::kQuitNow);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_TRUE(probe.onMain.load());
    // A second shutdown (the destructor's) does nothing.
    delete queue;
}

// A queue without workers, so this thread decides what ran before the shutdown.
TEST_F(JobSystemTests, QuitNowDropsLeftoverWorkAndRecyclesEveryGroup)
{
    std::atomic<int> counter { 0 };
    uint64_t allocations = 0;
    for (int round = 0; round < 4; ++round)
    {
        JobQueue* queue = new JobQueue(0, 0x8000, -1, "Test Queue", "Test Worker");
        // Run here by the wait; the pending queue still holds its group.
        const JobFence ran = queue->ScheduleJobInternal(&Increment, &counter, JobFence(), kJobGroupPending);
        queue->WaitForGroup(ran.group, ran.version);
        // Left unstarted in the pending queue, one of them behind a dependency.
        const JobFence queued = queue->ScheduleJobInternal(&Increment, &counter, JobFence(), kJobGroupPending);
        ForEachData data(8);
        queue->ScheduleJobForEachInternal(&ForEachIteration, &data, 8, &ForEachCombine, queued, kJobGroupPending);
        // Ready, and a chain waiting in a running group's completion list.
        const JobFence ready = queue->ScheduleJobInternal(&Increment, &counter, JobFence(), kJobGroupImmediate);
        queue->ScheduleJobInternal(&Increment, &counter, ready, kJobGroupImmediate);
        delete queue;

        EXPECT_EQ(counter.load(), round + 1);
        EXPECT_EQ(data.done.load(), 0);
        EXPECT_EQ(data.combines.load(), 0);
        // Every group and job node went back to the free lists the main queue keeps alive.
        if (round == 0)
            allocations = JobQueue::GetNodeAllocationCount();
        EXPECT_EQ(JobQueue::GetNodeAllocationCount(), allocations);
    }
}

// The nodes a shutdown had to keep for a queue still alive are freed by the last queue's
// destruction, even when that queue had shut down earlier (the leak sanitizer checks this).
TEST(JobSystemLifetimeTests, TheLastQueueFreesTheNodesItsEarlierShutdownKept)
{
    JobQueue* first = new JobQueue(1, 0x8000, -1, "First Queue", "Test Worker");
    JobQueue* second = new JobQueue(1, 0x8000, -1, "Second Queue", "Test Worker");
    std::atomic<int> counter { 0 };
    const JobFence fence = first->ScheduleJobInternal(&Increment, &counter, JobFence(), kJobGroupPending);
    first->WaitForGroup(fence.group, fence.version);
    first->Shutdown(JobQueue::kQuitNow);
    delete second;
    delete first;
    EXPECT_EQ(counter.load(), 1);
}

TEST(JobSystemLifetimeTests, SchedulingWithoutAJobSystemIsRefused)
{
    ASSERT_FALSE(IsMainJobSystemCreated());
    std::atomic<int> counter { 0 };
    JobFence fence;
    testing::internal::CaptureStdout();
    ScheduleJob(fence, &Increment, &counter);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("job system"), std::string::npos);
    EXPECT_FALSE(fence.IsSet());
    EXPECT_EQ(CalculateJobCount(1000, 16), 1u);
    EXPECT_FALSE(ExecuteOneJobOnMainQueue());
}
