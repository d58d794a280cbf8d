// What the current graphics device can do, filled by the device when it is created, and the
// check the player makes before it starts graphics.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/EngineString.h"

struct DeviceCapabilities
{
    GfxDeviceRenderer renderer = kGfxRendererNull;
    core::string rendererName;
    // The graphics API version the driver offers.
    int32_t apiMajorVersion = 0;
    int32_t apiMinorVersion = 0;
    // sRGB textures are read and render targets written with conversion.
    bool hasSRGBReadWrite = false;
    // 0..2, set through SetCapsValue.
    int32_t graphicsTier = 0;
    // Clip-space depth runs -1..1 (GL); otherwise the device projection maps it to 0..1.
    bool usesOpenGLClipSpace = false;
    // The quad topology draws directly; otherwise quads become triangle lists.
    bool hasNativeQuads = false;
    // Immediate mode writes into the dynamic VBO instead of a vertex buffer of its own.
    bool immediateUsesDynamicVBO = false;
    // Programs read generic vertex attributes (slots 12 and up) instead of fixed inputs.
    bool usesGenericVertexAttributes = false;
    int32_t maxAntiAliasing = 1;
    // GL context level (1 ES 2.0, 2..4 ES 3.x, 6..13 desktop) and the GL shader flags.
    int32_t glContextLevel = 0;
    bool acceptsES20Shaders = false;
    bool acceptsES30Shaders = false;
    bool acceptsES31Shaders = false;
};

// The current device's capabilities; a default record (the null renderer's) without a device.
const DeviceCapabilities& GetDeviceCapabilities();

// Empty when the GPU meets the renderer's API level, else the reason it does not.
core::string CheckGPURequirements(const DeviceCapabilities& caps);
