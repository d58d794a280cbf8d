// Entry point of every benchmark program, with the engine's start-up around it.
#include <benchmark/benchmark.h>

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return 0;
}
