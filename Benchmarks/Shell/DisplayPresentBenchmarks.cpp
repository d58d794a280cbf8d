// One present of the main display at 1334 x 750 with 4 samples (resolve, invalidations, the
// blit into framebuffer 0 and the swap) against a raw glBlitFramebuffer of the same size from
// a 4-sample frame buffer into a single-sample one, on llvmpipe. Both end in glFinish so the
// GPU work is timed, not just queued. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shell/PresentFixture.h"

namespace
{
using presentbenchmark::Fixture;
using presentbenchmark::PresentFixture;
}

static void BM_PresentMainDisplay1334x750With4Samples(benchmark::State& state)
{
    PresentFixture& fixture = Fixture();
    for (auto _ : state)
        fixture.Present();
    ReportSpeedup(state, [&] { fixture.Present(); }, [&] { fixture.RawBlit(); }, 40);
}
BENCHMARK(BM_PresentMainDisplay1334x750With4Samples)->Unit(benchmark::kMillisecond);

static void BM_RawResolveBlit1334x750(benchmark::State& state)
{
    PresentFixture& fixture = Fixture();
    for (auto _ : state)
        fixture.RawBlit();
}
BENCHMARK(BM_RawResolveBlit1334x750)->Unit(benchmark::kMillisecond);
