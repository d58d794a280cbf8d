/*
 * Turns what GL reports about a program into values the engine can store. Two helpers query the
 * program's resource interfaces and need a linked program; the other two map GL type enums without
 * calling GL. Nothing is kept between calls, and a type that has no mapping is reported by the
 * return value, so callers can try one mapping and then the other.
 */
#include "Runtime/GfxDevice/opengles/GlslReflectionGLES.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"

GLint GlslResourceBinding(const ApiGLES& api, GLuint program, GLenum interface, GLuint index)
{
    const GLenum property = GL_BUFFER_BINDING;
    // Remains -1 if the query fails, as GL then writes nothing.
    GLint binding = -1;
    api.glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &binding);
    return binding;
}

// The GL_BUFFER_BINDING of each active atomic counter buffer, in order.
dynamic_array<int32_t> GlslAtomicBufferBindings(const ApiGLES& api, GLuint program)
{
    // Position i in the result is GL's resource index i, and the value there is its binding point;
    // the two numbers may differ.
    dynamic_array<int32_t> bindings(kMemShader);
    GLint count = 0;
    api.glGetProgramInterfaceiv(program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i)
        bindings.push_back(GlslResourceBinding(api, program, GL_ATOMIC_COUNTER_BUFFER, (GLuint)i));
    return bindings;
}

// The outputs are written only on a match, so a caller must not read them after false. Matrices
// and samplers are not in the table and give false.
bool GlslValueType(GLenum type, int32_t& valueType, int32_t& columns)
{
    static const struct
    {
        GLenum gl;
        int32_t type;
        int32_t columns;
    } kTypes[] = {
        {GL_FLOAT, kShaderParamFloat, 1},      {GL_FLOAT_VEC2, kShaderParamFloat, 2},
        {GL_FLOAT_VEC3, kShaderParamFloat, 3}, {GL_FLOAT_VEC4, kShaderParamFloat, 4},
        {GL_INT, kShaderParamInt, 1},          {GL_INT_VEC2, kShaderParamInt, 2},
        {GL_INT_VEC3, kShaderParamInt, 3},     {GL_INT_VEC4, kShaderParamInt, 4},
        {GL_BOOL, kShaderParamBool, 1},        {GL_BOOL_VEC2, kShaderParamBool, 2},
        {GL_BOOL_VEC3, kShaderParamBool, 3},   {GL_BOOL_VEC4, kShaderParamBool, 4},
        {GL_UNSIGNED_INT, kShaderParamUInt, 1}, {GL_UNSIGNED_INT_VEC2, kShaderParamUInt, 2},
        {GL_UNSIGNED_INT_VEC3, kShaderParamUInt, 3}, {GL_UNSIGNED_INT_VEC4, kShaderParamUInt, 4},
    };
    for (const auto& t : kTypes)
        if (t.gl == type)
        {
            valueType = t.type;
            columns = t.columns;
            return true;
        }
    return false;
}

// Shadow and integer variants share the dimension of their plain sampler. For 2D arrays just the
// plain float sampler is mapped; GL_SAMPLER_2D_ARRAY_SHADOW gives 0.
int32_t GlslSamplerDimension(GLenum type)
{
    switch (type)
    {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
        case GL_INT_SAMPLER_2D:
        case GL_UNSIGNED_INT_SAMPLER_2D: return kTexDim2D;
        case GL_SAMPLER_3D:
        case GL_INT_SAMPLER_3D:
        case GL_UNSIGNED_INT_SAMPLER_3D: return kTexDim3D;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:
        case GL_INT_SAMPLER_CUBE:
        case GL_UNSIGNED_INT_SAMPLER_CUBE: return kTexDimCUBE;
        case GL_SAMPLER_2D_ARRAY: return kTexDim2DArray;
        default: return 0;
    }
}
