#include "Runtime/GfxDevice/GpuProgramStageValues.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"

void PrepareGpuProgramStageValues(const GpuProgramStageParameters& stages, const BuiltinShaderParamValues& builtins,
                                  dynamic_array<uint8_t>& buffer, GpuProgramStageBindings& bindings)
{
    constexpr int32_t kStages = 5;
    bindings = GpuProgramStageBindings{};
    // Every stage's exact size first: the buffer grows once per draw and the stages are written
    // into it in place.
    uint32_t sizes[kStages] = {};
    size_t total = 0;
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        const ProgramParameterSet* set = stages.parameters[stage];
        if (stages.programs[stage] == nullptr || set == nullptr)
            continue;
        const ProgramParameterLayout* layout = set->GetLayout();
        sizes[stage] = layout != nullptr ? uint32_t(layout->bytes.size()) : set->GetWrittenSize();
        total += sizes[stage];
    }
    const size_t start = buffer.size();
    buffer.resize_uninitialized(start + total);
    uint8_t* at = buffer.data() + start;
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        if (sizes[stage] == 0)
            continue;
        ApplyGpuProgramParameters(*stages.parameters[stage], stages.local, stages.global, builtins, at, sizes[stage], 0,
                                  nullptr, nullptr);
        bindings.programs[stage] = stages.programs[stage];
        bindings.parameterSets[stage] = stages.parameters[stage];
        bindings.parameterBuffers[stage] = at;
        bindings.parameterSizes[stage] = sizes[stage];
        at += sizes[stage];
    }
}

void BindGpuProgramStageValues(GfxDevice& device, const GpuProgramStageParameters& stages,
                               const BuiltinShaderParamValues& builtins)
{
    // The values live only for this call (the device copies what it keeps), so the common sizes
    // are written on the stack; a larger buffer moves to temporary storage by itself.
    constexpr size_t kStackValueBytes = 2048;
    alignas(16) uint8_t valueStorage[kStackValueBytes];
    dynamic_array<uint8_t> values(kMemTempAlloc);
    values.assign_external(valueStorage, kStackValueBytes);
    values.resize_uninitialized(0);
    GpuProgramStageBindings bindings;
    PrepareGpuProgramStageValues(stages, builtins, values, bindings);
    if (GfxThreadableDevice* threadable = device.AsThreadableDevice())
        threadable->BindProgramsOnDeviceThread(bindings);
    else
        device.SetShadersMainThread(bindings);
}

void GfxDevice::SetShadersWithParameters(const GpuProgramStageParameters& stages)
{
    BindGpuProgramStageValues(*this, stages, GetBuiltinParamValues());
}
