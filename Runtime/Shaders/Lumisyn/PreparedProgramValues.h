// Gathering a pass's parameter values for its six chosen sub-programs into one buffer, for
// devices that bind programs from values prepared ahead.
#pragma once

#include <cstdint>

#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgram;
class ProgramParameterSet;
class ShaderPropertyReader;

namespace Lumisyn
{
class SubProgram;

struct PreparedProgramValues
{
    GpuProgram* programs[kProgramStageCount];
    const ProgramParameterSet* parameters[kProgramStageCount];
    const uint8_t* values[kProgramStageCount];
    // The byte size of each stage's values (a client writes them into its command stream).
    uint32_t sizes[kProgramStageCount];
};

// Appends each present stage's values to the buffer (from the two sheets and the built-ins) and
// outputs its program and parameter set; null for absent stages. The value pointers are formed
// after every stage was appended, since appending may move the buffer.
void PrepareProgramValues(dynamic_array<uint8_t>& buffer, SubProgram* const subPrograms[kProgramStageCount],
                          const ShaderPropertyReader* local, const ShaderPropertyReader* global,
                          PreparedProgramValues& out);
}
