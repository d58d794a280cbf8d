/*
 * Scores tricks as they happen and settles each combo at its end. The operations that start a
 * trick first close the current record if the trick group changes, then update the multiplier and
 * the record, add points, and count the trick's type last. Points earned over time wait in the
 * linked and spin timers until they are banked into comboPoints. Update advances those timers and
 * notices the end of a combo, which is then either banked with its objective checks or dropped.
 * Setup must run first, since these paths raise without the rider and the UI it finds.
 */
#include "Game/Scoring/ScoreManager.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

using gamerequire::Require;
using Managed::Ref;

namespace scoremanager
{
// Both routines are started by string, so these texts must equal the method names registered at
// the end of the file.
constexpr const char kEndComboRoutine[] = "EndComboRoutine";
constexpr const char kClearScoreDisplay[] = "ClearScoreDisplay";
constexpr float kMultiplierStep = 0.2f;

void StartByName(ScoreManager& self, const char* name)
{
    self.StartCoroutineByName(System::String::New(name).Get());
}
}

void ScoreManager::Construct()
{
    currentRecord = Managed::New<ComboRecord>();
    closedRecords = Managed::New<ComboRecord::List>();
    counters = System::Array::NewOf<int32_t>(kCounterCount);
    spinRate = 3300.0f;
    multiplier = 1.0f;
}

// --- Counting ---

int32_t& ScoreManager::Counter(int32_t index)
{
    return Require(counters).At<int32_t>(index);
}

float ScoreManager::RepeatDivisor(TrickInfo& trick)
{
    // Each earlier scoring of the type adds a tenth to the divisor: after 3 of them it is 1.3, so
    // 100 points bring about 76.9. Callers read it before CountTrick, which keeps the first trick
    // of a type at full value.
    return 1.0f + float(Counter(trick.Type)) / 10.0f;
}

void ScoreManager::CountTrick(TrickInfo& trick)
{
    Counter(trick.Type) += 1;
    // A category outside 1 to 3 raises only the type's own counter.
    if (trick.Category >= 1 && trick.Category <= 3)
        Counter(kCategoryCounter + trick.Category) += 1;
}

int32_t ScoreManager::GetCounter(int32_t index)
{
    return Counter(index);
}

int32_t ScoreManager::RunningScore() const
{
    // Adds what the timers have earned so far without banking it: 200 combo points and a spin of
    // 0.5 seconds at 3300 give 1850. The cast drops the fraction.
    return int32_t(spinRate * spinElapsed + (comboPoints + linkedElapsed * float(linkedRate)));
}

// --- The three combo steps ---

void ScoreManager::OpenCombo()
{
    Require(ui).KeepTrickPopup();
    comboActive = true;
}

void ScoreManager::ChainTrick(TrickInfo& trick)
{
    // The first trick of a combo only opens it, so the multiplier goes 1.0, 1.2, 1.4 over three
    // flips.
    if (comboActive)
    {
        multiplier += scoremanager::kMultiplierStep;
        trickCount += 1;
        Require(ui).set_ScoreMultiplier(multiplier);
    }
    else
        OpenCombo();
    ComboRecord& record = Require(currentRecord);
    // Flips are kept as counts and never enter the trick list. Another type changes neither count
    // but still marks the record open, so CloseCombo will keep it.
    if (trick.Type == kFlipB)
        record.flipsB += 1;
    else if (trick.Type == kFlipA)
        record.flipsA += 1;
    record.open = true;
    Require(ui).ShowTrickPopup(currentRecord.Get(), closedRecords.Get());
}

void ScoreManager::LinkTrick(TrickInfo& trick)
{
    if (comboActive)
    {
        multiplier += scoremanager::kMultiplierStep;
        Require(ui).set_ScoreMultiplier(multiplier);
    }
    else
        OpenCombo();
    lastTrickType = trick.Type;
    ComboRecord& record = Require(currentRecord);
    // The list keeps the order in which tricks were made, and ComboRecord::Matches depends on that
    // order.
    Require(record.tricks).Add(Ref<TrickInfo>(&trick));
    trickCount += 1;
    record.open = true;
    Require(ui).ShowTrickPopup(currentRecord.Get(), closedRecords.Get());
}

void ScoreManager::UpdateComboCounters(TrickInfo& trick)
{
    ComboRecord& record = Require(currentRecord);
    // A spin that opens the combo earns no step. Afterwards full turns always add one, while half
    // turns add one at counts 0, 2, 4 and none at 1, 3, 5. This must be decided before the counts
    // are raised below.
    if (comboActive)
    {
        // The half-turn steps count every second half turn, by the count before this step.
        const bool steps = trick.Type == kSpinMinus || trick.Type == kSpinPlus ||
                           (trick.Type == kHalfSpinPlus && record.halfTurnsPlus % 2 == 0) ||
                           (trick.Type == kHalfSpinMinus && record.halfTurnsMinus % 2 == 0);
        if (steps)
            multiplier += scoremanager::kMultiplierStep;
        Require(ui).set_ScoreMultiplier(multiplier);
    }
    else
        OpenCombo();
    const bool fullTurn = trick.Type == kSpinPlus || trick.Type == kSpinMinus;
    const bool halfTurn = trick.Type == kHalfSpinMinus || trick.Type == kHalfSpinPlus;
    if (fullTurn || halfTurn)
    {
        // The rider's state value picks the side that is counted, not the trick's type; with a
        // value other than 1 or -1 neither side changes.
        const int32_t direction = Require(rider).get_StateValue10();
        int32_t& plus = fullTurn ? record.turnsPlus : record.halfTurnsPlus;
        int32_t& minus = fullTurn ? record.turnsMinus : record.halfTurnsMinus;
        if (direction == 1)
            plus += 1;
        else if (direction == -1)
            minus += 1;
    }
    record.open = true;
    Require(ui).ShowTrickPopup(currentRecord.Get(), closedRecords.Get());
}

// --- Records ---

void ScoreManager::CloseCombo()
{
    ComboRecord& record = Require(currentRecord);
    // Pairs of half turns are credited to the full-turn counters when the record closes: 5 half
    // turns add 2, and the odd one is not carried into the next record.
    Counter(kSpinPlus) += record.halfTurnsPlus / 2;
    Counter(kSpinMinus) += record.halfTurnsMinus / 2;
    if (record.open)
        Require(closedRecords).Add(currentRecord);
    // The list now holds the closed record, so a new object is needed; clearing the old one would
    // empty the stored entry.
    currentRecord = Managed::New<ComboRecord>();
}

void ScoreManager::CloseOnGroupChange(bool newGroupIsZero)
{
    // Compares the previous trick with the new one, so callers must run this before they overwrite
    // lastTrick. When both fall on the same side of zero, the record goes on.
    if ((Require(lastTrick).TimedKind == 0) != newGroupIsZero)
        CloseCombo();
}

void ScoreManager::StopCountdown()
{
    // Without this stop, a countdown left from the previous combo would blank the score label in
    // the middle of the new one.
    if (clearPending)
        StopCoroutine(System::String::New(scoremanager::kClearScoreDisplay).Get());
}

// --- The trick operations ---

void ScoreManager::AddTrick(TrickInfo* trick)
{
    CloseOnGroupChange(true);
    lastTrick = trick;
    TrickInfo& flip = Require(trick);
    ChainTrick(flip);
    comboPoints += float(flip.Points) / RepeatDivisor(flip);
    Require(ui).ShowScore(int32_t(comboPoints), true);
    CountTrick(flip);
    StopCountdown();
}

void ScoreManager::BeginTrick(TrickInfo* trick)
{
    CloseOnGroupChange(true);
    lastTrick = trick;
    TrickInfo& listed = Require(trick);
    LinkTrick(listed);
    comboPoints += float(listed.Points) / RepeatDivisor(listed);
    Require(ui).ShowScore(int32_t(comboPoints), true);
    CountTrick(listed);
    StopCountdown();
}

void ScoreManager::ReplaceLastTrick(TrickInfo* trick)
{
    // Checked first, so a missing record never enters the trick list.
    TrickInfo& repeat = Require(trick);
    ComboRecord& record = Require(currentRecord);
    ComboRecord::TrickList& tricks = Require(record.tricks);
    if (tricks.GetCount() > 0)
        tricks.RemoveAt(tricks.GetCount() - 1);
    // Neither the multiplier, trickCount nor the type's counter moves here, so repeats made in a
    // row all earn the same share.
    tricks.Add(Ref<TrickInfo>(&repeat));
    record.open = true;
    const int32_t share = int32_t(float(repeat.Points) / RepeatDivisor(repeat));
    linkedRate = share;
    comboPoints += float(share);
    Require(ui).ShowScore(int32_t(comboPoints), true);
    Require(ui).ShowTrickPopup(currentRecord.Get(), closedRecords.Get());
}

void ScoreManager::BeginLinkedTrick(TrickInfo* trick)
{
    CloseOnGroupChange(true);
    lastTrick = trick;
    linkedActive = true;
    TrickInfo& linked = Require(trick);
    LinkTrick(linked);
    // The share is cut to a whole number because it also becomes the integer rate per second: 500
    // points on a type scored twice before give 416 now and 416 for each second held.
    const int32_t share = int32_t(float(linked.Points) / RepeatDivisor(linked));
    linkedRate = share;
    comboPoints += float(share);
    CountTrick(linked);
    StopCountdown();
}

void ScoreManager::BeginTimedTrick(TrickInfo* trick)
{
    CloseOnGroupChange(false);
    lastTrick = trick;
    linkedActive = true;
    TrickInfo& timed = Require(trick);
    LinkTrick(timed);
    // The points are the rate itself, with no repeat divisor, and a tenth is paid at once: 300
    // points give 30 now and 300 per second.
    linkedRate = timed.Points;
    comboPoints += float(timed.Points) / 10.0f;
    Require(ui).ShowScore(RunningScore(), false);
    CountTrick(timed);
    StopCountdown();
}

void ScoreManager::BankLinkedTimer()
{
    // Clearing the elapsed time along with the banking means a second call in a row adds nothing.
    comboPoints += float(linkedRate) * linkedElapsed;
    linkedActive = false;
    linkedElapsed = 0.0f;
}

void ScoreManager::CommitTimedTrick()
{
    Require(ui).ShowScore(RunningScore(), true);
    BankLinkedTimer();
}

void ScoreManager::BeginTypedTrick(TrickInfo* trick)
{
    CloseOnGroupChange(true);
    lastTrick = trick;
    TrickInfo& spin = Require(trick);
    const ComboRecord& record = Require(currentRecord);
    // All spins of one record count as a single trick of the combo. The test has to come before
    // UpdateComboCounters, which raises these counts.
    if (record.turnsPlus == 0 && record.turnsMinus == 0 && record.halfTurnsPlus == 0 && record.halfTurnsMinus == 0)
        trickCount += 1;
    spinActive = true;
    UpdateComboCounters(spin);
    spinRate = spin.Type == kHalfSpinMinus || spin.Type == kSpinMinus ? 4000.0f : 3300.0f;
    // Spins earn their full points with no repeat divisor, though CountTrick still tallies them.
    comboPoints += float(spin.Points);
    CountTrick(spin);
    StopCountdown();
}

void ScoreManager::ContinueTypedTrick(TrickInfo* trick)
{
    // A further turn raises the multiplier and the counters but adds no points of its own; the
    // spin timer started by BeginTypedTrick keeps running and pays for it.
    TrickInfo& spin = Require(trick);
    UpdateComboCounters(spin);
    CountTrick(spin);
}

void ScoreManager::EndTypedTrick()
{
    comboPoints += spinRate * spinElapsed;
    spinActive = false;
    spinElapsed = 0.0f;
}

// --- The combo's end ---

void ScoreManager::ResetTimers()
{
    linkedActive = false;
    spinActive = false;
    linkedElapsed = 0.0f;
    spinElapsed = 0.0f;
    linkedRate = 0;
}

void ScoreManager::ResetCombo()
{
    multiplier = 1.0f;
    trickCount = 0;
    Require(ui).set_ScoreMultiplier(1.0f);
    comboPoints = 0.0f;
    lastTrickType = TrickInfo::kNoTrick;
    // Needed when a combo is dropped, since its open record would otherwise run on into the next
    // combo. After banking, CloseCombo has already put a new record here.
    currentRecord = Managed::New<ComboRecord>();
    Require(closedRecords).Clear();
    scoremanager::StartByName(*this, scoremanager::kClearScoreDisplay);
    Require(ui).FadeTrickPopup();
}

void ScoreManager::StartCombo()
{
    ResetCombo();
}

void ScoreManager::FinishCombo()
{
    RiderController& riderState = Require(rider);
    // A trick still held at the end has unbanked time, which must reach comboPoints before the
    // multiplication below.
    if (riderState.get_HeldTrickA() || riderState.get_HeldTrickB())
        BankLinkedTimer();
    // The fraction is lost once per combo: 1250.5 points at 1.4 bank 1750.
    const int32_t banked = int32_t(comboPoints * multiplier);
    runScore += banked;
    if (banked > bestCombo)
        bestCombo = banked;
    Require(ui).ShowRunScore(runScore);
    // The last record has to join closedRecords before CheckObjectives reads that list, and
    // ResetCombo has to wait until after it, because the checks also use trickCount, multiplier
    // and comboPoints.
    CloseCombo();
    if (riderState.get_IsRiding() && Require(GameDataManager::GetInstance()).CurrentLevelData)
        CheckObjectives();
    ResetCombo();
}

Managed::Enumerator ScoreManager::EndComboRoutine()
{
    comboActive = false;
    co_yield nullptr;
    co_yield VornaEngine::WaitForEndOfFrame();
    // Read only after the two waits, so a rider who halts in the meantime loses the combo instead
    // of banking it.
    if (Require(rider).get_IsHalted())
    {
        ResetTimers();
        StartCombo();
    }
    else
    {
        // Timers are reset second here, because FinishCombo may still bank the linked time that
        // ResetTimers sets to zero.
        FinishCombo();
        ResetTimers();
    }
}

Managed::Enumerator ScoreManager::ClearScoreDisplay()
{
    // Set before the wait, so a trick scored within the second finds the countdown pending and can
    // stop it.
    clearPending = true;
    co_yield VornaEngine::WaitForSeconds(1.0f);
    Require(ui).ShowScore(0, true);
    Require(ui).set_ScoreMultiplier(1.0f);
    clearPending = false;
}

void ScoreManager::ResetScore()
{
    System::Array& counts = Require(counters);
    for (int32_t i = 0; i < counts.GetLength(); ++i)
        counts.At<int32_t>(i) = 0;
    bestCombo = 0;
    linkedElapsed = spinElapsed = comboPoints = 0.0f;
    for (float& timer : objectiveTimers)
        timer = 0.0f;
    runScore = linkedRate = trickCount = 0;
    linkedActive = spinActive = false;
    lastTrickType = TrickInfo::kNoTrick;
    // The neutral value is 1, not 0, since FinishCombo multiplies the combo's points by it.
    multiplier = 1.0f;
    UIController& hud = Require(ui);
    hud.ShowScore(0, true);
    hud.ShowRunScore(0);
    hud.set_ScoreMultiplier(1.0f);
    Require(closedRecords).Clear();
    CloseCombo();
    clearPending = false;
}

// --- The frame ---

void ScoreManager::Update()
{
    const float frameTime = VornaEngine::Time::GetDeltaTime();
    RiderController& riderState = Require(rider);
    UpdateObjectiveTimers(frameTime);
    if (linkedActive)
    {
        // Held trick C or state flag 56 pauses the linked timer, while the spin timer below runs
        // on regardless.
        if (!riderState.get_HeldTrickC() && !riderState.get_StateFlag56())
            linkedElapsed += frameTime;
    }
    else if (objectiveTimeShown)
    {
        Require(ui).ClearObjectiveLabel();
        objectiveTimeShown = false;
    }
    if (spinActive)
        spinElapsed += frameTime;
    // Comes after the time label is cleared above; both labels go through ClearObjectiveLabel, so
    // the other order could wipe a count just shown.
    UpdateComboLengthLabel();
    if ((linkedActive || spinActive) && !riderState.get_StateFlag56())
        Require(ui).ShowScore(RunningScore(), false);
    if (comboActive)
    {
        // The routine's first step runs within the start and clears comboActive: one routine per combo.
        if (riderState.get_IsStarting())
            scoremanager::StartByName(*this, scoremanager::kEndComboRoutine);
        if (comboActive && !riderState.get_Contact1() && !riderState.get_Contact2() && !riderState.get_IsStarting())
            scoremanager::StartByName(*this, scoremanager::kEndComboRoutine);
    }
    // A halt drops a running combo at once. If the end routine has already started, comboActive is
    // false and the routine makes its own halt check.
    if (riderState.get_IsHalted() && comboActive)
    {
        comboActive = false;
        ResetTimers();
        StartCombo();
    }
}

VORNA_CLASS_BEGIN(ScoreManager, "", "ScoreManager", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(currentRecord);
    VORNA_FIELD(closedRecords);
    VORNA_FIELD(rider);
    VORNA_FIELD(counters);
    VORNA_FIELD(objectiveTimeShown);
    VORNA_FIELD(objectiveCountShown);
    VORNA_FIELD(linkedElapsed);
    VORNA_FIELD(linkedActive);
    VORNA_FIELD(comboActive);
    VORNA_FIELD(spinElapsed);
    VORNA_FIELD(spinActive);
    VORNA_FIELD(spinRate);
    VORNA_FIELD(comboPoints);
    VORNA_FIELD(lastTrickType);
    VORNA_FIELD(linkedRate);
    VORNA_FIELD(runScore);
    VORNA_FIELD(multiplier);
    VORNA_FIELD(trickCount);
    VORNA_FIELD(bestScore);
    VORNA_FIELD(clearPending);
    VORNA_FIELD(bestCombo);
    VORNA_FIELD(lastTrick);
    VORNA_FIELD(ui);
    VORNA_FIELD(challenges);
    VORNA_FIELD(levelKey);
    VORNA_FIELD(objectiveKinds);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Setup);
    VORNA_METHOD(AddTrick);
    VORNA_METHOD(BeginTrick);
    VORNA_METHOD(ReplaceLastTrick);
    VORNA_METHOD(BeginLinkedTrick);
    VORNA_METHOD(BeginTimedTrick);
    VORNA_METHOD(BeginHeldTrick);
    VORNA_METHOD(CommitTimedTrick);
    VORNA_METHOD(EndTimedTrick);
    VORNA_METHOD(EndHeldTrick);
    VORNA_METHOD(BeginTypedTrick);
    VORNA_METHOD(ContinueTypedTrick);
    VORNA_METHOD(EndTypedTrick);
    VORNA_METHOD(StartCombo);
    VORNA_METHOD(ResetScore);
    VORNA_METHOD(get_RunScore);
    VORNA_METHOD(get_BestCombo);
    VORNA_METHOD(GetCounter);
    VORNA_METHOD(Update);
    VORNA_METHOD(EndComboRoutine);
    VORNA_METHOD(ClearScoreDisplay);
    VORNA_METHOD(FinishCombo);
    VORNA_METHOD(CheckObjectives);
    VORNA_METHOD(SubmitHighScore);
VORNA_CLASS_END
