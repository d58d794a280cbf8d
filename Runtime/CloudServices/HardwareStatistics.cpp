#include "Runtime/CloudServices/HardwareStatistics.h"

#include <cstring>

#include <openssl/evp.h>

#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/HexString.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::Connect
{
namespace
{
// Equal devices give equal hashes; never logged.
constexpr char kHashSalt[] = "VornaHardwareStatisticsSalt!";
static_assert(sizeof(kHashSalt) - 1 == 28);
constexpr int32_t kPlatformNumber = 8;
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";

core::string s_StatisticsHost;
// The full report in flight (or done), kept until clean-up.
WWW* s_FullReport = nullptr;

bool IsFormReserved(unsigned char byte)
{
    static constexpr char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    for (const char reserved : kReserved)
    {
        if (reserved != '\0' && byte == static_cast<unsigned char>(reserved))
            return true;
    }
    return false;
}

void AppendPair(core::string& body, const char* name, const core::string& value)
{
    body += name;
    body += FormUrlEncode(value);
}

void AppendNumber(core::string& body, const char* name, int64_t value)
{
    body += name;
    body += FormatString("%lld", static_cast<long long>(value));
}

core::string ProjectId()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr ? settings->m_CloudProjectId : core::string();
}

core::string BundleIdentifier()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr ? settings->m_BundleIdentifier : core::string();
}

void OnGraphicsInitialized()
{
    SendHardwareStatistics();
}

void ArmFullReport(void*)
{
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Register(&OnGraphicsInitialized);
}

void DisarmFullReport(void*)
{
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Unregister(&OnGraphicsInitialized);
    if (s_FullReport != nullptr)
        s_FullReport->Release();
    s_FullReport = nullptr;
}

const InitCleanupPairRegistrar s_FullReportLifetime(&ArmFullReport, &DisarmFullReport, 0);
}

const core::string& GetStatisticsHost()
{
    return s_StatisticsHost;
}

void SetStatisticsHost(const core::string& host)
{
    s_StatisticsHost = host;
}

bool IsHardwareStatsEnabled()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->m_SubmitAnalytics && IsInteractive();
}

core::string FormUrlEncode(const core::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    core::string encoded;
    encoded.reserve(text.size());
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            encoded += '+';
        else if (byte < 0x20 || byte > 0x7E || IsFormReserved(byte))
        {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0xF];
        }
        else
            encoded += c;
    }
    return encoded;
}

core::string HardwareStatisticsHash(const core::string& deviceId, const core::string& os, const core::string& cpu,
                                    const core::string& gfxName, const core::string& gfxVendor, const core::string& gfxVersion)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[16] = {};
    unsigned int length = 0;
    const bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, kHashSalt, sizeof(kHashSalt) - 1) == 1 &&
                        EVP_DigestUpdate(context, deviceId.data(), deviceId.size()) == 1 &&
                        EVP_DigestUpdate(context, os.data(), os.size()) == 1 && EVP_DigestUpdate(context, cpu.data(), cpu.size()) == 1 &&
                        EVP_DigestUpdate(context, gfxName.data(), gfxName.size()) == 1 &&
                        EVP_DigestUpdate(context, gfxVendor.data(), gfxVendor.size()) == 1 &&
                        EVP_DigestUpdate(context, gfxVersion.data(), gfxVersion.size()) == 1 &&
                        EVP_DigestFinal_ex(context, digest, &length) == 1 && length == sizeof(digest);
    EVP_MD_CTX_free(context);
    if (!hashed)
    {
        ErrorString("The hardware statistics hash could not be computed");
        return core::string();
    }
    return BytesToHex(digest, sizeof(digest));
}

core::string BuildHardwareStatsUpdateBody()
{
    const DeviceRecord record = CollectDeviceRecord();
    const DeviceDetails details = CollectDeviceDetails();
    core::string body;
    if (VornaConnectSettings* settings = TryGetVornaConnectSettings())
        AppendPair(body, "&vornaId=", settings->GetCloudUserId());
    AppendPair(body, "&vorna=", record.engineVersion);
    AppendPair(body, "&os=", record.osVersion);
    if (!details.deviceId.empty())
        AppendPair(body, "&uuid=", details.deviceId);
    AppendNumber(body, "&platform=", kPlatformNumber);
    AppendPair(body, "&lang=", details.language);
    AppendPair(body, "&appId=", BundleIdentifier());
    const core::string projectId = ProjectId();
    if (!projectId.empty())
        AppendPair(body, "&projectId=", projectId);
    return body;
}

core::string BuildHardwareStatisticsBody()
{
    const DeviceRecord record = CollectDeviceRecord();
    const DeviceDetails details = CollectDeviceDetails();
    const core::string gfxVersion = StripDriverFromVersion(details.gfxVersion, details.gfxDriver);
    const BuildSettings* build = TryGetBuildSettings();
    core::string body;
    AppendPair(body, "os=", record.osVersion);
    AppendPair(body, "&cpu=", details.cpu);
    AppendPair(body, "&gfxname=", details.gfxName);
    AppendPair(body, "&gfxvendor=", details.gfxVendor);
    AppendPair(body, "&gfxversion=", gfxVersion);
    AppendPair(body, "&gfxdriver=", details.gfxDriver);
    AppendNumber(body, "&gfxshader=", details.gfxShader);
    if (HasGfxDevice())
        AppendNumber(body, "&gfxapi=", details.gfxApi);
    AppendNumber(body, "&gfxtex=", details.gfxTextureFormats);
    AppendNumber(body, "&gfxrt=", details.gfxRenderTextureFormats);
    AppendNumber(body, "&gfxflags=", details.gfxFlags);
    AppendNumber(body, "&cpucount=", details.cpuCount);
    AppendNumber(body, "&cpufreq=", 0);
    AppendNumber(body, "&ram=", details.ram);
    AppendNumber(body, "&vram=", details.vram);
    AppendPair(body, "&screen=", FormatString("%u x %u", details.screenWidth, details.screenHeight));
    AppendNumber(body, "&dpi=", details.dpi);
    AppendNumber(body, "&platform=", kPlatformNumber);
    AppendPair(body, "&lang=", details.language);
    AppendNumber(body, "&sensors=", details.sensors);
    AppendNumber(body, "&flags=", details.flags);
    AppendPair(body, "&hash=",
               HardwareStatisticsHash(details.deviceId, record.osVersion, details.cpu, details.gfxName, details.gfxVendor, gfxVersion));
    AppendPair(body, "&appId=", BundleIdentifier());
    AppendNumber(body, "&debug=", build != nullptr && build->m_IsDebugBuild ? 1 : 0);
    AppendPair(body, "&uuid=", details.deviceId);
    AppendPair(body, "&model=", details.model);
    AppendPair(body, "&vorna=", record.engineVersion);
    AppendPair(body, "&build=", build != nullptr ? build->m_Version : core::string());
    const core::string projectId = ProjectId();
    if (!projectId.empty())
        AppendPair(body, "&projectId=", projectId);
    const PlayerSettings* settings = TryGetPlayerSettings();
    if (settings != nullptr)
    {
        Hash128 product;
        std::memcpy(product.u8, settings->m_ProductGUID.data, sizeof(product.u8));
        AppendPair(body, "&localProjectId=", Hash128ToString(product));
    }
    if (VornaConnectSettings* connect = TryGetVornaConnectSettings())
        AppendPair(body, "&vornaId=", connect->GetCloudUserId());
    if (GetActiveVRDevice() != nullptr)
    {
        AppendPair(body, "&vrDeviceName=", record.vrDeviceName);
        AppendPair(body, "&vrDeviceModel=", record.vrDeviceModel);
    }
    return body;
}

WWW* PostHardwareStats(const char* path, const core::string& body)
{
    if (s_StatisticsHost.empty())
        return nullptr;
    const WWWHeaderMap headers {{"Content-Type", kFormContentType}};
    const core::string url = s_StatisticsHost + path;
    return WWW::Create(url.c_str(), body.data(), int32_t(body.size()), headers, false, false, 0, 0, 0);
}

void SendHardwareStatistics()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    if (!IsInteractive() || (settings != nullptr && !settings->m_SubmitAnalytics) || s_StatisticsHost.empty())
        return;
    PlayerPreferenceStore& preferences = GetPlayerPreferenceStore();
    if (preferences.GetString(kStatsDoneKey, core::string()) == "yes")
        return;
    preferences.SetString(kStatsDoneKey, "yes");
    if (s_FullReport != nullptr)
        s_FullReport->Release();
    s_FullReport = PostHardwareStats(kFullReportPath, BuildHardwareStatisticsBody());
}
}
