// A program binding's values written ahead into one buffer, for the devices that bind from
// finished values (a device client writes them into its command stream instead).
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
struct BuiltinShaderParamValues;
struct GpuProgramStageBindings;
struct GpuProgramStageParameters;

// Appends each present stage's values to `buffer` (from the two sheets and `builtins`) and points
// `bindings` at them; null and 0 for absent stages. The pointers are formed after every stage was
// appended, since appending may move the buffer.
void PrepareGpuProgramStageValues(const GpuProgramStageParameters& stages, const BuiltinShaderParamValues& builtins,
                                  dynamic_array<uint8_t>& buffer, GpuProgramStageBindings& bindings);

// Prepares the values and binds them on `device`: BindProgramsOnDeviceThread on a device that binds
// on its own thread, SetShadersMainThread on the others.
void BindGpuProgramStageValues(GfxDevice& device, const GpuProgramStageParameters& stages,
                               const BuiltinShaderParamValues& builtins);
