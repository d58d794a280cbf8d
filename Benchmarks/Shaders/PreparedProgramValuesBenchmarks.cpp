// Gathering two stages' parameter values into one prepared buffer against appending the same
// bytes with memcpy; the "speedup" counter is baseline time / measured time.
#include <cstring>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/PreparedProgramValues.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Programs reading four vectors, so each stage writes a value block.
class PreparedValuesDevice : public RecordingGfxDevice
{
public:
    GpuProgram* NewGpuProgram(int32_t kind, const char*, GpuProgramCreationOutputs& outputs) override
    {
        for (const char* name : {"_BenchA", "_BenchB", "_BenchC", "_BenchD"})
            outputs.parameters->AddValueParam(name, 0, 0, kShaderParamFloat, 4, -1, nullptr);
        outputs.parameters->MakeReady();
        outputs.parametersFilled = true;
        GpuProgram* program = VORNA_NEW(GpuProgram, kMemShader)();
        program->SetKind(kind);
        return program;
    }
};

void BM_PrepareProgramValuesTwoStages(benchmark::State& state)
{
    PreparedValuesDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
    for (int32_t stage : {int32_t(Lumisyn::kProgramStageVertex), int32_t(Lumisyn::kProgramStageFragment)})
    {
        Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(1, stage);
        program->AddSubProgram(
            VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, "", 0, &pass->drawTimePropertyIds, ShaderKeywordSet()));
        pass->state.AddProgram(stage, program);
        program->Release(kMemShader);
    }
    ShaderPassContext context(kMemShader);
    Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount];
    pass->state.SelectSubPrograms(context, nullptr, chosen);
    ShaderPropertySheet sheet(kMemShader);
    for (const char* name : {"_BenchA", "_BenchB", "_BenchC", "_BenchD"})
        sheet.SetVector(ShaderPropertyName::Find(name), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    const ShaderPropertySheetReader reader(sheet);

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    Lumisyn::PreparedProgramValues prepared;
    Lumisyn::PrepareProgramValues(buffer, chosen, &reader, &reader, prepared);
    const dynamic_array<uint8_t> bytes(buffer);
    const size_t half = bytes.size() / 2;
    auto measured = [&] {
        buffer.resize_uninitialized(0);
        Lumisyn::PrepareProgramValues(buffer, chosen, &reader, &reader, prepared);
        benchmark::DoNotOptimize(prepared.values[Lumisyn::kProgramStageFragment]);
    };
    auto baseline = [&] {
        buffer.resize_uninitialized(0);
        for (size_t stage = 0; stage < 2; ++stage)
        {
            const size_t at = buffer.size();
            buffer.resize_uninitialized(at + half);
            std::memcpy(buffer.data() + at, bytes.data() + stage * half, half);
        }
        benchmark::DoNotOptimize(buffer.data());
    };
    if (prepared.values[Lumisyn::kProgramStageFragment] == nullptr || half == 0)
        state.SkipWithError("the stages wrote no values");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200000);
    pass->Release();
    InstallGfxDevice(previous);
}
BENCHMARK(BM_PrepareProgramValuesTwoStages);
} // namespace
