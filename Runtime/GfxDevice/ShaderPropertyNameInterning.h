// The least interning of shader property names that GPU parameter sets need until the
// property-id and property-sheet module exists (which replaces this with its own table):
// names of built-ins get their built-in ids, any other name an ordinary id below 0x40000000,
// the same id for the same name, for the life of the process.
#pragma once

#include <cstdint>

// -1 for a null or empty name.
int32_t InternShaderPropertyName(const char* name);
// The name of an ordinary id handed out here, the canonical built-in name of a built-in id,
// or null.
const char* GetInternedShaderPropertyName(int32_t id);
// True for ids of built-in vectors, matrices and default textures.
inline bool IsBuiltinShaderPropertyId(int32_t id)
{
    return id != -1 && (uint32_t(id) & 0xC0000000u) != 0;
}
