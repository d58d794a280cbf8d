// The interface through which native plug-ins that drive a virtual-reality device announce it:
// a table of two calls published in the native plug-in registry. The engine keeps the announced
// descriptors whose device the build enables; nothing in the engine drives a VR device itself.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/NativePluginRegistry.h"
#include "Runtime/Utilities/dynamic_array.h"

// What a plug-in hands over: the device name (zero-terminated) first; the rest is kept as given.
struct VRDeviceDescriptor
{
    static constexpr int32_t kSize = 304;
    char bytes[kSize];
};

// Its two entries keep this order.
struct VRDeviceRegistrationInterface
{
    void (*registerVRDevice)(const VRDeviceDescriptor* descriptor);
    void* (*getActiveVRDeviceHandle)();
};

constexpr NativePluginInterfaceId kVRDeviceRegistrationInterfaceId = {0x3C1FEEFF22F14E65ull, 0x80CCBA4F19682DF3ull};

// Keeps the descriptor when the build settings enable its device (names compared with ASCII
// letters folded), replacing an earlier one of the same name; the newest is last.
void RegisterVRDevice(const VRDeviceDescriptor* descriptor);
// The running VR device's handle; null without a VR device, as in this player.
void* GetActiveVRDeviceHandle();

const dynamic_array<VRDeviceDescriptor>& GetRegisteredVRDevices();
void ClearRegisteredVRDevices();
