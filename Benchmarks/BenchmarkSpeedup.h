// Every benchmark compares the engine's code with a plain baseline doing the same work in
// the same run; the "speedup" counter is baseline time / measured time.
#pragma once

#include <chrono>

#include <benchmark/benchmark.h>

// The value, left in its register, but opaque to the compiler: a baseline's checks on an input it
// could otherwise prove sound stay in, as they must in the measured code, and nothing else changes.
template<class Value>
__attribute__((always_inline)) inline Value HiddenFromOptimizer(Value value)
{
    asm("" : "+r"(value));
    return value;
}

template<class Function>
double SecondsFor(Function&& function, int repetitions)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i)
        function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Warms both forms up once, then times each over the same number of repetitions.
template<class Measured, class Baseline>
void ReportSpeedup(benchmark::State& state, Measured&& measured, Baseline&& baseline, int repetitions)
{
    measured();
    baseline();
    const double measuredSeconds = SecondsFor(measured, repetitions);
    const double baselineSeconds = SecondsFor(baseline, repetitions);
    state.counters["speedup"] = baselineSeconds / measuredSeconds;
}
