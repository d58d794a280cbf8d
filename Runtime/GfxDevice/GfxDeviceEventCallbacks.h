// Tells the engine that a device was created or is going away.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct GfxDeviceEventCallbacks
{
    // Remembers the renderer on initialisation, then invokes the engine's device-event array
    // with the event type.
    static void Invoke(GfxDeviceRenderer renderer, GfxDeviceEventType event);
    // The renderer of the last initialisation event; what native plug-ins are told.
    static GfxDeviceRenderer GetRenderer();
};
