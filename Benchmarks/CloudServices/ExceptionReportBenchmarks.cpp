// Crash reporting's cost for an exception logged again and again: 5,000 OnLogMessage calls of one
// repeated exception (its key hashed over the message and stack trace, the report's count raised
// under the lock) against hashing the same bytes alone. The first occurrence's post and the flush
// after each batch run untimed. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "Runtime/CloudServices/ExceptionReportCollector.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/WebRequest/WebRequestModule.h"

namespace
{
const int kRepeats = 5000;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

static void BM_RepeatedExceptionLogMessage(benchmark::State& state)
{
    // The requests are made but never sent: the module's job queue is not started.
    InitializeWebRequestModule();
    const std::string message = "NullReferenceException: Object reference not set to an instance of an object";
    std::string trace;
    for (int frame = 0; trace.size() < 2000; ++frame)
        trace += "Game.Rider.Trick.Update (frame " + std::to_string(frame) + ")\n";
    VornaEngine::Connect::ExceptionReportCollector collector;
    collector.Start("http://127.0.0.1:9", "benchmark");
    double measured = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        collector.OnLogMessage(message.c_str(), trace.c_str(), kLogTypeException);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRepeats; ++i)
            collector.OnLogMessage(message.c_str(), trace.c_str(), kLogTypeException);
        measured += SecondsSince(start);
        state.PauseTiming();
        collector.Flush();
        const auto plainStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kRepeats; ++i)
        {
            uint64_t words[4] = {};
            SpookyHash::Hash128(message.data(), std::min<size_t>(message.size(), 255), &words[0], &words[1]);
            SpookyHash::Hash128(trace.data(), std::min<size_t>(trace.size(), 4096), &words[2], &words[3]);
            benchmark::DoNotOptimize(words);
        }
        baseline += SecondsSince(plainStart);
        state.ResumeTiming();
    }
    state.counters["speedup"] = baseline / measured;
    collector.Shutdown();
    ShutdownWebRequestModule();
}
BENCHMARK(BM_RepeatedExceptionLogMessage)->Unit(benchmark::kMillisecond);
