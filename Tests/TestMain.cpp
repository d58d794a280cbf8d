// Entry point of every test executable: brings up the main thread, the command line,
// the memory manager and the init/clean-up registry as the player does, runs the
// tests (in a home folder of their own), and tears them down in reverse. A test
// program that crashes names the signal and its call stack, as the player does (a sanitizer's
// own report is left in its place).
#include <gtest/gtest.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/FatalSignalReport.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Tests/TemporaryHome.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORNA_TESTS_SANITIZED 1
#endif
#endif

int main(int argc, char** argv)
{
#if !defined(VORNA_TESTS_SANITIZED) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    InstallFatalSignalReport();
#endif
    Thread::InitMainThreadID();
    ParseCommandLine(argc, argv);
    InitializeThreadTempAllocator();
    RunInitCleanupPairs();

    testing::InitGoogleTest(&argc, argv);
    InstallProgramHome();
    const int result = RUN_ALL_TESTS();

    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return result;
}
