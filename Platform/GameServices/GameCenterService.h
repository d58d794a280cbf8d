// The game's binding over the local game-platform service (GameCenterKit.h): the local player's sign-in, achievements
// (the service store's file in the persistent data folder, a percent per identifier that only rises),
// leaderboard scores and views, completion banners. Results come back as events a frame later:
// the caller takes them from the queue on the main thread (TakeGameCenterEvent). Tests can make
// sign-in fail. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameCenterAchievementRecord
{
    std::string identifier;
    float percentComplete = 0.0f;
};

enum GameCenterEventKind
{
    kGameCenterNoEvent = 0,
    kGameCenterPlayerAuthenticated = 1,
    kGameCenterAchievementsLoaded = 2,
    kGameCenterAuthenticationFailed = 3,
};

struct GameCenterEvent
{
    GameCenterEventKind kind = kGameCenterNoEvent;
    // The player's achievements, for kGameCenterAchievementsLoaded.
    std::vector<GameCenterAchievementRecord> achievements;
};

// Queues the authenticated event (or the failure when tests asked for it).
void GameCenterAuthenticateLocalPlayer(bool showLoginIfNeeded);
bool GameCenterIsPlayerAuthenticated();
// A lower percent than the stored one keeps the stored one; the file is written at once.
void GameCenterReportAchievement(const std::string& identifier, float percent);
// Queues the loaded event; it carries the achievements as they are when the event is queued.
void GameCenterLoadAchievements();
void GameCenterShowCompletionBanners();
bool GameCenterCompletionBannersShown();
void GameCenterReportScore(const std::string& leaderboard, int64_t score);
void GameCenterShowLeaderboard(const std::string& leaderboard);

// The next event of an earlier frame, if any: events queued during this frame wait for
// GameCenterNextFrame, so a load is never answered within the call that asked for it.
bool TakeGameCenterEvent(GameCenterEvent& event);
void GameCenterNextFrame();

// What the service was asked for (tests, diagnostics).
struct GameCenterRecord
{
    std::vector<GameCenterAchievementRecord> reports;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<std::string> leaderboardViews;
    int32_t loads = 0;
};
const GameCenterRecord& GetGameCenterRecord();

// Tests: the achievements file (default "GameCenterAchievements.txt" in the documents folder;
// setting a path drops what was read and reads that file), the sign-in failure switch, and a
// reset of the session (sign-in, queue, record and banners).
void SetGameCenterAchievementsFile(const std::string& path);
void SetGameCenterAuthenticationFails(bool fails);
void ResetGameCenterSession();
