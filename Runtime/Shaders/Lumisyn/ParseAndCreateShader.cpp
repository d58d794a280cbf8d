#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"

Lumisyn::RuntimeShader* Lumisyn::ParseAndCreateShader(const char*, size_t, dynamic_array<int32_t>&, bool, ShaderErrors&,
                                                      int32_t, Shader&)
{
    return nullptr;
}
