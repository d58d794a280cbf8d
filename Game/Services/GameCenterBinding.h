// GameCenterBinding: the game's binding to the game-platform service (sign-in, achievements,
// leaderboards, banners). Every operation acts only on the platforms that have the service (the
// phone, 8, and the television box, 31) and does nothing elsewhere. The service's answers arrive
// as events that DispatchEvents hands to the subscribed handlers on the main thread; the
// binding's event manager (GameCenterEventManager) dispatches once a frame.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}

class GameCenterAchievement : public System::Object
{
    VORNA_CLASS(GameCenterAchievement, System::Object)
public:
    Managed::Ref<System::String> identifier;
    float percentComplete;
};

// () → nothing.
class GameCenterEventHandler : public System::MulticastDelegate
{
    VORNA_CLASS(GameCenterEventHandler, System::MulticastDelegate)
};

// (GameCenterAchievement[] achievements) → nothing.
class AchievementsLoadedHandler : public System::MulticastDelegate
{
    VORNA_CLASS(AchievementsLoadedHandler, System::MulticastDelegate)
};

class GameCenterBinding : public System::Object
{
    VORNA_CLASS(GameCenterBinding, System::Object)
public:
    static bool ActsOnPlatform(int32_t platform) { return platform == 8 || platform == 31; }
    // Tests: the platform the binding takes the application to run on (-1: the application's).
    static void SetPlatformForTests(int32_t platform) { s_PlatformForTests = platform; }

    static void AuthenticateLocalPlayer(bool showLoginIfNeeded);
    static bool IsPlayerAuthenticated();
    static void ReportAchievement(System::String* identifier, float percent);
    // Asynchronous: the achievements-loaded event brings the list.
    static void GetAchievements();
    static void ShowCompletionBannerForAchievements();
    static void ReportScore(int64_t score, System::String* leaderboard);
    static void ShowLeaderboard(System::String* leaderboard);

    static void AddPlayerAuthenticated(GameCenterEventHandler* handler);
    static void RemovePlayerAuthenticated(GameCenterEventHandler* handler);
    static void AddAchievementsLoaded(AchievementsLoadedHandler* handler);
    static void RemoveAchievementsLoaded(AchievementsLoadedHandler* handler);
    // Hands every waiting event of the service to its handlers, in order.
    static void DispatchEvents();

    static Managed::Ref<GameCenterEventHandler> s_PlayerAuthenticated;
    static Managed::Ref<AchievementsLoadedHandler> s_AchievementsLoaded;

private:
    static bool Acts();
    static int32_t s_PlatformForTests;
};

// The binding's event manager: a behaviour that dispatches the service's events each frame.
class GameCenterEventManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GameCenterEventManager, VornaEngine::GameBehaviour)
public:
    void Update();
};
