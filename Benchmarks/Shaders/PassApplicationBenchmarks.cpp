// Applying a pass per draw on the recording device (variant lookups through the cache, the
// parameter buffers, the state key's device states) against a plain application: each stage's
// variant found in a hash map by the keywords, its parameter buffer made, both programs bound and
// the four state setters called with the same objects (it once only called the state setters).
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shaders/ProgramMakingBenchDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
void AddBenchProgram(Lumisyn::Pass& pass, int32_t stage)
{
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(1, stage);
    program->AddSubProgram(
        VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "", 0, &pass.drawTimePropertyIds, ShaderKeywordSet()));
    pass.state.AddProgram(stage, program);
    program->Release(kMemShader);
}

void BM_ApplyPassPerDraw(benchmark::State& state)
{
    ProgramMakingBenchDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
    AddBenchProgram(*pass, Lumisyn::kProgramStageVertex);
    AddBenchProgram(*pass, Lumisyn::kProgramStageFragment);
    pass->state.EnsureDeviceStates(0, nullptr, nullptr);
    const Lumisyn::DeviceStateSet& states = pass->state.GetDeviceStateSets()[0];
    ShaderPassContext context(kMemShader);
    auto measured = [&] {
        benchmark::DoNotOptimize(pass->ApplyPass(0, nullptr, context, nullptr, nullptr));
        device.ClearCalls();
    };
    // The plain application: each stage's variant found in a hash map by the keywords' hash,
    // its (empty) parameter buffer made, both programs bound, then the four state setters.
    std::unordered_map<uint64_t, GpuProgram*> variants[2];
    const ShaderKeywordSet& keywords = context.keywords;
    auto keywordHash = [](const ShaderKeywordSet& set) {
        uint64_t h = 0xCBF29CE484222325ull;
        for (uint64_t word : set.words)
            h = (h ^ word) * 0x100000001B3ull;
        return h;
    };
    variants[0][keywordHash(keywords)] = pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariant(0)->GetGpuProgram();
    variants[1][keywordHash(keywords)] = pass->state.GetProgram(Lumisyn::kProgramStageFragment)->GetVariant(0)->GetGpuProgram();
    auto baseline = [&] {
        GpuProgramStageBindings bindings = {};
        std::vector<uint8_t> values;
        const uint64_t hash = keywordHash(keywords);
        for (int stage = 0; stage < 2; ++stage)
        {
            const auto found = variants[stage].find(hash);
            bindings.programs[stage] = found != variants[stage].end() ? found->second : nullptr;
            values.push_back(0);
            bindings.parameterBuffers[stage] = nullptr;
        }
        device.BindProgramsOnDeviceThread(bindings);
        device.SetBlendState(states.blend);
        device.SetDepthState(states.depth);
        device.SetRasterState(states.raster);
        device.SetStencilState(states.stencil, 0);
        benchmark::DoNotOptimize(values.data());
        device.ClearCalls();
    };
    // Both variants exist on the device and are bound at every draw.
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    if (pass->state.HasUnusableStage() || pass->state.GetProgram(Lumisyn::kProgramStageVertex)->GetVariantCount() != 1)
        state.SkipWithError("the pass lost its programs");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    pass->Release();
    InstallGfxDevice(previous);
}
BENCHMARK(BM_ApplyPassPerDraw);
}
