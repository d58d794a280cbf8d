// Registers the device client with the device start-up, so CreateDeviceWithOptionalClient can
// build it; every program that links the device interface links this module (its CMakeLists).
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

namespace
{
GfxDevice* CreateClient(GfxDeviceRenderer renderer, uint32_t flags) { return CreateGfxDeviceClient(renderer, flags); }

bool RegisterClient()
{
    SetGfxDeviceClientFactory(&CreateClient);
    return true;
}
}

// Kept by the linker through the module's --undefined option.
extern "C" const bool vornaGfxDeviceClientRegistration = RegisterClient();
