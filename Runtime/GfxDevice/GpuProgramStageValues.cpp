#include "Runtime/GfxDevice/GpuProgramStageValues.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"

void PrepareGpuProgramStageValues(const GpuProgramStageParameters& stages, const BuiltinShaderParamValues& builtins,
                                  dynamic_array<uint8_t>& buffer, GpuProgramStageBindings& bindings)
{
    constexpr int32_t kStages = 5;
    size_t offsets[kStages] = {};
    // Room for every stage at once: one allocation per draw rather than one per stage.
    size_t room = buffer.size();
    for (int32_t stage = 0; stage < kStages; ++stage)
        if (stages.programs[stage] != nullptr && stages.parameters[stage] != nullptr)
            room += stages.parameters[stage]->GetBufferSize();
    buffer.reserve(room);
    for (int32_t stage = 0; stage < kStages; ++stage)
    {
        bindings.programs[stage] = nullptr;
        bindings.parameterSets[stage] = nullptr;
        bindings.parameterBuffers[stage] = nullptr;
        bindings.parameterSizes[stage] = 0;
        if (stages.programs[stage] == nullptr || stages.parameters[stage] == nullptr)
            continue;
        offsets[stage] = buffer.size();
        ApplyGpuProgramParameters(*stages.parameters[stage], stages.local, stages.global, builtins, buffer, 0, nullptr,
                                  nullptr);
        bindings.parameterSizes[stage] = uint32_t(buffer.size() - offsets[stage]);
        bindings.programs[stage] = stages.programs[stage];
        bindings.parameterSets[stage] = stages.parameters[stage];
    }
    for (int32_t stage = 0; stage < kStages; ++stage)
        if (bindings.programs[stage] != nullptr)
            bindings.parameterBuffers[stage] = buffer.data() + offsets[stage];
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
