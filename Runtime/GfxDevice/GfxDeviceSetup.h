// Which graphics device the player uses, how it is threaded, and the global accessors through
// which the engine reaches it. The device is created once at graphics start and released at
// player clean-up.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// --- Device globals ---
namespace gfxdevicesetup
{
// Read inline: the engine asks for the device many times in every frame.
inline GfxDevice* s_CurrentDevice = nullptr;
}

// The device the engine calls; null before start-up and after release.
inline GfxDevice* CurrentGfxDevice()
{
    return gfxdevicesetup::s_CurrentDevice;
}
inline GfxDevice* CurrentGfxDeviceUnchecked()
{
    return gfxdevicesetup::s_CurrentDevice;
}
inline bool HasGfxDevice()
{
    return gfxdevicesetup::s_CurrentDevice != nullptr;
}
// Makes the device current; the globals own it from here on.
void InstallGfxDevice(GfxDevice* device);
// The real device behind a recording client when one is installed, else the current device.
GfxDevice* BackendGfxDevice();
// Sets the real device and records the calling thread as its owner.
void InstallBackendGfxDevice(GfxDevice* device);
// Records the calling thread as the real device's owner.
void ClaimBackendGfxDeviceThread();
// True without a real device, or on its owner thread.
bool IsBackendGfxDeviceThread();
// Destroys the real device (label GfxDevice), if any.
void ReleaseBackendGfxDevice();
// Destroys the current device, then the capability strings and the native texture map.
void ReleaseGfxDevice();

// Holds the real device's context on the calling thread while it lives, when a render thread owns
// the device and the caller is another thread (the shell's GL work on the main thread); nothing
// otherwise.
class GfxDeviceContextScope
{
public:
    GfxDeviceContextScope();
    ~GfxDeviceContextScope();
    GfxDeviceContextScope(const GfxDeviceContextScope&) = delete;
    GfxDeviceContextScope& operator=(const GfxDeviceContextScope&) = delete;

private:
    GfxDevice* m_Device;
};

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
// after the command line was parsed; without any of them the option stays as it is.
void ParseGfxThreadingOptions();
GfxThreadingOption GetGfxThreadingOption();
void SetGfxThreadingOption(GfxThreadingOption option);
// How the started device runs, as reported.
void SetGfxThreadingMode(GfxThreadingMode mode);
GfxThreadingMode GetGfxThreadingMode();

// --- Selection ---
// The shell's rendering-API code: 2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal; anything else (a
// headless shell's 0) means the null renderer.
void SetRenderingAPIFromShell(int32_t apiCode);
int32_t GetRenderingAPIFromShell();
GfxDeviceRenderer GetRendererForShellAPI(int32_t apiCode);

enum : uint32_t
{
    kGfxCreateThreaded = 1,
    kGfxCreateDirect = 4,
    // Create the device without the start-up callbacks and without installing it.
    kGfxDeviceStartNotInstalled = 0x20,
};

// What the start decides from the threading option, the renderer, the processor count and
// whether the player is interactive: the creation flags and the mode it reports.
struct GfxDeviceStartChoice
{
    uint32_t creationFlags;
    GfxThreadingMode mode;
};
// clientForGL ("force-gfx-client") puts the GL renderers behind the client as well.
GfxDeviceStartChoice ChooseGfxDeviceStart(GfxThreadingOption option, GfxDeviceRenderer renderer, int32_t processorCount,
                                          bool interactive, bool clientForGL = false);

// A new real device from the back end registered for the renderer (GfxDeviceFactory.h), or null
// (logged) when the program links none.
GfxDevice* CreateBackendGfxDevice(GfxDeviceRenderer renderer);
// With kGfxCreateDirect the backend device itself; otherwise the device client (threaded with
// kGfxCreateThreaded) with the real device behind it, which reports mode 1 or 2; null (mode back
// to direct) when the real device cannot be made or the program links no client.
GfxDevice* CreateDeviceWithOptionalClient(GfxDeviceRenderer renderer, uint32_t flags);
// The device client's constructor, registered by the module that has it (Runtime/GfxDevice/threaded).
using GfxDeviceClientFactory = GfxDevice* (*)(GfxDeviceRenderer renderer, uint32_t flags);
void SetGfxDeviceClientFactory(GfxDeviceClientFactory factory);
// Creates the device for the shell's rendering API and, unless told otherwise, installs it
// with its native texture map; null when none can be made. The player passes 0.
GfxDevice* StartGraphicsDevice(uint32_t flags);

// --- Player settings the device reads ---
struct GfxDevicePlayerSettingsHooks
{
    void (*setGraphicsJobs)(bool enabled);
    bool (*getGraphicsJobs)();
};
void SetGfxDevicePlayerSettingsHooks(const GfxDevicePlayerSettingsHooks* hooks);
// The player settings' graphics-jobs flag; false without settings.
bool IsGraphicsJobsEnabled();
