/*
 * Publishes a two-entry function table in the native plug-in registry at start-up and stores the
 * descriptors that plug-ins pass through it. A descriptor is kept only when its lower-cased name
 * matches an entry in the build settings' enabled list, so one that arrives before those settings
 * exist is dropped. The kept list is created on first access and shared by the registering,
 * reading and clearing functions.
 */
#include "Runtime/Player/VRDeviceRegistration.h"

#include <cstring>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct RegisteredVRDevices
{
    dynamic_array<VRDeviceDescriptor> devices {kMemVR};
};

RuntimeStatic<RegisteredVRDevices> s_RegisteredVRDevices(kMemVR, "VR", "RegisteredVRDevices", kRuntimeStaticCreateOnAccess);

// The name ends at the first NUL or at the record's end, whichever comes first.
core::string DescriptorName(const VRDeviceDescriptor& descriptor)
{
    return ToLowerAscii(core::string_view(descriptor.bytes, strnlen(descriptor.bytes, VRDeviceDescriptor::kSize)));
}

bool IsEnabledInBuild(const core::string& lowerName)
{
    const BuildSettings* settings = TryGetBuildSettings();
    // Without build settings no device counts as enabled.
    if (settings == nullptr)
        return false;
    for (const core::string& enabled : settings->m_EnabledVRDevices)
    {
        if (ToLowerAscii(enabled) == lowerName)
            return true;
    }
    return false;
}

VRDeviceRegistrationInterface s_Interface = {&RegisterVRDevice, &GetActiveVRDeviceHandle};

void PublishVRDeviceRegistration(void*)
{
    GetNativePluginRegistry()->registerInterface(kVRDeviceRegistrationInterfaceId, &s_Interface);
}

const InitCleanupPairRegistrar s_VRDeviceRegistration(&PublishVRDeviceRegistration, nullptr, 0);
} // namespace

// Nothing in the engine calls into this file: programs are told to keep it by this symbol.
extern "C" const bool vornaVRDeviceRegistration = true;

void RegisterVRDevice(const VRDeviceDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return;
    const core::string name = DescriptorName(*descriptor);
    if (!IsEnabledInBuild(name))
        return;
    // Erasing and then appending moves a repeated device to the end: A, B, then A again leaves B,
    // A. Stopping at the first match is enough because this loop keeps the names unique.
    dynamic_array<VRDeviceDescriptor>& devices = s_RegisteredVRDevices->devices;
    for (size_t i = 0; i < devices.size(); ++i)
    {
        if (DescriptorName(devices[i]) == name)
        {
            devices.erase(devices.begin() + i);
            break;
        }
    }
    devices.push_back(*descriptor);
}

void* GetActiveVRDeviceHandle()
{
    IVRDevice* device = GetVRDevice();
    return device != nullptr ? device->GetDeviceHandle() : nullptr;
}

const dynamic_array<VRDeviceDescriptor>& GetRegisteredVRDevices()
{
    return s_RegisteredVRDevices->devices;
}

void ClearRegisteredVRDevices()
{
    // Clearing a list that was never created must not create it.
    if (RegisteredVRDevices* registered = s_RegisteredVRDevices.GetIfCreated())
        registered->devices.clear();
}
