// Helpers the light tests share.
#pragma once

#include "Runtime/Shaders/ShaderColorSpace.h"

// Linear colour space for the scope's life; gamma again afterwards.
struct LinearColorSpaceScope
{
    static int32_t Linear() { return 1; }
    LinearColorSpaceScope() { SetShaderColorSpaceQuery(&Linear); }
    ~LinearColorSpaceScope() { SetShaderColorSpaceQuery(nullptr); }
};
