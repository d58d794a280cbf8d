// Random.value and RandomRangeInt through the bindings against the xorshift step written inline.
// The inline form steps the engine's own state and leaves it where Random's calls read it (it
// once stepped a copy of its own), and must draw exactly what the bindings draw from the same
// seed: the benchmark stops with an error otherwise. Random.value's ratio is the call's: across
// any call the caller keeps its float sum in memory (the callee may use every vector register),
// and a call of a function returning a constant costs as much as the draw.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Utilities/GlobalRandom.h"
#include "ScriptingAPI/Core/Random.h"

namespace
{
constexpr int kDrawCount = 100000;
constexpr int32_t kSeed = 42;

// The engine's state in locals for the run of draws, stored back at its end.
class InlineXorshift
{
public:
    InlineXorshift() : m_State(GetGlobalRandom()) {}
    ~InlineXorshift() { GetGlobalRandom() = m_State; }
    InlineXorshift(const InlineXorshift&) = delete;
    InlineXorshift& operator=(const InlineXorshift&) = delete;

    uint32_t Next()
    {
        uint32_t t = m_State.x ^ (m_State.x << 11);
        t ^= t >> 8;
        m_State.x = m_State.y;
        m_State.y = m_State.z;
        m_State.z = m_State.w;
        m_State.w = t ^ m_State.w ^ (m_State.w >> 19);
        return m_State.w;
    }

private:
    RandomState m_State;
};

bool SameState(const RandomState& a, const RandomState& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Each form returns what its draws sum to.
template<class Measured, class Baseline>
void RunRandomAgainstBaseline(benchmark::State& state, Measured&& measured, Baseline&& baseline)
{
    RegisterAllInternalCalls();
    VornaEngine::Random::InitState(kSeed);
    const auto measuredSum = measured();
    const RandomState measuredEnd = GetGlobalRandom();
    VornaEngine::Random::InitState(kSeed);
    const auto baselineSum = baseline();
    if (measuredSum != baselineSum || !SameState(measuredEnd, GetGlobalRandom()))
    {
        state.SkipWithError("the inline draws differ from the bindings' draws");
        return;
    }
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kDrawCount);
    ReportSpeedup(state, measured, baseline, 20);
}

void BM_RandomValue(benchmark::State& state)
{
    RunRandomAgainstBaseline(
        state,
        [] {
            float sum = 0.0f;
            for (int i = 0; i < kDrawCount; ++i)
                sum += VornaEngine::Random::GetValue();
            benchmark::DoNotOptimize(sum);
            return sum;
        },
        [] {
            InlineXorshift random;
            float sum = 0.0f;
            for (int i = 0; i < kDrawCount; ++i)
                sum += float(random.Next() & 0x7FFFFFu) * 1.1920930376163766e-7f;
            benchmark::DoNotOptimize(sum);
            return sum;
        });
}

void BM_RandomRangeInt(benchmark::State& state)
{
    RunRandomAgainstBaseline(
        state,
        [] {
            int32_t sum = 0;
            for (int i = 0; i < kDrawCount; ++i)
                sum += VornaEngine::Random::RandomRangeInt(-5, 17);
            benchmark::DoNotOptimize(sum);
            return sum;
        },
        [] {
            InlineXorshift random;
            int32_t sum = 0;
            for (int i = 0; i < kDrawCount; ++i)
                sum += int32_t(uint32_t(-5) + random.Next() % 22u);
            benchmark::DoNotOptimize(sum);
            return sum;
        });
}
}

BENCHMARK(BM_RandomValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomRangeInt)->Unit(benchmark::kMicrosecond);
