// The engine side of VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard:
// managed strings become UTF-8 text and each call goes to the Game Center requests. A
// GcLeaderboard keeps its load's handle in its native-pointer field.
#include "Runtime/GameCenter/ScriptBindings/GameCenterPlatformBindings.h"

#include <string>
#include <vector>

#include "Runtime/GameCenter/GameCenterRequests.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace gamecenterplatformbindings
{
using namespace GameCenterRequests;

// Built from pointer and size, so a zero character inside the text does not cut it short.
std::string TextOf(ScriptingStringPtr text)
{
    const core::string utf8 = ScriptingStringToUTF8(text);
    return std::string(utf8.data(), utf8.size());
}

// Keeps order and duplicates: element i of the array becomes element i of the result.
std::vector<std::string> TextsOf(ScriptingArrayPtr texts)
{
    std::vector<std::string> result;
    const int32_t length = ScriptingArrayLength(texts);
    for (int32_t i = 0; i < length; ++i)
        result.push_back(TextOf(ScriptingArrayGetStringRef(texts, i)));
    return result;
}

void Internal_Authenticate() { GameCenterAuthenticate(); }
bool Internal_Authenticated() { return GameCenterAuthenticated(); }
// The temporary string lives until the end of the full expression, so c_str() stays valid while
// the managed string is made from it.
ScriptingStringPtr Internal_UserName() { return ScriptingStringNew(GameCenterUserName().c_str()); }
ScriptingStringPtr Internal_UserID() { return ScriptingStringNew(GameCenterUserID().c_str()); }
bool Internal_Underage() { return GameCenterUnderage(); }
ScriptingObjectPtr Internal_UserImage() { return GameCenterUserImage(); }
void Internal_LoadFriends() { GameCenterLoadFriends(); }
void Internal_LoadAchievementDescriptions() { GameCenterLoadAchievementDescriptions(); }
void Internal_LoadAchievements() { GameCenterLoadAchievements(); }
void Internal_ReportProgress(ScriptingStringPtr identifier, double progress) { GameCenterReportProgress(TextOf(identifier), progress); }
void Internal_ReportScore(int64_t score, ScriptingStringPtr board) { GameCenterReportScore(score, TextOf(board)); }
void Internal_LoadScores(ScriptingStringPtr board) { GameCenterLoadTopScore(TextOf(board)); }
void Internal_ShowAchievementsUI() { GameCenterShowAchievements(); }
// Names no board: null goes in its place, with the fixed time scope 2.
void Internal_ShowLeaderboardUI() { GameCenterShowLeaderboard(nullptr, 2); }
void Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr board, int32_t timeScope)
{
    // The local copy owns the characters handed on below, so that pointer is valid only until this
    // call returns. A null board stays null instead of turning into an empty name.
    const std::string text = TextOf(board);
    GameCenterShowLeaderboard(board != nullptr ? text.c_str() : nullptr, timeScope);
}
// Whether the array was null travels as its own flag, because a vector cannot tell a null array
// from an empty one.
void Internal_LoadUsers(ScriptingArrayPtr ids) { GameCenterLoadUsers(ids != nullptr, TextsOf(ids)); }
void Internal_ResetAllAchievements() { GameCenterResetAllAchievements(); }
void Internal_ShowDefaultAchievementBanner(bool shown) { GameCenterSetDefaultBanner(shown); }

// Gives whatever the native field holds, which is null after Leaderboard_Dispose; the requests
// that receive it have to accept null.
NativeLeaderboardHandle* HandleOf(ScriptingObjectPtr self)
{
    return static_cast<NativeLeaderboardHandle*>(GetCachedPtrFromScriptingObject(self));
}

void Leaderboard_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr board, int32_t from, int32_t count, ScriptingArrayPtr ids,
                            int32_t playerScope, int32_t timeScope)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    // A second load of the same object replaces the first, which then delivers nothing.
    GameCenterDisposeLeaderboard(HandleOf(self));
    // Cleared before the new load starts, so nothing that reads the field during the conversions
    // or the load reaches the disposed handle.
    SetCachedPtrInScriptingObject(self, nullptr);
    NativeLeaderboardHandle* handle =
        GameCenterLoadLeaderboard(self, TextOf(board), from, count, ids != nullptr, TextsOf(ids), playerScope, timeScope);
    // Loading and Dispose find the load only through this field, so the handle must be stored here
    // as soon as the request returns it.
    SetCachedPtrInScriptingObject(self, handle);
}

// A null object answers false without reading its field, unlike the load, which raises an
// exception.
bool Leaderboard_Loading(ScriptingObjectPtr self)
{
    return self != nullptr && GameCenterLeaderboardLoading(HandleOf(self));
}

void Leaderboard_Dispose(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    GameCenterDisposeLeaderboard(HandleOf(self));
    // Clearing the field makes a repeated Dispose pass null instead of the same handle again, and
    // Loading then asks about null too.
    SetCachedPtrInScriptingObject(self, nullptr);
}
}

void RegisterGameCenterPlatformBindings()
{
    using namespace gamecenterplatformbindings;
// One name serves as both the managed method's name and the native function's address:
// Internal_UserID registers the text ending in "GameCenterPlatform::Internal_UserID" with
// &Internal_UserID. Renaming either side alone breaks the match. The cast drops the function's
// type, so the compiler cannot check parameters and return type against the managed declaration;
// they must be kept equal by hand.
#define GAME_CENTER_PLATFORM_CALL(name) \
    RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name, reinterpret_cast<const void*>(&name))
    GAME_CENTER_PLATFORM_CALL(Internal_Authenticate);
    GAME_CENTER_PLATFORM_CALL(Internal_Authenticated);
    GAME_CENTER_PLATFORM_CALL(Internal_UserName);
    GAME_CENTER_PLATFORM_CALL(Internal_UserID);
    GAME_CENTER_PLATFORM_CALL(Internal_Underage);
    GAME_CENTER_PLATFORM_CALL(Internal_UserImage);
    GAME_CENTER_PLATFORM_CALL(Internal_LoadFriends);
    GAME_CENTER_PLATFORM_CALL(Internal_LoadUsers);
    GAME_CENTER_PLATFORM_CALL(Internal_LoadAchievementDescriptions);
    GAME_CENTER_PLATFORM_CALL(Internal_LoadAchievements);
    GAME_CENTER_PLATFORM_CALL(Internal_ReportProgress);
    GAME_CENTER_PLATFORM_CALL(Internal_ReportScore);
    GAME_CENTER_PLATFORM_CALL(Internal_LoadScores);
    GAME_CENTER_PLATFORM_CALL(Internal_ShowAchievementsUI);
    GAME_CENTER_PLATFORM_CALL(Internal_ShowLeaderboardUI);
    GAME_CENTER_PLATFORM_CALL(Internal_ShowSpecificLeaderboardUI);
    GAME_CENTER_PLATFORM_CALL(Internal_ResetAllAchievements);
    GAME_CENTER_PLATFORM_CALL(Internal_ShowDefaultAchievementBanner);
#undef GAME_CENTER_PLATFORM_CALL
}

void RegisterGcLeaderboardBindings()
{
    using namespace gamecenterplatformbindings;
    // Written out because the managed and native names differ here, such as Loading and
    // Leaderboard_Loading. These are instance methods, so each native function takes the managed
    // object as its first parameter, self.
    RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
                         reinterpret_cast<const void*>(&Leaderboard_LoadScores));
    RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", reinterpret_cast<const void*>(&Leaderboard_Loading));
    RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", reinterpret_cast<const void*>(&Leaderboard_Dispose));
}
