// The Game Center requests of scripts: sign-in, the local player's answers, friends and users,
// achievement descriptions, achievements, progress, reset, scores, leaderboard loads and the
// two screens. Without the service every request answers at once with its failure value.
// Main thread. (A namespace of their own: the game's binding has functions of the same names.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

// One GcLeaderboard's load. It lives while its managed object holds it or a completion still
// needs it; a disposed one delivers nothing.
struct NativeLeaderboard
{
    bool boardCreated = false;
    bool loading = false;
    bool disposed = false;
    // A strong handle on the managed GcLeaderboard; freed by Dispose.
    ScriptingGCHandle owner = 0;
};
using NativeLeaderboardRef = std::shared_ptr<NativeLeaderboard>;

// The handle a GcLeaderboard keeps in its native field.
struct NativeLeaderboardHandle
{
    NativeLeaderboardRef record;
};

namespace GameCenterRequests
{
void GameCenterAuthenticate();
bool GameCenterAuthenticated();
std::string GameCenterUserName();
std::string GameCenterUserID();
bool GameCenterUnderage();
ScriptingObjectPtr GameCenterUserImage();
void GameCenterLoadFriends();
// hasIDs false for a null array.
void GameCenterLoadUsers(bool hasIDs, const std::vector<std::string>& ids);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double progress);
void GameCenterResetAllAchievements();
void GameCenterReportScore(int64_t score, const std::string& board);
void GameCenterLoadTopScore(const std::string& board);
void GameCenterShowAchievements();
void GameCenterShowLeaderboard(const char* board, int32_t timeScope);
void GameCenterSetDefaultBanner(bool shown);

NativeLeaderboardHandle* GameCenterLoadLeaderboard(ScriptingObjectPtr owner, const std::string& board, int32_t from, int32_t count,
                                                   bool hasIDs, const std::vector<std::string>& ids, int32_t playerScope,
                                                   int32_t timeScope);
bool GameCenterLeaderboardLoading(const NativeLeaderboardHandle* handle);
void GameCenterDisposeLeaderboard(NativeLeaderboardHandle* handle);

// Tests: the process-wide request state as at start (cache, banner flag, flags).
void ResetGameCenterRequestState();
}
