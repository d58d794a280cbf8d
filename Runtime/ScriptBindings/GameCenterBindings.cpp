// Engine side of the game-platform binding (GameCenterBinding of the game's assembly) over the
// local game-services stand-in. Events are taken one at a time; the achievements of the last
// taken loaded event are read as two parallel arrays.
#include <string>

#include "Platform/GameServices/GameCenterService.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace gamecenterbindings
{
// A single slot for the whole process, created on first use. TakeEvent overwrites it and the two
// array getters read it, so script has to fetch both arrays before taking the next event.
GameCenterEvent& LastTakenEvent()
{
    static GameCenterEvent s_Event;
    return s_Event;
}

std::string TextOf(ScriptingStringPtr text)
{
    const core::string utf8 = ICallString::ToUTF8(text);
    return std::string(utf8.data(), utf8.size());
}

void authenticateLocalPlayer(bool showLoginIfNeeded)
{
    GameCenterAuthenticateLocalPlayer(showLoginIfNeeded);
}

bool isPlayerAuthenticated()
{
    return GameCenterIsPlayerAuthenticated();
}

void reportAchievement(ScriptingStringPtr identifier, float percent)
{
    GameCenterReportAchievement(TextOf(identifier), percent);
}

void getAchievements()
{
    // Returns nothing to the script; loaded achievements are read later, from an event obtained
    // through TakeEvent.
    GameCenterLoadAchievements();
}

void showCompletionBannerForAchievements()
{
    GameCenterShowCompletionBanners();
}

void reportScore(int64_t score, ScriptingStringPtr leaderboard)
{
    // The service takes the leaderboard first and the score second, the reverse of the managed
    // call.
    GameCenterReportScore(TextOf(leaderboard), score);
}

void showLeaderboard(ScriptingStringPtr leaderboard)
{
    GameCenterShowLeaderboard(TextOf(leaderboard));
}

int32_t TakeEvent()
{
    GameCenterEvent& event = LastTakenEvent();
    // When nothing is taken the slot is reset, so achievements of an earlier event cannot be read
    // again and the kind returned is that of a default event.
    if (!TakeGameCenterEvent(event))
        event = GameCenterEvent();
    return event.kind;
}

// Index i here and in GetEventAchievementPercents means the same achievement: with two records,
// identifiers[1] goes with percents[1]. This holds as long as no TakeEvent runs between the two
// calls.
ScriptingArrayPtr GetEventAchievementIdentifiers()
{
    const std::vector<GameCenterAchievementRecord>& achievements = LastTakenEvent().achievements;
    Managed::Ref<System::Array> identifiers = System::Array::NewOf<Managed::Ref<System::String>>(static_cast<int64_t>(achievements.size()));
    // The new string's temporary reference lasts until the end of the statement, so the string is
    // still held while it is stored.
    for (size_t i = 0; i < achievements.size(); ++i)
        identifiers->SetRef(static_cast<int32_t>(i), System::String::New(achievements[i].identifier.c_str()).Get());
    // Hands the array over to the caller instead of letting the local reference drop it on return.
    return identifiers.Detach();
}

ScriptingArrayPtr GetEventAchievementPercents()
{
    const std::vector<GameCenterAchievementRecord>& achievements = LastTakenEvent().achievements;
    Managed::Ref<System::Array> percents = System::Array::NewOf<float>(static_cast<int64_t>(achievements.size()));
    // Floats are values, so they are written straight into the array's storage without a reference
    // store.
    for (size_t i = 0; i < achievements.size(); ++i)
        percents->At<float>(static_cast<int32_t>(i)) = achievements[i].percentComplete;
    return percents.Detach();
}
}

void RegisterGameCenterBindings()
{
    using namespace gamecenterbindings;
// One token gives both the registered string and the function's address, so renaming a function
// also changes the managed name it answers to.
#define GAME_CENTER_CALL(name) RegisterInternalCall("GameCenterBinding::" #name, reinterpret_cast<const void*>(&name))
    GAME_CENTER_CALL(authenticateLocalPlayer);
    GAME_CENTER_CALL(isPlayerAuthenticated);
    GAME_CENTER_CALL(reportAchievement);
    GAME_CENTER_CALL(getAchievements);
    GAME_CENTER_CALL(showCompletionBannerForAchievements);
    GAME_CENTER_CALL(reportScore);
    GAME_CENTER_CALL(showLeaderboard);
    GAME_CENTER_CALL(TakeEvent);
    GAME_CENTER_CALL(GetEventAchievementIdentifiers);
    GAME_CENTER_CALL(GetEventAchievementPercents);
#undef GAME_CENTER_CALL
}
