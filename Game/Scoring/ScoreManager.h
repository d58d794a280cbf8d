// ScoreManager: turns the tricks of a run into points on the rider's object. Consecutive tricks
// chain into a combo whose multiplier grows by 0.2 per chained trick; each trick's points are
// divided by how often its type was already scored in the run; lasting tricks and spins earn
// points per second; the combo is cut into records at every change of trick group and banked
// (points times multiplier, truncated) into the run score when the rider lands, or dropped when
// the rider halts. Per-type counters of the run feed the level's objectives; at the run's end the
// run score is reported and stored when it beats the level's best. Everything shown goes through
// the UI manager. All arithmetic is 32-bit ints and floats, evaluated in the order written.
#pragma once

#include <cstdint>

#include "Game/Scoring/ComboRecord.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
class ChallengeManager;
class RiderController;
class UIController;

class ScoreManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScoreManager, VornaEngine::GameBehaviour)
public:
    // Trick type codes scoring tells apart.
    static constexpr int32_t kFlipA = 0;
    static constexpr int32_t kFlipB = 19;
    static constexpr int32_t kSpinPlus = 65;
    static constexpr int32_t kSpinMinus = 43;
    static constexpr int32_t kHalfSpinPlus = 39;
    static constexpr int32_t kHalfSpinMinus = 42;
    static constexpr int32_t kCounterCount = 100;
    // Counters 60–62 tally the tricks of categories 1–3.
    static constexpr int32_t kCategoryCounter = 59;
    static constexpr int32_t kObjectiveCount = 4;

    void Construct();
    // Set-up runs at the start message (the game data and the UI manager's object exist by then).
    void Start() { Setup(); }
    void Setup();

    // --- The trick operations ---
    // A flip, scored at once.
    void AddTrick(TrickInfo* trick);
    // A one-shot trick, scored at once and listed.
    void BeginTrick(TrickInfo* trick);
    // A repeat of the last one-shot trick: swaps the listed trick and adds the repeat's points
    // (on an empty list the trick is appended).
    void ReplaceLastTrick(TrickInfo* trick);
    // A trick scored over time: a first share now, then the linked timer.
    void BeginLinkedTrick(TrickInfo* trick);
    // The timed and held tricks: the linked timer at the trick's points per second.
    void BeginTimedTrick(TrickInfo* trick);
    void BeginHeldTrick(TrickInfo* trick) { BeginTimedTrick(trick); }
    // Shows, then banks the linked timer into the combo; the End forms bank without showing.
    void CommitTimedTrick();
    void EndTimedTrick() { BankLinkedTimer(); }
    void EndHeldTrick() { BankLinkedTimer(); }
    // A spin starts, turns once more, ends (banking its timer).
    void BeginTypedTrick(TrickInfo* trick);
    void ContinueTypedTrick(TrickInfo* trick);
    void EndTypedTrick();
    // Drops the running combo without banking.
    void StartCombo();
    // Clears the run (at every restart of the bike).
    void ResetScore();
    int32_t get_RunScore() const { return runScore; }
    int32_t get_BestCombo() const { return bestCombo; }
    // counters[index]; outside 0–99 raises IndexOutOfRangeException.
    int32_t GetCounter(int32_t index);

    void Update();
    Managed::Enumerator EndComboRoutine();
    Managed::Enumerator ClearScoreDisplay();
    void FinishCombo();

    // --- The run's objectives and the best score ---
    // At the end of each banked combo: the level's objective checks, the achievements, the tiers.
    void CheckObjectives();
    // At the run's end: a run score above the level's best is reported and stored, unless a
    // gameplay modifier is on or the level key is too short to name a leaderboard.
    void SubmitHighScore();

    // --- Fields, in declaration order ---
    Managed::Ref<ComboRecord> currentRecord;
    Managed::Ref<ComboRecord::List> closedRecords;
    Managed::Ref<RiderController> rider;
    // int32[100]: per trick type, how often it was scored this run.
    Managed::Ref<System::Array> counters;
    float objectiveTimers[kObjectiveCount] = {};
    int32_t objectiveTrickTypes[kObjectiveCount] = {};
    bool objectiveTimeShown = false;
    bool objectiveCountShown = false;
    float linkedElapsed = 0.0f;
    bool linkedActive = false;
    bool comboActive = false;
    float spinElapsed = 0.0f;
    bool spinActive = false;
    float spinRate = 0.0f;
    float comboPoints = 0.0f;
    int32_t lastTrickType = 0;
    int32_t linkedRate = 0;
    int32_t runScore = 0;
    float multiplier = 0.0f;
    int32_t trickCount = 0;
    int32_t bestScore = 0;
    bool clearPending = false;
    int32_t bestCombo = 0;
    Managed::Ref<TrickInfo> lastTrick;
    Managed::Ref<UIController> ui;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<System::String> levelKey;
    // int32[4]: the kind of objective 1–4 (0 without a level record).
    Managed::Ref<System::Array> objectiveKinds;

private:
    float RepeatDivisor(TrickInfo& trick);
    void CountTrick(TrickInfo& trick);
    void ChainTrick(TrickInfo& trick);
    void LinkTrick(TrickInfo& trick);
    void UpdateComboCounters(TrickInfo& trick);
    void CloseCombo();
    // Closes the current record when the last trick's group (zero or not) differs from the new one's.
    void CloseOnGroupChange(bool newGroupIsZero);
    // The first trick of a combo: the popup is kept and the combo runs.
    void OpenCombo();
    void StopCountdown();
    void BankLinkedTimer();
    // Both timers stopped and cleared, the linked rate 0.
    void ResetTimers();
    // The combo's end, banked or dropped: multiplier, count, points and records start over, the
    // score label clears a second later and the popup fades.
    void ResetCombo();
    // (int)(spinRate × spinElapsed + (comboPoints + linkedElapsed × linkedRate)).
    int32_t RunningScore() const;
    int32_t& Counter(int32_t index);
    void UpdateObjectiveTimers(float frameTime);
    void UpdateComboLengthLabel();
    // Objective k+1 was completed before this run or during it.
    bool ObjectiveFinished(int32_t k);
    // Objective k+1 can be met in this run: the objectives are not taken in order, or every one
    // before it was completed before the run.
    bool ObjectiveOpen(int32_t k);
};
