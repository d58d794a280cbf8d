/*
 * Answers the game's requests from one in-memory session and hands the results back as events. A
 * request puts its event in the queued list, GameCenterNextFrame moves that list to the ready one,
 * and TakeGameCenterEvent pops the oldest ready event, so nothing arrives unless the frame step
 * runs. Achievements are kept in the shared store instead, and are read and changed under its
 * lock. Scores are passed on to GameCenterKitReportScore.
 */
#include "Platform/GameServices/GameCenterService.h"

#include <cmath>
#include <ctime>

#include "Platform/GameServices/GameCenterKit.h"
#include "Runtime/Utilities/Logging.h"

namespace gamecenterservice
{
// Read and written without a lock, which is why the functions here must stay on one thread; only
// the store behind StoreScope is shared.
struct GameCenterState
{
    bool authenticated = false;
    // Outlives ResetGameCenterSession, so a test that sets it must also clear it.
    bool authenticationFails = false;
    bool bannersShown = false;
    // Events of earlier frames, and those queued during this one.
    std::vector<GameCenterEvent> ready;
    std::vector<GameCenterEvent> queued;
    GameCenterRecord record;
};

GameCenterState& State()
{
    // Built on the first call, so code that runs during static initialization can use it too.
    static GameCenterState s_State;
    return s_State;
}

// The achievements live in the service's store, which the engine's Game Center layer reads too.
class StoreScope
{
public:
    // The destructor unlocks on each way out of the scope, early returns included. Copying is
    // deleted because a copy would unlock a second time.
    StoreScope() { LockGameCenterStore(); }
    ~StoreScope() { UnlockGameCenterStore(); }
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;
};

std::vector<GameCenterAchievementRecord> StoredAchievements()
{
    // The list is copied while the lock is held, so the caller can keep the result after the store
    // changes. Percents narrow from the store's double to the event's float.
    StoreScope scope;
    std::vector<GameCenterAchievementRecord> achievements;
    for (const GameCenterStoredAchievement& stored : GetGameCenterStore().Achievements())
        achievements.push_back({stored.identifier, static_cast<float>(stored.percentComplete)});
    return achievements;
}

void Queue(GameCenterEventKind kind)
{
    GameCenterEvent event;
    event.kind = kind;
    State().queued.push_back(event);
}
}


void GameCenterAuthenticateLocalPlayer(bool)
{
    // The flag changes within this call, while the event that reports it waits for the next frame.
    // The argument is ignored.
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    state.authenticated = !state.authenticationFails;
    gamecenterservice::Queue(state.authenticated ? kGameCenterPlayerAuthenticated : kGameCenterAuthenticationFailed);
}

bool GameCenterIsPlayerAuthenticated()
{
    return gamecenterservice::State().authenticated;
}

void GameCenterReportAchievement(const std::string& identifier, float percent)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    // Recorded before the check, so the record also shows reports that are refused.
    state.record.reports.push_back({identifier, percent});
    // The achievements file separates its columns by whitespace and its reader skips a percent
    // that is not finite, so such a report could not be read back.
    if (!IsGameCenterWord(identifier) || !std::isfinite(percent))
    {
        LogMessage(FormatString("The achievement report for \"%s\" is refused", identifier.c_str()).c_str(), 0, __FILE__, __LINE__,
                   kLogModeWarning);
        return;
    }
    // Held until the function ends: the reference below points into the store's own list, and the
    // save must write the list just changed.
    gamecenterservice::StoreScope scope;
    GameCenterStore& store = GetGameCenterStore();
    std::vector<GameCenterStoredAchievement>& achievements = store.Achievements();
    const int64_t now = static_cast<int64_t>(time(nullptr));
    bool found = false;
    for (GameCenterStoredAchievement& achievement : achievements)
    {
        if (achievement.identifier == identifier)
        {
            found = true;
            // With 40 stored, a report of 25 or 40 keeps both the percent and its date, while 60
            // replaces both.
            if (percent > achievement.percentComplete)
                achievement = {identifier, percent, now};
        }
    }
    if (!found)
        achievements.push_back({identifier, percent, now});
    // Runs even when the percent did not rise.
    store.SaveAchievements();
}

void GameCenterLoadAchievements()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    ++state.record.loads;
    GameCenterEvent event;
    event.kind = kGameCenterAchievementsLoaded;
    // A snapshot of this moment: a report made later in the same frame is stored but is not in
    // this event.
    event.achievements = gamecenterservice::StoredAchievements();
    state.queued.push_back(event);
}

void GameCenterShowCompletionBanners()
{
    gamecenterservice::State().bannersShown = true;
}

bool GameCenterCompletionBannersShown()
{
    return gamecenterservice::State().bannersShown;
}

void GameCenterReportScore(const std::string& leaderboard, int64_t score)
{
    gamecenterservice::State().record.scores.emplace_back(leaderboard, score);
    // Into the service's store, where the scripts' Game Center boards rank it.
    GameCenterKitReportScore(leaderboard, score, [](const std::string&) {});
}

void GameCenterShowLeaderboard(const std::string& leaderboard)
{
    // Only notes the request; no screen is opened from here.
    gamecenterservice::State().record.leaderboardViews.push_back(leaderboard);
}

bool TakeGameCenterEvent(GameCenterEvent& event)
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    // The caller's event is left as it was when none is ready.
    if (state.ready.empty())
        return false;
    event = std::move(state.ready.front());
    state.ready.erase(state.ready.begin());
    return true;
}

void GameCenterNextFrame()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    // Appended behind events not yet taken, so a frame that takes none loses nothing and the order
    // of requests is kept.
    for (GameCenterEvent& event : state.queued)
        state.ready.push_back(std::move(event));
    // Moving the events out leaves empty shells in the list; without the clear they would be
    // delivered again on the next frame.
    state.queued.clear();
}

const GameCenterRecord& GetGameCenterRecord()
{
    return gamecenterservice::State().record;
}

void SetGameCenterAchievementsFile(const std::string& path)
{
    // Locked because changing the path empties the achievement list that other threads may be
    // using.
    gamecenterservice::StoreScope scope;
    GetGameCenterStore().SetAchievementsPath(path);
}

void SetGameCenterAuthenticationFails(bool fails)
{
    gamecenterservice::State().authenticationFails = fails;
}

void ResetGameCenterSession()
{
    gamecenterservice::GameCenterState& state = gamecenterservice::State();
    // Stored achievements and the sign-in failure switch are not part of the reset.
    state.authenticated = false;
    state.bannersShown = false;
    state.ready.clear();
    state.queued.clear();
    state.record = GameCenterRecord();
}
