// A second manager over a test arena shows the states the process's manager passes
// through before main and after shutdown, without disturbing it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/DebugAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// Each test gets a manager of its own, created but not yet initialized. Nothing in the fixture
// takes it down again, so a test that calls InitializeAllocators also has to end with
// ThreadCleanup.
class LocalManager : public testing::Test
{
protected:
    // Members are initialized in declaration order, so the manager is built into m_Arena before
    // the array's own turn comes.
    MemoryManager& manager = *MemoryManager::CreateInArena(m_Arena, sizeof(m_Arena));

private:
    // Keep this without an initializer. A plain char array is left untouched when its turn comes,
    // while an added "= {}" would zero the manager that already lives in it.
    alignas(64) char m_Arena[MemoryManager::kStaticArenaSize];
};

void* Allocate(MemoryManager& manager, uint64_t size, MemoryLabel label)
{
    return manager.Allocate(size, 16, label, 0, "", 0);
}
}

TEST_F(LocalManager, BeforeTheAllocatorsExistEverythingUsesTheFallbackHeap)
{
    EXPECT_FALSE(manager.IsReady());
    BaseAllocator* fallback = manager.GetFallbackHeap();
    void* early[4];
    const MemoryLabel labels[4] = { kMemDefault, kMemNewDelete, kMemTempAlloc, kMemBaseObject };
    for (int i = 0; i < 4; ++i)
    {
        early[i] = Allocate(manager, 100, labels[i]);
        EXPECT_EQ(manager.FindOwner(early[i]), fallback);
    }
    EXPECT_EQ(fallback->GetNumberOfAllocations(), 4);
    // The job block is freed before InitializeAllocators runs, so the count goes from 4 to 5 and
    // back, and just the four blocks in early[] live on into the initialized state.
    void* earlyJob = Allocate(manager, 100, kMemTempJobAlloc);
    EXPECT_EQ(manager.FindOwner(earlyJob), fallback);
    manager.Deallocate(earlyJob, kMemTempJobAlloc);
    EXPECT_EQ(fallback->GetNumberOfAllocations(), 4);

    // The first argument turns the debug allocator on or off and the second is its guard mode. The
    // output is captured because a second TLS allocator in one process logs a message, after which
    // initialization still completes.
    const std::string log = CaptureConsole([&] { manager.InitializeAllocators(false, 2); });
    // The test process already has its TLS allocator.
    EXPECT_NE(log.find("Only one instance of the TLS allocator is allowed because of TLS implementation"), std::string::npos);
    ASSERT_TRUE(manager.IsReady());

    // Early blocks are freed through the owner search whatever the label above 3.
    manager.Deallocate(early[0], kMemDefault);
    manager.Deallocate(early[1], kMemNewDelete);
    // This block was allocated as kMemTempAlloc, so the free succeeds only if the label passed
    // here is not trusted to name the owner.
    manager.Deallocate(early[2], kMemTexture);
    // Reallocate takes the new block from the allocator the label has now and releases the old one
    // to the fallback heap. Three frees and this move bring the fallback count from 4 to 0.
    void* moved = manager.Reallocate(early[3], 300, 16, kMemBaseObject, 0, "", 0);
    EXPECT_STREQ(manager.FindOwner(moved)->GetName(), "ALLOC_GAMEOBJECT");
    manager.Deallocate(moved, kMemBaseObject);
    EXPECT_EQ(fallback->GetNumberOfAllocations(), 0);
    EXPECT_EQ(fallback->GetReservedMemorySize(), 0u);

    manager.FrameMaintenance(true);
    manager.ThreadCleanup();
}

TEST_F(LocalManager, ShutdownReturnsEveryLabelToTheFallbackHeap)
{
    CaptureConsole([&] { manager.InitializeAllocators(false, 2); });
    // The three blocks from here on are deliberately still live when the allocators are destroyed.
    char* survivor = static_cast<char*>(Allocate(manager, 64, kMemDefault));
    void* survivorNew = Allocate(manager, 64, kMemNewDelete);
    char* grown = static_cast<char*>(Allocate(manager, 64, kMemBaseObject));
    std::memset(grown, 4, 64);
    ASSERT_STREQ(manager.FindOwner(survivor)->GetName(), "ALLOC_DEFAULT");

    manager.FrameMaintenance(true);
    // On the thread that initialized the manager, ThreadCleanup shuts the whole manager down: it
    // is no longer ready, no allocator stays registered and the labels point back at the fallback
    // heap.
    manager.ThreadCleanup();
    EXPECT_FALSE(manager.IsReady());
    EXPECT_EQ(manager.GetAllocatorCount(), 0);
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
        ASSERT_EQ(manager.GetAllocator(label), manager.GetFallbackHeap());

    void* late = Allocate(manager, 64, kMemNewDelete);
    EXPECT_EQ(manager.FindOwner(late), manager.GetFallbackHeap());
    manager.Deallocate(late, kMemNewDelete);
    // The job label no longer reaches the destroyed job allocator.
    void* lateJob = Allocate(manager, 64, kMemTempJobAlloc);
    EXPECT_EQ(manager.FindOwner(lateJob), manager.GetFallbackHeap());
    manager.Deallocate(lateJob, kMemTempJobAlloc);

    // Blocks of the destroyed allocators have no owner any more, yet they are returned
    // to the C library when freed (a sanitizer build would report a leak otherwise).
    EXPECT_EQ(manager.FindOwner(survivor), nullptr);
    manager.Deallocate(survivor, kMemDefault);
    manager.Deallocate(survivorNew, kMemNewDelete);
    // The old block has no owner left to ask, yet its contents must still be carried over. Index
    // 63 is the last of the 64 bytes filled with 4 before shutdown.
    char* moved = static_cast<char*>(manager.Reallocate(grown, 200, 16, kMemBaseObject, 0, "", 0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(manager.FindOwner(moved), manager.GetFallbackHeap());
    EXPECT_EQ(moved[63], 4);
    manager.Deallocate(moved, kMemBaseObject);
    // The late blocks and the moved one were each counted and freed here. The survivors were never
    // counted by this heap, so freeing them must not push the number below 0.
    EXPECT_EQ(manager.GetFallbackHeap()->GetNumberOfAllocations(), 0);

    // Pointers nobody ever owned are left alone.
    int onStack = 0;
    manager.Deallocate(&onStack, kMemDefault);
}

TEST(MemoryManagerDeathTest, ExhaustedArenaTraps)
{
    // The threadsafe style runs the test program again for the child process, so the trap does not
    // depend on threads that already exist in this one.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The manager object itself fits, but 64 bytes are too few for what CreateInArena has to place
    // behind it.
    alignas(64) static char tiny[sizeof(MemoryManager) + 64];
    EXPECT_DEATH(MemoryManager::CreateInArena(tiny, sizeof(tiny)), "");
}

TEST(MemoryManager, ProcessArenaHasRoomToSpare)
{
    EXPECT_GT(GetMemoryManager().GetArenaBytesFree(), 0u);
    EXPECT_LT(GetMemoryManager().GetArenaBytesFree(), MemoryManager::kStaticArenaSize);
}

TEST_F(LocalManager, DebugAllocatorServesEveryLabel)
{
    CaptureConsole([&] { manager.InitializeAllocators(true, 1); });
    EXPECT_TRUE(manager.IsDebugAllocatorActive());
    ASSERT_EQ(manager.GetAllocatorCount(), 2);
    EXPECT_STREQ(manager.GetRegisteredAllocator(0)->GetName(), "ALLOC_DEBUG");
    EXPECT_STREQ(manager.GetRegisteredAllocator(1)->GetName(), "ALLOC_TEMP_THREAD");
    // Label 1 is left out because it has its own path through the thread allocator, which is
    // checked below.
    for (MemoryLabel label : { 0, 2, 3, 5, 8, 50, 127 })
        EXPECT_STREQ(manager.GetAllocator(label)->GetName(), "ALLOC_DEBUG");

    // The thread allocator serves no thread of this manager: label 1 falls to label 3. The job
    // label has no job allocator here.
    void* temp = Allocate(manager, 100, kMemTempAlloc);
    EXPECT_STREQ(manager.FindOwner(temp)->GetName(), "ALLOC_DEBUG");
    void* job = Allocate(manager, 100, kMemTempJobAlloc);
    EXPECT_STREQ(manager.FindOwner(job)->GetName(), "ALLOC_DEBUG");
    // Both blocks count here, which shows that neither the temporary nor the job label was served
    // elsewhere.
    EXPECT_EQ(manager.GetRegisteredAllocator(0)->GetNumberOfAllocations(), 2);
    manager.Deallocate(temp, kMemTempAlloc);
    manager.Deallocate(job, kMemTempJobAlloc);
    EXPECT_EQ(manager.GetRegisteredAllocator(0)->GetNumberOfAllocations(), 0);
    manager.ThreadCleanup();
}

TEST(MemoryManager, DebugAllocatorOptionSelectsTheGuardMode)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool debug;
        int32_t guardMode;
    };
    // The option name is matched without regard to case. With no value the mode is 2, an
    // unsupported 7 also ends as 2, and a following option such as -batchmode is not taken for the
    // value.
    const Case cases[] = { { { "player" }, false, 0 },
                           { { "player", "-debugallocator" }, true, 2 },
                           { { "player", "-debugallocator", "0" }, true, 0 },
                           { { "player", "-DebugAllocator", "1" }, true, 1 },
                           { { "player", "-debugallocator", "2" }, true, 2 },
                           { { "player", "-debugallocator", "7" }, true, 2 },
                           { { "player", "-debugallocator", "-batchmode" }, true, 2 } };
    // ParseCommandLine replaces the process's command line, so the real one is kept here to be put
    // back.
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    for (const Case& c : cases)
    {
        // The cases share one static arena, and each pass builds a new manager over the same
        // bytes. That is why ThreadCleanup has to run at the end of a pass, before the next
        // CreateInArena.
        alignas(64) static char arena[MemoryManager::kStaticArenaSize];
        MemoryManager& manager = *MemoryManager::CreateInArena(arena, sizeof(arena));
        ParseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        // Without arguments, InitializeAllocators takes the debug choice and the guard mode from
        // the command line parsed just before.
        CaptureConsole([&] { manager.InitializeAllocators(); });
        // Restored ahead of the checks, because a failing ASSERT_NE returns from the test at once
        // and would leave the case's arguments in place for later tests.
        ParseCommandLine(argc, argv);
        EXPECT_EQ(manager.IsDebugAllocatorActive(), c.debug) << c.arguments.size();
        if (c.debug)
        {
            const DebugAllocator* debug = dynamic_cast<DebugAllocator*>(manager.GetRegisteredAllocator(0));
            ASSERT_NE(debug, nullptr);
            EXPECT_EQ(debug->GetGuardMode(), c.guardMode) << c.arguments.back();
        }
        manager.ThreadCleanup();
    }
}
