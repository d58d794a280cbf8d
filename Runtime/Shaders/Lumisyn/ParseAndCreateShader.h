// The entry from a shader's text to its runtime form: the parse, then the conversion of the
// parse records into sub-shaders, passes and programs whose sub-programs come from inline code
// or from the shader asset's precompiled sub-program table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

namespace Lumisyn
{
class Pass;
class ParserGrabPass;
class ParserPass;
class RuntimeShader;
class ShaderErrors;
class SubShader;
struct ParseState;
struct ParsedShader;
struct ParsedSubShader;

// What the converter reads of the shader asset (the asset class fills it, so this module does
// not link the asset): its id for messages (which name the current shader name), whether it
// was loaded from a file, and its decompressed table of precompiled sub-programs.
struct ShaderAssetInfo
{
    int32_t instanceID = 0;
    bool persistent = true;
    const uint8_t* blob = nullptr;
    size_t blobSize = 0;
};

// The table is a count, then per entry its offset and length (32-bit little-endian words).
// False for an index past the table, a table that does not fit, or an entry reaching past it.
bool FindSubProgramBlobEntry(const uint8_t* blob, size_t blobSize, int32_t index, const uint8_t** data, uint32_t* size);

// The runtime shader (label Shader) or null. The parse result is handed out (null after a
// syntax error; the caller destroys it with DestroyParsedShader). dependencies are shader
// instance ids: kept when baked, else refilled by the name lookups. shader may be null.
RuntimeShader* ParseAndCreateShader(const char* text, size_t length, dynamic_array<int32_t>& dependencies, bool baked,
                                    ParsedShader** outParsed, ShaderErrors& errors, int32_t renderer,
                                    const ShaderAssetInfo* shader);
RuntimeShader* CreateRuntimeShader(const ParsedShader& parsed, dynamic_array<int32_t>& dependencies, bool baked,
                                   ShaderErrors& errors, const ShaderAssetInfo* shader);
// Null when a use pass contributes no pass.
SubShader* CreateSubShader(const ParsedSubShader& parsed, dynamic_array<int32_t>& dependencies, bool baked,
                           ShaderErrors& errors, const ShaderAssetInfo* shader);
// Null for a deferred pass on a device without deferred shading.
Pass* CreatePass(const ParserPass& parsed, const ShaderAssetInfo* shader);
Pass* CreateGrabPass(const ParserGrabPass& parsed);
// The tags must be on the pass already (a shadow caster's offset depends on them).
void ConvertPassState(const ParseState& parsed, Pass& pass);
}
