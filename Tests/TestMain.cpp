// Entry point of every test executable: brings up the main thread, the command line,
// the memory manager and the init/clean-up registry as the player does, runs the
// tests, and tears them down in reverse.
#include <gtest/gtest.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/InitCleanup.h"

int main(int argc, char** argv)
{
    Thread::InitMainThreadID();
    ParseCommandLine(argc, argv);
    InitializeThreadTempAllocator();
    RunInitCleanupPairs();

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return result;
}
