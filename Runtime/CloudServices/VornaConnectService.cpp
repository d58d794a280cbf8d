#include "Runtime/CloudServices/VornaConnectService.h"

#include <cstdlib>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/HardwareStatistics.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/MachTime.h"
#include "Runtime/Utilities/NumberFormat.h"

namespace VornaEngine::Connect
{
namespace
{
// The load modes that start a session: the player's first scene and mode 4.
constexpr int32_t kSessionStartLoadModes[] = {kLoadSceneFirst, 4};

uint64_t ReadPreference(const char* key)
{
    const core::string text = GetPlayerPreferenceStore().GetString(key, core::string());
    return strtoull(text.c_str(), nullptr, 10);
}

void WritePreference(const char* key, uint64_t value)
{
    GetPlayerPreferenceStore().SetString(key, FormatUInt64(value));
}

VornaConnectService* ServiceOf(const void* self)
{
    return static_cast<VornaConnectService*>(const_cast<void*>(self));
}
}

uint64_t GenerateSessionId(uint32_t seed)
{
    const uint32_t x = seed;
    const uint32_t y = 1812433253u * x + 1u;
    const uint32_t z = 1812433253u * y + 1u;
    const uint32_t w = 1812433253u * z + 1u;
    const uint32_t t = x ^ (x << 11);
    const uint32_t r = w ^ (w >> 19) ^ t ^ (t >> 8);
    return (uint64_t(r & 0x7FFFFFFFu) << 32) | r;
}

uint64_t GenerateSessionId()
{
    return GenerateSessionId(uint32_t(MachTicksToNanoseconds(MachAbsoluteTime())));
}

VornaConnectService::~VornaConnectService()
{
    UnregisterCallbacks();
    if (m_StatsRequest != nullptr)
        m_StatsRequest->Release();
}

void VornaConnectService::CheckHardwareStatsUpdate()
{
    if (!IsHardwareStatsEnabled())
        return;
    const int64_t now = CloudWebService::GetCloudTimeSeconds();
    if (now - m_LastStatsTime > kStatsUpdateIntervalSeconds)
    {
        m_LastStatsTime = 0;
        SendHardwareStatsUpdate();
    }
}

void VornaConnectService::SendHardwareStatsUpdate()
{
    // No report is built without a host to send it to.
    if (GetStatisticsHost().empty())
        return;
    const core::string body = BuildHardwareStatsUpdateBody();
    if (m_StatsRequest != nullptr)
        m_StatsRequest->Release();
    m_StatsRequest = PostHardwareStats(kUpdatePath, body);
}

void VornaConnectService::RegisterCallbacks()
{
    if (m_Registered)
        return;
    m_Registered = true;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.runStateChanged.Register(&OnPlayerPauseChanged, this);
    registry.playerShutdown.Register(&OnPlayerShutdown, this);
    registry.sceneLoaded.Register(&OnSceneLoaded, this);
}

void VornaConnectService::UnregisterCallbacks()
{
    if (!m_Registered)
        return;
    m_Registered = false;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.runStateChanged.Unregister(&OnPlayerPauseChanged, this);
    registry.playerShutdown.Unregister(&OnPlayerShutdown, this);
    registry.sceneLoaded.Unregister(&OnSceneLoaded, this);
}

void VornaConnectService::OnPlayerPauseChanged(const void* self, bool paused)
{
    ServiceOf(self)->ChangeSessionState(paused ? kSessionPaused : kSessionResumed);
}

void VornaConnectService::OnPlayerShutdown(const void* self)
{
    ServiceOf(self)->ChangeSessionState(kSessionStopped);
}

void VornaConnectService::OnSceneLoaded(const void* self, int32_t, int32_t loadMode)
{
    for (int32_t mode : kSessionStartLoadModes)
    {
        if (loadMode == mode)
        {
            ServiceOf(self)->ChangeSessionState(kSessionStarted);
            return;
        }
    }
}

void VornaConnectService::ChangeSessionState(int32_t state)
{
    if (state == m_State || (m_State == kSessionStopped && state != kSessionStarted))
        return;
    const uint64_t now = CloudWebService::GetCurrentTimeMs();
    m_State = state;
    if (state == kSessionStarted || state == kSessionResumed)
    {
        if (state == kSessionStarted)
        {
            m_SessionId = ReadPreference(kSessionIdKey);
            m_ElapsedMs = ReadPreference(kSessionElapsedKey);
            m_BackgroundMs = ReadPreference(kSessionBackgroundKey);
        }
        CheckHardwareStatsUpdate();
        m_LastStartMs = now;
        // A clock set back before the pause also begins a new session.
        if (m_SessionId == 0 || now - m_BackgroundMs > kSessionResumeWindowMs || m_ElapsedMs == 0)
        {
            m_ElapsedMs = 0;
            m_SessionId = GenerateSessionId();
            WritePreference(kSessionIdKey, m_SessionId);
            WritePreference(kSessionElapsedKey, m_ElapsedMs);
        }
    }
    else
    {
        // A clock set back adds nothing rather than wrapping around.
        m_ElapsedMs += now > m_LastStartMs ? now - m_LastStartMs : 0;
        m_BackgroundMs = now;
        WritePreference(kSessionElapsedKey, m_ElapsedMs);
        WritePreference(kSessionBackgroundKey, m_BackgroundMs);
        if (IsHardwareStatsEnabled())
            m_LastStatsTime = CloudWebService::GetCloudTimeSeconds();
    }
    GetEngineCallbackRegistry().sessionStateChanged.Invoke(state, m_SessionId, m_ElapsedMs);
}
}
