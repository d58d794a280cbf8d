// Choosing a stage program's variant among 128: the cached lookup against the uncached choice,
// a plain scan that scores every variant's keyword set.
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"

namespace
{
constexpr int32_t kVariants = 128;
constexpr int32_t kRequests = 16;

ShaderKeywordSet VariantKeywords(int32_t index)
{
    ShaderKeywordSet set;
    for (int32_t bit = 0; bit < 7; ++bit)
    {
        if ((index >> bit & 1) != 0)
            set.Enable(40 + bit);
    }
    return set;
}

Lumisyn::Program* MakeBenchProgram()
{
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(kVariants, Lumisyn::kProgramStageVertex);
    for (int32_t i = 0; i < kVariants; ++i)
        program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "", 0, nullptr, VariantKeywords(i)));
    return program;
}

void BM_FindSubProgramCached(benchmark::State& state)
{
    Lumisyn::Program* cached = MakeBenchProgram();
    ShaderKeywordSet variants[kVariants];
    for (int32_t i = 0; i < kVariants; ++i)
        variants[i] = VariantKeywords(i);
    ShaderKeywordSet requests[kRequests];
    for (int32_t i = 0; i < kRequests; ++i)
        requests[i] = VariantKeywords(i * 7 + 3);
    int32_t status = 0;
    auto measured = [&] {
        for (const ShaderKeywordSet& request : requests)
            benchmark::DoNotOptimize(cached->FindSubProgram(request, nullptr, &status));
    };
    auto baseline = [&] {
        for (const ShaderKeywordSet& request : requests)
        {
            int32_t best = 0;
            int32_t bestScore = Lumisyn::ScoreShaderVariant(request, variants[0]);
            for (int32_t i = 1; i < kVariants; ++i)
            {
                const int32_t score = Lumisyn::ScoreShaderVariant(request, variants[i]);
                if (score > bestScore)
                    best = i, bestScore = score;
            }
            benchmark::DoNotOptimize(best);
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    cached->Release(kMemShader);
}
BENCHMARK(BM_FindSubProgramCached);
}
