// The parser of the shader-description language: a hand-written parser with one token of
// look-ahead that stops at the first syntax error and runs each rule's action in order.
// One parse at a time (the scanner and the parse state are process-wide).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumisyn
{
class ShaderErrors;
struct ParsedShader;

enum : int32_t
{
    kParseStackLimit = 10000,
};

// The parsed shader (label Shader, destroy with DestroyParsedShader) or null after a syntax
// error. The current shader name keeps the declared name.
ParsedShader* ParseShader(const char* text, size_t length, int32_t renderer, ShaderErrors& errors);
}
