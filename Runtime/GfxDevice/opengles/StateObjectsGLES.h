// The GL forms of the render-state descriptions: the description first (the interning key),
// then its values already translated to GL. A state object handed to drawing code is the
// address of one of these records.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct DeviceBlendState
{
    BlendStateDesc desc;
    uint16_t srcColor, dstColor, srcAlpha, dstAlpha;
    uint16_t colorEquation, alphaEquation;
    // Bit 0: min or max; bit 1: an advanced equation.
    uint8_t equationClass;
};

struct DeviceDepthState
{
    DepthStateDesc desc;
    uint16_t depthFunc;
};

struct DeviceStencilState
{
    StencilStateDesc desc;
    uint16_t frontCompare, frontPass, frontFail, frontZFail;
    uint16_t backCompare, backPass, backFail, backZFail;
};

struct DeviceRasterState
{
    RasterStateDesc desc;
};

enum : uint8_t
{
    kBlendEquationMinMax = 1,
    kBlendEquationAdvanced = 2,
};

namespace GLES
{
DeviceBlendState MakeBlendStateGL(const BlendStateDesc& desc);
DeviceDepthState MakeDepthStateGL(const DepthStateDesc& desc);
DeviceStencilState MakeStencilStateGL(const StencilStateDesc& desc);
// Blending is off when the factors are exactly one/zero for colour and alpha.
bool IsBlendingEnabled(const DeviceBlendState& state);
}
