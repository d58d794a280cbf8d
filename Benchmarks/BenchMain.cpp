// Entry point of every benchmark program, with the engine's start-up around it.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/RatioReporter.h"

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
    {
        // VORNA_BENCH_RATIOS names the file make bench gathers every program's ratios in.
        RatioReporter reporter(argv[0], std::getenv("VORNA_BENCH_RATIOS"));
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();

    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return 0;
}
