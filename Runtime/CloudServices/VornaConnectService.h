// The play session the connect services report: started when the player's first scene has loaded,
// paused and resumed with the player, stopped at shut-down. A session keeps its 63-bit id across
// pauses and restarts shorter than 30 minutes, through three preferences; every change is
// announced on the engine's session-state notification.
#pragma once

#include <cstdint>

class WWW;

namespace VornaEngine::Connect
{
enum SessionState : int32_t
{
    kSessionStopped = 0,
    kSessionStarted = 1,
    kSessionPaused = 2,
    kSessionResumed = 3,
};

// A background stretch longer than this begins a new session.
inline constexpr uint64_t kSessionResumeWindowMs = 1800000;

inline constexpr const char kSessionIdKey[] = "vorna.player_sessionid";
inline constexpr const char kSessionElapsedKey[] = "vorna.player_session_elapsed_time";
inline constexpr const char kSessionBackgroundKey[] = "vorna.player_session_background_time";

class VornaConnectService
{
public:
    // Lets the statistics update in flight go.
    ~VornaConnectService();

    // Hears the player's pause, its shut-down and scene loads.
    void RegisterCallbacks();
    void UnregisterCallbacks();

    void ChangeSessionState(int32_t state);

    int32_t GetState() const { return m_State; }
    uint64_t GetSessionId() const { return m_SessionId; }
    uint64_t GetElapsedMs() const { return m_ElapsedMs; }
    WWW* GetStatsRequest() const { return m_StatsRequest; }

    // The short statistics update at a start or resume more than 1800 s after the last pause.
    void CheckHardwareStatsUpdate();
    void SendHardwareStatsUpdate();

private:
    static void OnPlayerPauseChanged(const void* self, bool paused);
    static void OnPlayerShutdown(const void* self);
    static void OnSceneLoaded(const void* self, int32_t scene, int32_t loadMode);

    bool m_Registered = false;
    int32_t m_State = kSessionStopped;
    uint64_t m_SessionId = 0;
    uint64_t m_ElapsedMs = 0;
    uint64_t m_LastStartMs = 0;
    uint64_t m_BackgroundMs = 0;
    // Seconds of the last pause or stop while statistics are on; 0 sends at the next start.
    int64_t m_LastStatsTime = 0;
    WWW* m_StatsRequest = nullptr;
};

// One xorshift128 step seeded from the seed: a positive id below 2^63 whose low word is the step's
// result and whose high word is the same without its top bit.
uint64_t GenerateSessionId(uint32_t seed);
// Seeded from the low 32 bits of the monotonic clock in nanoseconds.
uint64_t GenerateSessionId();
}
