// The current values of the built-in shader parameters, held inside every device so that a
// program's parameter upload reads them by index.
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

struct BuiltinVector4
{
    float x, y, z, w;
};

struct BuiltinShaderParamValues
{
    BuiltinVector4 vectors[kShaderVecCount];
    Matrix4x4f matrices[kShaderMatCount];
    TextureProperty textures[kShaderTexEnvCount];

    // Everything zero except the light positions' x = 1; textures {0, 0, any, -1}.
    BuiltinShaderParamValues();
};
