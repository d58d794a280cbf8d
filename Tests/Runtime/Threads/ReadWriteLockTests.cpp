/*
 * Checks who may enter a ReadWriteLock and in which order, then whether it really keeps writers
 * apart from readers. The ordered tests steer threads with the lock's own counts: they wait until
 * a thread shows up there as queued before taking the next step. Threads that get in draw a number
 * from a shared counter, which the test compares at the end. The last test mixes reads and writes
 * of a pair of plain ints that must stay equal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>

#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Each participant logs the order in which it entered.
struct Scenario
{
    ReadWriteLock lock;
    // The first to enter draws 0 and the next 1; -1 in the two fields below means not entered yet.
    std::atomic<int> order { 0 };
    std::atomic<int> writerEntered { -1 };
    std::atomic<int> readerEntered { -1 };
    std::atomic<bool> releaseWriter { false };
};

void* WriterEntry(void* data)
{
    Scenario* scenario = static_cast<Scenario*>(data);
    scenario->lock.WriteLock();
    scenario->writerEntered.store(scenario->order.fetch_add(1));
    // Holds the write lock until the test lets go, which gives it time to see that readers stay
    // out.
    while (!scenario->releaseWriter.load())
        sched_yield();
    scenario->lock.WriteUnlock();
    return nullptr;
}

void* ReaderEntry(void* data)
{
    Scenario* scenario = static_cast<Scenario*>(data);
    ReadWriteLock::AutoReadLock lock(scenario->lock);
    scenario->readerEntered.store(scenario->order.fetch_add(1));
    return nullptr;
}

// Has no time limit, so a state that is never reached hangs the test instead of failing it.
template<typename Predicate>
void WaitUntil(Predicate predicate)
{
    while (!predicate())
        sched_yield();
}
}

TEST(ReadWriteLockTests, ReadersEnterTogetherWithoutBlocking)
{
    ReadWriteLock lock;
    for (int i = 0; i < 5; ++i)
        lock.ReadLock();
    EXPECT_EQ(lock.GetCounts().readers, 5);
    EXPECT_EQ(lock.GetCounts().writers, 0);
    for (int i = 0; i < 5; ++i)
        lock.ReadUnlock();
    EXPECT_EQ(lock.GetCounts().readers, 0);
}

TEST(ReadWriteLockTests, WaitingWriterHoldsBackLaterReadersAndHandsOverToThem)
{
    Scenario scenario;
    // Two read locks, so that releasing one shows that the writer waits for the last reader.
    scenario.lock.ReadLock();
    scenario.lock.ReadLock();

    Thread writer;
    writer.Run(&WriterEntry, &scenario);
    // The writers count includes one that is still waiting. The reader must start after this
    // point, or it could get in ahead of the writer.
    WaitUntil([&] { return scenario.lock.GetCounts().writers == 1; });
    Thread reader;
    reader.Run(&ReaderEntry, &scenario);
    WaitUntil([&] { return scenario.lock.GetCounts().waitingReaders == 1; });
    EXPECT_EQ(scenario.writerEntered.load(), -1);
    EXPECT_EQ(scenario.readerEntered.load(), -1);

    scenario.lock.ReadUnlock();
    // Gives a writer that was wrongly woken by the first unlock time to enter and be caught by the
    // check below.
    Thread::Sleep(0.005);
    EXPECT_EQ(scenario.writerEntered.load(), -1);
    scenario.lock.ReadUnlock();
    WaitUntil([&] { return scenario.writerEntered.load() != -1; });
    EXPECT_EQ(scenario.readerEntered.load(), -1);

    scenario.releaseWriter.store(true);
    writer.WaitForExit();
    reader.WaitForExit();
    EXPECT_EQ(scenario.writerEntered.load(), 0);
    EXPECT_EQ(scenario.readerEntered.load(), 1);
    const ReadWriteLock::Counts counts = scenario.lock.GetCounts();
    EXPECT_EQ(counts.readers + counts.waitingReaders + counts.writers, 0);
}

TEST(ReadWriteLockTests, SecondWriterIsWokenByTheFirstUnlock)
{
    Scenario scenario;
    scenario.lock.WriteLock();
    // Set ahead, so the second writer leaves as soon as it has entered.
    scenario.releaseWriter.store(true);
    Thread writer;
    writer.Run(&WriterEntry, &scenario);
    // One writer holds the lock and the other is queued behind it, which makes 2.
    WaitUntil([&] { return scenario.lock.GetCounts().writers == 2; });
    EXPECT_EQ(scenario.writerEntered.load(), -1);
    scenario.lock.WriteUnlock();
    writer.WaitForExit();
    EXPECT_EQ(scenario.writerEntered.load(), 0);
    EXPECT_EQ(scenario.lock.GetCounts().writers, 0);
}

namespace
{
struct Guarded
{
    ReadWriteLock lock;
    // Plain ints, guarded by the lock alone; writers raise both together.
    int a = 0;
    int b = 0;
    std::atomic<int> torn { 0 };
};

void* MixedEntry(void* data)
{
    Guarded* guarded = static_cast<Guarded*>(data);
    for (int i = 0; i < 3000; ++i)
    {
        // Every fourth round writes: 750 of 3000 in each thread, 3000 over four threads. A smaller
        // final a would mean that two writers overlapped.
        if (i % 4 == 0)
        {
            ReadWriteLock::AutoWriteLock lock(guarded->lock);
            ++guarded->a;
            ++guarded->b;
        }
        else
        {
            ReadWriteLock::AutoReadLock lock(guarded->lock);
            // Between the two increments a is one ahead of b, so a reader let in at that moment
            // would find them unequal.
            if (guarded->a != guarded->b)
                guarded->torn.fetch_add(1);
        }
    }
    return nullptr;
}
}

TEST(ReadWriteLockTests, ReadersNeverSeeAHalfDoneWrite)
{
    Guarded guarded;
    Thread threads[4];
    for (Thread& thread : threads)
        thread.Run(&MixedEntry, &guarded);
    for (Thread& thread : threads)
        thread.WaitForExit();
    EXPECT_EQ(guarded.torn.load(), 0);
    EXPECT_EQ(guarded.a, 4 * 750);
}
