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
};

// The current device's capabilities; a default record (the null renderer's) without a device.
const DeviceCapabilities& GetDeviceCapabilities();

// Empty when the GPU meets the renderer's API level, else the reason it does not.
core::string CheckGPURequirements(const DeviceCapabilities& caps);
