// VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the scripts' social platform over
// Game Center. A request keeps the script's callback in a static slot of the class and starts the
// engine's request; the engine answers by calling the static methods below by name, which turn its
// records into social objects and call the kept callback. The data requests first test that the
// local player is signed in and, when not, answer at once with an empty array or false. Only the
// latest callback of a kind is kept; the authentication callback is cleared once answered.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterRecords.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard;

// (bool success) → nothing.
class GameCenterBoolCallback : public System::MulticastDelegate
{
    VORNA_CLASS(GameCenterBoolCallback, System::MulticastDelegate)
};

// (array of social objects) → nothing.
class GameCenterArrayCallback : public System::MulticastDelegate
{
    VORNA_CLASS(GameCenterArrayCallback, System::MulticastDelegate)
};

class GameCenterPlatform : public System::Object
{
    VORNA_CLASS(GameCenterPlatform, System::Object)
public:
    void Construct() {}

    // --- Requests ---
    void AuthenticateLocalUser(GameCenterBoolCallback* callback);
    void LoadFriends(GameCenterBoolCallback* callback);
    void RequestAchievementDescriptions(GameCenterArrayCallback* callback);
    void RequestReportProgress(System::String* id, double progress, GameCenterBoolCallback* callback);
    void RequestAchievements(GameCenterArrayCallback* callback);
    void RequestReportScore(int64_t score, System::String* board, GameCenterBoolCallback* callback);
    void RequestScores(System::String* board, GameCenterArrayCallback* callback);
    // The board must be a SocialLeaderboard (InvalidCastException otherwise). Loads that finished
    // are disposed first, so the kept list does not grow for ever.
    void RequestLeaderboardScores(System::Object* board, GameCenterBoolCallback* callback);
    void RequestUsers(System::Array* userIDs, GameCenterArrayCallback* callback);
    bool IsLeaderboardLoading(System::Object* board);
    void ResetAllAchievementsWithCallback(GameCenterBoolCallback* callback);
    void ShowAchievementsScreen();
    void ShowLeaderboardScreen();
    void ShowLeaderboardById(System::String* board, int32_t timeScope);
    void SetDefaultAchievementBanner(bool enabled);
    // Made on first use; filled from the engine while it still has the default id and the player
    // is signed in.
    static Managed::Ref<SocialLocalUser> GetLocalUser();
    Managed::Ref<SocialLeaderboard> CreateLeaderboard();
    Managed::Ref<SocialAchievement> CreateAchievement();

    // --- What the engine calls by name ---
    static void AuthenticateCallbackWrapper(int32_t result);
    static void PopulateLocalUser();
    static void ClearAchievementDescriptions(int32_t size);
    static void ClearFriends(int32_t size);
    static void ClearUsers(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData record, int32_t index);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t index);
    static void TriggerAchievementDescriptionCallback();
    static void SetFriends(GcUserProfileData record, int32_t index);
    static void SetUser(GcUserProfileData record, int32_t index);
    static void SetFriendImage(Texture2D* texture, int32_t index);
    static void SetUserImage(Texture2D* texture, int32_t index);
    static void SafeSetUserImage(System::Array* profiles, Texture2D* texture, int32_t index);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void TriggerUsersCallbackWrapper();
    static void AchievementCallbackWrapper(System::Array* records);
    static void ScoreLoaderCallbackWrapper(System::Array* records);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool success);

    // The static slots as the class's static initialisation leaves them (no callbacks, empty
    // arrays and list, no local user).
    static void ResetStaticState();
    // The kept leaderboard loads (slot 14).
    static int32_t GetLeaderboardLoadCount();

private:
    static bool VerifyAuthentication();
    static void AnswerBool(GameCenterBoolCallback* callback, bool value);
    static void AnswerArray(GameCenterArrayCallback* callback, System::Array* array);
    static void ClearArray(int32_t slot, int32_t size);
    static void StoreProfile(int32_t slot, GcUserProfileData& record, int32_t index, const char* outOfRange);
};
}
