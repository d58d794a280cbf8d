// A recording device that makes a GPU program for any code, so the shader benchmarks' variants
// are usable.
#pragma once

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

class ProgramMakingBenchDevice : public RecordingGfxDevice
{
public:
    GpuProgram* NewGpuProgram(GpuProgramType type, const char*, GpuProgramCreationOutputs&) override
    {
        GpuProgram* program = VORNA_NEW(GpuProgram, kMemShader)();
        program->SetKind(GpuProgramKind(int32_t(type)));
        return program;
    }
};
