/*
 * Passes the game's requests to the native service and brings its answers back as events. Requests
 * go straight through an internal call, but only after Acts has accepted the platform. Answers
 * take the other way: DispatchEvents polls the native side until it has no more, builds the
 * managed achievement records where needed and invokes the static handler lists. A request's
 * result is therefore seen only once a later dispatch runs, and only by handlers subscribed by
 * then.
 */
#include "Game/Services/GameCenterBinding.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"

using Managed::InternalCall;
using Managed::Ref;

// Each list is one multicast delegate, null while it has no handler, which is why DispatchEvents
// tests it before invoking.
Ref<GameCenterEventHandler> GameCenterBinding::s_PlayerAuthenticated;
Ref<AchievementsLoadedHandler> GameCenterBinding::s_AchievementsLoaded;
// Negative means "ask the application"; zero and above replace its answer.
int32_t GameCenterBinding::s_PlatformForTests = -1;

namespace gamecenterbinding
{
// The codes TakeEvent returns. They must agree with the native side, and zero is reserved for
// "nothing waiting" because it ends the dispatch loop.
enum
{
    kEventNone = 0,
    kEventPlayerAuthenticated = 1,
    kEventAchievementsLoaded = 2,
};

// Combine hands back the joined list as a plain multicast delegate, so it is cast to the handler's
// type again and the caller must store the result over its old list.
template<class Handler>
Ref<Handler> Combined(Handler* list, Handler* handler)
{
    Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(list, handler);
    return Managed::Cast<Handler>(combined.Get());
}

template<class Handler>
Ref<Handler> Removed(Handler* list, Handler* handler)
{
    Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(list, handler);
    return Managed::Cast<Handler>(rest.Get());
}

// Joins two parallel native arrays into records: entry i of the percents belongs to entry i of the
// identifiers. Identifiers "a", "b" with percents 50, 100 give the records ("a", 50) and ("b",
// 100). The identifiers alone set the length, so the percents must have at least as many entries.
Ref<System::Array> TakenAchievements()
{
    static InternalCall<System::Array*()> s_Identifiers("GameCenterBinding::GetEventAchievementIdentifiers()");
    static InternalCall<System::Array*()> s_Percents("GameCenterBinding::GetEventAchievementPercents()");
    Ref<System::Array> identifiers = s_Identifiers();
    Ref<System::Array> percents = s_Percents();
    Ref<System::Array> achievements = System::Array::NewOf<Ref<GameCenterAchievement>>(identifiers->GetLength());
    for (int32_t i = 0; i < identifiers->GetLength(); ++i)
    {
        Ref<GameCenterAchievement> achievement = Managed::New<GameCenterAchievement>();
        achievement->identifier = static_cast<System::String*>(identifiers->GetRef(i));
        achievement->percentComplete = percents->At<float>(i);
        achievements->SetRef(i, achievement.Get());
    }
    return achievements;
}
}


// The test platform wins when set: 31 makes the binding act on any machine, 0 stops it even on the
// phone, and -1 leaves the choice to the application's platform.
bool GameCenterBinding::Acts()
{
    return ActsOnPlatform(s_PlatformForTests >= 0 ? s_PlatformForTests : VornaEngine::Application::GetPlatform());
}

void GameCenterBinding::AuthenticateLocalPlayer(bool showLoginIfNeeded)
{
    // Here the call object is built on the first entry on every platform; only the call itself
    // waits for Acts. The operations below follow the same pattern.
    static InternalCall<void(bool)> s_Call("GameCenterBinding::authenticateLocalPlayer(System.Boolean)");
    if (Acts())
        s_Call(showLoginIfNeeded);
}

bool GameCenterBinding::IsPlayerAuthenticated()
{
    static InternalCall<bool()> s_Call("GameCenterBinding::isPlayerAuthenticated()");
    // The short circuit answers false on other platforms without asking the service.
    return Acts() && s_Call();
}

void GameCenterBinding::ReportAchievement(System::String* identifier, float percent)
{
    static InternalCall<void(System::String*, float)> s_Call("GameCenterBinding::reportAchievement(System.String,System.Single)");
    if (Acts())
        s_Call(identifier, percent);
}

void GameCenterBinding::GetAchievements()
{
    static InternalCall<void()> s_Call("GameCenterBinding::getAchievements()");
    if (Acts())
        s_Call();
}

void GameCenterBinding::ShowCompletionBannerForAchievements()
{
    static InternalCall<void()> s_Call("GameCenterBinding::showCompletionBannerForAchievements()");
    if (Acts())
        s_Call();
}

void GameCenterBinding::ReportScore(int64_t score, System::String* leaderboard)
{
    static InternalCall<void(int64_t, System::String*)> s_Call("GameCenterBinding::reportScore(System.Int64,System.String)");
    if (Acts())
        s_Call(score, leaderboard);
}

void GameCenterBinding::ShowLeaderboard(System::String* leaderboard)
{
    static InternalCall<void(System::String*)> s_Call("GameCenterBinding::showLeaderboard(System.String)");
    if (Acts())
        s_Call(leaderboard);
}

// Subscribing is not tied to the platform, so callers can add and remove handlers without testing
// it first.
void GameCenterBinding::AddPlayerAuthenticated(GameCenterEventHandler* handler)
{
    s_PlayerAuthenticated = gamecenterbinding::Combined(s_PlayerAuthenticated.Get(), handler);
}

void GameCenterBinding::RemovePlayerAuthenticated(GameCenterEventHandler* handler)
{
    s_PlayerAuthenticated = gamecenterbinding::Removed(s_PlayerAuthenticated.Get(), handler);
}

void GameCenterBinding::AddAchievementsLoaded(AchievementsLoadedHandler* handler)
{
    s_AchievementsLoaded = gamecenterbinding::Combined(s_AchievementsLoaded.Get(), handler);
}

void GameCenterBinding::RemoveAchievementsLoaded(AchievementsLoadedHandler* handler)
{
    s_AchievementsLoaded = gamecenterbinding::Removed(s_AchievementsLoaded.Get(), handler);
}

// Takes events one by one until the code is zero: the codes 1, 2, 0 run the sign-in handlers, then
// the achievement handlers, then stop. An unknown code is taken and dropped. Events raised while
// handlers run are picked up in the same loop if the native side queues them before it reports
// zero.
void GameCenterBinding::DispatchEvents()
{
    static InternalCall<int32_t()> s_Take("GameCenterBinding::TakeEvent()");
    for (int32_t kind = s_Take(); kind != gamecenterbinding::kEventNone; kind = s_Take())
    {
        if (kind == gamecenterbinding::kEventPlayerAuthenticated)
        {
            // The local reference keeps the list being invoked alive and unchanged when a handler
            // subscribes or unsubscribes during the call, since that replaces the static.
            const Ref<GameCenterEventHandler> handlers = s_PlayerAuthenticated;
            if (handlers)
                handlers->Invoke(nullptr);
        }
        else if (kind == gamecenterbinding::kEventAchievementsLoaded)
        {
            // Fetched before the handler test, so the native arrays are read for this event even
            // when nobody is subscribed.
            Ref<System::Array> achievements = gamecenterbinding::TakenAchievements();
            const Ref<AchievementsLoadedHandler> handlers = s_AchievementsLoaded;
            // One slot per parameter of the handler's Invoke. The slot holds a bare pointer, so
            // the reference above must live until the call returns.
            void* arguments[] = {achievements.Get()};
            if (handlers)
                handlers->Invoke(arguments);
        }
    }
}

// Handlers run inside this update, so slow work in one of them delays the frame.
void GameCenterEventManager::Update()
{
    GameCenterBinding::DispatchEvents();
}

VORNA_CLASS_BEGIN(GameCenterAchievement, "", "GameCenterAchievement", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(identifier).Public();
    VORNA_FIELD(percentComplete).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GameCenterEventHandler, "", "GameCenterEventHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AchievementsLoadedHandler, "", "AchievementsLoadedHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(System::Array*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GameCenterBinding, "", "GameCenterBinding", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.Static("playerAuthenticated", &Self::s_PlayerAuthenticated);
    c.Static("achievementsLoaded", &Self::s_AchievementsLoaded);
    VORNA_METHOD(AuthenticateLocalPlayer);
    VORNA_METHOD(IsPlayerAuthenticated);
    VORNA_METHOD(ReportAchievement);
    VORNA_METHOD(GetAchievements);
    VORNA_METHOD(ShowCompletionBannerForAchievements);
    VORNA_METHOD(ReportScore);
    VORNA_METHOD(ShowLeaderboard);
    VORNA_METHOD(DispatchEvents);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GameCenterEventManager, "", "GameCenterEventManager", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END
