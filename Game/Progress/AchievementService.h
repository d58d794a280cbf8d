// AchievementService: the persistent singleton that turns a run into platform achievements.
// Combo goals are earned by performing their three combo sequences within one attempt; three
// counters add to cumulative totals in the cloud-mirrored store at the run's end, each reported
// as its percent of a fixed goal. Achievements the last load showed at 100 % are not sent again.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Scoring/ComboRecord.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
class GameCenterEventHandler;
class AchievementsLoadedHandler;

class AchievementGoal : public System::Object
{
    VORNA_CLASS(AchievementGoal, System::Object)
public:
    Managed::Ref<System::String> achievementId;
    // The three sequences to perform.
    Managed::Ref<ComboRecord::List> comboA;
    Managed::Ref<ComboRecord::List> comboB;
    Managed::Ref<ComboRecord::List> comboC;
    bool doneA;
    bool doneB;
    bool doneC;
};

class AchievementService : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AchievementService, VornaEngine::GameBehaviour)
public:
    static Managed::Ref<AchievementService> s_Instance;
    // GameCenterAchievement[] of the last completed load; null before one.
    static Managed::Ref<System::Array> s_LoadedAchievements;

    void Awake();
    void Start();
    void OnDisable();
    void OnPlayerAuthenticated();
    static void OnAchievementsLoaded(System::Array* achievements);
    // The run's combos: marks the goals' sequences performed, earns complete goals once.
    void CheckAchievement(ComboRecord::List* combos);
    // Whether a goal's combo sequence is the one performed (the challenges' combo rule).
    static bool ComboMatches(ComboRecord::List* a, ComboRecord::List* b) { return ComboRecord::ListsMatch(a, b); }
    void ClearPendingFlags();
    void SyncAchievements();
    static void ReportAchievement(System::String* identifier, int32_t percent);
    void AddCounterA() { ++counterA; }
    void AddCounterB() { ++counterB; }
    void AddCounterC() { ++counterC; }

    // AchievementGoal[] (designer-set).
    Managed::Ref<System::Array> goals;
    std::vector<core::string> earnedIds;
    int32_t counterA;
    int32_t counterB;
    int32_t counterC;

private:
    Managed::Ref<GameCenterEventHandler> m_AuthenticatedHandler;
    Managed::Ref<AchievementsLoadedHandler> m_LoadedHandler;
};
