// Reflection helpers the GLSL programs and the compute programs share: GL uniform types as the
// engine's value types and texture dimensions, and the bindings of program resources.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/dynamic_array.h"

GLint GlslResourceBinding(const ApiGLES& api, GLuint program, GLenum interface, GLuint index);
// The GL_BUFFER_BINDING of each active atomic counter buffer, in order.
dynamic_array<int32_t> GlslAtomicBufferBindings(const ApiGLES& api, GLuint program);
// Value type and columns of a plain GL uniform type; false for anything else.
bool GlslValueType(GLenum type, int32_t& valueType, int32_t& columns);
// Texture dimension of a sampler type; 0 for a type this device does not bind.
int32_t GlslSamplerDimension(GLenum type);
