// How GPU parameter sets turn parameter names into shader property ids. The property-name table
// lives above the device (Runtime/Shaders) and installs itself here when it starts; parameter
// sets are only built after that.
#pragma once

#include <cstdint>

// name -> property id (-1 for a null or empty name), and id -> name ("<noninit>" unknown).
using ShaderPropertyNameInterner = int32_t (*)(const char* name);
using ShaderPropertyNameLookup = const char* (*)(int32_t id);
// Nulls uninstall.
void SetShaderPropertyNameInterner(ShaderPropertyNameInterner interner, ShaderPropertyNameLookup lookup);

// The installed table's id for the name; -1 (with an error) when no table is installed.
int32_t InternShaderPropertyName(const char* name);
// The installed table's name of the id; "<noninit>" without a table.
const char* GetShaderPropertyNameText(int32_t id);
// True for ids of built-in vectors, matrices and default textures.
inline bool IsBuiltinShaderPropertyId(int32_t id)
{
    return id != -1 && (uint32_t(id) & 0xC0000000u) != 0;
}
