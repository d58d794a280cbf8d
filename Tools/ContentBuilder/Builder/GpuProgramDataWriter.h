// Writes one entry of a shader's precompiled sub-program table in the record layout the
// engine reads back (ParseGpuProgramData): little-endian words, length-prefixed strings padded
// to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The record's keyword mask is not written: the keywords go by name.
void WriteGpuProgramData(const CompiledProgramParameters& record, const std::vector<core::string>& keywords,
                         dynamic_array<uint8_t>& out);
