#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
GfxDevice* s_Device = nullptr;
}

bool HasGfxDevice()
{
    return s_Device != nullptr;
}

GfxDevice& CurrentGfxDevice()
{
    return *s_Device;
}

GfxDevice& BackendGfxDevice()
{
    return *s_Device;
}

GfxDevice* StartGraphicsDevice(GfxDeviceRenderer renderer)
{
    if (s_Device != nullptr)
    {
        ErrorString("StartGraphicsDevice: a graphics device exists already");
        return nullptr;
    }
    if (renderer != kGfxRendererNull)
    {
        ErrorStringMsg("StartGraphicsDevice: renderer %d is not available in this build", int(renderer));
        return nullptr;
    }
    s_Device = VORNA_NEW(GfxDeviceNull, kMemGfxDevice)();
    GfxDeviceEventCallbacks::Invoke(renderer, kGfxDeviceEventInitialize);
    return s_Device;
}

void ReleaseGfxDevice()
{
    if (s_Device == nullptr)
        return;
    GfxDeviceEventCallbacks::Invoke(s_Device->GetRenderer(), kGfxDeviceEventShutdown);
    GfxDevice* device = s_Device;
    s_Device = nullptr;
    VORNA_DELETE(device, kMemGfxDevice);
}
