/*
 * Gives every built-in value a defined start.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (BuiltinVector4& v : vectors)
        v = BuiltinVector4{0.0f, 0.0f, 0.0f, 0.0f};
    // Has to follow the clearing loop, which would set x back to 0.
    for (int32_t i = 0; i < 8; ++i)
        vectors[kShaderVecLightPosition0 + i].x = 1.0f;
    for (Matrix4x4f& m : matrices)
        m.SetZero();
    for (TextureProperty& t : textures)
        t = TextureProperty();
}
