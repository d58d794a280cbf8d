/*
 * Keeps the process-wide device pointers and threading choices, and turns the shell's API code
 * into a device. StartGraphicsDevice maps the code to a renderer, lets ChooseGfxDeviceStart pick
 * creation flags, then gets a back-end device directly or a client from the registered factory. It
 * reads the shell code, threading option and client factory at that moment, so they must be set
 * before it runs. The engine calls the current device; a separately installed real device is the
 * one tied to an owner thread.
 */
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <pthread.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceFactory.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

using gfxdevicesetup::s_CurrentDevice;

namespace
{
GfxDevice* s_RealDevice = nullptr;
// Compared only while s_RealDevice is set, so the initial value never decides a thread check.
pthread_t s_RealDeviceOwner = {};
GfxThreadingOption s_ThreadingOption = kGfxThreadingAutomatic;
GfxThreadingMode s_ThreadingMode = kGfxThreadingModeDirect;
int32_t s_ShellAPI = 0;
const GfxDevicePlayerSettingsHooks* s_PlayerSettingsHooks = nullptr;
GfxDeviceClientFactory s_ClientFactory = nullptr;
}

void InstallGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}

GfxDevice* BackendGfxDevice()
{
    return s_RealDevice != nullptr ? s_RealDevice : s_CurrentDevice;
}

// Call it on the thread that will drive the device, or let that thread call
// ClaimBackendGfxDeviceThread afterwards.
void InstallBackendGfxDevice(GfxDevice* device)
{
    s_RealDevice = device;
    s_RealDeviceOwner = pthread_self();
}

void ClaimBackendGfxDeviceThread()
{
    s_RealDeviceOwner = pthread_self();
}

bool IsBackendGfxDeviceThread()
{
    return s_RealDevice == nullptr || pthread_equal(s_RealDeviceOwner, pthread_self());
}

// The global is cleared before destruction, so code reached from the destructor gets the current
// device from BackendGfxDevice, not the dying one.
void ReleaseBackendGfxDevice()
{
    GfxDevice* device = s_RealDevice;
    s_RealDevice = nullptr;
    VORNA_DELETE(device, kMemGfxDevice);
}

// The choice is made once and kept in m_Device, so the destructor hands the context back to the
// same device even if the globals or the owner change in between.
GfxDeviceContextScope::GfxDeviceContextScope()
    : m_Device(!IsBackendGfxDeviceThread() && s_CurrentDevice != nullptr ? s_CurrentDevice : nullptr)
{
    if (m_Device != nullptr)
        m_Device->TakeContextOwnership();
}

GfxDeviceContextScope::~GfxDeviceContextScope()
{
    if (m_Device != nullptr)
        m_Device->GiveUpContextOwnership();
}

void ReleaseGfxDevice()
{
    if (s_CurrentDevice == nullptr)
        return;
    GfxDevice* device = s_CurrentDevice;
    // Cleared first, so HasGfxDevice is already false while the device is being torn down.
    s_CurrentDevice = nullptr;
    // The capabilities are reached through the device, so their strings have to go before it is
    // deleted.
    DestroyDeviceCapabilityStrings(device->GetMutableCapabilities());
    VORNA_DELETE(device, kMemGfxDevice);
    DestroyNativeTextureMap();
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

void SetGfxThreadingMode(GfxThreadingMode mode)
{
    s_ThreadingMode = mode;
}

GfxThreadingMode GetGfxThreadingMode()
{
    return s_ThreadingMode;
}

void SetRenderingAPIFromShell(int32_t apiCode)
{
    s_ShellAPI = apiCode;
}

int32_t GetRenderingAPIFromShell()
{
    return s_ShellAPI;
}

// Shell codes are not renderer ids and cannot be cast: code 2 gives OpenGLES20, whose id is 8.
GfxDeviceRenderer GetRendererForShellAPI(int32_t apiCode)
{
    switch (apiCode)
    {
        case 2: return GfxDeviceRenderer::OpenGLES20;
        case 3: return GfxDeviceRenderer::OpenGLES3x;
        case 4: return GfxDeviceRenderer::Metal;
        default: return GfxDeviceRenderer::Null;
    }
}

// Pure decision without side effects. Metal with the automatic option, 4 processors and an
// interactive player gives kGfxCreateThreaded and the threaded mode; with 1 processor it gives no
// flags and the non-threaded mode.
GfxDeviceStartChoice ChooseGfxDeviceStart(GfxThreadingOption option, GfxDeviceRenderer renderer, int32_t processorCount,
                                          bool interactive, bool clientForGL)
{
    // Forcing multi-threading skips the processor and interactive tests. Forcing direct does not
    // clear this value, so both flags can be set together (1 | 4 = 5); the direct one then wins,
    // here and in CreateDeviceWithOptionalClient.
    const bool threaded = option == kGfxThreadingForceMultiThreaded ||
                          (processorCount > 1 && interactive && option != kGfxThreadingForceSingleThreaded);
    // The GL devices run on the main thread unless asked to go behind the client; Metal goes
    // through the client unless forced direct.
    const bool behindClient = renderer == GfxDeviceRenderer::Metal ||
                              (clientForGL && (renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES3x ||
                                               renderer == GfxDeviceRenderer::OpenGLCore));
    const bool direct = !behindClient || option == kGfxThreadingForceDirect;
    GfxDeviceStartChoice choice;
    choice.creationFlags = (threaded ? kGfxCreateThreaded : 0u) | (direct ? kGfxCreateDirect : 0u);
    choice.mode = direct ? kGfxThreadingModeDirect : (threaded ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded);
    return choice;
}

GfxDevice* CreateBackendGfxDevice(GfxDeviceRenderer renderer)
{
    if (const GfxDeviceBackend* backend = FindGfxDeviceBackend(renderer))
        return backend->create(renderer);
    ErrorStringMsg("CreateBackendGfxDevice: renderer %d is not available in this build", int(renderer));
    return nullptr;
}

GfxDevice* CreateDeviceWithOptionalClient(GfxDeviceRenderer renderer, uint32_t flags)
{
    // Tested before the client factory, so a direct start works without a registered client.
    if ((flags & kGfxCreateDirect) != 0)
    {
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        return CreateBackendGfxDevice(renderer);
    }
    if (s_ClientFactory == nullptr)
    {
        ErrorString("CreateDeviceWithOptionalClient: this program links no device client");
        // No device runs, so a mode left from an earlier start must not stay reported.
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        return nullptr;
    }
    return s_ClientFactory(renderer, flags);
}

void SetGfxDeviceClientFactory(GfxDeviceClientFactory factory)
{
    s_ClientFactory = factory;
}

GfxDevice* StartGraphicsDevice(uint32_t flags)
{
    if (s_CurrentDevice != nullptr)
    {
        ErrorString("StartGraphicsDevice: a graphics device exists already");
        return nullptr;
    }
    // Runs before the device is created, so code that asks IsGraphicsJobsEnabled during creation
    // can see the forced setting.
    if (HasCommandLineArgument("force-gfx-jobs") && s_PlayerSettingsHooks != nullptr &&
        s_PlayerSettingsHooks->setGraphicsJobs != nullptr)
        s_PlayerSettingsHooks->setGraphicsJobs(true);
    const bool install = (flags & kGfxDeviceStartNotInstalled) == 0;
    // Fires before creation is attempted, so listeners also hear of a start that then fails.
    if (install)
        GetEngineCallbackRegistry().beforeGraphicsDeviceCreated.Invoke();
    const GfxDeviceRenderer renderer = GetRendererForShellAPI(s_ShellAPI);
    const GfxDeviceStartChoice choice =
        ChooseGfxDeviceStart(s_ThreadingOption, renderer, Thread::GetProcessorCount(), IsInteractive(),
                             HasCommandLineArgument("force-gfx-client"));
    // The caller's flags are merged in, so passing kGfxCreateDirect forces the direct path
    // whatever was chosen.
    GfxDevice* device = CreateDeviceWithOptionalClient(renderer, flags | choice.creationFlags);
    // Needed for a device that is not installed too, hence ahead of the early return below.
    if (device != nullptr)
        device->GetMutableCapabilities().InitializeDerived();
    // A device returned without being installed belongs to the caller; ReleaseGfxDevice will not
    // find it.
    if (device == nullptr || !install)
        return device;
    InstallGfxDevice(device);
    CreateNativeTextureMap();
    return device;
}

// Only the pointer is kept, so the hooks must outlive their use here; null detaches them.
void SetGfxDevicePlayerSettingsHooks(const GfxDevicePlayerSettingsHooks* hooks)
{
    s_PlayerSettingsHooks = hooks;
}

bool IsGraphicsJobsEnabled()
{
    return s_PlayerSettingsHooks != nullptr && s_PlayerSettingsHooks->getGraphicsJobs != nullptr &&
           s_PlayerSettingsHooks->getGraphicsJobs();
}
