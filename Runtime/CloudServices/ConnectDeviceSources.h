// Where the device event's values come from: the machine and system (the shell's device answers),
// the application's identity, the build settings, the screen, the graphics capabilities and the
// active VR device (when a VR module installs one). The
// sensor answers only the shell knows (gyroscope, compass, several touches, touch pressure) reach
// the analytics through queries the shell installs; without them they read false.
#pragma once

#include <cstdint>

#include "Runtime/CloudServices/ConnectEvents.h"

class IVRDevice;

namespace VornaEngine::Connect
{
struct ConnectSensorQueries
{
    bool (*gyroscope)() = nullptr;
    bool (*compass)() = nullptr;
    bool (*multipleTouch)() = nullptr;
    bool (*touchPressure)() = nullptr;
};
// The queries must outlive their use; null uninstalls.
void SetConnectSensorQueries(const ConnectSensorQueries* queries);

// The installation's device identifier: the shell's, or what an installed query answers (tests
// install one; null goes back to the shell's). Empty when the shell could not keep one.
using ConnectDeviceIdQuery = core::string (*)();
void SetConnectDeviceIdQuery(ConnectDeviceIdQuery query);
core::string GetConnectDeviceId();

// The VR device when one is installed and active, else null.
IVRDevice* GetActiveVRDevice();

DeviceRecord CollectDeviceRecord();
DeviceDetails CollectDeviceDetails();

// The bit words of the device details, from their parts.
uint32_t SensorBits(bool gyroscope, bool compass, bool multipleTouch, const core::string& model, bool touchPressure);
uint32_t DeviceFlagBits(bool capability24, bool shadowSamplers);
// The capabilities' answers for the texture formats 12, 33, 34, 36, 47, 57, 20, 17, 18 (bits 1–9) and
// the render-texture formats 1, 3, 2, 11, 8, 14, 13 (bits 1–7); bit 0 always.
uint32_t TextureFormatBits(const bool* textureFormatSupported, int32_t count);
uint32_t RenderTextureFormatBits(const bool* renderTextureFormatSupported, int32_t count);
}
