/*
 * Gives native plug-ins a table of plain functions that forward to the running device's Metal
 * objects. Each entry goes through Ask, which looks the device up again on every call, so the
 * table holds no device pointer and stays valid when the device changes.
 */
#include "Runtime/GfxDevice/MetalPluginInterface.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace metalplugininterface
{
// Plug-in callbacks run on the real device's thread, so the back-end device is asked.
template<class Result, class... Args>
Result Ask(Result (MetalPluginObjects::*entry)(Args...), Args... args)
{
    GfxDevice* device = BackendGfxDevice();
    MetalPluginObjects* objects = device != nullptr ? device->GetMetalPluginObjects() : nullptr;
    // Result() is null for the pointer entries and also valid for void, so EndRenderEncoder can
    // share this template.
    return objects != nullptr ? (objects->*entry)(args...) : Result();
}

// Filled by position, so the order must match the struct. The lambdas capture nothing, which lets
// them convert to function pointers.
MetalPluginInterface s_Interface = {
    [] { return Ask(&MetalPluginObjects::GetBundle); },
    [] { return Ask(&MetalPluginObjects::GetDevice); },
    [] { return Ask(&MetalPluginObjects::GetCommandBuffer); },
    [] { return Ask(&MetalPluginObjects::GetRenderEncoder); },
    [] { Ask(&MetalPluginObjects::EndRenderEncoder); },
    [](RenderSurfaceBase* renderBuffer) { return Ask(&MetalPluginObjects::GetBackendSurface, renderBuffer); },
    [](RenderSurfaceBase* surface) { return Ask(&MetalPluginObjects::GetSurfaceTexture, surface); },
    [](RenderSurfaceBase* surface) { return Ask(&MetalPluginObjects::GetResolveTexture, surface); },
    [](RenderSurfaceBase* surface) { return Ask(&MetalPluginObjects::GetStencilTexture, surface); },
};

void RegisterMetalPluginInterface(void*)
{
    GetNativePluginRegistry()->registerInterface(kMetalPluginInterfaceId, &s_Interface);
}

const InitCleanupPairRegistrar s_MetalInterfaceRegistration(&RegisterMetalPluginInterface, nullptr, 0);
} // namespace metalplugininterface

// The null answer makes Ask return its empty result.
MetalPluginObjects* GfxDevice::GetMetalPluginObjects()
{
    return nullptr;
}
