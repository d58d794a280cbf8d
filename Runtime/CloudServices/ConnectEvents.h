// The connect client's six events and the common header that precedes a session's events. The
// device event keeps a typed copy of its record (the client compares it with the last one sent)
// and appends the device details only when the client asks, when the record changed.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/CloudServices/CloudServiceEvent.h"

namespace VornaEngine::Connect
{
using CloudWebService::CloudServiceEvent;

class AppStartEvent : public CloudServiceEvent
{
public:
    AppStartEvent() : CloudServiceEvent("appStart", 1) {}
};

class AppStopEvent : public CloudServiceEvent
{
public:
    AppStopEvent() : CloudServiceEvent("appStop", 1) {}
};

class AppRunningEvent : public CloudServiceEvent
{
public:
    // Seconds; the last three are written only when not zero.
    AppRunningEvent(int32_t duration, int32_t focusDuration, int32_t playDuration, int32_t userDuration);
    void SetLocalTimeOffset(int32_t milliseconds) { m_MsgWriter.AddInt("local_time_offset", milliseconds); }
};

class AppInstallEvent : public CloudServiceEvent
{
public:
    AppInstallEvent() : CloudServiceEvent("appInstall", 1) {}
    void SetEngineVersion(const char* version) { m_MsgWriter.AddString("vorna_ver", version); }
    void SetAppVersion(const char* version) { m_MsgWriter.AddString("app_ver", version); }

protected:
    AppInstallEvent(const char* name, int32_t flags) : CloudServiceEvent(name, flags) {}
};

class AppUpdateEvent : public AppInstallEvent
{
public:
    AppUpdateEvent() : AppInstallEvent("appUpdate", 1) {}
};

// What the device event writes first.
struct DeviceRecord
{
    core::string osVersion;
    core::string appVersion;
    core::string engineVersion;
    bool debugBuild = false;
    core::string vrDeviceName;
    core::string vrDeviceModel;
};

// What FillDeviceDetails appends, in its order.
struct DeviceDetails
{
    core::string make;
    core::string model;
    core::string cpu;
    int32_t cpuCount = 0;
    int32_t cpuFrequency = 0;
    int32_t ram = 0;
    int32_t vram = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    int32_t dpi = 0;
    uint32_t platformId = 0;
    core::string language;
    uint32_t sensors = 0;
    uint32_t flags = 0;
    core::string deviceId;
    core::string appName;
    int32_t installMode = 0;
    core::string installStore;
    core::string appBuildVersion;
    std::vector<core::string> vrDevices;
    core::string gfxName;
    core::string gfxVendor;
    core::string gfxVersion;
    core::string gfxDriver;
    uint32_t gfxShader = 0;
    uint32_t gfxApi = 0;
    uint32_t gfxTextureFormats = 0;
    uint32_t gfxRenderTextureFormats = 0;
    uint32_t gfxFlags = 0;
};

class DeviceInfoEvent : public CloudServiceEvent
{
public:
    // The record of this device.
    DeviceInfoEvent();
    explicit DeviceInfoEvent(const DeviceRecord& record);
    // This device's details, or the ones given.
    void FillDeviceDetails();
    void FillDeviceDetails(const DeviceDetails& details);

    const DeviceRecord& GetRecord() const { return m_Record; }
    uint32_t GetDeviceInfoHash() const { return m_Hash; }

private:
    DeviceRecord m_Record;
    uint32_t m_Hash;
};

// The session's common header (filled by the connect client).
struct ConnectCommonHeader
{
    core::string appid;
    core::string userid;
    uint64_t sessionid = 0;
    core::string sdk_ver;
    bool debug_device = false;
    core::string platform;
    core::string localprojectid;
    core::string deviceid;
};
void WriteCommonHeader(const ConnectCommonHeader& header, core::string& out);

// os_ver, app_ver, engine_ver, the debug flag as one digit, the VR name and model, joined without
// separators, hashed with SpookyHash V2 (128-bit, both seeds 0x12345678): the first word's low half.
uint32_t ComputeDeviceInfoHash(const DeviceRecord& record);
// Local time minus universal time, in milliseconds (positive west of Greenwich).
int32_t GetLocalTimeOffsetMs();
// The version text without the driver text and the character before it, when the driver text is
// found at index 2 or later.
core::string StripDriverFromVersion(const core::string& version, const core::string& driver);
// "store", "dev_release", "adhoc", "enterprise", "editor" for 1–5, else "".
const char* InstallModeName(int32_t mode);
}
