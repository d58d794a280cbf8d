// ChallengeManager: judges the current level's goals during a run on the rider's object: four
// score tiers, four tiers of a second value (the banked run score) and four designer-set
// challenges. Each goal reached sets a run flag; the run's flags are stored, as the level's
// twelve completion flags, when the run is saved. After a run it opens at most one item of the
// unlock list (or a special level) and asks for a review when a run completes all twelve goals.
#pragma once

#include <cstdint>

#include "Game/Scoring/ComboRecord.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
class LevelChallenge;
class LevelRecord;
class RiderController;
class ScoreManager;
class UIController;
class UnlockEntry;

class ChallengeManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChallengeManager, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kNoZone = 99;
    static constexpr int32_t kAnyZone = 0;

    void Start();
    // Sets (never clears) each run flag whose stored flag reads 1, and the stored challenges.
    void LoadStoredFlags();
    // Writes 1 under the level's flag key for each set run flag, A1–A4, B1–B4, C1–C4.
    void SaveChallengeProgress();
    // A new attempt: every run flag, counter and signal cleared, then the stored flags again.
    void ResetLevelState();
    void ResetZone();
    void MarkAllChallengesDone();

    // Level signals.
    void Arm() { armed = true; }
    void EnterZone() { inZone = true; }
    void SetZoneIndex(int32_t index) { zoneIndex = index; }
    void ClearZoneIndex() { zoneIndex = kNoZone; }

    // Checks; challenge numbers are 1–4, any other makes a check do nothing.
    void CheckScoreTiers(float value);
    void CheckSecondTiers(float value);
    void CheckCompletionChallenges();
    void CheckRiderStateChallenges();
    void CheckComboChallenge(int32_t number, int32_t kind, ComboRecord::List* combos);
    void CheckTrickCountChallenge(int32_t number);
    void CheckValueChallenge(int32_t number, int32_t value);
    void CheckTimeChallenge(int32_t number, float seconds);
    void CheckTrickRestrictionChallenge(int32_t number, System::Array* stats, float value);
    void CountEvent();
    void CompleteChallenge(int32_t number);

    // The item unlocked by this run, or an empty entry.
    Managed::Ref<UnlockEntry> CheckLevelChallenges();
    // The progress count with this run's new flags, when the progress count reads the level's.
    int32_t GetProjectedCount();
    // The first entry of the unlock list (null before the game data has built it).
    static Managed::Ref<UnlockEntry> GetFirstUnlock();

    bool get_Challenge1Done() const { return challengeStored[0]; }
    bool get_Challenge2Done() const { return challengeStored[1]; }
    bool get_Challenge3Done() const { return challengeStored[2]; }
    bool get_Challenge4Done() const { return challengeStored[3]; }
    void set_Challenge1Done(bool value) { challengeStored[0] = value; }
    void set_Challenge2Done(bool value) { challengeStored[1] = value; }
    void set_Challenge3Done(bool value) { challengeStored[2] = value; }
    void set_Challenge4Done(bool value) { challengeStored[3] = value; }
    // Challenge k (1–4) was stored before this run; false for any other number.
    bool IsChallengeStored(int32_t number) const;
    // Challenge k (1–4) is met: stored before this run or completed during it.
    bool IsChallengeMet(int32_t number) const;
    int32_t get_PointsToNextUnlock() const { return pointsToNextUnlock; }
    void set_PointsToNextUnlock(int32_t value) { pointsToNextUnlock = value; }

    // --- Fields, in declaration order ---
    Managed::Ref<LevelRecord> level;
    Managed::Ref<UIController> ui;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ScoreManager> score;
    bool scoreTierReached[4] = {};
    bool secondTierReached[4] = {};
    bool challengeDone[4] = {};
    bool armed = false;
    bool inZone = false;
    int32_t zoneIndex = kNoZone;
    int32_t comboCounts[4] = {};
    int32_t eventCount = 0;
    bool challengeStored[4] = {};
    int32_t pointsToNextUnlock = 0;

private:
    // Level challenge k (1–4) of the level; a missing level or slot raises NullReferenceException.
    LevelChallenge& Challenge(int32_t number);
    // Challenge k (1–4) is done this run, and the rider shows it.
    void MarkChallengeMet(int32_t number);
    void CheckTiers(float value, System::Array* thresholds, bool* reached, const char* const* terms);
    // The twelve run flags in storage order (A1–A4, B1–B4, C1–C4).
    bool* RunFlag(int32_t index);
    void ShowNotice(const char* term);
};
