#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
GfxDevice* s_Device = nullptr;
GfxThreadingOption s_ThreadingOption = kGfxThreadingAutomatic;
GfxThreadingMode s_ThreadingMode = kGfxThreadingModeDirect;
int32_t s_ShellAPI = 0;
}

GfxDevice* CurrentGfxDevice()
{
    return s_Device;
}

bool HasGfxDevice()
{
    return s_Device != nullptr;
}

void InstallGfxDevice(GfxDevice* device)
{
    s_Device = device;
}

GfxDevice* BackendGfxDevice()
{
    return s_Device;
}

void ReleaseGfxDevice()
{
    GfxDevice* device = s_Device;
    s_Device = nullptr;
    VORNA_DELETE(device, kMemGfxDevice);
}

void ParseGfxThreadingOptions()
{
    if (HasCommandLineArgument("force-gfx-direct"))
        s_ThreadingOption = kGfxThreadingForceDirect;
    else if (HasCommandLineArgument("force-gfx-st"))
        s_ThreadingOption = kGfxThreadingForceSingleThreaded;
    else if (HasCommandLineArgument("force-gfx-mt"))
        s_ThreadingOption = kGfxThreadingForceMultiThreaded;
}

GfxThreadingOption GetGfxThreadingOption()
{
    return s_ThreadingOption;
}

void SetGfxThreadingOption(GfxThreadingOption option)
{
    s_ThreadingOption = option;
}

GfxThreadingMode GetGfxThreadingMode()
{
    return s_ThreadingMode;
}

void SetRenderingAPIFromShell(int32_t apiCode)
{
    s_ShellAPI = apiCode;
}

GfxDeviceRenderer GetRendererForShellAPI(int32_t apiCode)
{
    switch (apiCode)
    {
        case 2: return kGfxRendererOpenGLES20;
        case 3: return kGfxRendererOpenGLES3x;
        case 4: return kGfxRendererMetal;
        default: return kGfxRendererNull;
    }
}

GfxDevice* CreateBackendGfxDevice(GfxDeviceRenderer renderer)
{
    if (renderer == kGfxRendererNull)
        return VORNA_NEW(GfxDeviceNull, kMemGfxDevice)();
    ErrorStringMsg("CreateBackendGfxDevice: renderer %d is not available in this build", int(renderer));
    return nullptr;
}

GfxDevice* StartGraphicsDevice(uint32_t flags)
{
    if (s_Device != nullptr)
    {
        ErrorString("StartGraphicsDevice: a graphics device exists already");
        return nullptr;
    }
    const bool install = (flags & kGfxDeviceStartNotInstalled) == 0;
    if (install)
        GetEngineCallbackRegistry().beforeGraphicsDeviceCreated.Invoke();
    const GfxDeviceRenderer renderer = GetRendererForShellAPI(s_ShellAPI);
    // Only Metal may run behind a recording client; every other device runs on the main thread.
    const bool direct = renderer != kGfxRendererMetal || s_ThreadingOption == kGfxThreadingForceDirect;
    if (!direct)
    {
        ErrorString("StartGraphicsDevice: this build has no recording device client");
        return nullptr;
    }
    s_ThreadingMode = kGfxThreadingModeDirect;
    GfxDevice* device = CreateBackendGfxDevice(renderer);
    if (device != nullptr && install)
        InstallGfxDevice(device);
    return device;
}
