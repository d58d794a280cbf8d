// Which graphics device the player uses, how it is threaded, and the global accessors through
// which the engine reaches it. The device is created once at graphics start and released at
// player clean-up.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// --- Device globals ---
// The device the engine calls; null before start-up and after release.
GfxDevice* CurrentGfxDevice();
bool HasGfxDevice();
// Makes the device current; the globals own it from here on.
void InstallGfxDevice(GfxDevice* device);
// The device that really talks to the API: the current one, as no device runs behind a
// recording client yet.
GfxDevice* BackendGfxDevice();
// Destroys the current device (label GfxDevice), if any.
void ReleaseGfxDevice();

// --- Threading ---
enum GfxThreadingOption : int32_t
{
    kGfxThreadingForceDirect = 0,
    kGfxThreadingForceMultiThreaded = 1,
    kGfxThreadingForceSingleThreaded = 2,
    kGfxThreadingAutomatic = 3,
};
enum GfxThreadingMode : int32_t
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeThreaded = 1,
    kGfxThreadingModeNonThreaded = 2,
};
// Reads "force-gfx-direct", "force-gfx-st" and "force-gfx-mt" (the first present wins) once,
// after the command line was parsed; without any of them the option stays automatic.
void ParseGfxThreadingOptions();
GfxThreadingOption GetGfxThreadingOption();
// Puts the option back to a value read earlier (tests restore what they changed).
void SetGfxThreadingOption(GfxThreadingOption option);
// How the started device actually runs.
GfxThreadingMode GetGfxThreadingMode();

// --- Selection ---
// The shell's rendering-API code: 2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal; anything else (a
// headless shell's 0) means the null renderer.
void SetRenderingAPIFromShell(int32_t apiCode);
GfxDeviceRenderer GetRendererForShellAPI(int32_t apiCode);
// A new device of the renderer, or null (logged) when this build has no such device.
GfxDevice* CreateBackendGfxDevice(GfxDeviceRenderer renderer);

enum : uint32_t
{
    // Create the device without the start-up callbacks and without installing it.
    kGfxDeviceStartNotInstalled = 0x20,
};
// Creates the device for the shell's rendering API and, unless told otherwise, installs it;
// null (logged) when none can be made. The player passes 0.
GfxDevice* StartGraphicsDevice(uint32_t flags);
