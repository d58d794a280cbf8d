// The score manager's part of the level's objectives: set-up from the level record, the two
// objectives that need live data (a trick held for some seconds, tricks chained in one combo)
// with their HUD label, the walk over the objectives at every banked combo, and the best score.
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"

using gamerequire::Require;
using Managed::Ref;
using System::String;
namespace ScoringNames = GameNames::Scoring;

namespace scoreobjectives
{
constexpr float kNewBestNoticeSeconds = 0.4f;


// Setup loads and SubmitHighScore stores through this one key builder, so a change to it would
// leave previously saved bests unread.
Ref<String> BestScoreKey(String* levelKey)
{
    return String::New(String::ToUTF8(levelKey) + ScoringNames::kBestScoreSuffix);
}

// Objective k+1 of the current level record; a missing record or slot raises.
LevelChallenge& Objective(int32_t k)
{
    LevelRecord& level = Require(GameDataManager::Instance().CurrentLevelData);
    return Require(static_cast<LevelChallenge*>(Require(level.challenges).GetRef(k)));
}
}

void ScoreManager::Setup()
{
    rider = Require(GetTransform()).GetComponent<RiderController>();
    Ref<VornaEngine::GameObject> uiObject = VornaEngine::GameObject::Find(String::New(ScoringNames::kUIObjectName).Get());
    ui = Require(uiObject).GetComponent<UIController>();
    challenges = GetComponent<ChallengeManager>();
    levelKey = GameDataManager::Instance().ActiveLevelKey;
    Require(currentRecord).tricks = Managed::New<ComboRecord::TrickList>();
    // A blank trick stands in for the previous one, because CloseOnGroupChange raises on a null
    // lastTrick when the first trick arrives.
    lastTrick = Managed::New<TrickInfo>();
    bestScore = CloudPrefs::GetInt(scoreobjectives::BestScoreKey(levelKey.Get()).Get());
    objectiveKinds = System::Array::NewOf<int32_t>(kObjectiveCount);
    // Without a level record the kinds stay 0, which matches none of the type codes, as those
    // begin at 1.
    if (GameDataManager::Instance().CurrentLevelData)
    {
        for (int32_t k = 0; k < kObjectiveCount; ++k)
            objectiveKinds->At<int32_t>(k) = scoreobjectives::Objective(k).type;
    }
    for (int32_t k = 0; k < kObjectiveCount; ++k)
        if (objectiveKinds->At<int32_t>(k) == LevelChallenge::kTime)
            objectiveTrickTypes[k] = scoreobjectives::Objective(k).trickId;
}

bool ScoreManager::ObjectiveFinished(int32_t k)
{
    ChallengeManager& judge = Require(challenges);
    // The stored check numbers objectives from 1 and challengeDone from 0, so k = 0 asks for
    // challenge 1 and slot 0.
    return judge.IsChallengeStored(k + 1) || judge.challengeDone[k];
}

bool ScoreManager::ObjectiveOpen(int32_t k)
{
    if (!GameDataManager::Instance().ObjectivesEnabled)
        return true;
    ChallengeManager& judge = Require(challenges);
    // For k = 2, challenges 1 and 2 must both be stored; for k = 0 the loop is empty and the
    // objective is open. Since challengeDone is not consulted, finishing one objective in this run
    // does not by itself open the next.
    for (int32_t number = 1; number <= k; ++number)
        if (!judge.IsChallengeStored(number))
            return false;
    return true;
}

void ScoreManager::UpdateObjectiveTimers(float frameTime)
{
    RiderController& riderState = Require(rider);
    // These are the conditions under which Update advances linkedElapsed, so objective time and
    // scoring time pause together.
    if (!linkedActive || riderState.get_HeldTrickC() || riderState.get_StateFlag56())
        return;
    for (int32_t k = 0; k < kObjectiveCount; ++k)
    {
        if (lastTrickType != objectiveTrickTypes[k] || ObjectiveFinished(k))
            continue;
        objectiveTimeShown = true;
        // Time adds up over separate holds in a run: 1.5 seconds now and 2 later make 3.5. Banking
        // a trick leaves this timer alone, and ResetScore clears it.
        objectiveTimers[k] += frameTime;
        Require(ui).ShowObjectiveTime(objectiveTimers[k]);
    }
}

void ScoreManager::UpdateComboLengthLabel()
{
    if (comboActive)
    {
        System::Array& kinds = Require(objectiveKinds);
        for (int32_t k = 0; k < kObjectiveCount; ++k)
        {
            // Only the chain the rider can meet now: in order, a later one waits its turn.
            if (kinds.At<int32_t>(k) != LevelChallenge::kValue || ObjectiveFinished(k) || !ObjectiveOpen(k))
                continue;
            Require(ui).ShowObjectiveCount(trickCount);
            objectiveCountShown = true;
            // There is one label, so the first chain objective that is open and unfinished takes
            // it.
            break;
        }
    }
    else if (objectiveCountShown)
    {
        objectiveCountShown = false;
        Require(ui).ClearObjectiveLabel();
    }
}

// Expects the state FinishCombo leaves: the run score already includes this combo and its last
// record is closed, but its points, multiplier and trick count are not yet reset.
void ScoreManager::CheckObjectives()
{
    RiderController& riderState = Require(rider);
    ChallengeManager& judge = Require(challenges);
    riderState.set_ObjectivesStarted(true);
    const bool gated = GameDataManager::Instance().ObjectivesEnabled;
    System::Array& kinds = Require(objectiveKinds);
    for (int32_t i = 0; i < kObjectiveCount; ++i)
    {
        const int32_t number = i + 1;
        // With objectives enabled, objective n waits for objective n − 1 to be completed before the run.
        if (!ObjectiveOpen(i))
            return;
        const int32_t kind = kinds.At<int32_t>(i);
        switch (kind)
        {
            case LevelChallenge::kCombo:
            case LevelChallenge::kArmedCombo:
            case LevelChallenge::kConditionCombo:
            case LevelChallenge::kZoneCombo:
            case LevelChallenge::kRepeatedCombo:
                judge.CheckComboChallenge(number, kind, closedRecords.Get());
                break;
            case LevelChallenge::kTrickCount:
                judge.CheckTrickCountChallenge(number);
                break;
            case LevelChallenge::kValue:
                judge.CheckValueChallenge(number, trickCount);
                break;
            case LevelChallenge::kTrickRestriction:
                judge.CheckTrickRestrictionChallenge(number, counters.Get(), float(runScore));
                break;
            case LevelChallenge::kTime:
                judge.CheckTimeChallenge(number, objectiveTimers[i]);
                break;
            // Finish, rider-state and counted-event objectives land here along with kind 0; this
            // walk does not judge them.
            default:
                break;
        }
    }
    judge.ResetZone();
    if (riderState.get_InZoneA())
        riderState.set_InZoneA(false);
    riderState.set_StateFlag39(false);
    Require(AchievementService::s_Instance).CheckAchievement(closedRecords.Get());
    // With objectives enabled, the score tiers also wait for challenge 4.
    if (gated && !judge.get_Challenge4Done())
        return;
    // The first tiers judge this combo alone, by its product before truncation, while the second
    // judge the whole run including it.
    judge.CheckScoreTiers(multiplier * comboPoints);
    judge.CheckSecondTiers(float(runScore));
}

void ScoreManager::SubmitHighScore()
{
    // Equalling the best is not a new best: 5000 against 5000 stops here.
    if (runScore <= bestScore)
        return;
    GameDataManager& data = GameDataManager::Instance();
    // A key too short to hold the prefix names no leaderboard: nothing is reported or stored, and
    // the caller's run end goes on.
    core::string id;
    if (!GameDataManager::LeaderboardId(data.ActiveLevelKey.Get(), id))
        return;
    Ref<String> board = String::New(id.c_str());
    // One modifier with a nonzero setting is enough to stop, and this comes before the report so
    // that neither the leaderboard nor the stored best is touched.
    for (const char* modifier : ScoringNames::kModifierKeys)
        if (VornaEngine::PlayerPrefs::GetIntOrZero(String::New(modifier).Get()) != 0)
            return;
    GameCenterBinding::ReportScore(int64_t(runScore), board.Get());
    Require(ui).ShowNotice(String::New(ScoringNames::kNewBestNotice).Get(), scoreobjectives::kNewBestNoticeSeconds);
    CloudPrefs::SetInt(scoreobjectives::BestScoreKey(data.ActiveLevelKey.Get()).Get(), runScore);
    // Keeps the cached best in step with the stored one, so a second call with the same run score
    // ends at the first test.
    bestScore = runScore;
}
