// Splits a library's source into its functions: each section opens with a line
// "#pragma vorna_function <name> vertex|fragment" and holds a GLSL 450 body up to the next one.
#pragma once

#include <string>
#include <vector>

#include "Platform/Metal/MetalTypes.h"

struct MetalShaderSection
{
    std::string name;
    MetalShaderStage stage = MetalShaderStage::Vertex;
    std::string body;
    // The source line of the body's first line (1-based), so that compile errors name source lines.
    int firstLine = 1;
};

// False with error set for a malformed opening line, a repeated name, text before the first
// section or a source without sections.
bool SplitMetalShaderSections(const std::string& source, std::vector<MetalShaderSection>& sections, std::string& error);
