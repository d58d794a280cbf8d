#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Threads/RecursiveSpinLock.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct SpinLockTryRecord
{
    RecursiveSpinLock* lock;
    bool acquired = true;
    bool unlockedForeign = false;
};

void* TrySpinLockFromOtherThread(void* data)
{
    SpinLockTryRecord* record = static_cast<SpinLockTryRecord*>(data);
    if (record->unlockedForeign)
        record->lock->Unlock();
    record->acquired = record->lock->TryLock();
    if (record->acquired)
        record->lock->Unlock();
    return nullptr;
}

bool TryFromAnotherThread(RecursiveSpinLock& lock, bool unlockFirst)
{
    SpinLockTryRecord record { &lock, true, unlockFirst };
    Thread other;
    other.Run(&TrySpinLockFromOtherThread, &record);
    other.WaitForExit();
    return record.acquired;
}

// Threads that take the lock every way it can be taken and check that nobody else is inside.
struct Hammer
{
    RecursiveSpinLock lock;
    bool inside = false;
    int overlaps = 0;
    int64_t count = 0;
};

constexpr int kHammerThreads = 4;
constexpr int kHammerRounds = 20000;

void Enter(Hammer& hammer)
{
    if (hammer.inside)
        ++hammer.overlaps;
    hammer.inside = true;
    ++hammer.count;
    hammer.inside = false;
}

void* HammerEntry(void* data)
{
    Hammer& hammer = *static_cast<Hammer*>(data);
    for (int round = 0; round < kHammerRounds; ++round)
    {
        switch (round % 3)
        {
        case 0:
            hammer.lock.Lock();
            Enter(hammer);
            hammer.lock.Unlock();
            break;
        case 1:
            // Nested: the inner unlock must not let anyone in.
            hammer.lock.Lock();
            hammer.lock.Lock();
            Enter(hammer);
            hammer.lock.Unlock();
            Enter(hammer);
            hammer.lock.Unlock();
            break;
        default:
            while (!hammer.lock.TryLock())
                Thread::Sleep(0.0);
            Enter(hammer);
            hammer.lock.Unlock();
            break;
        }
    }
    return nullptr;
}

// A thread that wants the lock while the main thread holds it through its bias.
struct BiasedHold
{
    RecursiveSpinLock lock;
    std::atomic<int> stage { 0 };
    bool triedWhileHeld = true;
    int value = 0;
    int seen = 0;
};

void* TakeFromTheBiasedThread(void* data)
{
    BiasedHold& hold = *static_cast<BiasedHold*>(data);
    hold.triedWhileHeld = hold.lock.TryLock();
    hold.stage.store(1);
    hold.lock.Lock();
    hold.seen = hold.value;
    hold.lock.Unlock();
    return nullptr;
}

// Waiters that arrive while the holder keeps the lock well past their spinning.
struct LongHold
{
    RecursiveSpinLock lock;
    std::atomic<int> arrived { 0 };
    int value = 0;
    int seen[3] = {};
};

struct LongHoldWaiter
{
    LongHold* hold;
    int index;
};

void* WaitThroughLongHold(void* data)
{
    LongHoldWaiter& waiter = *static_cast<LongHoldWaiter*>(data);
    waiter.hold->arrived.fetch_add(1);
    waiter.hold->lock.Lock();
    waiter.hold->seen[waiter.index] = waiter.hold->value;
    waiter.hold->lock.Unlock();
    return nullptr;
}
}

TEST(RecursiveSpinLockTests, IsRecursiveAndExcludesOtherThreads)
{
    RecursiveSpinLock lock;
    lock.Lock();
    lock.Lock();
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
    EXPECT_FALSE(TryFromAnotherThread(lock, false));
    // Another thread's unlock is not the owner's and releases nothing.
    EXPECT_FALSE(TryFromAnotherThread(lock, true));
    lock.Unlock();
    EXPECT_FALSE(TryFromAnotherThread(lock, false));
    lock.Unlock();
    EXPECT_TRUE(TryFromAnotherThread(lock, false));
    // Released fully, it is taken afresh at depth one.
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
    EXPECT_TRUE(TryFromAnotherThread(lock, false));
}

TEST(RecursiveSpinLockTests, ThreadsTakingItEveryWayNeverOverlap)
{
    Hammer hammer;
    Thread threads[kHammerThreads];
    for (Thread& thread : threads)
        thread.Run(&HammerEntry, &hammer);
    for (Thread& thread : threads)
        thread.WaitForExit();
    EXPECT_EQ(hammer.overlaps, 0);
    // Rounds of the nested kind enter twice.
    const int64_t nested = (kHammerRounds + 1) / 3;
    EXPECT_EQ(hammer.count, kHammerThreads * (kHammerRounds + nested));
}

// The main thread, the first to release it, holds it through the bias; the other thread's try
// fails without waiting, and its lock revokes the bias and waits for the main thread to leave.
TEST(RecursiveSpinLockTests, ABiasedHoldExcludesOtherThreadsUntilItEnds)
{
    BiasedHold hold;
    hold.lock.Lock();
    hold.lock.Unlock();
    hold.lock.Lock();
    hold.lock.Lock();
    Thread other;
    other.Run(&TakeFromTheBiasedThread, &hold);
    while (hold.stage.load() < 1)
        Thread::Sleep(0.001);
    Thread::Sleep(0.005);
    hold.value = 3;
    hold.lock.Unlock();
    Thread::Sleep(0.005);
    hold.value = 5;
    hold.lock.Unlock();
    other.WaitForExit();
    EXPECT_FALSE(hold.triedWhileHeld);
    EXPECT_EQ(hold.seen, 5);
    // With the bias gone, the main thread takes the word like any other.
    hold.lock.Lock();
    EXPECT_FALSE(TryFromAnotherThread(hold.lock, false));
    hold.lock.Unlock();
    EXPECT_TRUE(TryFromAnotherThread(hold.lock, false));
}

// Each round the main thread takes the bias and then hammers along with the others, so the bias
// is revoked while it may be inside.
TEST(RecursiveSpinLockTests, ABiasRevokedUnderLoadNeverLetsTwoIn)
{
    for (int round = 0; round < 10; ++round)
    {
        Hammer hammer;
        hammer.lock.Lock();
        hammer.lock.Unlock();
        Thread threads[kHammerThreads - 1];
        for (Thread& thread : threads)
            thread.Run(&HammerEntry, &hammer);
        HammerEntry(&hammer);
        for (Thread& thread : threads)
            thread.WaitForExit();
        ASSERT_EQ(hammer.overlaps, 0) << round;
        const int64_t nested = (kHammerRounds + 1) / 3;
        ASSERT_EQ(hammer.count, kHammerThreads * (kHammerRounds + nested)) << round;
    }
}

TEST(RecursiveSpinLockTests, WaitersOutlastAHoldPastTheirSpinning)
{
    LongHold hold;
    LongHoldWaiter waiters[3];
    Thread threads[3];
    hold.lock.Lock();
    for (int i = 0; i < 3; ++i)
    {
        waiters[i] = { &hold, i };
        threads[i].Run(&WaitThroughLongHold, &waiters[i]);
    }
    while (hold.arrived.load() < 3)
        Thread::Sleep(0.001);
    // Long enough for the waiters to go from spinning to yielding to napping.
    Thread::Sleep(0.02);
    hold.value = 7;
    hold.lock.Unlock();
    for (Thread& thread : threads)
        thread.WaitForExit();
    for (int seen : hold.seen)
        EXPECT_EQ(seen, 7);
}
