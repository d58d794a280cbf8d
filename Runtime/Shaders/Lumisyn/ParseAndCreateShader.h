// The entry from a shader's text to its runtime form: parsing and conversion. The
// shader-description language lands later; until then every text answers null, so every
// shader takes the error shader's runtime form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Shader;

namespace Lumisyn
{
class RuntimeShader;
class ShaderErrors;

// The runtime shader (label Shader) or null. The current shader name holds the declared name
// afterwards. dependencies are shader instance ids: read when baked, else filled.
RuntimeShader* ParseAndCreateShader(const char* text, size_t length, dynamic_array<int32_t>& dependencies, bool baked,
                                    ShaderErrors& errors, int32_t renderer, Shader& shader);
}
