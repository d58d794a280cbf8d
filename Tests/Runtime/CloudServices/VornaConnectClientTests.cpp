// The connect client against a configuration and events endpoint on 127.0.0.1: a first run sends
// start, install and the full device event in this order, a restart only the start; the
// configuration is revalidated with its entity tag; the request table; a disabled configuration
// pauses the client and drops what waited.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

namespace
{
using namespace VornaEngine::Connect;

uint64_t s_ClientNowMs = 0;
uint64_t ClientNowMs()
{
    return s_ClientNowMs;
}

class ConnectClientTest : public CloudHandlerTest
{
protected:
    void SetUp() override
    {
        CloudHandlerTest::SetUp();
        SetPlayerPreferenceStore(&m_Preferences);
        m_Player.m_CloudProjectId = "proj-c";
        SetManagerInContext(kPlayerSettingsSlot, &m_Player);
        AnswerConfig(R"({"connect":{"session":{"grouping":{"max_num_in_group":30}}}})");
        s_ClientNowMs = 1700000000000ull;
        VornaEngine::CloudWebService::SetCloudMillisecondClockForTests(&ClientNowMs);
    }
    void TearDown() override
    {
        VornaEngine::CloudWebService::SetCloudMillisecondClockForTests(nullptr);
        SetConnectDeviceIdQuery(nullptr);
        m_Settings.reset();
        SetManagerInContext(kConnectSettingsSlot, nullptr);
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        SetPlayerPreferenceStore(nullptr);
        CloudHandlerTest::TearDown();
    }
    void AnswerConfig(const std::string& body)
    {
        LoopbackHttpAnswer answer;
        answer.headers = {{"ETag", "\"c1\""}};
        answer.body = body;
        m_Server.Answer("/config/proj-c.json", answer);
    }
    // The player's connect settings, made again as a restarted player makes them.
    VornaConnectSettings& Restart()
    {
        m_Settings.reset();
        m_Settings.emplace(kMemManager, kCreateObjectDefault);
        SetManagerInContext(kConnectSettingsSlot, &*m_Settings);
        m_Settings->m_TestMode = true;
        m_Settings->m_TestConfigUrl = m_Server.URL("/config").c_str();
        m_Settings->m_TestEventUrl = m_Server.URL("/events").c_str();
        m_Settings->m_Client.UseSchedulerForTests(&m_Scheduler);
        return *m_Settings;
    }
    bool PumpUntilState(int32_t state)
    {
        return PumpUntil([&] {
            GetBackgroundJobQueue().ExecuteMainThreadCallbacks();
            return m_Settings->m_Client.GetState() == state;
        });
    }
    // Every posted event type, in the order they reached the endpoint.
    std::vector<std::string> PostedEventTypes()
    {
        std::vector<std::string> types;
        for (const LoopbackHttpRequest& request : m_Server.GetRequests())
        {
            if (request.target != "/events")
                continue;
            for (size_t at = request.body.find("\"type\":\""); at != std::string::npos; at = request.body.find("\"type\":\"", at + 1))
                types.push_back(request.body.substr(at + 8, request.body.find('"', at + 8) - at - 8));
        }
        return types;
    }
    std::vector<LoopbackHttpRequest> ConfigRequests()
    {
        std::vector<LoopbackHttpRequest> found;
        for (const LoopbackHttpRequest& request : m_Server.GetRequests())
            if (request.target == "/config/proj-c.json")
                found.push_back(request);
        return found;
    }
    // A session that runs and pauses: the pause sends what the session queued.
    void RunAndPause(VornaConnectSettings& settings, size_t expectedPosted)
    {
        settings.m_Service.ChangeSessionState(kSessionStarted);
        ASSERT_TRUE(PumpUntilState(kClientRunning));
        settings.m_Service.ChangeSessionState(kSessionPaused);
        EXPECT_EQ(kClientPaused, settings.m_Client.GetState());
        ASSERT_TRUE(PumpUntil([&] { return PostedEventTypes().size() >= expectedPosted; }));
    }

    LoopbackHttpServer m_Server;
    InMemoryPlayerPreferenceStore m_Preferences;
    PlayerSettings m_Player {kMemManager, kCreateObjectDefault};
    std::optional<VornaConnectSettings> m_Settings;
};

TEST_F(ConnectClientTest, AFirstRunSendsStartInstallAndDeviceAndARestartOnlyTheStart)
{
    VornaConnectSettings& first = Restart();
    RunAndPause(first, 3);
    EXPECT_EQ((std::vector<std::string> {"appStart", "appInstall", "deviceInfo"}), PostedEventTypes());
    std::vector<LoopbackHttpRequest> config = ConfigRequests();
    ASSERT_EQ(1u, config.size());
    EXPECT_EQ("iPhonePlayer", config[0].Header("platform"));
    EXPECT_EQ(32u, config[0].Header("userid").size());
    EXPECT_FALSE(config[0].HasHeader("If-None-Match"));
    first.m_Service.ChangeSessionState(kSessionStopped);
    EXPECT_EQ(kClientStopped, first.m_Client.GetState());

    // The restarted player's session goes on (within 30 minutes): its start event goes out, with
    // the stop event the last run archived; the device record is unchanged.
    VornaConnectSettings& second = Restart();
    RunAndPause(second, 5);
    std::vector<std::string> types = PostedEventTypes();
    types.erase(types.begin(), types.begin() + 3);
    std::sort(types.begin(), types.end());
    EXPECT_EQ((std::vector<std::string> {"appStart", "appStop"}), types);
    config = ConfigRequests();
    ASSERT_EQ(2u, config.size());
    EXPECT_EQ("\"c1\"", config[1].Header("If-None-Match"));
    EXPECT_EQ(config[0].Header("userid"), config[1].Header("userid"));
}

TEST_F(ConnectClientTest, ARunningEventNamesTheWholeSecondsOfTheSessionAndAnUpdatedAppSendsOnlyItsVersion)
{
    VornaConnectSettings& first = Restart();
    first.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    s_ClientNowMs += 999;
    first.m_Service.ChangeSessionState(kSessionPaused);
    ASSERT_TRUE(PumpUntil([&] { return PostedEventTypes().size() >= 3; }));
    first.m_Service.ChangeSessionState(kSessionResumed);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    s_ClientNowMs += 1;
    first.m_Service.ChangeSessionState(kSessionPaused);
    ASSERT_TRUE(PumpUntil([&] { return PostedEventTypes().size() >= 4; }));
    EXPECT_EQ((std::vector<std::string> {"appStart", "appInstall", "deviceInfo", "appRunning"}), PostedEventTypes());
    const LoopbackHttpRequest last = m_Server.GetRequests().back();
    EXPECT_NE(std::string::npos, last.body.find("\"duration\":1,")) << last.body;

    // The stored values say another application version ran before: the next session sends an
    // update with only that version, then the full device event.
    const std::string valuesPath = std::string(first.m_Client.GetHandler()->GetServiceFolder().c_str()) + "/values";
    std::string values = ReadFile(valuesPath);
    const size_t appVer = values.find("\"app_ver\":\"");
    ASSERT_NE(std::string::npos, appVer);
    values.insert(appVer + 11, "0.9-");
    const size_t hash = values.find("\"app_info_hash\":");
    values.replace(hash, values.find(',', hash) - hash, "\"app_info_hash\":1");
    first.m_Service.ChangeSessionState(kSessionStopped);
    WriteFile(valuesPath, values);
    s_ClientNowMs += kSessionResumeWindowMs + 1;
    VornaConnectSettings& second = Restart();
    second.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    second.m_Service.ChangeSessionState(kSessionPaused);
    ASSERT_TRUE(PumpUntil([&] { return PostedEventTypes().size() >= 8; }));
    std::vector<std::string> types = PostedEventTypes();
    EXPECT_EQ((std::vector<std::string> {"appStop", "appStart", "appUpdate", "deviceInfo"}), std::vector<std::string>(types.begin() + 4, types.end()));
    std::string updateBody;
    for (const LoopbackHttpRequest& request : m_Server.GetRequests())
        if (request.body.find("appUpdate") != std::string::npos)
            updateBody = request.body;
    EXPECT_NE(std::string::npos, updateBody.find("\"app_ver\""));
    EXPECT_EQ(std::string::npos, updateBody.find("\"vorna_ver\"")) << updateBody;
}

TEST_F(ConnectClientTest, WithoutAProjectIdTheClientStaysIdleAndRepeatedRequestsAreRefused)
{
    m_Player.m_CloudProjectId = "";
    VornaConnectSettings& settings = Restart();
    settings.m_Service.ChangeSessionState(kSessionStarted);
    EXPECT_EQ(kClientIdle, settings.m_Client.GetState());
    EXPECT_EQ(nullptr, settings.m_Client.GetHandler());
    EXPECT_FALSE(settings.m_Client.RequestState(kClientRunning));
    EXPECT_FALSE(settings.m_Client.RequestState(kClientIdle));

    m_Player.m_CloudProjectId = "proj-c";
    settings.m_Service.ChangeSessionState(kSessionPaused);
    settings.m_Service.ChangeSessionState(kSessionResumed);
    EXPECT_EQ(kClientWaitingForConfig, settings.m_Client.GetState());
    EXPECT_FALSE(settings.m_Client.RequestState(kClientWaitingForConfig));
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    EXPECT_EQ(std::string(m_Server.URL("/events")), settings.m_Client.GetDispatchConfig().m_Url.c_str());
    EXPECT_EQ(30, settings.m_Client.GetDispatchConfig().m_MaxEventsPerRequest);
}

// An answer without an ETag leaves the stored tag: the run after it still asks with the tag the
// first answer gave.
TEST_F(ConnectClientTest, AConfigurationAnswerWithoutAnETagKeepsTheStoredTag)
{
    VornaConnectSettings& first = Restart();
    RunAndPause(first, 3);
    first.m_Service.ChangeSessionState(kSessionStopped);

    LoopbackHttpAnswer untagged;
    untagged.body = R"({"connect":{"session":{"grouping":{"max_num_in_group":30}}}})";
    m_Server.Answer("/config/proj-c.json", untagged);
    VornaConnectSettings& second = Restart();
    RunAndPause(second, 5);
    second.m_Service.ChangeSessionState(kSessionStopped);

    VornaConnectSettings& third = Restart();
    third.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    const std::vector<LoopbackHttpRequest> config = ConfigRequests();
    ASSERT_EQ(3u, config.size());
    EXPECT_EQ("\"c1\"", config[1].Header("If-None-Match"));
    EXPECT_EQ("\"c1\"", config[2].Header("If-None-Match"));
}

TEST_F(ConnectClientTest, AConfigurationThatDisablesTheClientPausesItAndDropsThePendingEvents)
{
    AnswerConfig(R"({"connect":{"enabled":false}})");
    VornaConnectSettings& settings = Restart();
    settings.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientPaused));
    EXPECT_EQ(0u, settings.m_Client.GetPendingEventCount());
    EXPECT_TRUE(PostedEventTypes().empty());
}

TEST_F(ConnectClientTest, WithoutAConfigurationEndpointTheDownloadFailsAndTheTestEventsEndpointIsStillUsed)
{
    VornaConnectSettings& settings = Restart();
    settings.m_TestConfigUrl = "";
    settings.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    EXPECT_TRUE(ConfigRequests().empty());
    EXPECT_EQ(std::string(m_Server.URL("/events")), settings.m_Client.GetDispatchConfig().m_Url.c_str());
    // The defaults stay in force.
    EXPECT_EQ(30, settings.m_Client.GetDispatchConfig().m_MaxEventsPerRequest);
    EXPECT_EQ(0, settings.m_Client.GetProtocolVersion());
}

core::string TestDeviceId()
{
    return "dev-7";
}

TEST_F(ConnectClientTest, ProtocolVersionTwoSendsTheEnvelopeFormWithTheCommonKey)
{
    AnswerConfig(R"({"connect":{"protocol_version":2}})");
    SetConnectDeviceIdQuery(&TestDeviceId);
    VornaConnectSettings& settings = Restart();
    settings.m_Service.ChangeSessionState(kSessionStarted);
    ASSERT_TRUE(PumpUntilState(kClientRunning));
    EXPECT_EQ(2, settings.m_Client.GetProtocolVersion());
    EXPECT_EQ("common", settings.m_Client.GetDispatchConfig().m_HeaderKey);
    EXPECT_FALSE(settings.m_Client.GetDispatchConfig().m_JsonForm);
    settings.m_Service.ChangeSessionState(kSessionPaused);
    ASSERT_TRUE(PumpUntil([&] { return PostedEventTypes().size() >= 3; }));
    // Each event is its type text and its members under "msg", after the header under "common".
    EXPECT_EQ((std::vector<std::string> {"analytics.appStart.v2", "analytics.appInstall.v2", "analytics.deviceInfo.v2"}), PostedEventTypes());
    for (const LoopbackHttpRequest& request : m_Server.GetRequests())
    {
        if (request.target != "/events")
            continue;
        std::vector<std::string> lines;
        for (size_t start = 0; start < request.body.size();)
        {
            const size_t end = std::min(request.body.find('\n', start), request.body.size());
            if (end > start)
                lines.push_back(request.body.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_GE(lines.size(), 2u) << request.body;
        EXPECT_EQ(0u, lines[0].find("{\"common\":{\"appid\":\"proj-c\",")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find("\"deviceid\":\"dev-7\"")) << lines[0];
        EXPECT_EQ(std::string::npos, request.body.find("\"header\":")) << request.body;
        for (size_t i = 1; i < lines.size(); ++i)
        {
            const std::string& event = lines[i];
            const size_t msg = event.find(",\"msg\":{\"ts\":");
            ASSERT_NE(std::string::npos, msg) << event;
            EXPECT_EQ(std::string::npos, event.find("\"type\"", msg)) << event;
            if (event.find("appStart") != std::string::npos)
            {
                EXPECT_EQ("{\"type\":\"analytics.appStart.v2\",\"msg\":{\"ts\":1700000000000}}", event);
            }
        }
    }
}
}
