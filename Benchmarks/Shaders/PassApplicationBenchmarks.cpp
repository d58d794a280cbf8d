// Applying a pass per draw on the recording device (variant lookups through the cache, the
// parameter buffers, the state key's device states) against calling its four state setters
// directly with the same objects.
#include <cstring>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Makes a GPU program for any code, so the variants are usable.
class BenchDevice : public RecordingGfxDevice
{
public:
    GpuProgram* NewGpuProgram(GpuProgramType type, const char*, GpuProgramCreationOutputs&) override
    {
        GpuProgram* program = VORNA_NEW(GpuProgram, kMemShader)();
        program->SetKind(GpuProgramKind(int32_t(type)));
        return program;
    }
};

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
    BenchDevice device;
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
    auto baseline = [&] {
        device.SetBlendState(states.blend);
        device.SetDepthState(states.depth);
        device.SetRasterState(states.raster);
        device.SetStencilState(states.stencil, 0);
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
