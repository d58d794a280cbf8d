// The handler's worker: one job at a time in scheduling order (those a job schedules included),
// and a stop that lets every queued job run first.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/CloudServices/CloudJobScheduler.h"
#include "Tests/MainJobSystemForTests.h"

namespace
{
using VornaEngine::CloudWebService::CloudJobScheduler;

struct Journal
{
    CloudJobScheduler* scheduler = nullptr;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

struct Step
{
    Journal* journal;
    int index;
};

void RunStep(void* data)
{
    Step& step = *static_cast<Step*>(data);
    std::lock_guard<std::mutex> lock(step.journal->mutex);
    step.journal->order.push_back(step.index);
    step.journal->threads.push_back(std::this_thread::get_id());
}
}

TEST(CloudJobScheduler, JobsRunOneAtATimeInOrderAndStoppingRunsTheQueuedOnes)
{
    MainJobSystemForTests jobs;
    jobs.Acquire();
    CloudJobScheduler scheduler;
    ASSERT_TRUE(scheduler.Start());
    EXPECT_FALSE(scheduler.Start());
    Journal journal;
    std::vector<Step> steps;
    for (int i = 0; i < 200; ++i)
        steps.push_back({&journal, i});
    for (Step& step : steps)
        scheduler.Schedule(&RunStep, &step);
    EXPECT_TRUE(scheduler.Stop());
    EXPECT_FALSE(scheduler.Stop());
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(i);
    EXPECT_EQ(journal.order, expected);
    ASSERT_FALSE(journal.threads.empty());
    for (const std::thread::id& id : journal.threads)
        EXPECT_EQ(id, journal.threads[0]);
    EXPECT_NE(journal.threads[0], std::this_thread::get_id());
    jobs.Release();
}
