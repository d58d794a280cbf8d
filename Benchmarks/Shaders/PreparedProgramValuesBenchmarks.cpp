// Gathering two stages' parameter values into one prepared buffer against a plain writer making
// the same bytes (checked equal): per stage, per parameter its header word, its value found by
// name in a plain table of the material's values and copied, the block's end, the texture
// count and the buffers' end (it once copied the finished bytes), then the bindings each stage's
// program, set, bytes and size (it once left them out). The "speedup" counter is baseline time /
// measured time.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramStageValues.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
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
    GpuProgram* NewGpuProgram(GpuProgramType type, const char*, GpuProgramCreationOutputs& outputs) override
    {
        for (const char* name : {"_BenchA", "_BenchB", "_BenchC", "_BenchD"})
            outputs.parameters->AddValueParam(name, 0, 0, kShaderParamFloat, 4, -1, nullptr);
        outputs.parameters->MakeReady();
        outputs.parametersFilled = true;
        GpuProgram* program = VORNA_NEW(GpuProgram, kMemShader)();
        program->SetKind(GpuProgramKind(int32_t(type)));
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

    GpuProgramStageParameters stages = {};
    stages.local = &reader;
    stages.global = &reader;
    for (int32_t stage : {int32_t(Lumisyn::kProgramStageVertex), int32_t(Lumisyn::kProgramStageFragment)})
    {
        stages.programs[stage - Lumisyn::kProgramStageVertex] = chosen[stage]->GetGpuProgram();
        stages.parameters[stage - Lumisyn::kProgramStageVertex] = &chosen[stage]->GetParameters();
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    GpuProgramStageBindings prepared;
    PrepareGpuProgramStageValues(stages, device.GetBuiltinParamValues(), buffer, prepared);
    const dynamic_array<uint8_t> bytes(buffer);
    auto measured = [&] {
        buffer.resize_uninitialized(0);
        PrepareGpuProgramStageValues(stages, device.GetBuiltinParamValues(), buffer, prepared);
        benchmark::DoNotOptimize(prepared.parameterBuffers[1]);
    };
    struct PlainValue
    {
        int32_t nameId;
        Vector4f value;
    };
    std::vector<PlainValue> table;
    std::vector<int32_t> wanted;
    for (const char* name : {"_BenchA", "_BenchB", "_BenchC", "_BenchD"})
    {
        table.push_back({ShaderPropertyName::Find(name), Vector4f(1.0f, 2.0f, 3.0f, 4.0f)});
        wanted.push_back(ShaderPropertyName::Find(name));
    }
    dynamic_array<uint8_t> plain(kMemTempAlloc);
    GpuProgramStageBindings plainBindings;
    auto baseline = [&] {
        plain.resize_uninitialized(0);
        std::memset(&plainBindings, 0, sizeof(plainBindings));
        size_t used = 0;
        size_t stageStarts[2] = {};
        auto take = [&](size_t size) {
            if (used + size > plain.size())
                plain.resize_uninitialized(std::max(used + size, plain.size() * 2));
            uint8_t* at = plain.data() + used;
            used += size;
            return at;
        };
        auto word = [&](uint32_t value) { std::memcpy(take(4), &value, 4); };
        for (size_t stage = 0; stage < 2; ++stage)
        {
            stageStarts[stage] = used;
            for (size_t i = 0; i < wanted.size(); ++i)
            {
                word((1u << 16) | uint32_t(i));
                uint8_t* data = take(sizeof(Vector4f));
                const PlainValue* found = nullptr;
                for (const PlainValue& entry : table)
                    if (entry.nameId == wanted[i])
                    {
                        found = &entry;
                        break;
                    }
                if (found != nullptr)
                    std::memcpy(data, &found->value, sizeof(Vector4f));
                else
                    std::memset(data, 0, sizeof(Vector4f));
            }
            word(0xffffu);
            word(0);
            word(0xffffffffu);
        }
        plain.resize_uninitialized(used);
        for (size_t stage = 0; stage < 2; ++stage)
        {
            plainBindings.programs[stage] = stages.programs[stage];
            plainBindings.parameterSets[stage] = stages.parameters[stage];
            plainBindings.parameterBuffers[stage] = plain.data() + stageStarts[stage];
            plainBindings.parameterSizes[stage] = uint32_t((stage == 0 ? stageStarts[1] : used) - stageStarts[stage]);
        }
        benchmark::DoNotOptimize(plainBindings.parameterBuffers[1]);
    };
    baseline();
    if (plain.size() != bytes.size() || std::memcmp(plain.data(), bytes.data(), bytes.size()) != 0)
        state.SkipWithError("the plain writer's bytes differ");
    if (plainBindings.parameterSizes[0] != prepared.parameterSizes[0] ||
        plainBindings.parameterSizes[1] != prepared.parameterSizes[1])
        state.SkipWithError("the plain writer's bindings differ");
    if (prepared.parameterBuffers[1] == nullptr || bytes.empty())
        state.SkipWithError("the stages wrote no values");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200000);
    pass->Release();
    InstallGfxDevice(previous);
}
BENCHMARK(BM_PrepareProgramValuesTwoStages);
} // namespace
