// Benchmarks that need a shader with named properties parse it from a short text.
#pragma once

#include <string>

#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/dynamic_array.h"

// Parses the text into the shader and loads it; the parse's own record is freed.
inline void AdoptBenchShaderText(Shader& shader, const std::string& text)
{
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    shader.AdoptParsedRuntimeShader(
        Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
    Lumisyn::DestroyParsedShader(parsed);
    shader.PostLoad();
}
