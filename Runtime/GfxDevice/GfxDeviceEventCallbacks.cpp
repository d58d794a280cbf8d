#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"

#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
GfxDeviceRenderer s_Renderer = kGfxRendererNull;
}

void GfxDeviceEventCallbacks::Invoke(GfxDeviceRenderer renderer, GfxDeviceEventType event)
{
    if (event == kGfxDeviceEventInitialize)
        s_Renderer = renderer;
    GetEngineCallbackRegistry().gfxDeviceEvent.Invoke(event);
}

GfxDeviceRenderer GfxDeviceEventCallbacks::GetRenderer()
{
    return s_Renderer;
}
