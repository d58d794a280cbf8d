// A shader stage compiled with plain GL calls, for the raw baselines of drawing benchmarks.
#pragma once

#include <GLES3/gl3.h>

inline GLuint CompileRawShader(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}
