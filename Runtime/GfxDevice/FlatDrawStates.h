// The device states of a flat draw over the target, as the blits and the shell's view drawing
// make them: the caller's blend, no depth test or write, a stencil that passes every pixel and
// keeps it, and the rasterizer's defaults.
#pragma once

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"

struct FlatDrawStates
{
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceStencilState* stencil = nullptr;
    const DeviceRasterState* raster = nullptr;
};

inline FlatDrawStates CreateFlatDrawStates(GfxDevice& device, const BlendStateDesc& blend)
{
    DepthStateDesc depth;
    std::memset(&depth, 0, sizeof(depth));
    StencilStateDesc stencil;
    std::memset(&stencil, 0, sizeof(stencil));
    stencil.readMask = stencil.writeMask = 0xFF;
    // Always.
    stencil.frontCompare = stencil.backCompare = 8;
    RasterStateDesc raster;
    std::memset(&raster, 0, sizeof(raster));
    FlatDrawStates states;
    states.blend = device.CreateBlendState(blend);
    states.depth = device.CreateDepthState(depth);
    states.stencil = device.CreateStencilState(stencil);
    states.raster = device.CreateRasterState(raster);
    return states;
}
