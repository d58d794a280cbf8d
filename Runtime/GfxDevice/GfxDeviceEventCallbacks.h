// Tells the engine and the native plug-ins that a device was created or is going away.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct GfxDeviceEventCallbacks
{
    // Remembers the renderer on initialisation, then invokes the engine's device-event array
    // with the event type, then every linked plug-in's device-event function.
    static void Invoke(GfxDeviceRenderer renderer, GfxDeviceEventType event);
    // The renderer of the last initialisation event; what native plug-ins are told.
    static GfxDeviceRenderer GetRenderer();
};

// Calls every linked native plug-in's device-event function; the plug-in list installs it.
void SetNativePluginDeviceEventHook(void (*hook)(int32_t renderer, int32_t event));
