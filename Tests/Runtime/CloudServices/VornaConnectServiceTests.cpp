// The connect services' play session: the 30-minute rule across pauses and restarts, the session
// values kept in the preferences, the notifications it hears and raises, and the session id.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/VornaConnectService.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/MachTime.h"

namespace
{
using namespace VornaEngine::Connect;

uint64_t s_NowMs = 0;
uint64_t s_Ticks = 0;
std::vector<std::tuple<int32_t, uint64_t, uint64_t>> s_Notified;

uint64_t NowMs()
{
    return s_NowMs;
}
uint64_t Ticks()
{
    return s_Ticks;
}
void Record(int32_t state, uint64_t id, uint64_t elapsed)
{
    s_Notified.emplace_back(state, id, elapsed);
}

class VornaConnectServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_NowMs = 1700000000000ull;
        s_Ticks = 1234;
        s_Notified.clear();
        VornaEngine::CloudWebService::SetCloudMillisecondClockForTests(&NowMs);
        SetMachAbsoluteTimeForTests(&Ticks);
        SetPlayerPreferenceStore(&m_Preferences);
        GetEngineCallbackRegistry().sessionStateChanged.Register(&Record);
    }
    void TearDown() override
    {
        GetEngineCallbackRegistry().sessionStateChanged.Unregister(&Record);
        SetPlayerPreferenceStore(nullptr);
        SetMachAbsoluteTimeForTests(nullptr);
        VornaEngine::CloudWebService::SetCloudMillisecondClockForTests(nullptr);
    }
    std::string Preference(const char* key) { return m_Preferences.GetString(key, "missing").c_str(); }

    InMemoryPlayerPreferenceStore m_Preferences;
};

TEST(VornaConnectSessionId, OneXorshiftStepGivesAPositiveIdWithTheStepInBothHalves)
{
    for (uint32_t seed : {0u, 1u, 1234u, 0x80000000u, 0xFFFFFFFFu})
    {
        const uint32_t t = seed ^ (seed << 11);
        const uint32_t w = seed * 1790253981u + 1900727103u;
        const uint32_t r = w ^ (w >> 19) ^ t ^ (t >> 8);
        const uint64_t id = GenerateSessionId(seed);
        EXPECT_EQ(r, uint32_t(id)) << seed;
        EXPECT_EQ(r & 0x7FFFFFFFu, uint32_t(id >> 32)) << seed;
        EXPECT_LT(id, 1ull << 63);
    }
    // The clock's nanoseconds seed it.
    s_Ticks = 0x100000000ull + 99;
    SetMachAbsoluteTimeForTests(&Ticks);
    EXPECT_EQ(GenerateSessionId(99), GenerateSessionId());
    SetMachAbsoluteTimeForTests(nullptr);
}

TEST_F(VornaConnectServiceTest, PausesAndRestartsWithinThirtyMinutesKeepTheSessionAndLongerOnesBeginANewOne)
{
    VornaConnectService service;
    service.ChangeSessionState(kSessionStarted);
    const uint64_t first = service.GetSessionId();
    EXPECT_EQ(GenerateSessionId(1234), first);
    EXPECT_EQ(std::to_string(first), Preference(kSessionIdKey));
    EXPECT_EQ("0", Preference(kSessionElapsedKey));

    struct Step
    {
        uint64_t advanceMs;
        int32_t state;
        bool sameSession;
        uint64_t elapsedMs;
    };
    const Step steps[] = {
        {400, kSessionPaused, true, 400},
        {kSessionResumeWindowMs, kSessionResumed, true, 400},
        {600, kSessionPaused, true, 1000},
        {kSessionResumeWindowMs + 1, kSessionResumed, false, 0},
        {5, kSessionStopped, true, 5},
    };
    uint64_t id = first;
    for (const Step& step : steps)
    {
        s_NowMs += step.advanceMs;
        ++s_Ticks;
        service.ChangeSessionState(step.state);
        EXPECT_EQ(step.sameSession, service.GetSessionId() == id) << step.state;
        EXPECT_EQ(step.elapsedMs, service.GetElapsedMs()) << step.state;
        EXPECT_EQ(std::make_tuple(step.state, service.GetSessionId(), step.elapsedMs), s_Notified.back());
        id = service.GetSessionId();
    }
    EXPECT_EQ(std::to_string(s_NowMs), Preference(kSessionBackgroundKey));
    EXPECT_EQ("5", Preference(kSessionElapsedKey));

    // The application starts again ten minutes later: the stored session goes on.
    s_NowMs += 600000;
    VornaConnectService restarted;
    restarted.ChangeSessionState(kSessionStarted);
    EXPECT_EQ(id, restarted.GetSessionId());
    EXPECT_EQ(5u, restarted.GetElapsedMs());
}

TEST_F(VornaConnectServiceTest, RepeatedStatesAndChangesBeforeTheStartAreIgnoredAndAStoredSessionWithoutTimeIsReplaced)
{
    VornaConnectService service;
    for (int32_t state : {kSessionPaused, kSessionResumed, kSessionStopped})
        service.ChangeSessionState(state);
    EXPECT_TRUE(s_Notified.empty());
    EXPECT_EQ("missing", Preference(kSessionIdKey));

    m_Preferences.SetString(kSessionIdKey, "77");
    m_Preferences.SetString(kSessionElapsedKey, "0");
    m_Preferences.SetString(kSessionBackgroundKey, std::to_string(s_NowMs - 1000).c_str());
    service.ChangeSessionState(kSessionStarted);
    EXPECT_NE(77u, service.GetSessionId());
    service.ChangeSessionState(kSessionStarted);
    EXPECT_EQ(1u, s_Notified.size());

    // A stored session with running time continues.
    m_Preferences.SetString(kSessionIdKey, "77");
    m_Preferences.SetString(kSessionElapsedKey, "2500");
    VornaConnectService second;
    second.ChangeSessionState(kSessionStarted);
    EXPECT_EQ(77u, second.GetSessionId());
    EXPECT_EQ(2500u, second.GetElapsedMs());
}

TEST_F(VornaConnectServiceTest, TheFirstSceneTheRunStateAndTheShutdownDriveTheSession)
{
    VornaConnectService service;
    service.RegisterCallbacks();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    struct Step
    {
        const char* what;
        void (*raise)(EngineCallbackRegistry&);
        int32_t state;
    };
    const Step steps[] = {
        {"additive load", [](EngineCallbackRegistry& r) { r.sceneLoaded.Invoke(1, 1); }, kSessionStopped},
        {"single load", [](EngineCallbackRegistry& r) { r.sceneLoaded.Invoke(1, 0); }, kSessionStopped},
        {"first scene", [](EngineCallbackRegistry& r) { r.sceneLoaded.Invoke(1, 2); }, kSessionStarted},
        {"paused", [](EngineCallbackRegistry& r) { r.runStateChanged.Invoke(true); }, kSessionPaused},
        {"running", [](EngineCallbackRegistry& r) { r.runStateChanged.Invoke(false); }, kSessionResumed},
        {"shut-down", [](EngineCallbackRegistry& r) { r.playerShutdown.Invoke(); }, kSessionStopped},
        {"mode 4", [](EngineCallbackRegistry& r) { r.sceneLoaded.Invoke(1, 4); }, kSessionStarted},
    };
    for (const Step& step : steps)
    {
        step.raise(registry);
        EXPECT_EQ(step.state, service.GetState()) << step.what;
    }
    service.UnregisterCallbacks();
    registry.runStateChanged.Invoke(true);
    EXPECT_EQ(kSessionStarted, service.GetState());
}
}
