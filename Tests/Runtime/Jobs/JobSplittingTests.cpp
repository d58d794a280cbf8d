/*
 * Checks the arithmetic that divides work among jobs and a semaphore that puts threads to sleep.
 * The worker count limits the number of jobs, and that number is turned into index ranges. The
 * block builder instead packs the items of several owners into blocks of fixed capacity and
 * records which range belongs to which owner.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <thread>
#include <vector>

#include "Runtime/Jobs/BlockRangeBuilder.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/LightweightSemaphore.h"
#include "Runtime/Threads/Thread.h"

TEST(JobSplittingTests, WorkerCountIsProcessorsMinusOneClampedToOneTo128)
{
    struct Case
    {
        int32_t requested;
        int32_t processors;
        uint32_t expected;
    };
    // A request of -1 means one less than the processors, so 8 gives 7. An explicit request may
    // exceed the processors, as 3 on 1 does, but both kinds end up between 1 and 128.
    const Case cases[] = { { 200, 8, 128 }, { -1, 1, 1 }, { -1, 8, 7 }, { -1, 300, 128 }, { 0, 4, 1 }, { 3, 1, 3 } };
    for (const Case& c : cases)
        EXPECT_EQ(ClampJobWorkerCount(c.requested, c.processors), c.expected) << c.requested << " on " << c.processors;
}

TEST(JobSplittingTests, JobCountFollowsWorkersSizeAndTheCapOf16)
{
    struct Case
    {
        uint32_t workers, iterations, minimum, expected;
    };
    // Size and workers each set a limit. 1000 / 16 would allow over 60 jobs but one worker limits
    // it to 4, and 4096 / 128 = 32 is cut to 16. 1000 / 256 is just under 4 and gives 4, so the
    // division rounds up. No iterations means no jobs.
    const Case cases[] = {
        { 1, 1000, 16, 4 }, { 8, 4096, 128, 16 }, { 0, 1000, 16, 1 }, { 4, 100, 128, 1 }, { 4, 0, 16, 0 }, { 2, 1000, 256, 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateJobCountForWorkers(c.workers, c.iterations, c.minimum), c.expected)
            << c.workers << " workers, " << c.iterations << " / " << c.minimum;
}

TEST(JobSplittingTests, FillJobRangesGivesEqualRangesAndTheRestToTheLast)
{
    JobRange ranges[8];
    ASSERT_EQ(FillJobRanges(ranges, 10, 3), 3u);
    // The share is rounded up: 10 / 3 gives 4, so the ranges hold 4, 4 and 2.
    const JobRange expected[] = { { 0, 4, 3 }, { 4, 4, 3 }, { 8, 2, 3 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ranges[i].start, expected[i].start);
        EXPECT_EQ(ranges[i].count, expected[i].count);
        EXPECT_EQ(ranges[i].jobCount, expected[i].jobCount);
    }
    // 9 in 4 jobs: 3 per job covers it in 3.
    EXPECT_EQ(FillJobRanges(ranges, 9, 4), 3u);
    EXPECT_EQ(ranges[2].count, 3u);
    EXPECT_EQ(FillJobRanges(ranges, 0, 4), 0u);
    EXPECT_EQ(FillJobRanges(ranges, 5, 0), 0u);
}

TEST(BlockRangeBuilderTests, SplitsOwnersIntoFixedCapacityBlocks)
{
    BlockRange blocks[8];
    BlockRangeBuilder builder(blocks, 8, 10);
    std::vector<ItemRange> ranges;
    std::vector<uint32_t> owners;
    // The returned pair is the index of the owner's first range and how many ranges it got.
    EXPECT_EQ(BlockRangeBuilder::Add(builder, 7, ranges, owners), std::make_pair(0u, 1u));
    // Block 0 has room for 3 more, so the 8 items split into 3 there and 5 in block 1.
    EXPECT_EQ(BlockRangeBuilder::Add(builder, 8, ranges, owners), std::make_pair(1u, 2u));
    // Block 1 takes 5 of the 25 items, and blocks 2 and 3 take 10 each. Range starts count within
    // the owner, hence 0, 5 and 15.
    EXPECT_EQ(BlockRangeBuilder::Add(builder, 25, ranges, owners), std::make_pair(3u, 3u));
    EXPECT_EQ(builder.GetBlockCount(), 4u);

    const ItemRange expectedRanges[] = { { 0, 7 }, { 0, 3 }, { 3, 5 }, { 0, 5 }, { 5, 10 }, { 15, 10 } };
    const uint32_t expectedOwners[] = { 0, 1, 1, 2, 2, 2 };
    ASSERT_EQ(ranges.size(), 6u);
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        EXPECT_EQ(ranges[i].start, expectedRanges[i].start) << i;
        EXPECT_EQ(ranges[i].count, expectedRanges[i].count) << i;
        EXPECT_EQ(owners[i], expectedOwners[i]) << i;
    }
    const BlockRange expectedBlocks[] = { { 0, 2 }, { 2, 2 }, { 4, 1 }, { 5, 1 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(blocks[i].firstRange, expectedBlocks[i].firstRange) << i;
        EXPECT_EQ(blocks[i].rangeCount, expectedBlocks[i].rangeCount) << i;
    }

    // The end is that of the last block still holding ranges, 5 + 1 = 6. Taking ranges 5 and 4
    // empties blocks 3 and 2, and the end moves back to 4.
    EXPECT_EQ(BlockRangeBuilder::EndIndex(blocks, 4), 6u);
    EXPECT_EQ(BlockRangeBuilder::TakeLast(blocks, 4, -1), 5);
    EXPECT_EQ(BlockRangeBuilder::TakeLast(blocks, 4, -1), 4);
    EXPECT_EQ(BlockRangeBuilder::EndIndex(blocks, 4), 4u);
    // The last range left is 3, in block 1. A limit of 1 refuses that block and gives -1, while a
    // limit of 0 lets it through.
    EXPECT_EQ(BlockRangeBuilder::TakeLast(blocks, 4, 1), -1);
    EXPECT_EQ(BlockRangeBuilder::TakeLast(blocks, 4, 0), 3);
}

TEST(BlockRangeBuilderTests, RunningOutOfBlocksIsReportedNotOverrun)
{
    BlockRange blocks[2];
    BlockRangeBuilder builder(blocks, 2, 4);
    std::vector<ItemRange> ranges;
    std::vector<uint32_t> owners;
    testing::internal::CaptureStdout();
    // Two blocks of 4 hold 8 items, so 20 do not fit; two ranges are made and the rest is reported
    // on standard output.
    const std::pair<uint32_t, uint32_t> added = BlockRangeBuilder::Add(builder, 20, ranges, owners);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("out of blocks"), std::string::npos);
    EXPECT_EQ(added.second, 2u);
    EXPECT_EQ(builder.GetBlockCount(), 2u);
}

namespace
{
void WaitAndCount(LightweightSemaphore* semaphore, std::atomic<int>* woken)
{
    semaphore->Wait();
    woken->fetch_add(1);
}
}

TEST(LightweightSemaphoreTests, ReleaseWakesOnlyAsManySleepersAsItReleases)
{
    LightweightSemaphore semaphore(4);
    std::atomic<int> woken { 0 };
    std::vector<std::thread> sleepers;
    for (int i = 0; i < 3; ++i)
        sleepers.emplace_back(&WaitAndCount, &semaphore, &woken);
    // A negative count is the number of waiting threads, so -3 means all three have entered Wait.
    while (semaphore.GetCount() != -3)
        sched_yield();
    semaphore.Release(1);
    EXPECT_EQ(semaphore.GetCount(), -2);
    while (woken.load() != 1)
        sched_yield();
    // Gives a thread woken by mistake time to raise the counter before it is checked.
    Thread::Sleep(0.005);
    EXPECT_EQ(woken.load(), 1);
    // From -2, adding 5 gives 3: two releases wake the remaining sleepers and three stay
    // available.
    semaphore.Release(5);
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(semaphore.GetCount(), 3);
}

TEST(LightweightSemaphoreTests, ReleaseNeverRaisesTheCountAboveTheMaximum)
{
    LightweightSemaphore semaphore(4);
    semaphore.Release(5);
    EXPECT_EQ(semaphore.GetCount(), 4);
    semaphore.Release(1);
    EXPECT_EQ(semaphore.GetCount(), 4);
    // With a positive count Wait takes one and returns without sleeping, otherwise this
    // single-threaded test would hang.
    semaphore.Wait();
    EXPECT_EQ(semaphore.GetCount(), 3);
}
