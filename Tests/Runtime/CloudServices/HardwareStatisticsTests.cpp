// The statistics service's device reports against a host on 127.0.0.1: the form encoding, the
// short update at a run's start and after more than 1800 s in the background, the full report
// once per installation (an active VR device named last), the device identifier a test installs,
// and nothing at all without a host.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/CloudServices/HardwareStatistics.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"

namespace
{
using namespace VornaEngine::Connect;

uint32_t s_Seconds = 0;
uint32_t Seconds()
{
    return s_Seconds;
}

core::string s_DeviceId;
core::string DeviceId()
{
    return s_DeviceId;
}

// A VR module's device, as a test drives it.
struct TestVRDevice : IVRDevice
{
    bool active = false;
    void* GetDeviceHandle() override { return this; }
    bool IsActive() override { return active; }
    core::string GetDeviceName() override { return "Headset One"; }
    core::string GetDeviceModel() override { return "HM/2&x=1"; }
};

// The names of a form body's pairs, in order.
std::vector<std::string> FieldNames(const std::string& body)
{
    std::vector<std::string> names;
    size_t start = body.empty() || body[0] != '&' ? 0 : 1;
    while (start < body.size())
    {
        const size_t equals = body.find('=', start);
        const size_t next = body.find('&', start);
        names.push_back(body.substr(start, equals - start));
        if (next == std::string::npos)
            break;
        start = next + 1;
    }
    return names;
}

class HardwareStatisticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Jobs.Acquire();
        InitializeWebRequestModule();
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
        s_Seconds = 1000000;
        VornaEngine::CloudWebService::SetCloudClockForTests(&Seconds);
        SetPlayerPreferenceStore(&m_Preferences);
        m_Player.m_BundleIdentifier = "com.example.bmx&x=1";
        SetManagerInContext(kPlayerSettingsSlot, &m_Player);
        SetStatisticsHost(("http://127.0.0.1:" + std::to_string(m_Server.GetPort())).c_str());
    }
    void TearDown() override
    {
        SetConnectDeviceIdQuery(nullptr);
        SetVRDevice(nullptr);
        SetStatisticsHost("");
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        SetPlayerPreferenceStore(nullptr);
        VornaEngine::CloudWebService::SetCloudClockForTests(nullptr);
        ShutdownWebRequestModule();
        m_Jobs.Release();
    }
    std::vector<LoopbackHttpRequest> Requests(size_t count)
    {
        for (int i = 0; i < 500 && m_Server.GetRequests().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_Server.GetRequests();
    }

    MainJobSystemForTests m_Jobs;
    LoopbackHttpServer m_Server;
    InMemoryPlayerPreferenceStore m_Preferences;
    PlayerSettings m_Player {kMemManager, kCreateObjectDefault};
};

TEST(FormUrlEncode, SpacesBecomePlusAndReservedAndOutsideBytesBecomeLowerCaseHex)
{
    const struct
    {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"a b", "a+b"},
        {"x&y", "x%26y"},
        {"\xE9", "%e9"},
        {"a-b.c_d~", "a-b.c_d~"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"\n\x1f\x7f", "%0a%1f%7f"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encoded, FormUrlEncode(c.text.c_str()).c_str()) << c.text;
}

TEST_F(HardwareStatisticsTest, TheUpdateGoesOutAtTheStartAndAfterMoreThan1800SecondsInTheBackground)
{
    VornaConnectService service;
    service.ChangeSessionState(kSessionStarted);
    std::vector<LoopbackHttpRequest> requests = Requests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/HWStatsUpdate.cgi", requests[0].target);
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].Header("Content-Type"));
    const std::string& body = requests[0].body;
    EXPECT_EQ(0u, body.find("&vorna=")) << body;
    EXPECT_NE(std::string::npos, body.find("&platform=8&lang=")) << body;
    // A value holding "&" or "=" adds no field; without a project id there is no "&projectId=".
    EXPECT_NE(std::string::npos, body.find("&appId=com.example.bmx%26x%3d1")) << body;
    EXPECT_EQ(std::string::npos, body.find("&projectId=")) << body;

    struct Step
    {
        uint32_t away;
        size_t requests;
    };
    for (const Step& step : {Step {1800, 1}, Step {1801, 2}})
    {
        service.ChangeSessionState(kSessionPaused);
        s_Seconds += step.away;
        service.ChangeSessionState(kSessionResumed);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(step.requests, Requests(step.requests).size()) << step.away;
    }

    // With a project id the update names it.
    m_Player.m_CloudProjectId = "proj-1";
    service.SendHardwareStatsUpdate();
    EXPECT_NE(std::string::npos, Requests(3).at(2).body.find("&projectId=proj-1"));
}

TEST_F(HardwareStatisticsTest, TheFullReportGoesOutOncePerInstallationWithItsFieldsInOrder)
{
    m_Preferences.SetString(kStatsDoneKey, "yes");
    SendHardwareStatistics();
    m_Preferences.SetString(kStatsDoneKey, "no");
    m_Player.m_CloudProjectId = "proj-2";
    SendHardwareStatistics();
    EXPECT_EQ("yes", m_Preferences.GetString(kStatsDoneKey, ""));
    SendHardwareStatistics();
    std::vector<LoopbackHttpRequest> requests = Requests(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    requests = m_Server.GetRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("/HWStats.cgi", requests[0].target);
    const std::vector<std::string> names = FieldNames(requests[0].body);
    std::vector<std::string> expected {"os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver", "gfxshader"};
    if (names.size() > 7 && names[7] == "gfxapi")
        expected.push_back("gfxapi");
    for (const char* name : {"gfxtex", "gfxrt", "gfxflags", "cpucount", "cpufreq", "ram", "vram", "screen", "dpi", "platform", "lang",
                             "sensors", "flags", "hash", "appId", "debug", "uuid", "model", "vorna", "build", "projectId",
                             "localProjectId"})
        expected.push_back(name);
    EXPECT_EQ(expected, names) << requests[0].body;
    EXPECT_NE(std::string::npos, requests[0].body.find("&projectId=proj-2&localProjectId=00000000000000000000000000000000"));
    const size_t hash = requests[0].body.find("&hash=");
    EXPECT_EQ(std::string::npos, requests[0].body.substr(hash + 6, 32).find_first_not_of("0123456789abcdef"));
}

TEST_F(HardwareStatisticsTest, WithoutAHostNeitherReportIsBuiltAndTheFlagStaysUnwritten)
{
    SetStatisticsHost("");
    SendHardwareStatistics();
    EXPECT_FALSE(m_Preferences.HasKey(kStatsDoneKey));
    VornaConnectService service;
    service.ChangeSessionState(kSessionStarted);
    EXPECT_EQ(nullptr, service.GetStatsRequest());
    // Statistics switched off in the player settings send no update either.
    SetStatisticsHost(("http://127.0.0.1:" + std::to_string(m_Server.GetPort())).c_str());
    m_Player.m_SubmitAnalytics = false;
    VornaConnectService off;
    off.ChangeSessionState(kSessionStarted);
    SendHardwareStatistics();
    EXPECT_EQ(nullptr, off.GetStatsRequest());
    EXPECT_FALSE(m_Preferences.HasKey(kStatsDoneKey));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(m_Server.GetRequests().empty());
}

TEST(HardwareStatisticsHash, ThirtyTwoHexDigitsThatFollowEveryProperty)
{
    const core::string base = HardwareStatisticsHash("id", "os", "cpu", "gfx", "vendor", "1.0");
    EXPECT_EQ(32u, base.size());
    EXPECT_EQ(base, HardwareStatisticsHash("id", "os", "cpu", "gfx", "vendor", "1.0"));
    EXPECT_NE(base, HardwareStatisticsHash("id2", "os", "cpu", "gfx", "vendor", "1.0"));
    EXPECT_NE(base, HardwareStatisticsHash("id", "os", "cpu", "gfx", "vendor", "1.1"));
}

TEST_F(HardwareStatisticsTest, TheDeviceIdentifierIsEncodedAndWithoutOneTheUpdateHasNoUuid)
{
    const struct
    {
        const char* id;
        const char* update;
        const char* report;
    } cases[] = {
        {"", nullptr, "&uuid=&model="},
        {"id-1", "&uuid=id-1&platform=", "&uuid=id-1&model="},
        {"x&y=z", "&uuid=x%26y%3dz&platform=", "&uuid=x%26y%3dz&model="},
    };
    for (const auto& row : cases)
    {
        s_DeviceId = row.id;
        SetConnectDeviceIdQuery(&DeviceId);
        const std::string update = BuildHardwareStatsUpdateBody().c_str();
        const std::string report = BuildHardwareStatisticsBody().c_str();
        if (row.update == nullptr)
            EXPECT_EQ(std::string::npos, update.find("&uuid=")) << update;
        else
            EXPECT_NE(std::string::npos, update.find(row.update)) << update;
        EXPECT_NE(std::string::npos, report.find(row.report)) << report;
    }
    // The hash follows the identifier.
    EXPECT_NE(HardwareStatisticsHash("", "os", "cpu", "gfx", "vendor", "1.0"), HardwareStatisticsHash("id-1", "os", "cpu", "gfx", "vendor", "1.0"));
}

TEST_F(HardwareStatisticsTest, AnActiveVRDeviceIsNamedLastInTheReportAndInTheDeviceRecord)
{
    TestVRDevice device;
    const struct
    {
        bool installed;
        bool active;
        const char* tail;
    } cases[] = {
        {false, false, nullptr},
        {true, false, nullptr},
        {true, true, "&vrDeviceName=Headset+One&vrDeviceModel=HM%2f2%26x%3d1"},
    };
    for (const auto& row : cases)
    {
        device.active = row.active;
        SetVRDevice(row.installed ? &device : nullptr);
        const std::string report = BuildHardwareStatisticsBody().c_str();
        const DeviceRecord record = CollectDeviceRecord();
        if (row.tail == nullptr)
        {
            EXPECT_EQ(std::string::npos, report.find("&vrDevice")) << report;
            EXPECT_TRUE(record.vrDeviceName.empty());
            EXPECT_TRUE(record.vrDeviceModel.empty());
            continue;
        }
        const std::string tail = row.tail;
        ASSERT_GE(report.size(), tail.size());
        EXPECT_EQ(tail, report.substr(report.size() - tail.size())) << report;
        EXPECT_EQ("Headset One", std::string(record.vrDeviceName.c_str()));
        EXPECT_EQ("HM/2&x=1", std::string(record.vrDeviceModel.c_str()));
    }
}
}
