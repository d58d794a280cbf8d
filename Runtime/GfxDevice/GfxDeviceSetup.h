// The one current graphics device: created at graphics start, released at shut-down.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

bool HasGfxDevice();
// The device engine code calls; only valid while HasGfxDevice answers true.
GfxDevice& CurrentGfxDevice();
// The device that really talks to the API: the current one, as no device runs on a thread of
// its own yet.
GfxDevice& BackendGfxDevice();

// Creates the device for the renderer and makes it current; null (logged) when this build
// cannot make that renderer or a device exists already.
GfxDevice* StartGraphicsDevice(GfxDeviceRenderer renderer);
// Destroys the current device, if any.
void ReleaseGfxDevice();
