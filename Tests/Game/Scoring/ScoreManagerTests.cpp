/*
 * Plays tricks into the score manager through the scoring rig and checks the points, multiplier,
 * counters, combo records and HUD labels that result. Tricks add to an open combo; the frame
 * updates then notice a landing, a drop or a restart and either bank the points times the
 * multiplier or discard them. The timed cases count frames of a quarter second, so four frames
 * make one second and the expected values can be compared exactly. Several tests reuse one manager
 * for a list of cases and put it back into an idle combo before each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/Game/Scoring/ScoringTestRig.h"
#include "Tests/Game/UI/HudLabelsForTests.h"

using Managed::Ref;

namespace
{
using ScoreManagerTest = ScoringTest;

std::string Shown(const Ref<UILabel>& label)
{
    return LabelText(label.Get());
}

TEST_F(ScoreManagerTest, FramesAdvanceAQuarterSecond)
{
    // One frame has to run before the delta time can be read. The frame counts in the other tests
    // rest on this value.
    RunFrames(1);
    EXPECT_EQ(kFrame, VornaEngine::Time::GetDeltaTime());
}

TEST_F(ScoreManagerTest, ARepeatedTypeIsDividedByOnePlusATenthOfItsCount)
{
    Ref<TrickInfo> trick = Trick(7, 1000);
    // The points are 1000, about 909.09 and about 833.33, which add up to 1909.09 and 2742.42; the
    // label shows whole points. The first trick leaves the multiplier at 1, which is not printed,
    // and each later one adds 0.2.
    const float shares[] = {1000.0f, 1000.0f / 1.1f, 1000.0f / 1.2f};
    // Each trick raises the multiplier the label prints beside the points.
    const char* const labels[] = {"1000", "1909 x1.2", "2742 x1.4"};
    float expected = 0.0f;
    // Forced updates: the label follows on a frame that skips the others.
    m_UI->frameToggle = true;
    for (int i = 0; i < 3; ++i)
    {
        m_Score->BeginTrick(trick.Get());
        // The sum is built in the same order and precision as the manager's, which makes the exact
        // comparison valid.
        expected += shares[i];
        EXPECT_EQ(expected, m_Score->comboPoints);
        EXPECT_EQ(labels[i], Shown(m_UI->scoreLabel));
    }
    EXPECT_EQ(3, Counter(7));
    // The eleventh time halves the points.
    for (int i = 3; i < 10; ++i)
        m_Score->BeginTrick(trick.Get());
    // Ten tricks have been counted by now, so the divisor is 1 + 10 × 0.1 = 2 and the next one
    // earns 500.
    const float before = m_Score->comboPoints;
    m_Score->BeginTrick(trick.Get());
    EXPECT_EQ(before + 500.0f, m_Score->comboPoints);
}

TEST_F(ScoreManagerTest, TwoFlipsFromAnIdleComboBankPointsTimesTheMultiplierOnLanding)
{
    // The flip that opens the combo leaves the multiplier and the trick count alone; the second
    // raises them to 1.2 and 1. Landing then banks 6500 × 1.2 = 7800.
    m_Score->AddTrick(Trick(ScoreManager::kFlipA, 2500).Get());
    m_Score->AddTrick(Trick(ScoreManager::kFlipB, 4000).Get());
    EXPECT_EQ(6500.0f, m_Score->comboPoints);
    EXPECT_EQ(1.2f, m_Score->multiplier);
    EXPECT_EQ(1.2f, m_UI->scoreMultiplier);
    EXPECT_EQ(1, m_Score->trickCount);
    EXPECT_EQ(1, m_Score->currentRecord->flipsA);
    EXPECT_EQ(1, m_Score->currentRecord->flipsB);
    EXPECT_EQ(UIController::kTrickPopupAlpha, m_UI->trickLabel->GetAlpha());
    SetGrounded(true);
    // A landing is not banked at once; three frames are enough for it here, while the drop test
    // further down needs just one.
    RunFrames(3);
    EXPECT_FALSE(m_Score->comboActive);
    EXPECT_EQ(7800, m_Score->get_RunScore());
    EXPECT_EQ(7800, m_Score->get_BestCombo());
    EXPECT_EQ("7800", Shown(m_UI->runScoreLabel));
    EXPECT_EQ(1.0f, m_Score->multiplier);
    EXPECT_EQ(0.0f, m_Score->comboPoints);
    EXPECT_EQ(TrickInfo::kNoTrick, m_Score->lastTrickType);
    // A combo made of flips alone leaves nothing in the closed records.
    EXPECT_EQ(0, m_Score->closedRecords->GetCount());
    // The popup fades a second after the combo ended.
    RunFrames(4);
    EXPECT_EQ(0.0f, m_UI->trickLabel->GetAlpha());
}

TEST_F(ScoreManagerTest, AComboCountsItsOpeningListedTrickButNotItsOpeningFlip)
{
    struct Case
    {
        bool listed;
        int32_t trickCount;
    };
    for (const Case& test : {Case {true, 1}, Case {false, 0}})
    {
        // StartCombo clears the combo's state, and lowering the flag makes it idle, so the next
        // trick is the one that opens it.
        m_Score->StartCombo();
        m_Score->comboActive = false;
        if (test.listed)
            m_Score->BeginTrick(Trick(5, 2600).Get());
        else
            m_Score->AddTrick(Trick(ScoreManager::kFlipA, 2500).Get());
        EXPECT_EQ(test.trickCount, m_Score->trickCount) << test.listed;
        EXPECT_TRUE(m_Score->comboActive);
    }
}

TEST_F(ScoreManagerTest, HalfTurnsStepTheMultiplierEverySecondStep)
{
    struct Case
    {
        bool comboActive;
        std::vector<int> stepsThatRaise;
    };
    // In a running combo the first half turn already raises the multiplier, then every second one.
    // When the half turn itself opens the combo, step 1 brings no raise and the first comes at
    // step 3.
    const Case cases[] = {{true, {1, 3, 5, 7}}, {false, {3, 5, 7}}};
    m_Rider->StateValue10 = 1;
    for (const Case& test : cases)
    {
        m_Score->ResetScore();
        m_Score->StartCombo();
        m_Score->comboActive = false;
        // A flip worth 0 points opens the combo without adding to the score.
        if (test.comboActive)
            m_Score->AddTrick(Trick(ScoreManager::kFlipA, 0).Get());
        Ref<TrickInfo> half = Trick(ScoreManager::kHalfSpinPlus, 0);
        std::vector<int> raised;
        for (int step = 1; step <= 7; ++step)
        {
            const float before = m_Score->multiplier;
            // The first step begins the trick and later ones continue it; each of the seven adds
            // one half turn to the record.
            if (step == 1)
                m_Score->BeginTypedTrick(half.Get());
            else
                m_Score->ContinueTypedTrick(half.Get());
            if (m_Score->multiplier != before)
                raised.push_back(step);
        }
        EXPECT_EQ(test.stepsThatRaise, raised) << test.comboActive;
        EXPECT_EQ(7, m_Score->currentRecord->halfTurnsPlus);
    }
}

TEST_F(ScoreManagerTest, ClosingARecordCreditsHalfItsHalfTurnsToTheFullTurnCounters)
{
    Ref<TrickInfo> plus = Trick(ScoreManager::kHalfSpinPlus, 0);
    Ref<TrickInfo> minus = Trick(ScoreManager::kHalfSpinMinus, 0);
    m_Rider->StateValue10 = 1;
    // Beginning counts as the first half turn, so four continuations make 5. The three steps with
    // the direction at -1 go to the other side of the same record.
    m_Score->BeginTypedTrick(plus.Get());
    for (int i = 0; i < 4; ++i)
        m_Score->ContinueTypedTrick(plus.Get());
    m_Rider->StateValue10 = -1;
    for (int i = 0; i < 3; ++i)
        m_Score->ContinueTypedTrick(minus.Get());
    // A direction value other than ±1 counts nothing.
    m_Rider->StateValue10 = 0;
    m_Score->ContinueTypedTrick(minus.Get());
    EXPECT_EQ(5, m_Score->currentRecord->halfTurnsPlus);
    EXPECT_EQ(3, m_Score->currentRecord->halfTurnsMinus);
    // A timed trick after a group-0 trick closes the record.
    m_Score->BeginTimedTrick(Trick(20, 3000, 1).Get());
    // Half turns are halved rounding down: 5 gives 2 full turns and 3 gives 1.
    EXPECT_EQ(2, Counter(ScoreManager::kSpinPlus));
    EXPECT_EQ(1, Counter(ScoreManager::kSpinMinus));
    ASSERT_EQ(1, m_Score->closedRecords->GetCount());
    EXPECT_EQ(5, (*m_Score->closedRecords)[0]->halfTurnsPlus);
    // The timed trick starts a new record and is the only trick in it; the closed one keeps its
    // half turns.
    EXPECT_EQ(1, m_Score->currentRecord->tricks->GetCount());
    // And a group-0 trick after it closes the next one.
    m_Score->BeginTrick(Trick(5, 2600).Get());
    EXPECT_EQ(2, m_Score->closedRecords->GetCount());
}

TEST_F(ScoreManagerTest, ATimedTrickAddsATenthAtOnceAndItsRateForTheTimeHeld)
{
    Ref<TrickInfo> timed = Trick(20, 3000, 1);
    m_Score->BeginTimedTrick(timed.Get());
    // A tenth of 3000 is paid at once, before time has passed.
    EXPECT_EQ(300.0f, m_Score->comboPoints);
    EXPECT_EQ("300", Shown(m_UI->scoreLabel));
    RunFrames(4);
    // The label follows 300 + 3000 × elapsed while it runs.
    EXPECT_EQ(1.0f, m_Score->linkedElapsed);
    EXPECT_EQ("3300", Shown(m_UI->scoreLabel));
    // Held-trick C stands the timer still.
    m_Rider->HeldTrickC = true;
    // These two frames must not count towards the time held.
    RunFrames(2);
    EXPECT_EQ(1.0f, m_Score->linkedElapsed);
    m_Rider->HeldTrickC = false;
    // Six more frames add 1.5 seconds to the 1.0 already held. The total is 300 + 3000 × 2.5 =
    // 7800, and committing moves it into the combo points and stops the timer.
    RunFrames(6);
    EXPECT_EQ(2.5f, m_Score->linkedElapsed);
    m_Score->CommitTimedTrick();
    EXPECT_EQ("7800", Shown(m_UI->scoreLabel));
    EXPECT_EQ(7800.0f, m_Score->comboPoints);
    EXPECT_FALSE(m_Score->linkedActive);
    EXPECT_EQ(0.0f, m_Score->linkedElapsed);
}

TEST_F(ScoreManagerTest, SpinsEarnTheirDirectionsRatePerSecond)
{
    struct Case
    {
        int32_t type;
        float rate;
    };
    const Case cases[] = {{ScoreManager::kHalfSpinMinus, 4000.0f}, {ScoreManager::kSpinMinus, 4000.0f},
                          {ScoreManager::kHalfSpinPlus, 3300.0f}, {ScoreManager::kSpinPlus, 3300.0f}};
    // The direction value stays at 1 for all four cases, so the rate can only come from the
    // trick's type.
    m_Rider->StateValue10 = 1;
    for (const Case& test : cases)
    {
        m_Score->StartCombo();
        m_Score->BeginTypedTrick(Trick(test.type, 0).Get());
        EXPECT_EQ(test.rate, m_Score->spinRate) << test.type;
        // The trick itself is worth 0 and is held for one second, so the combo points end up equal
        // to the rate.
        RunFrames(4);
        m_Score->EndTypedTrick();
        EXPECT_EQ(test.rate, m_Score->comboPoints) << test.type;
        EXPECT_FALSE(m_Score->spinActive);
    }
}

TEST_F(ScoreManagerTest, ADroppedComboBanksNothingAndTheLabelClearsASecondLater)
{
    m_Score->BeginTrick(Trick(5, 2600).Get());
    // A halted rider drops the combo on the next frame: the points are lost and the run score
    // stays 0, but the label keeps its text for now.
    m_Rider->IsHalted = true;
    RunFrames(1);
    EXPECT_FALSE(m_Score->comboActive);
    EXPECT_EQ(0, m_Score->get_RunScore());
    EXPECT_EQ(0.0f, m_Score->comboPoints);
    EXPECT_TRUE(m_Score->clearPending);
    // Three frames are 0.75 seconds, so the text is still there; the fourth completes the second
    // and clears it.
    RunFrames(3);
    EXPECT_EQ("2600", Shown(m_UI->scoreLabel));
    RunFrames(1);
    EXPECT_EQ("", Shown(m_UI->scoreLabel));
    EXPECT_FALSE(m_Score->clearPending);
}

TEST_F(ScoreManagerTest, ATrickWithinTheSecondAfterACombosEndKeepsTheLabel)
{
    m_Score->BeginTrick(Trick(5, 2600).Get());
    SetGrounded(true);
    RunFrames(3);
    EXPECT_EQ(2600, m_Score->get_RunScore());
    SetGrounded(false);
    // This trick falls inside the second that the landing started. Eight frames later, well past
    // that second, its points are still shown.
    m_Score->BeginTrick(Trick(6, 2400).Get());
    RunFrames(8);
    EXPECT_EQ("2400", Shown(m_UI->scoreLabel));
    // clearPending stays set until a later countdown completes.
    EXPECT_TRUE(m_Score->clearPending);
}

TEST_F(ScoreManagerTest, TheComboEndsWhenBothWheelContactsTouchOrARestartBegins)
{
    struct Case
    {
        bool contact1, contact2, starting;
        bool ends;
    };
    // One contact alone keeps the combo running. Both contacts end it, and so does a restart
    // without contact; in either case the 1000 points are banked.
    const Case cases[] = {
        {true, false, false, false}, {false, true, false, false}, {true, true, false, false},
        {false, false, false, true}, {true, true, true, true},
    };
    for (const Case& test : cases)
    {
        m_Score->ResetScore();
        m_Score->StartCombo();
        m_Score->comboActive = false;
        SetGrounded(false);
        m_Rider->IsStarting = false;
        // One frame in the air lets the manager take in the cleared contacts before the next
        // trick.
        RunFrames(1);
        m_Score->BeginTrick(Trick(5, 1000).Get());
        m_Rider->Contact1 = test.contact1;
        m_Rider->Contact2 = test.contact2;
        m_Rider->IsStarting = test.starting;
        RunFrames(3);
        EXPECT_EQ(!test.ends, m_Score->comboActive) << test.contact1 << test.contact2 << test.starting;
        EXPECT_EQ(test.ends ? 1000 : 0, m_Score->get_RunScore()) << test.contact1 << test.contact2 << test.starting;
    }
    m_Rider->IsStarting = false;
}

TEST_F(ScoreManagerTest, ResetScoreKeepsAnOpenRecordAndCreditsItsHalfTurns)
{
    m_Rider->StateValue10 = 1;
    Ref<TrickInfo> half = Trick(ScoreManager::kHalfSpinPlus, 0);
    m_Score->BeginTypedTrick(half.Get());
    for (int i = 0; i < 3; ++i)
        m_Score->ContinueTypedTrick(half.Get());
    // A score is set by hand so that the 0 checked below can only come from the reset.
    m_Score->runScore = 500;
    m_Score->ResetScore();
    // Beginning plus three continuations make 4 half turns, so 2 full turns are credited, and the
    // credit is still there after the reset.
    EXPECT_EQ(2, Counter(ScoreManager::kSpinPlus));
    EXPECT_EQ(0, Counter(ScoreManager::kHalfSpinPlus));
    ASSERT_EQ(1, m_Score->closedRecords->GetCount());
    EXPECT_EQ(4, (*m_Score->closedRecords)[0]->halfTurnsPlus);
    EXPECT_EQ(0, m_Score->get_RunScore());
    EXPECT_EQ(GameNames::Hud::kZeroRunScore, Shown(m_UI->runScoreLabel));
    EXPECT_EQ(1.0f, m_Score->multiplier);
    EXPECT_FALSE(m_Score->spinActive);
    // The combo flag is left as it was.
    EXPECT_TRUE(m_Score->comboActive);
}

TEST_F(ScoreManagerTest, ReplacingTheLastTrickSwapsItOrAppendsToAnEmptyList)
{
    m_Score->BeginTrick(Trick(1, 2000).Get());
    Ref<TrickInfo> repeat = Trick(10, 1500);
    m_Score->ReplaceLastTrick(repeat.Get());
    ASSERT_EQ(1, m_Score->currentRecord->tricks->GetCount());
    EXPECT_EQ(10, (*m_Score->currentRecord->tricks)[0]->Type);
    // The replacement's points are added to those of the trick it replaces, 2000 + 1500; the old
    // points are not taken back.
    EXPECT_EQ(3500.0f, m_Score->comboPoints);
    EXPECT_EQ(1500, m_Score->linkedRate);
    // No count, no multiplier step, and the last trick stays the first one.
    EXPECT_EQ(0, Counter(10));
    EXPECT_EQ(1.0f, m_Score->multiplier);
    EXPECT_EQ(1, m_Score->lastTrickType);

    // A new combo has no trick to swap, so the replacement is appended and the record becomes
    // open.
    m_Score->StartCombo();
    m_Score->ReplaceLastTrick(repeat.Get());
    ASSERT_EQ(1, m_Score->currentRecord->tricks->GetCount());
    EXPECT_TRUE(m_Score->currentRecord->open);
    // A missing record changes nothing in the list.
    EXPECT_THROW(m_Score->ReplaceLastTrick(nullptr), Managed::Thrown<System::NullReferenceException>);
    EXPECT_EQ(1, m_Score->currentRecord->tricks->GetCount());
}

TEST_F(ScoreManagerTest, CategoriesAreTalliedAndTypesOutsideTheCountersRaise)
{
    m_Score->BeginTrick(Trick(5, 100, 0, 1).Get());
    m_Score->BeginTrick(Trick(6, 100, 0, 3).Get());
    m_Score->BeginTrick(Trick(7, 100, 0, 3).Get());
    m_Score->BeginTrick(Trick(8, 100, 0, 4).Get());
    // Category c is tallied at index 59 + c: category 1 at 60 and category 3 at 62, where two
    // tricks landed. Index 61 stays 0 because no trick had category 2.
    EXPECT_EQ(1, Counter(60));
    EXPECT_EQ(0, Counter(61));
    EXPECT_EQ(2, Counter(62));
    // Indices past the counters raise instead of being ignored, both when a counter is read and
    // when a trick of such a type is played.
    EXPECT_THROW(m_Score->GetCounter(100), Managed::Thrown<System::IndexOutOfRangeException>);
    EXPECT_THROW(m_Score->BeginTrick(Trick(120, 100).Get()), Managed::Thrown<System::IndexOutOfRangeException>);
}
}
