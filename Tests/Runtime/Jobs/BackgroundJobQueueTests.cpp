/*
 * Exercises a queue that runs jobs on background threads and collects callbacks for the main
 * thread. Jobs go to the workers at once and are waited for through fences, while callbacks stay
 * in a list until ExecuteMainThreadCallbacks runs them on the calling thread. Data passed to
 * either is a plain pointer, so each test keeps its objects alive until the work is done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Used both as a job and as a callback; the counter is atomic because as a job it runs on a worker
// thread.
void BackgroundIncrement(void* counter) { static_cast<std::atomic<int>*>(counter)->fetch_add(1); }

struct Frame
{
    BackgroundJobQueue* queue;
    std::vector<int> order;
};

// Plain vector access is enough here, as both callbacks run on the thread that drains the list.
void Second(void* data) { static_cast<Frame*>(data)->order.push_back(2); }

void First(void* data)
{
    Frame* frame = static_cast<Frame*>(data);
    frame->order.push_back(1);
    // Added while the list drains: runs in the next call.
    frame->queue->ScheduleMainThreadCallback(&Second, frame);
}
}

TEST(BackgroundJobQueueTests, WorkersAreOnePerProcessorAtTheLowestPriority)
{
    BackgroundJobQueue background;
    ASSERT_TRUE(background.IsRunning());
    // The constructor has already started the workers, so a second start is refused and returns
    // false.
    EXPECT_FALSE(background.CreateBackgroundWorkers());
    JobQueue* queue = background.GetQueue();
    EXPECT_STREQ(queue->GetQueueName(), "Background Workers");
    EXPECT_EQ(queue->GetWorkerCount(), static_cast<uint32_t>(Thread::GetProcessorCount()));
    for (uint32_t i = 0; i < queue->GetWorkerCount(); ++i)
    {
        EXPECT_STREQ(queue->GetWorker(i).GetName(), "BackgroundWorker");
        EXPECT_EQ(queue->GetWorker(i).GetTempAllocatorSize(), 0x8000u);
        EXPECT_EQ(queue->GetWorker(i).GetPriority(), kLowPriority);
    }

    std::atomic<int> counter { 0 };
    JobFence fence = background.ScheduleJob(&BackgroundIncrement, &counter);
    JobFence::Sync(fence);
    EXPECT_EQ(counter.load(), 1);
}

TEST(BackgroundJobQueueTests, CallbackAddedWhileDrainingRunsInTheNextCall)
{
    BackgroundJobQueue background;
    Frame frame { &background, {} };
    background.ScheduleMainThreadCallback(&First, &frame);
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(frame.order, std::vector<int>({ 1 }));
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(frame.order, std::vector<int>({ 1, 2 }));
    // A third call adds nothing, so callbacks run once and are then forgotten.
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(frame.order.size(), 2u);
}

namespace
{
struct Handoff
{
    BackgroundJobQueue* queue;
    std::atomic<int> callbacks { 0 };
};

void Completed(void* data) { static_cast<Handoff*>(data)->callbacks.fetch_add(1); }

// Runs on a worker and does nothing but queue the callback, so 16 jobs may add to the list at the
// same time.
void BackgroundWork(void* data)
{
    Handoff* handoff = static_cast<Handoff*>(data);
    handoff->queue->ScheduleMainThreadCallback(&Completed, handoff);
}
}

TEST(BackgroundJobQueueTests, WorkOnBackgroundThreadsHandsResultsToTheMainThread)
{
    BackgroundJobQueue background;
    Handoff handoff { &background };
    std::vector<JobFence> fences;
    for (int i = 0; i < 16; ++i)
        fences.push_back(background.ScheduleJob(&BackgroundWork, &handoff));
    for (JobFence& fence : fences)
        JobFence::Sync(fence);
    // All jobs are finished at this point, yet the count is still 0, which proves that no callback
    // ran on a worker.
    EXPECT_EQ(handoff.callbacks.load(), 0);
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(handoff.callbacks.load(), 16);
}

TEST(BackgroundJobQueueTests, AfterStopCallbacksAreIgnored)
{
    BackgroundJobQueue background;
    std::atomic<int> counter { 0 };
    background.Stop();
    EXPECT_FALSE(background.IsRunning());
    EXPECT_EQ(background.GetQueue(), nullptr);
    // With the queue stopped the callback is dropped, not kept for later: after the restart below
    // the counter reaches 1, not 2.
    background.ScheduleMainThreadCallback(&BackgroundIncrement, &counter);
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(counter.load(), 0);
    // Starting again works.
    EXPECT_TRUE(background.CreateBackgroundWorkers());
    background.ScheduleMainThreadCallback(&BackgroundIncrement, &counter);
    background.ExecuteMainThreadCallbacks();
    EXPECT_EQ(counter.load(), 1);
}

TEST(BackgroundJobQueueTests, TheSharedInstanceIsCreatedOnFirstAccess)
{
    BackgroundJobQueue& shared = GetBackgroundJobQueue();
    // Comparing addresses shows that later calls return the same object.
    EXPECT_EQ(&shared, &GetBackgroundJobQueue());
    EXPECT_TRUE(shared.IsRunning());
    // The engine's later call finds it running and does nothing.
    EXPECT_FALSE(shared.CreateBackgroundWorkers());
}
