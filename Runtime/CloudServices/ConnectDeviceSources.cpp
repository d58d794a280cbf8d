/*
 * Collects what the client reports about the device and the application, in a short record and a
 * detailed one. The values come from the platform layer, the graphics capabilities, the screen and
 * the build settings; where an optional source is absent, its fields keep the record's defaults.
 * Yes-or-no facts and format lists are packed into bit words by small helpers that depend only on
 * their arguments. Sensor answers and an alternative device id arrive through pointers that other
 * code installs beforehand.
 */
#include "Runtime/CloudServices/ConnectDeviceSources.h"

#include "Platform/Shell/ApplicationIdentity.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/DeviceServices.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Player/PlatformInfo.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/SystemLanguage.h"
#include "Runtime/Utilities/VersionString.h"

namespace VornaEngine::Connect
{
namespace
{
// Only the pointer is kept, so the table must outlive its use here. Until one is installed every
// sensor query counts as false.
const ConnectSensorQueries* s_Sensors = nullptr;
ConnectDeviceIdQuery s_DeviceIdQuery = nullptr;

// A query left null in the table counts as a missing sensor.
bool Ask(bool (*query)())
{
    return query != nullptr && query();
}

const char kRuntimePlatformName[] = "iPhonePlayer";

// Bits 8–12 of the graphics flags: five capabilities of the device, in this order.
uint32_t FurtherCapabilityBits(const DeviceCapabilities& caps)
{
    // The position in this array fixes the bit: supportsMSAA at index 2 becomes bit 10, 0x400.
    // Reordering would change the meaning of the reported word.
    const bool bits[] = {caps.supportsRenderTextureMips, caps.supportsDepthTextures, caps.supportsMSAA, caps.supports2DArrayTextures,
                         caps.supportsCubemapRenderTextures};
    uint32_t word = 0;
    for (size_t i = 0; i < sizeof(bits) / sizeof(bits[0]); ++i)
        if (bits[i])
            word |= 1u << (8 + i);
    return word;
}
}

void SetConnectSensorQueries(const ConnectSensorQueries* queries)
{
    s_Sensors = queries;
}

void SetConnectDeviceIdQuery(ConnectDeviceIdQuery query)
{
    s_DeviceIdQuery = query;
}

core::string GetConnectDeviceId()
{
    // An installed query replaces the platform's identifier entirely, even if it returns an empty
    // text.
    return s_DeviceIdQuery != nullptr ? s_DeviceIdQuery() : core::string(GetDeviceIdentifier().c_str());
}

// A device that is present but not active is treated as none.
IVRDevice* GetActiveVRDevice()
{
    IVRDevice* device = GetVRDevice();
    return device != nullptr && device->IsActive() ? device : nullptr;
}

uint32_t SensorBits(bool gyroscope, bool compass, bool multipleTouch, const core::string& model, bool touchPressure)
{
    // Bits 1 and 2 are set whatever the arguments. A model "iPhone12,1" with gyroscope and
    // multiple touch only gives bits 0, 1, 2, 4 and 5, which is 0x37.
    uint32_t word = (1u << 1) | (1u << 2);
    if (gyroscope)
        word |= 1u << 0;
    if (compass)
        word |= 1u << 3;
    if (multipleTouch)
        word |= 1u << 4;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (model.rfind("iPhone", 0) == 0)
        word |= 1u << 5;
    if (touchPressure)
        word |= 1u << 6;
    return word;
}

uint32_t DeviceFlagBits(bool capability24, bool shadowSamplers)
{
    // Bits 6, 11, 30 and 31 are set in every result; with both arguments true the word is
    // 0xC3000840.
    uint32_t word = 0x840u | 0xC0000000u;
    if (capability24)
        word |= 1u << 24;
    if (shadowSamplers)
        word |= 1u << 25;
    return word;
}

uint32_t TextureFormatBits(const bool* supported, int32_t count)
{
    // A format's place in this list, not its number, chooses the bit, and bit 0 is always set.
    // With only 12 and 34 supported the word is 1 + 2 + 8 = 11.
    static const int32_t kFormats[] = {12, 33, 34, 36, 47, 57, 20, 17, 18};
    uint32_t word = 1;
    // A format number beyond the caller's table is never looked up; its bit stays clear.
    for (size_t i = 0; i < sizeof(kFormats) / sizeof(kFormats[0]); ++i)
        if (kFormats[i] < count && supported[kFormats[i]])
            word |= 1u << (i + 1);
    return word;
}

uint32_t RenderTextureFormatBits(const bool* supported, int32_t count)
{
    // Here too the place counts, and the order is not numeric: format 3 is bit 2 and format 2 is
    // bit 3. Formats 3 and 13 alone give 1 + 4 + 128 = 133.
    static const int32_t kFormats[] = {1, 3, 2, 11, 8, 14, 13};
    uint32_t word = 1;
    for (size_t i = 0; i < sizeof(kFormats) / sizeof(kFormats[0]); ++i)
        if (kFormats[i] < count && supported[kFormats[i]])
            word |= 1u << (i + 1);
    return word;
}

DeviceRecord CollectDeviceRecord()
{
    DeviceRecord record;
    record.osVersion = GetOperatingSystemDescription().c_str();
    record.appVersion = GetApplicationVersion(GetApplicationIdentityRecord()).c_str();
    record.engineVersion = GetEngineVersionText();
    const BuildSettings* build = TryGetBuildSettings();
    // Without build settings the build is reported as not a debug one.
    record.debugBuild = build != nullptr && build->m_IsDebugBuild;
    if (IVRDevice* device = GetActiveVRDevice())
    {
        record.vrDeviceName = device->GetDeviceName();
        record.vrDeviceModel = device->GetDeviceModel();
    }
    return record;
}

DeviceDetails CollectDeviceDetails()
{
    DeviceDetails details;
    details.make = kRuntimePlatformName;
    details.model = GetDeviceModel().c_str();
    // Kept in a local so that the pointer from c_str() stays valid until it has been copied into
    // the record.
    const std::string architecture = GetCPUArchitectureName();
    details.cpu = architecture.empty() ? "UNKNOWN" : architecture.c_str();
    details.cpuCount = GetCPUCount();
    details.cpuFrequency = 0;
    details.ram = GetPhysicalMemoryMB();
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    details.vram = int32_t(caps.videoMemoryMB);
    if (ScreenManager* screen = GetScreenManagerInstance())
    {
        details.screenWidth = uint32_t(screen->GetWidth());
        details.screenHeight = uint32_t(screen->GetHeight());
        details.dpi = int32_t(screen->GetDPI());
    }
    details.platformId = uint32_t(GetRuntimePlatform());
    details.language = SystemLanguageToISOCode(GetSystemLanguageCode());
    // The table itself may be missing, so it is tested before one of its members is read.
    const bool gyroscope = s_Sensors != nullptr && Ask(s_Sensors->gyroscope);
    const bool compass = s_Sensors != nullptr && Ask(s_Sensors->compass);
    const bool multipleTouch = s_Sensors != nullptr && Ask(s_Sensors->multipleTouch);
    const bool pressure = s_Sensors != nullptr && Ask(s_Sensors->touchPressure);
    // Needs details.model, which must therefore be filled in earlier.
    details.sensors = SensorBits(gyroscope, compass, multipleTouch, details.model, pressure);
    details.flags = DeviceFlagBits(caps.supportsSeparateAlphaBlend, caps.nativeShadowMapFormat);
    details.deviceId = GetConnectDeviceId();
    ApplicationIdentityRecord& identity = GetApplicationIdentityRecord();
    details.appName = GetApplicationIdentifier(identity).c_str();
    details.installMode = GetInstallMode(identity);
    details.installStore = GetInstallerName(identity).c_str();
    if (const BuildSettings* build = TryGetBuildSettings())
    {
        details.appBuildVersion = build->m_Version;
        details.vrDevices = build->m_EnabledVRDevices;
    }
    details.gfxName = caps.rendererString;
    details.gfxVendor = caps.vendorString;
    details.gfxVersion = caps.versionString;
    details.gfxDriver = caps.driverVersionString;
    details.gfxShader = uint32_t(caps.shaderLevel);
    // Zero stands for no graphics device, and the current device is asked only when there is one.
    details.gfxApi = HasGfxDevice() ? uint32_t(CurrentGfxDevice()->GetRenderer()) : 0;
    details.gfxTextureFormats = TextureFormatBits(caps.textureFormatSupported, kCapsTextureFormatCount);
    details.gfxRenderTextureFormats = RenderTextureFormatBits(caps.renderTextureFormatSupported, kCapsRenderTextureFormatCount);
    // Bits 0 and 14 are always set. With compute shaders and instancing as the only further
    // features the result is 0x4001 + 4 + 8 = 0x400D.
    uint32_t flags = 1u | (1u << 14);
    // Only tier 2 exactly sets this bit; a higher tier would not.
    if (caps.hardwareTier == 2)
        flags |= 1u << 1;
    if (caps.supportsComputeShaders)
        flags |= 1u << 2;
    if (caps.supportsInstancing)
        flags |= 1u << 3;
    if (caps.supportsRenderTextures)
        flags |= 1u << 4;
    // The same capability also sets bit 25 of details.flags.
    if (caps.nativeShadowMapFormat)
        flags |= 1u << 5;
    if (caps.supportsSparseTextures)
        flags |= 1u << 6;
    if (caps.supportsHalfVertexFormat)
        flags |= 1u << 7;
    // Fills bits 8 to 12, between the single tests for bits 7 and 13.
    flags |= FurtherCapabilityBits(caps);
    if (caps.supports3DTextures)
        flags |= 1u << 13;
    if (GetGfxThreadingMode() == kGfxThreadingModeThreaded)
        flags |= 1u << 15;
    details.gfxFlags = flags;
    return details;
}
}
