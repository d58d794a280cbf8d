/*
 * Passes device events on to their listeners and lets native plug-ins ask which renderer is in
 * use. Invoke stores the renderer for an initialise event, calls the registered callbacks, then
 * the installed hook. A static registrar publishes the function table through which plug-ins read
 * that renderer and add or remove callbacks.
 */
#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"

#include "Runtime/GfxDevice/NativePluginRegistry.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace gfxdeviceeventcallbacks
{
GfxDeviceRenderer s_Renderer = GfxDeviceRenderer::Null;
void (*s_PluginDeviceEventHook)(int32_t, int32_t) = nullptr;

int32_t GetRenderer()
{
    return int32_t(s_Renderer);
}

void RegisterDeviceEventCallback(NativePluginDeviceEventCallback callback)
{
    GetEngineCallbackRegistry().gfxDeviceEvent.Register(callback);
}

void UnregisterDeviceEventCallback(NativePluginDeviceEventCallback callback)
{
    GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(callback);
}

// Static storage keeps the table alive while plug-ins hold its address.
NativePluginGraphicsInterface s_GraphicsInterface = {&GetRenderer, &RegisterDeviceEventCallback, &UnregisterDeviceEventCallback};

void RegisterGraphicsInterface(void*)
{
    GetNativePluginRegistry()->registerInterface(kNativePluginGraphicsInterfaceId, &s_GraphicsInterface);
}

const InitCleanupPairRegistrar s_GraphicsInterfaceRegistration(&RegisterGraphicsInterface, nullptr, 0);
} // namespace gfxdeviceeventcallbacks

void GfxDeviceEventCallbacks::Invoke(GfxDeviceRenderer renderer, GfxDeviceEventType event)
{
    using namespace gfxdeviceeventcallbacks;
    // Stored before the callbacks run, so one that asks for the renderer during initialisation
    // already gets the new one.
    if (event == kGfxDeviceEventInitialize)
        s_Renderer = renderer;
    GetEngineCallbackRegistry().gfxDeviceEvent.Invoke(event);
    if (s_PluginDeviceEventHook != nullptr)
        s_PluginDeviceEventHook(int32_t(renderer), event);
}

GfxDeviceRenderer GfxDeviceEventCallbacks::GetRenderer()
{
    return gfxdeviceeventcallbacks::s_Renderer;
}

void SetNativePluginDeviceEventHook(void (*hook)(int32_t renderer, int32_t event))
{
    gfxdeviceeventcallbacks::s_PluginDeviceEventHook = hook;
}
