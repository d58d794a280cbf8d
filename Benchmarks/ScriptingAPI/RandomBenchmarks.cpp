// Random.value and RandomRangeInt through the bindings against the xorshift step written inline.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Classes/InternalCallRegistrations.h"
#include "ScriptingAPI/Core/Random.h"

namespace
{
constexpr int kDrawCount = 100000;

struct InlineXorshift
{
    uint32_t x = 42, y = 42u * 1812433253u + 1u, z = y * 1812433253u + 1u, w = z * 1812433253u + 1u;
    uint32_t Next()
    {
        uint32_t t = x ^ (x << 11);
        t ^= t >> 8;
        x = y;
        y = z;
        z = w;
        w = t ^ w ^ (w >> 19);
        return w;
    }
};

template<class Measured, class Baseline>
void RunRandomAgainstBaseline(benchmark::State& state, Measured&& measured, Baseline&& baseline)
{
    RegisterAllInternalCalls();
    VornaEngine::Random::InitState(42);
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kDrawCount);
    ReportSpeedup(state, measured, baseline, 20);
}

void BM_RandomValue(benchmark::State& state)
{
    InlineXorshift inlineState;
    RunRandomAgainstBaseline(
        state,
        [] {
            float sum = 0.0f;
            for (int i = 0; i < kDrawCount; ++i)
                sum += VornaEngine::Random::GetValue();
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            float sum = 0.0f;
            for (int i = 0; i < kDrawCount; ++i)
                sum += float(inlineState.Next() & 0x7FFFFFu) * 1.1920930376163766e-7f;
            benchmark::DoNotOptimize(sum);
        });
}

void BM_RandomRangeInt(benchmark::State& state)
{
    InlineXorshift inlineState;
    RunRandomAgainstBaseline(
        state,
        [] {
            int32_t sum = 0;
            for (int i = 0; i < kDrawCount; ++i)
                sum += VornaEngine::Random::RandomRangeInt(-5, 17);
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            int32_t sum = 0;
            for (int i = 0; i < kDrawCount; ++i)
                sum += int32_t(uint32_t(-5) + inlineState.Next() % 22u);
            benchmark::DoNotOptimize(sum);
        });
}
}

BENCHMARK(BM_RandomValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomRangeInt)->Unit(benchmark::kMicrosecond);
