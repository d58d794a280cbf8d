// Renderer IDs of the graphics devices. The values are stored and compared across the engine
// (shader sub-program filters, plug-ins), so they never change.
#pragma once

#include <cstdint>

enum GfxDeviceRenderer : int32_t
{
    // Draws nothing: every GPU program counts as supported and there is no dynamic vertex buffer.
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

enum GfxDeviceEventType : int32_t
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};
