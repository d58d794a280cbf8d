/*
 * Collects what a run earns and sends it to the platform when SyncAchievements is called.
 * CheckAchievement gathers the identifiers of finished goals in earnedIds while the three counters
 * grow; SyncAchievements reports both and asks for a fresh list. That list arrives through
 * OnAchievementsLoaded in s_LoadedAchievements, which ReportAchievement consults before sending.
 * ClearPendingFlags empties the gathered state for the next attempt, so it has to come after
 * SyncAchievements or the run's results are lost.
 */
#include "Game/Progress/AchievementService.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameSingleton.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Services/GameCenterBinding.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

using Managed::Ref;

Ref<AchievementService> AchievementService::s_Instance;
Ref<System::Array> AchievementService::s_LoadedAchievements;

namespace achievementservice
{
template<class Handler>
Ref<Handler> HandlerFor(System::Object* target, const Managed::Class& klass, const char* method)
{
    // The lookup goes by registered name and its result is dereferenced at once, so the name must
    // be one the class registers with VORNA_METHOD below. Renaming a handler means changing the
    // string in Start too.
    const Managed::Method* found = klass.FindMethod(method);
    return Managed::Cast<Handler>(System::MulticastDelegate::Create(Handler::StaticClass(), target, *found).Get());
}
}

void AchievementService::Awake()
{
    gamesingleton::KeepFirst(s_Instance, this);
}

void AchievementService::Start()
{
    earnedIds.clear();
    // Both delegates are kept in fields so that OnDisable can hand the very same objects to the
    // Remove calls.
    m_AuthenticatedHandler = achievementservice::HandlerFor<GameCenterEventHandler>(this, GetClass(), "OnPlayerAuthenticated");
    // A null target, because OnAchievementsLoaded is static and touches only the static list.
    m_LoadedHandler = achievementservice::HandlerFor<AchievementsLoadedHandler>(nullptr, StaticClass(), "OnAchievementsLoaded");
    GameCenterBinding::AddPlayerAuthenticated(m_AuthenticatedHandler.Get());
    GameCenterBinding::AddAchievementsLoaded(m_LoadedHandler.Get());
    // Requested after subscribing, so the answer cannot arrive before there is a handler for it.
    GameCenterBinding::GetAchievements();
}

void AchievementService::OnDisable()
{
    // The handlers are null if the component is disabled before Start has run.
    if (m_AuthenticatedHandler)
        GameCenterBinding::RemovePlayerAuthenticated(m_AuthenticatedHandler.Get());
    if (m_LoadedHandler)
        GameCenterBinding::RemoveAchievementsLoaded(m_LoadedHandler.Get());
}

void AchievementService::OnPlayerAuthenticated()
{
    // The request made in Start may have gone out before the player was signed in, so the list is
    // asked for again.
    GameCenterBinding::GetAchievements();
    GameCenterBinding::ShowCompletionBannerForAchievements();
}

void AchievementService::OnAchievementsLoaded(System::Array* achievements)
{
    // Replaces the whole list, never merges. With null here ReportAchievement finds nothing to
    // compare with and sends everything.
    s_LoadedAchievements = achievements;
}

// Each goal sequence is compared with the whole of combos: a sequence of two matches only a list
// of exactly those two in that order, not a longer list containing them. A sequence left null or
// empty is met by an empty list. Null goals and null entries are skipped.
void AchievementService::CheckAchievement(ComboRecord::List* combos)
{
    const int32_t count = goals ? goals->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* goal = static_cast<AchievementGoal*>(goals->GetRef(i));
        if (goal == nullptr)
            continue;
        // A sequence once performed stays performed for the attempt.
        goal->doneA = goal->doneA || ComboMatches(goal->comboA.Get(), combos);
        goal->doneB = goal->doneB || ComboMatches(goal->comboB.Get(), combos);
        goal->doneC = goal->doneC || ComboMatches(goal->comboC.Get(), combos);
        if (!(goal->doneA && goal->doneB && goal->doneC))
            continue;
        const core::string identifier = System::String::ToUTF8(goal->achievementId.Get());
        bool earned = false;
        // The done flags stay set, so a finished goal reaches this point again on each later call;
        // the search keeps its identifier from being added twice.
        for (const core::string& id : earnedIds)
            earned = earned || id == identifier;
        if (!earned)
            earnedIds.push_back(identifier);
    }
}

// Starts a new attempt. Until it runs, a second SyncAchievements would add the same counters to
// the stored totals again.
void AchievementService::ClearPendingFlags()
{
    counterA = 0;
    counterB = 0;
    counterC = 0;
    const int32_t count = goals ? goals->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (auto* goal = static_cast<AchievementGoal*>(goals->GetRef(i)))
        {
            goal->doneA = false;
            goal->doneB = false;
            goal->doneC = false;
        }
    }
    earnedIds.clear();
}

void AchievementService::ReportAchievement(System::String* identifier, int32_t percent)
{
    // The local reference keeps this array alive and unchanged for the loop even if a load
    // replaces the static one meanwhile.
    const Ref<System::Array> loaded = s_LoadedAchievements;
    for (int32_t i = 0; loaded && i < loaded->GetLength(); ++i)
    {
        auto* achievement = static_cast<GameCenterAchievement*>(loaded->GetRef(i));
        // Only an exact 100 suppresses the report; an achievement loaded at 99 is sent again, as
        // is one absent from the list.
        if (achievement != nullptr && achievement->percentComplete == 100.0f && System::String::ToUTF8(achievement->identifier.Get()) ==
                                                                                   System::String::ToUTF8(identifier))
            return;
    }
    GameCenterBinding::ReportAchievement(identifier, float(percent));
}

void AchievementService::SyncAchievements()
{
    for (const core::string& identifier : earnedIds)
        ReportAchievement(System::String::New(identifier).Get(), 100);
    // Paired with kCumulative by position: counterA belongs to its first entry. The table must not
    // have more entries than this array, as index is not checked.
    const int32_t counters[] = {counterA, counterB, counterC};
    int32_t index = 0;
    for (const GameNames::Achievements::Cumulative& cumulative : GameNames::Achievements::kCumulative)
    {
        const Ref<System::String> totalKey = System::String::New(cumulative.totalKey);
        // With 40 stored and a counter of 3 the new total is 43; against a goal of 200 that is
        // 21.5, reported as 21. A total of 0 is stored but not reported.
        const int32_t total = CloudPrefs::GetInt(totalKey.Get()) + counters[index++];
        CloudPrefs::SetInt(totalKey.Get(), total);
        // Single precision, truncated toward zero; totals past the goal report above 100.
        if (total != 0)
            ReportAchievement(System::String::New(cumulative.identifier).Get(),
                              static_cast<int32_t>(float(total) / float(cumulative.goal) * 100.0f));
    }
    // Refreshes the loaded list, so that what has just reached 100 is recognised by later reports.
    GameCenterBinding::GetAchievements();
}

VORNA_CLASS_BEGIN(AchievementGoal, "", "AchievementGoal", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(achievementId).Public();
    VORNA_FIELD(comboA).Public();
    VORNA_FIELD(comboB).Public();
    VORNA_FIELD(comboC).Public();
    VORNA_FIELD(doneA).Public();
    VORNA_FIELD(doneB).Public();
    VORNA_FIELD(doneC).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AchievementService, "", "AchievementService", GetGameAssembly, Managed::kClassPublic)
    c.Static("Instance", &Self::s_Instance);
    c.Static("loadedAchievements", &Self::s_LoadedAchievements);
    // The field is declared as a plain Array, so the element class is named here; the casts to
    // AchievementGoal in the loops above depend on it.
    VORNA_FIELD(goals).Public().Type(Managed::ClassOf<AchievementGoal>::Get().GetArrayClass());
    VORNA_FIELD(counterA);
    VORNA_FIELD(counterB);
    VORNA_FIELD(counterC);
    VORNA_FIELD(m_AuthenticatedHandler);
    VORNA_FIELD(m_LoadedHandler);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnPlayerAuthenticated);
    VORNA_METHOD(OnAchievementsLoaded);
    VORNA_METHOD(CheckAchievement);
    VORNA_METHOD(ComboMatches);
    VORNA_METHOD(ClearPendingFlags);
    VORNA_METHOD(SyncAchievements);
    VORNA_METHOD(ReportAchievement);
    VORNA_METHOD(AddCounterA);
    VORNA_METHOD(AddCounterB);
    VORNA_METHOD(AddCounterC);
VORNA_CLASS_END
