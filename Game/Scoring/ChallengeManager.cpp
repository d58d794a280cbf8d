/*
 * Compares what happens in a run with the goals in the level's record and keeps the results as
 * flags. Start settles which level is active and loads its stored flags into the run flags, so
 * goals reached earlier count as reached and raise no second notice. The checks then set further
 * run flags, show a notice or mark the rider, and SaveChallengeProgress writes the set flags back.
 * GetProjectedCount looks for run flags not stored yet, so it has to run before that save to see
 * what is new; CheckLevelChallenges calls it and opens unlocks from the result.
 */
#include "Game/Scoring/ChallengeManager.h"

#include <vector>

#include "Game/Flow/LevelSelect.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/SceneManagement/Scene.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;
using Managed::Ref;
using System::String;
namespace ChallengeNames = GameNames::Challenges;

namespace challengemanager
{
// Guards each use of number - 1 as an index into the four-element arrays.
bool IsChallengeNumber(int32_t number)
{
    return number >= 1 && number <= 4;
}


// The active level's flag key of flag index (0–11, storage order).
Ref<String> FlagKey(int32_t index)
{
    // The active key is read afresh on every call, so if the active level changes between load and
    // save, the flags go to the new level's keys.
    return String::New(String::ToUTF8(GameDataManager::Instance().ActiveLevelKey.Get()) + GameDataManager::FlagSuffix(index));
}

bool StoredFlagSet(int32_t index)
{
    return CloudPrefs::GetInt(FlagKey(index).Get()) == 1;
}

// Searches the list in order and gives null for a key without an entry; CheckLevelChallenges hands
// that result straight to its caller.
Ref<UnlockEntry> FindUnlock(const char* key)
{
    for (const Ref<UnlockEntry>& entry : GameDataManager::Instance().GetUnlocks())
        if (String::ToUTF8(entry->key.Get()) == key)
            return entry;
    return nullptr;
}
}

void ChallengeManager::Start()
{
    Ref<VornaEngine::GameObject> uiObject = VornaEngine::GameObject::Find(String::New(GameNames::Scoring::kUIObjectName).Get());
    ui = Require(uiObject).GetComponent<UIController>();
    rider = GetComponent<RiderController>();
    score = GetComponent<ScoreManager>();
    GameDataManager& data = GameDataManager::Instance();
    // With no level chosen, a special level plays under its own key, its scene's name; any
    // other scene its default level.
    if (!data.CurrentLevelData)
    {
        Ref<String> key = LevelSelect::IsSpecialLevelScene() ? VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName()
                                                              : String::New(GameDataManager::LevelKey(data.defaultArea, data.defaultLevel));
        data.PlayLevel(key.Get(), data.defaultArea);
    }
    // Read only after PlayLevel has had its chance to choose a level. The flag keys are built from
    // the active level's key, so loading has to wait for it too.
    level = data.CurrentLevelData;
    LoadStoredFlags();
}

// Maps a storage index to its group and place: index 6 gives 6 / 4 = 1 and 6 % 4 = 2, so
// secondTierReached[2]. The pointer leads to the live field, and callers write through it; the
// index must be 0–11, as nothing checks it.
bool* ChallengeManager::RunFlag(int32_t index)
{
    bool* groups[] = {scoreTierReached, secondTierReached, challengeDone};
    return &groups[index / 4][index % 4];
}

void ChallengeManager::LoadStoredFlags()
{
    for (int32_t i = 0; i < GameDataManager::kFlagsPerLevel; ++i)
        if (challengemanager::StoredFlagSet(i))
            *RunFlag(i) = true;
    // Indices 8–11 are the challenges again. This second copy keeps apart what was stored earlier
    // from what the run itself completes, which challengeDone mixes.
    for (int32_t k = 0; k < 4; ++k)
        if (challengemanager::StoredFlagSet(8 + k))
            challengeStored[k] = true;
}

void ChallengeManager::SaveChallengeProgress()
{
    // Only set flags are written, so a run cannot take back a goal that is already stored.
    for (int32_t i = 0; i < GameDataManager::kFlagsPerLevel; ++i)
        if (*RunFlag(i))
            CloudPrefs::SetInt(challengemanager::FlagKey(i).Get(), 1);
    // The training scenes' objectives are the training level's challenges done, kept under the
    // level's key (the objective hint reads them there) and every training scene's (the controls'
    // layout does): the lessons share the level, so the next lesson's scene starts at its own
    // objective.
    if (!GameDataManager::Instance().ObjectiveScene)
        return;
    std::vector<core::string> keys = {String::ToUTF8(GameDataManager::Instance().ActiveLevelKey.Get())};
    for (const char* scene : GameNames::UIManager::kTrainingScenes)
        keys.push_back(core::string(GameNames::UIManager::kObjectiveKeyPrefix) + scene);
    for (const core::string& key : keys)
        for (int32_t k = 0; k < 4; ++k)
            if (challengeDone[k])
                CloudPrefs::SetInt(String::New(key + GameNames::Hud::kObjectiveFlagSuffixes[k]).Get(), 1);
}

// Clearing has to come before LoadStoredFlags, which only sets flags; the other way round the
// stored goals would be lost for this attempt. The points to the next unlock are not touched.
void ChallengeManager::ResetLevelState()
{
    zoneIndex = kNoZone;
    for (int32_t k = 0; k < 4; ++k)
    {
        scoreTierReached[k] = secondTierReached[k] = challengeDone[k] = challengeStored[k] = false;
        comboCounts[k] = 0;
    }
    armed = inZone = false;
    eventCount = 0;
    LoadStoredFlags();
    Require(AchievementService::s_Instance).ClearPendingFlags();
}

// Clears the zone signals alone; an armed signal and the combo counts stay.
void ChallengeManager::ResetZone()
{
    zoneIndex = kNoZone;
    inZone = false;
}

// Sets the flags with no notice and no mark on the rider. challengeStored stays as it was, so
// IsChallengeStored does not change, while the next save writes all four.
void ChallengeManager::MarkAllChallengesDone()
{
    for (bool& done : challengeDone)
        done = true;
}

bool ChallengeManager::IsChallengeStored(int32_t number) const
{
    // The range test stands first so that a number such as 0 or 5 is never used as an index.
    return challengemanager::IsChallengeNumber(number) && challengeStored[number - 1];
}

bool ChallengeManager::IsChallengeMet(int32_t number) const
{
    return challengemanager::IsChallengeNumber(number) && challengeDone[number - 1];
}

// Numbers start at 1 and slots at 0, so challenge 1 is slot 0. The cast is unchecked: the array
// must hold LevelChallenge objects, and callers pass 1–4.
LevelChallenge& ChallengeManager::Challenge(int32_t number)
{
    System::Array& slots = Require(Require(level).challenges);
    return Require(static_cast<LevelChallenge*>(slots.GetRef(number - 1)));
}

void ChallengeManager::ShowNotice(const char* term)
{
    Require(ui).ShowUnlockNotice(TermLocalizer::GetTranslation(String::New(term).Get()).Get());
}

// Shared by both tier lists. It expects at least four thresholds in rising order and passes a tier
// only above its threshold, not at it. With 1000, 2000, 3000 and 4000, a value of 2500 stops at
// index 1, sets tiers 0 and 1 and shows one notice, for tier 1; a later 2600 finds nothing new.
void ChallengeManager::CheckTiers(float value, System::Array* thresholds, bool* reached, const char* const* terms)
{
    Require(thresholds);
    // From the highest tier down: the first one passed and not yet reached sets itself and those below.
    int32_t tier = 3;
    for (; tier >= 0; --tier)
        if (value > float(thresholds->At<int32_t>(tier)) && !reached[tier])
            break;
    // The loop ran out at -1: no tier is both passed and still open.
    if (tier < 0)
        return;
    for (int32_t k = 0; k <= tier; ++k)
        reached[k] = true;
    ShowNotice(terms[tier]);
    Require(rider).set_ChallengeMet(true);
}

void ChallengeManager::CheckScoreTiers(float value)
{
    CheckTiers(value, Require(level).scoreTiers.Get(), scoreTierReached, ChallengeNames::kScoreTierTerms);
}

void ChallengeManager::CheckSecondTiers(float value)
{
    CheckTiers(value, Require(level).secondTiers.Get(), secondTierReached, ChallengeNames::kSecondTierTerms);
}

// Safe to call repeatedly: a challenge already done, in this run or loaded from storage, shows no
// second notice.
void ChallengeManager::CompleteChallenge(int32_t number)
{
    const core::string term = core::string(ChallengeNames::kChallengeTermPrefix) + std::to_string(number).c_str() +
                              ChallengeNames::kChallengeTermSuffix;
    if (!challengemanager::IsChallengeNumber(number) || challengeDone[number - 1])
        return;
    challengeDone[number - 1] = true;
    ShowNotice(term.c_str());
    Require(rider).set_ChallengeMet(true);
}

// The silent counterpart of CompleteChallenge: no notice, no range check and no test for an
// earlier completion, so the rider is marked again each time. Its callers loop over 1–4.
void ChallengeManager::MarkChallengeMet(int32_t number)
{
    challengeDone[number - 1] = true;
    Require(rider).set_ChallengeMet(true);
}

// Marks every slot of this type, not just the first. All four slots are read, so all must be
// filled.
void ChallengeManager::CheckCompletionChallenges()
{
    for (int32_t k = 1; k <= 4; ++k)
    {
        if (Challenge(k).type == LevelChallenge::kFinishLevel)
            MarkChallengeMet(k);
    }
}

void ChallengeManager::CheckRiderStateChallenges()
{
    for (int32_t k = 1; k <= 4; ++k)
    {
        const LevelChallenge& challenge = Challenge(k);
        // The jump count must be equal at the moment of the check: with a riderValue of 5, a sixth
        // jump no longer meets it.
        if (challenge.type == LevelChallenge::kRiderState && challenge.riderValue == Require(rider).get_JumpCount())
            MarkChallengeMet(k);
    }
}

// The caller's kind, not the type in the challenge, picks the gate. A closed gate returns before
// the combos are compared; a kind without a gate goes straight to the comparison.
void ChallengeManager::CheckComboChallenge(int32_t number, int32_t kind, ComboRecord::List* combos)
{
    switch (kind)
    {
        case LevelChallenge::kZoneCombo:
            // Challenge 2 needs zone index 2 or the any-zone value 0; the reset value 99 fits no
            // challenge.
            if (!inZone || (zoneIndex != number && zoneIndex != kAnyZone))
                return;
            break;
        case LevelChallenge::kConditionCombo:
            // ZoneCameraTrigger raises this flag when it takes a photo.
            if (!Require(rider).get_StateFlag39())
                return;
            break;
        case LevelChallenge::kArmedCombo:
            if (!armed)
                return;
            // The signal is spent by this check, matching or not.
            armed = false;
            break;
        default:
            break;
    }
    if (!challengemanager::IsChallengeNumber(number) || !ComboRecord::ListsMatch(Challenge(number).requiredCombos.Get(), combos))
        return;
    if (kind != LevelChallenge::kRepeatedCombo)
    {
        CompleteChallenge(number);
        return;
    }
    // Counts the match for this challenge, then compares all four counts with their slots'
    // repetitions. With 3 repetitions, the third match takes the count from 2 to 3 and completes
    // it. The test for at least 1 keeps a slot with no matches and 0 repetitions from completing.
    ++comboCounts[number - 1];
    for (int32_t k = 1; k <= 4; ++k)
        if (comboCounts[k - 1] >= 1 && comboCounts[k - 1] == Challenge(k).repetitions)
            CompleteChallenge(k);
}

void ChallengeManager::CheckTrickCountChallenge(int32_t number)
{
    if (!challengemanager::IsChallengeNumber(number) || challengeDone[number - 1])
        return;
    const LevelChallenge& challenge = Challenge(number);
    // Reaching the count is enough: a trickCount of 5 is met at 5, not at 4.
    if (Require(score).GetCounter(challenge.trickId) >= challenge.trickCount)
        CompleteChallenge(number);
}

void ChallengeManager::CheckValueChallenge(int32_t number, int32_t value)
{
    // Unlike the score tiers, a value equal to the threshold passes. The done test comes before
    // the level's slot is read.
    if (challengemanager::IsChallengeNumber(number) && !challengeDone[number - 1] && float(value) >= Challenge(number).threshold)
        CompleteChallenge(number);
}

void ChallengeManager::CheckTimeChallenge(int32_t number, float seconds)
{
    if (challengemanager::IsChallengeNumber(number) && !challengeDone[number - 1] && seconds >= Challenge(number).timeThreshold)
        CompleteChallenge(number);
}

// Needs the minimum value first, then applies one of three rules to the run's counters: allowed
// categories, only the listed tricks, or none of the listed tricks. An allowed category takes
// precedence, and the trick list is then not read.
void ChallengeManager::CheckTrickRestrictionChallenge(int32_t number, System::Array* stats, float value)
{
    if (!challengemanager::IsChallengeNumber(number) || challengeDone[number - 1])
        return;
    const LevelChallenge& challenge = Challenge(number);
    if (float(challenge.minimumValue) > value)
        return;
    System::Array& counts = Require(stats);
    const bool allowed[] = {challenge.allowCategory1, challenge.allowCategory2, challenge.allowCategory3};
    bool passes = true;
    // A category that is not allowed must have a tally of 0. With only category 2 allowed,
    // counters 60 and 62 must be 0 while 61 may hold anything.
    if (allowed[0] || allowed[1] || allowed[2])
    {
        // Counters 60–62 tally categories 1–3.
        for (int32_t c = 0; c < 3; ++c)
            passes = passes && (allowed[c] || counts.At<int32_t>(60 + c) < 1);
    }
    else
    {
        System::Array& listed = Require(challenge.tricks);
        auto isListed = [&listed](int32_t type) {
            for (int32_t i = 0; i < listed.GetLength(); ++i)
                if (listed.At<int32_t>(i) == type)
                    return true;
            return false;
        };
        if (challenge.onlyListedTricks)
        {
            // Each counter above 0 must belong to a listed trick. The category tallies 60–62 are
            // exempt, as they are not tricks themselves. With an empty list, any other counter in
            // use fails the challenge.
            for (int32_t t = 0; t < counts.GetLength() && passes; ++t)
                passes = counts.At<int32_t>(t) == 0 || isListed(t) || (t >= 60 && t <= 62);
        }
        else
        {
            // Here the list names forbidden tricks, so one use of a listed trick fails and an
            // empty list passes.
            for (int32_t i = 0; i < listed.GetLength() && passes; ++i)
                passes = counts.At<int32_t>(listed.At<int32_t>(i)) < 1;
        }
    }
    if (passes)
        CompleteChallenge(number);
}

// Counts every event, even when no challenge is waiting, and credits the lowest-numbered open
// challenge of the counted type.
void ChallengeManager::CountEvent()
{
    ++eventCount;
    int32_t picked = 0;
    for (int32_t k = 1; k <= 4 && picked == 0; ++k)
        if (Challenge(k).type == LevelChallenge::kCountedEvent && !challengeDone[k - 1])
            picked = k;
    // Challenges open in sequence: picking 3 reads challengeStored[1], which is challenge 2.
    // Completing a challenge here does not set that array, so a completion in this run does not
    // open the next one by itself.
    if (picked == 0 || !GameDataManager::Instance().ObjectivesEnabled || (picked >= 2 && !challengeStored[picked - 2]))
        return;
    Require(ui).ShowObjectiveProgress(eventCount);
    if (eventCount >= 2)
    {
        CompleteChallenge(picked);
        Require(rider).set_ObjectivesStarted(true);
    }
}

// More than a getter: each call also updates the review prompt in the UI, so the UI must have been
// found.
int32_t ChallengeManager::GetProjectedCount()
{
    const int32_t total = GameDataManager::CountCompletedChallenges();
    // A level outside the count (the training, a special level) adds none of its flags to it.
    const bool counted = GameDataManager::IsCountedLevel(GameDataManager::Instance().ActiveLevelKey.Get());
    int32_t added = 0;
    bool allSet = true;
    for (int32_t i = 0; i < GameDataManager::kFlagsPerLevel; ++i)
    {
        allSet = allSet && *RunFlag(i);
        if (*RunFlag(i) && !challengemanager::StoredFlagSet(i))
            ++added;
    }
    // With all twelve set but none new, the level was complete before this run, and no review is
    // asked for.
    if (allSet && added > 0)
        Require(ui).AskForReview();
    else
        Require(ui).ResetRateButtons();
    // With 40 stored and 3 new flags, a counted level gives 43 and any other 40.
    return counted ? total + added : total;
}

// Opens one thing per call, special levels first. Each opening is stored before returning, so a
// later call moves on to the next one.
Ref<UnlockEntry> ChallengeManager::CheckLevelChallenges()
{
    const int32_t projected = GetProjectedCount();
    const core::string scene = String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get());
    const char* const specialLevels[] = {GameNames::Progress::kSpecialLevel1, GameNames::Progress::kSpecialLevel2,
                                         GameNames::Progress::kSpecialLevel3, GameNames::Progress::kSpecialLevel4};
    for (int32_t j = 0; j < 4; ++j)
    {
        Ref<String> key = String::New(specialLevels[j]);
        // Challenge 4 counts here even if it was loaded from storage, so the level can still open
        // on a later run in its gate scene.
        if (scene == ChallengeNames::kSpecialGateScenes[j] && challengeDone[3] && CloudPrefs::GetInt(key.Get()) == 0)
        {
            CloudPrefs::SetInt(key.Get(), 1);
            return challengemanager::FindUnlock(specialLevels[j]);
        }
    }
    const std::vector<Ref<UnlockEntry>>& unlocks = GameDataManager::Instance().GetUnlocks();
    for (size_t i = 0; i < unlocks.size(); ++i)
    {
        UnlockEntry& entry = Require(unlocks[i]);
        // Skips entries that are out of reach or already open. With requirements 5, 10 and 20, a
        // projected count of 12 and the first one open, the second opens now.
        if (entry.requiredCount > projected || CloudPrefs::GetInt(entry.key.Get()) == 1)
            continue;
        CloudPrefs::SetInt(entry.key.Get(), 1);
        // The gap between neighbouring entries, 20 - 10 = 10 in that case, and 0 after the last.
        // If nothing opens, the earlier value stays.
        pointsToNextUnlock = i + 1 < unlocks.size() ? Require(unlocks[i + 1]).requiredCount - entry.requiredCount : 0;
        return unlocks[i];
    }
    // A run that opens nothing gets a new entry instead of null; its three text fields share one
    // string.
    Ref<UnlockEntry> none = Managed::New<UnlockEntry>();
    none->key = none->titleTerm = none->textTerm = String::New("");
    return none;
}

Ref<UnlockEntry> ChallengeManager::GetFirstUnlock()
{
    GameDataManager* data = GameDataManager::GetInstance();
    // An empty list gives null as well, since front() must not be called on an empty vector.
    return data != nullptr && !data->GetUnlocks().empty() ? data->GetUnlocks().front() : Ref<UnlockEntry>();
}

// The four-element arrays, the private helpers, IsChallengeStored and IsChallengeMet are not
// registered here.
VORNA_CLASS_BEGIN(ChallengeManager, "", "ChallengeManager", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(level);
    VORNA_FIELD(ui);
    VORNA_FIELD(rider);
    VORNA_FIELD(score);
    VORNA_FIELD(armed);
    VORNA_FIELD(inZone);
    VORNA_FIELD(zoneIndex);
    VORNA_FIELD(eventCount);
    VORNA_FIELD(pointsToNextUnlock);
    VORNA_METHOD(Start);
    VORNA_METHOD(LoadStoredFlags);
    VORNA_METHOD(SaveChallengeProgress);
    VORNA_METHOD(ResetLevelState);
    VORNA_METHOD(ResetZone);
    VORNA_METHOD(MarkAllChallengesDone);
    VORNA_METHOD(Arm);
    VORNA_METHOD(EnterZone);
    VORNA_METHOD(SetZoneIndex);
    VORNA_METHOD(ClearZoneIndex);
    VORNA_METHOD(CheckScoreTiers);
    VORNA_METHOD(CheckSecondTiers);
    VORNA_METHOD(CheckCompletionChallenges);
    VORNA_METHOD(CheckRiderStateChallenges);
    VORNA_METHOD(CheckComboChallenge);
    VORNA_METHOD(CheckTrickCountChallenge);
    VORNA_METHOD(CheckValueChallenge);
    VORNA_METHOD(CheckTimeChallenge);
    VORNA_METHOD(CheckTrickRestrictionChallenge);
    VORNA_METHOD(CountEvent);
    VORNA_METHOD(CompleteChallenge);
    VORNA_METHOD(CheckLevelChallenges);
    VORNA_METHOD(GetProjectedCount);
    VORNA_METHOD(GetFirstUnlock);
    VORNA_METHOD(get_Challenge1Done);
    VORNA_METHOD(get_Challenge2Done);
    VORNA_METHOD(get_Challenge3Done);
    VORNA_METHOD(get_Challenge4Done);
    VORNA_METHOD(set_Challenge1Done);
    VORNA_METHOD(set_Challenge2Done);
    VORNA_METHOD(set_Challenge3Done);
    VORNA_METHOD(set_Challenge4Done);
    VORNA_METHOD(get_PointsToNextUnlock);
    VORNA_METHOD(set_PointsToNextUnlock);
VORNA_CLASS_END
