// Crash reporting's exception reports against an endpoint on 127.0.0.1: the first occurrence
// posted at once, repeats counted and posted at a flush, the key over the first bytes, the limits
// that switch the collector off, and the crash-reporting settings that follow the session.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/CloudServices/ExceptionReportCollector.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/CloudServices/VornaConnectSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"

namespace
{
using VornaEngine::Connect::ExceptionReportCollector;

// An exception as the engine logs it, from one place so repeats carry the same trace.
void LogException(const char* message)
{
    // Goes through the engine's log and not straight to OnLogMessage, so it reaches a collector
    // only while that collector is listening to the log.
    LogMessage(message, 0, __FILE__, __LINE__, kLogModeError | kLogModeIsException);
}

class ExceptionReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The jobs come first and the web requests are built on top; TearDown releases them in the
        // reverse order. The graphics callback is invoked by hand because no player starts up
        // here.
        m_Jobs.Acquire();
        InitializeWebRequestModule();
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
        m_Player.m_CloudProjectId = "proj";
        // Appears as the version in every report, so the body checks can name it.
        m_Player.m_BundleVersion = "2.1";
        SetManagerInContext(kPlayerSettingsSlot, &m_Player);
    }
    void TearDown() override
    {
        // The slot points at a member of the fixture, so it is emptied before that member goes.
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        ShutdownWebRequestModule();
        m_Jobs.Release();
    }
    std::string EventUrl() const { return m_Server.URL("/crash"); }
    // The posts received so far once count have arrived (or a few seconds passed).
    std::vector<LoopbackHttpRequest> Posts(size_t count)
    {
        // Waits at most 500 times 5 milliseconds, 2.5 seconds, and then returns whatever is there.
        // Callers therefore check the size or use at(), which throws where an index past the end
        // would read garbage.
        for (int i = 0; i < 500 && m_Server.GetRequests().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_Server.GetRequests();
    }
    static std::string Counter(const LoopbackHttpRequest& post)
    {
        // Relies on the counter being the last member. The name with its quotes and colon is 10
        // characters, and one more is taken off for the closing brace: in "counter":2} that leaves
        // the single character 2.
        const size_t at = post.body.find("\"counter\":");
        return at == std::string::npos ? "" : post.body.substr(at + 10, post.body.size() - at - 11);
    }

    MainJobSystemForTests m_Jobs;
    LoopbackHttpServer m_Server;
    PlayerSettings m_Player {kMemManager, kCreateObjectDefault};
};

TEST_F(ExceptionReportTest, AFirstExceptionIsPostedAtOnceAndItsRepeatsWithTheirCountAtTheFlush)
{
    ExceptionReportCollector collector;
    collector.Start(EventUrl(), "proj");
    EXPECT_EQ(EventUrl() + "/proj", collector.GetUrl().c_str());
    // Three occurrences make one post at once with the count 1 and two repeats that are only
    // counted, so the flush sends a 2 and not a 3.
    for (int i = 0; i < 3; ++i)
        collector.OnLogMessage("NullReferenceException: rider", "Rider.Update ()", kLogTypeException);
    // Only the exception type is collected; any of these four would otherwise add a post and upset
    // the counts below.
    for (LogType other : {kLogTypeError, kLogTypeAssert, kLogTypeWarning, kLogTypeLog})
        collector.OnLogMessage("not an exception", "", other);
    std::vector<LoopbackHttpRequest> posts = Posts(1);
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ("POST", posts[0].method);
    EXPECT_EQ("/crash/proj", posts[0].target);
    EXPECT_EQ("application/json", posts[0].Header("Content-Type"));
    EXPECT_EQ(0u, posts[0].body.find(R"({"project_id":"proj","message":"NullReferenceException: rider",)"
                                     R"x("stack_trace":"Rider.Update ()","version":"2.1","os":)x"))
        << posts[0].body;
    EXPECT_EQ("1", Counter(posts[0]));

    // Flush answers how many reports it posted. An exception without repeats since its first post
    // adds none, which is why the last flush answers 0.
    EXPECT_EQ(1, collector.Flush());
    posts = Posts(2);
    ASSERT_EQ(2u, posts.size());
    EXPECT_EQ("2", Counter(posts[1]));
    // After a flush a repeat counts as a first occurrence again.
    collector.OnLogMessage("NullReferenceException: rider", "Rider.Update ()", kLogTypeException);
    EXPECT_EQ("1", Counter(Posts(3).at(2)));
    EXPECT_EQ(0, collector.Flush());
}

TEST_F(ExceptionReportTest, TheKeyReadsTheFirstBytesAndTheMessageIsCut)
{
    ExceptionReportCollector collector;
    collector.Start(EventUrl(), "proj");
    // The key covers 255 bytes of the message and 4096 of the trace. The first two calls differ
    // only beyond those, so they count as one exception; the third has another trace and is one of
    // its own.
    const std::string message(255, 'm');
    const std::string trace(4096, 't');
    collector.OnLogMessage((message + "first").c_str(), (trace + "A").c_str(), kLogTypeException);
    collector.OnLogMessage((message + "second").c_str(), (trace + "B").c_str(), kLogTypeException);
    collector.OnLogMessage(message.c_str(), "other trace", kLogTypeException);
    const std::vector<LoopbackHttpRequest> posts = Posts(2);
    ASSERT_EQ(2u, posts.size());
    // The two posts may arrive in either order.
    const std::string first = "\"message\":\"" + message + "\",\"stack_trace\":\"" + trace + "A\"";
    EXPECT_TRUE(posts[0].body.find(first) != std::string::npos || posts[1].body.find(first) != std::string::npos);
    // Only the second call was a repeat, so there is one report with the count 1.
    EXPECT_EQ(1, collector.Flush());
    EXPECT_EQ("1", Counter(Posts(3).at(2)));
}

TEST_F(ExceptionReportTest, TheHundredAndFirstExceptionIsPostedThenTheCollectorFlushesAndStops)
{
    ExceptionReportCollector collector;
    collector.Start(EventUrl(), "proj");
    // Every message is different, so each call is a first occurrence and is posted at once. The
    // one over the limit still goes out before the collector stops, and with no repeats its flush
    // adds nothing: 101 posts.
    for (int i = 0; i < 101; ++i)
        collector.OnLogMessage(("Exception " + std::to_string(i)).c_str(), "", kLogTypeException);
    EXPECT_FALSE(collector.IsActive());
    EXPECT_EQ(101u, Posts(101).size());
    collector.OnLogMessage("Exception late", "", kLogTypeException);
    // Logging an exception through the engine reaches the collector no more either.
    LogException("Exception logged");
    // A post that must not come cannot be waited for, so this gives a stray one a moment to
    // arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(101u, m_Server.GetRequests().size());
}

TEST_F(ExceptionReportTest, TenThousandRepeatsAreCountedAndOneMoreFlushesAndStopsTheCollector)
{
    const struct
    {
        int32_t repeats;
        bool active;
    } cases[] = {{10000, true}, {10001, false}};
    for (const auto& row : cases)
    {
        ExceptionReportCollector collector;
        collector.Start(EventUrl(), "proj");
        // Both rows use the same server, so the second row's posts start after the two of the
        // first.
        const size_t before = m_Server.GetRequests().size();
        // The <= makes one call more than the repeats, since the first call is the occurrence
        // itself.
        for (int32_t i = 0; i <= row.repeats; ++i)
            collector.OnLogMessage("IndexOutOfRangeException: wheel", "Wheel.Spin ()", kLogTypeException);
        EXPECT_EQ(row.active, collector.IsActive()) << row.repeats;
        // At 10000 repeats the collector still holds the count and the test has to flush it. At
        // 10001 it has already flushed by itself, so both rows end with two posts.
        if (row.active)
        {
            EXPECT_EQ(1, collector.Flush());
        }
        // The first post at once and one with every repeat (they may arrive in either order).
        const std::vector<LoopbackHttpRequest> posts = Posts(before + 2);
        ASSERT_EQ(before + 2, posts.size()) << row.repeats;
        std::set<std::string> counters {Counter(posts[before]), Counter(posts[before + 1])};
        EXPECT_EQ((std::set<std::string> {"1", std::to_string(row.repeats)}), counters);
        collector.Shutdown();
    }
}

TEST_F(ExceptionReportTest, CrashReportingStartsOneCollectorWithASessionFlushesAtAPauseAndEndsAtTheStop)
{
    struct Case
    {
        bool enabled;
        const char* projectId;
        bool withUrl;
        bool collector;
    };
    // Only the first row has all three conditions; each other row lacks one: the switch, the
    // project id or the address.
    const Case cases[] = {
        {true, "proj", true, true},
        {false, "proj", true, false},
        {true, "", true, false},
        {true, "proj", false, false},
    };
    for (const Case& c : cases)
    {
        VornaConnectSettings settings(kMemManager, kCreateObjectDefault);
        SetManagerInContext(kConnectSettingsSlot, &settings);
        m_Player.m_CloudProjectId = c.projectId;
        settings.m_CrashReporting.m_Enabled = c.enabled;
        settings.m_CrashReporting.m_EventUrl = c.withUrl ? EventUrl().c_str() : "";
        EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
        registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionStarted, 1, 0);
        ExceptionReportCollector* collector = settings.m_CrashReporting.GetCollector();
        EXPECT_EQ(c.collector, collector != nullptr) << c.enabled << c.projectId << c.withUrl;
        // A second start in the same session must keep the collector it has, as a new one would
        // lose the counts. In the rows without a collector both answers are null.
        registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionStarted, 1, 0);
        EXPECT_EQ(collector, settings.m_CrashReporting.GetCollector());
        registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionStopped, 1, 0);
        EXPECT_EQ(nullptr, settings.m_CrashReporting.GetCollector());
        // settings ends with this turn of the loop, so the slot must not go on pointing at it.
        SetManagerInContext(kConnectSettingsSlot, nullptr);
    }

    VornaConnectSettings settings(kMemManager, kCreateObjectDefault);
    SetManagerInContext(kConnectSettingsSlot, &settings);
    m_Player.m_CloudProjectId = "proj";
    settings.m_CrashReporting.m_Enabled = true;
    settings.m_CrashReporting.m_EventUrl = EventUrl().c_str();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionStarted, 1, 0);
    // The first is posted at once and the second only counted, so the pause sends a report with
    // the count 1.
    LogException("InvalidOperationException: twice");
    LogException("InvalidOperationException: twice");
    EXPECT_EQ(1u, Posts(1).size());
    registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionPaused, 1, 10);
    EXPECT_EQ("1", Counter(Posts(2).at(1)));
    // A connect settings object the player did not load does nothing.
    VornaConnectSettings other(kMemManager, kCreateObjectDefault);
    // This object has everything a collector needs, the project id included, so the only thing
    // that keeps it from starting one is that the slot holds the other settings.
    other.m_CrashReporting.m_Enabled = true;
    other.m_CrashReporting.m_EventUrl = EventUrl().c_str();
    registry.sessionStateChanged.Invoke(VornaEngine::Connect::kSessionStarted, 2, 0);
    EXPECT_EQ(nullptr, other.m_CrashReporting.GetCollector());
    SetManagerInContext(kConnectSettingsSlot, nullptr);
}
}
