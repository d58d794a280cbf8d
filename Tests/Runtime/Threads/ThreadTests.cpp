/*
 * Exercises threads and mutexes against the real platform: names, priorities, quit signalling,
 * joining and processor affinity. Entry functions receive a record through their void pointer and
 * write results into it. The tests read plain fields after WaitForExit has joined the thread,
 * while values polled during the run are atomic or asked of the thread object. Records live on the
 * test's stack, so they have to outlast the thread that uses them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <sched.h>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct EntryRecord
{
    char name[32] = {};
    bool onMainThread = true;
};

void* RecordEntry(void* data)
{
    EntryRecord* record = static_cast<EntryRecord*>(data);
    // Reads the name back from the system rather than from the Thread object, which shows what was
    // really applied. The buffer has to hold at least 16 bytes, terminator included.
    pthread_getname_np(pthread_self(), record->name, sizeof(record->name));
    record->onMainThread = Thread::CurrentThreadIsMainThread();
    return data;
}

}

TEST(ThreadTests, DefaultsMatchAnEngineThread)
{
    Thread thread;
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    EXPECT_EQ(thread.GetTempAllocatorSize(), 0x10000u);
    EXPECT_STREQ(thread.GetName(), "");
    EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTests, RunsEntryNamedAndOffTheMainThread)
{
    EntryRecord record;
    Thread thread;
    thread.SetName("BackgroundWorker");
    thread.Run(&RecordEntry, &record);
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    // The platform keeps 15 characters of a name.
    EXPECT_STREQ(record.name, "BackgroundWorke");
    EXPECT_FALSE(record.onMainThread);
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    // Joining twice is harmless.
    thread.WaitForExit();
}

namespace
{
// The thread sits in the same record as its data, so the entry can reach its own Thread object and
// poll the quit flag.
struct QuitRecord
{
    Thread thread;
    std::atomic<int> loops { 0 };
};

void* LoopUntilQuit(void* data)
{
    QuitRecord* record = static_cast<QuitRecord*>(data);
    while (!record->thread.IsQuitSignaled())
    {
        record->loops.fetch_add(1);
        Thread::Sleep(0.0002);
    }
    return nullptr;
}
}

TEST(ThreadTests, WaitForExitSignalsQuitToAPollingEntry)
{
    QuitRecord record;
    record.thread.Run(&LoopUntilQuit, &record);
    // Waits for the first pass of the loop, so the entry is known to be running before quit is
    // signalled.
    while (record.loops.load() == 0)
        sched_yield();
    EXPECT_TRUE(record.thread.IsRunning());
    record.thread.WaitForExit(true);
    EXPECT_TRUE(record.thread.IsQuitSignaled());
    EXPECT_FALSE(record.thread.IsRunning());
}

namespace
{
struct SelfJoin
{
    Thread thread;
};

void* JoinItself(void* data)
{
    static_cast<SelfJoin*>(data)->thread.WaitForExit(false);
    return nullptr;
}
}

TEST(ThreadTests, JoiningItselfLogsAndReturns)
{
    SelfJoin self;
    self.thread.SetName("Joiner");
    // Capturing starts before Run, because the entry may log as soon as the thread exists.
    testing::internal::CaptureStdout();
    self.thread.Run(&JoinItself, &self);
    // The self-join cleared the handle; wait for the entry to get past it.
    while (self.thread.IsRunning())
        sched_yield();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("***Thread 'Joiner' tried to join itself!***"), std::string::npos) << output;
    EXPECT_NE(output.find("Error joining threads: "), std::string::npos) << output;
    // Destroying the object still joins the thread.
}

TEST(ThreadTests, PrioritiesMapToThePlatformRange)
{
    struct Case
    {
        int32_t priority;
        int32_t expected;
    };
    // Platform range 1..99, created at 50.
    const Case cases[] = { { 0, 1 }, { 1, 25 }, { 2, 50 }, { 3, 1 }, { 4, 99 }, { 7, 1 } };
    // Priority 1 lands halfway between minimum and creation value: 1 + (50 - 1) / 2 = 25. Priority
    // 2 gives the creation value, 4 the maximum, and 0, 3 and the out-of-range 7 the minimum. In
    // the negative range below, -15 + 15 / 2 is -15 + 7 = -8.
    for (const Case& c : cases)
        EXPECT_EQ(Thread::MapPriority(c.priority, 50, 1, 99), c.expected) << "priority " << c.priority;
    // Integer division towards zero: min + (creation - min) / 2.
    EXPECT_EQ(Thread::MapPriority(1, 0, -15, 15), -8);
}

TEST(ThreadTests, SetPriorityAppliesToARunningThread)
{
    QuitRecord record;
    record.thread.SetPriority(kLowPriority);
    record.thread.Run(&LoopUntilQuit, &record);
    // The first priority was set before the thread existed, this one while its entry loops until
    // quit.
    record.thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(record.thread.GetPriority(), kBelowNormalPriority);
    record.thread.WaitForExit(true);
}

// The count follows the process's affinity: pinned to one processor, one.
TEST(ThreadTests, ProcessorCountIsTheProcessorsTheProcessMayRunOn)
{
    EXPECT_GE(Thread::GetProcessorCount(), 1);
    cpu_set_t before;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(before), &before));
    cpu_set_t one;
    CPU_ZERO(&one);
    // Picks the lowest processor already allowed, since asking for one outside the current mask
    // could fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before))
        {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(one), &one));
    const int32_t pinned = Thread::GetProcessorCount();
    // The old mask is put back before the pinned count is checked, so a wrong count does not leave
    // later tests on one processor.
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(before), &before));
    EXPECT_EQ(1, pinned);
    EXPECT_EQ(CPU_COUNT(&before), Thread::GetProcessorCount());
}

namespace
{
struct LockRecord
{
    Mutex* mutex;
    bool acquired = true;
};

void* TryFromOtherThread(void* data)
{
    LockRecord* record = static_cast<LockRecord*>(data);
    record->acquired = record->mutex->TryLock();
    if (record->acquired)
        record->mutex->Unlock();
    return nullptr;
}
}

TEST(MutexTests, IsRecursiveAndExcludesOtherThreads)
{
    Mutex mutex;
    LockRecord record { &mutex };
    {
        Mutex::AutoLock outer(mutex);
        Mutex::AutoLock inner(mutex);
        EXPECT_TRUE(mutex.TryLock());
        // Undoes the TryLock, the third level; the two AutoLocks still hold the mutex when the
        // other thread tries it.
        mutex.Unlock();
        Thread other;
        other.Run(&TryFromOtherThread, &record);
        other.WaitForExit();
        EXPECT_FALSE(record.acquired);
    }
    Thread other;
    // The record still says false from the first try, so true here can come only from this second
    // thread.
    other.Run(&TryFromOtherThread, &record);
    other.WaitForExit();
    EXPECT_TRUE(record.acquired);
}
