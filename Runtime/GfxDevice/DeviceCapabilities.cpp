#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <cstdio>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

const DeviceCapabilities& GetDeviceCapabilities()
{
    static const DeviceCapabilities s_NoDevice;
    return HasGfxDevice() ? CurrentGfxDevice()->GetCapabilities() : s_NoDevice;
}

core::string CheckGPURequirements(const DeviceCapabilities& caps)
{
    if (caps.renderer == kGfxRendererOpenGLES3x && caps.apiMajorVersion < 3)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                      caps.rendererName.c_str(), caps.apiMajorVersion, caps.apiMinorVersion);
        return text;
    }
    return core::string();
}
