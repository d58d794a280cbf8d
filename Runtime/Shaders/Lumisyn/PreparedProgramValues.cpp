/*
 * Packs the parameter values of all chosen stages one after another into a shared buffer, then
 * points each stage at its own part.
 */
#include "Runtime/Shaders/Lumisyn/PreparedProgramValues.h"

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"

void Lumisyn::PrepareProgramValues(dynamic_array<uint8_t>& buffer, SubProgram* const subPrograms[kProgramStageCount],
                                   const ShaderPropertyReader* local, const ShaderPropertyReader* global,
                                   PreparedProgramValues& out)
{
    // With 16 bytes already in the buffer and stages of 64 and 32 bytes, the offsets are 16 and 80
    // and the room reserved is 112.
    size_t offsets[kProgramStageCount] = {};
    // Room for every stage at once: one allocation per draw rather than one per stage.
    size_t room = buffer.size();
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
        if (subPrograms[stage] != nullptr)
            room += subPrograms[stage]->GetParameters().GetBufferSize();
    buffer.reserve(room);
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
    {
        // The outputs are cleared before the null test because the struct has no initial values,
        // and an absent stage must not keep those of an earlier draw.
        out.programs[stage] = nullptr;
        out.parameters[stage] = nullptr;
        out.values[stage] = nullptr;
        out.sizes[stage] = 0;
        const SubProgram* subProgram = subPrograms[stage];
        if (subProgram == nullptr)
            continue;
        offsets[stage] = buffer.size();
        GpuProgram::ApplyParameters(subProgram->GetParameters(), local, global, buffer, 0, nullptr, nullptr);
        // The size is measured from what was really appended, not taken from GetBufferSize.
        out.sizes[stage] = static_cast<uint32_t>(buffer.size() - offsets[stage]);
        out.programs[stage] = subProgram->GetGpuProgram();
        out.parameters[stage] = &subProgram->GetParameters();
    }
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
        if (out.programs[stage] != nullptr)
            out.values[stage] = buffer.data() + offsets[stage];
}
