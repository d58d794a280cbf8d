#include "Runtime/CloudServices/ConnectEvents.h"

#include <ctime>

#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace VornaEngine::Connect
{
namespace
{
const uint64_t kDeviceHashSeed = 0x12345678u;
}

AppRunningEvent::AppRunningEvent(int32_t duration, int32_t focusDuration, int32_t playDuration, int32_t userDuration)
    : CloudServiceEvent("appRunning", 0)
{
    m_MsgWriter.AddUInt("duration", uint32_t(duration));
    if (focusDuration != 0)
        m_MsgWriter.AddUInt("focus_duration", uint32_t(focusDuration));
    if (playDuration != 0)
        m_MsgWriter.AddUInt("play_duration", uint32_t(playDuration));
    if (userDuration != 0)
        m_MsgWriter.AddUInt("user_duration", uint32_t(userDuration));
}

DeviceInfoEvent::DeviceInfoEvent() : DeviceInfoEvent(CollectDeviceRecord())
{
}

DeviceInfoEvent::DeviceInfoEvent(const DeviceRecord& record) : CloudServiceEvent("deviceInfo", 2), m_Record(record)
{
    m_Hash = ComputeDeviceInfoHash(record);
    m_MsgWriter.AddString("os_ver", record.osVersion.c_str());
    m_MsgWriter.AddString("app_ver", record.appVersion.c_str());
    m_MsgWriter.AddString("engine_ver", record.engineVersion.c_str());
    m_MsgWriter.AddBool("debug_build", record.debugBuild);
    m_MsgWriter.AddString("vr_device_name", record.vrDeviceName.c_str());
    m_MsgWriter.AddString("vr_device_model", record.vrDeviceModel.c_str());
    m_MsgWriter.AddUInt("device_info_hash", m_Hash);
}

void DeviceInfoEvent::FillDeviceDetails()
{
    FillDeviceDetails(CollectDeviceDetails());
}

void DeviceInfoEvent::FillDeviceDetails(const DeviceDetails& details)
{
    CloudWebService::JsonObjectWriter& m = m_MsgWriter;
    m.AddString("make", details.make.c_str());
    m.AddString("model", details.model.c_str());
    m.AddString("cpu", details.cpu.c_str());
    m.AddInt("cpu_count", details.cpuCount);
    m.AddInt("cpu_freq", details.cpuFrequency);
    m.AddInt("ram", details.ram);
    m.AddInt("vram", details.vram);
    m.AddString("screen", FormatString("%u x %u", details.screenWidth, details.screenHeight).c_str());
    m.AddInt("dpi", details.dpi);
    m.AddUInt("platformid", details.platformId);
    m.AddString("lang", details.language.c_str());
    m.AddUInt("sensors", details.sensors);
    m.AddUInt("flags", details.flags);
    m.AddString("deviceid", details.deviceId.c_str());
    m.AddString("app_name", details.appName.c_str());
    m.AddString("app_install_mode", InstallModeName(details.installMode));
    m.AddString("app_install_store", details.installStore.c_str());
    m.AddString("app_build_ver", details.appBuildVersion.c_str());
    m.AddStringArray("vr_devices", details.vrDevices);
    m.AddString("gfx_name", details.gfxName.c_str());
    m.AddString("gfx_vendor", details.gfxVendor.c_str());
    m.AddString("gfx_ver", StripDriverFromVersion(details.gfxVersion, details.gfxDriver).c_str());
    m.AddString("gfx_driver", details.gfxDriver.c_str());
    m.AddUInt("gfx_shader", details.gfxShader);
    m.AddUInt("gfx_api", details.gfxApi);
    m.AddUInt("gfx_tex", details.gfxTextureFormats);
    // The key is exactly this, unlike its neighbours.
    m.AddUInt("gf_xrt", details.gfxRenderTextureFormats);
    m.AddUInt("gfx_flags", details.gfxFlags);
}

uint32_t ComputeDeviceInfoHash(const DeviceRecord& record)
{
    const core::string joined = record.osVersion + record.appVersion + record.engineVersion + (record.debugBuild ? "1" : "0") +
                                record.vrDeviceName + record.vrDeviceModel;
    uint64_t first = kDeviceHashSeed;
    uint64_t second = kDeviceHashSeed;
    SpookyHash::Hash128(joined.data(), joined.size(), &first, &second);
    return uint32_t(first);
}

int32_t GetLocalTimeOffsetMs()
{
    const time_t now = time(nullptr);
    tm local = {};
    tm universal = {};
    localtime_r(&now, &local);
    gmtime_r(&now, &universal);
    universal.tm_isdst = 0;
    const time_t universalAsLocal = mktime(&universal);
    const time_t localAgain = mktime(&local);
    return int32_t((int64_t(universalAsLocal) - int64_t(localAgain)) * 1000);
}

core::string StripDriverFromVersion(const core::string& version, const core::string& driver)
{
    if (driver.empty())
        return version;
    const size_t found = version.find(driver);
    if (found == core::string::npos || found < 2)
        return version;
    core::string stripped = version;
    stripped.erase(found - 1, driver.size() + 1);
    return stripped;
}

const char* InstallModeName(int32_t mode)
{
    switch (mode)
    {
        case 1: return "store";
        case 2: return "dev_release";
        case 3: return "adhoc";
        case 4: return "enterprise";
        case 5: return "editor";
        default: return "";
    }
}

void WriteCommonHeader(const ConnectCommonHeader& header, core::string& out)
{
    CloudWebService::JsonDocument document;
    document.SetObject();
    CloudWebService::JsonObjectWriter root(document.GetAllocator(), document);
    root.AddString("appid", header.appid.c_str());
    root.AddString("userid", header.userid.c_str());
    root.AddUInt64("sessionid", header.sessionid);
    root.AddString("platform", header.platform.c_str());
    root.AddString("sdk_ver", header.sdk_ver.c_str());
    if (header.debug_device)
        root.AddBool("debug_device", true);
    if (!header.localprojectid.empty())
        root.AddString("localprojectid", header.localprojectid.c_str());
    if (!header.deviceid.empty())
        root.AddString("deviceid", header.deviceid.c_str());
    root.WriteText(out);
}
}
