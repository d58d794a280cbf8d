// The trick controller on the rider rig (real Animation component with clips of known length, a
// disabled ScoreManager the cases read, input set on PlayerControls): the table and its names,
// the sector table, repeats climbing their chain, the exit timing, the spin frames at the rig's
// fixed frame time (b = 0.02 × 60 = 1.2), the spin count and the combo restart once per halt.
#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/Rider/RiderTestRig.h"
#include "UIToolkit/Internal/Localization.h"

namespace
{
Managed::Ref<System::String> TrickText(const char* text)
{
    return System::String::New(text);
}

// SetUp starts the rig's components and then switches the rider and the controller off, so a case
// can set fields, call one controller method and check what that call did. A case that needs whole
// frames to reach the controller enables it again, as the exit case does.
class TrickControllerTest : public RiderSceneTest
{
protected:
    // The number of sixtieths of a second in one rig frame. The spin case writes its expected
    // steps as multiples of it, so 3b is 3.6 and 8b is 9.6.
    static constexpr float kB = kFrame * 60.0f;

    void SetUp() override
    {
        RiderSceneTest::SetUp();
        MakeRig(Vector3f(0.0f, 50.0f, 0.0f));
        // The first frame starts everything; the second gives the frame time the cases use.
        RunFrames(2);
        // The order matters: a component that is off before its first frame would not be started,
        // and the cases build on what the start leaves behind.
        m_Rider->SetEnabled(false);
        m_Tricks->SetEnabled(false);
    }
    void TearDown() override
    {
        Localization::Clear();
        RiderSceneTest::TearDown();
    }
    // Dereferences without a null check, so it is for types that have an entry. Types 35, 60, 61
    // and 62 have none and are asked for through GetTrick instead.
    TrickInfo& Trick(int32_t type) { return *m_Tricks->GetTrick(type); }
    void SetAirborne(bool airborne)
    {
        // A true contact field stands for a contact that is off the ground, which is why airborne
        // is written to the four fields unchanged.
        m_Rider->Contact1 = m_Rider->Contact2 = m_Rider->Contact3 = m_Rider->Contact4 = airborne;
    }
    // The angle comes back within one turn, so a pivot at -1 degree reads 359. SpinAngle is the
    // running sum and is not wrapped this way.
    float Yaw() { return m_Tricks->SpinPivot->GetTransform()->GetLocalEulerAngles().y; }
};

TEST_F(TrickControllerTest, TheTableHoldsSeventyFiveFreshEntriesNamedByTheirTerms)
{
    int entries = 0;
    for (int32_t type = 0; type < TrickController::kTypeCount; ++type)
        entries += m_Tricks->GetTrick(type) != nullptr ? 1 : 0;
    EXPECT_EQ(entries, 75);
    for (const int32_t missing : {35, 60, 61, 62})
        EXPECT_EQ(m_Tricks->GetTrick(missing), nullptr);
    const TrickInfo& base = Trick(1);
    EXPECT_EQ(base.Points, 2000);
    EXPECT_TRUE(base.Repeatable && base.Marked);
    EXPECT_EQ(base.ExitHoldFactor, 0.3f);
    EXPECT_EQ(base.SoundIndex, 3);
    const TrickInfo& timed = Trick(54);
    EXPECT_EQ(timed.Points, 4000);
    EXPECT_EQ(timed.TimedKind, 1);
    EXPECT_EQ(Trick(8).ExitHoldFactor, 0.9f);
    EXPECT_EQ(Trick(4).MainSpeed, 1.4f);
    EXPECT_EQ(System::String::ToUTF8(Trick(43).ClipName.Get()), "spin_ccw");

    TrickInfo* before = &Trick(1);
    Localization::Set(TrickText("English").Get(), TrickText("trick_superman").Get(), TrickText("Superman").Get());
    Localization::Set(TrickText("English").Get(), TrickText("trick_spin_cw").Get(), TrickText("Spin").Get());
    // The rebuild puts new entries into the table and the second call fills their names from the
    // texts set above. In the other order the names would go to entries that the rebuild then
    // replaces.
    m_Tricks->BuildTrickTable();
    m_Tricks->LocalizeTrickNames();
    EXPECT_NE(&Trick(1), before);
    EXPECT_EQ(System::String::ToUTF8(Trick(1).DisplayName.Get()), "Superman");
    // The full and half spin of a direction share their term.
    EXPECT_EQ(System::String::ToUTF8(Trick(65).DisplayName.Get()), "Spin");
    EXPECT_EQ(System::String::ToUTF8(Trick(39).DisplayName.Get()), "Spin");
    EXPECT_EQ(System::String::ToUTF8(Trick(9).DisplayName.Get()), "");
}

TEST_F(TrickControllerTest, TheSectorTableMapsAnglesPerButtonFamilyAndDeadAnglesKeepTheSelection)
{
    // An angle in degrees with the type expected for no button, button A and button B; -1 stands
    // for an angle that selects nothing.
    struct Row
    {
        float angle;
        int32_t none, a, b;
    };
    // The sectors are 45 degrees wide around the multiples of 45, and the rows test both sides of
    // their borders. The borders 67.5, 112.5, 157.5 and -157.5 belong to the sector that begins
    // there, -67.5 and -22.5 to the one that ends there, and 22.5 and -112.5 to neither. The rows
    // for 180 and -157.6 agree because one sector runs across the change of sign.
    const Row rows[] = {
        {10.0f, 64, 9, 59},      {-22.4f, 64, 9, 59},    {22.6f, 38, 56, 4},      {67.4f, 38, 56, 4},     {67.5f, 63, 41, 7},
        {112.4f, 63, 41, 7},     {112.5f, 58, 6, 8},     {157.4f, 58, 6, 8},      {157.5f, 1, 2, 3},      {180.0f, 1, 2, 3},
        {-157.6f, 1, 2, 3},      {-157.5f, 67, 78, 5},   {-112.6f, 67, 78, 5},    {-112.4f, 77, 31, 32},  {-67.5f, 77, 31, 32},
        {-67.4f, 40, 33, 45},    {-22.5f, 40, 33, 45},   {22.5f, -1, -1, -1},     {-112.5f, -1, -1, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.angle);
        EXPECT_EQ(TrickController::SectorTrickType(row.angle, TrickController::kNoButton), row.none);
        EXPECT_EQ(TrickController::SectorTrickType(row.angle, TrickController::kButtonA), row.a);
        EXPECT_EQ(TrickController::SectorTrickType(row.angle, TrickController::kButtonB), row.b);
    }
    // Through the input: a trick already running ignores what the stick selects for the others;
    // the dead angles leave the previous selection.
    m_Rider->StateFlag05 = true;
    m_Tricks->CurrentTrick = &Trick(38);
    m_Tricks->RepeatClipPlaying = true;
    m_Controls->TrickButtonB = true;
    m_Controls->TrickInput = 100.0f;
    m_Tricks->MapTrickInput();
    EXPECT_EQ(m_Tricks->SelectedTrick->Type, 7);
    for (const float dead : {22.5f, -112.5f})
    {
        m_Controls->TrickInput = dead;
        m_Tricks->MapTrickInput();
        EXPECT_EQ(m_Tricks->SelectedTrick->Type, 7);
    }
    // Button C while tricking clears A and B.
    m_Controls->TrickButtonC = true;
    // At 30 degrees button B would give 4 and no button gives 38, so the 38 below shows that B was
    // cleared before the table was asked.
    m_Controls->TrickInput = 30.0f;
    m_Tricks->MapTrickInput();
    EXPECT_FALSE(m_Controls->TrickButtonB);
    EXPECT_EQ(m_Tricks->SelectedTrick->Type, 38);
}

TEST_F(TrickControllerTest, AHeldRepeatableTrickScoresItsBaseThenItsChainAndOtherTypesUpgradeToNoTrick)
{
    m_Tricks->StartTrick(&Trick(1));
    EXPECT_TRUE(m_Rider->StateFlag05);
    EXPECT_TRUE(m_Rider->PoseHeldA);
    EXPECT_EQ(m_Score->lastTrick->Type, 1);
    EXPECT_TRUE(m_Tricks->RepeatClipPlaying);
    EXPECT_TRUE(m_Animation->IsPlaying("superman_main"));
    // The trick's sound, kind 3, takes its pitch a fifth of a second later.
    m_Audio->trickSound->SetPitch(1.0f);
    // 15 frames of 0.02 s make 0.3 s, past the delay of 0.2 s. The pitch was set to 1 beforehand,
    // so the change to 1.05 comes from the delayed step.
    RunFrames(15);
    EXPECT_FLOAT_EQ(m_Audio->trickSound->GetPitch(), 1.05f);
    // The types expected for levels 2 to 7 of trick 1. From level 5 on the type stays 22 while
    // RepeatLevel goes on counting.
    const int32_t chain[] = {10, 69, 46, 22, 22, 22};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i + 2);
        // The clip of the previous step has ended.
        m_Tricks->RepeatClipPlaying = m_Tricks->UpgradeClipPlaying = false;
        // The argument stays trick 1 on each pass; the controller raises RepeatLevel and takes the
        // chain's entry for that level. The last item of the current record shows which entry was
        // scored: with i = 1 the level is 3 and the type 69.
        m_Tricks->StartTrick(&Trick(1));
        EXPECT_EQ(m_Tricks->RepeatLevel, i + 2);
        ComboRecord::TrickList& listed = *m_Score->currentRecord->tricks;
        EXPECT_EQ(listed[listed.GetCount() - 1]->Type, chain[i]);
        EXPECT_TRUE(m_Tricks->UpgradeClipPlaying);
    }
    // While a clip plays, holding does not repeat.
    m_Tricks->StartTrick(&Trick(1));
    // The last pass (i = 5) left the level at 7 and UpgradeClipPlaying set, so this call does not
    // raise it to 8.
    EXPECT_EQ(m_Tricks->RepeatLevel, 7);
    for (const int32_t level : {1, 2, 5})
    {
        // Writing the level directly asks for a chain step without playing the steps before it.
        // Type 64 has no step at level 1, then 17 at level 2 and 29 at level 5. A missing step is
        // answered with an entry of type kNoTrick and not with null, so its Type can be read.
        m_Tricks->RepeatLevel = level;
        EXPECT_EQ(m_Tricks->UpgradeTrick(&Trick(38))->Type, TrickInfo::kNoTrick);
        EXPECT_EQ(m_Tricks->UpgradeTrick(&Trick(64))->Type, level == 1 ? TrickInfo::kNoTrick : (level == 2 ? 17 : 29));
    }
}

TEST_F(TrickControllerTest, ASingleTricksExitEndsThePoseAtItsHoldFactorAndTheTrickAfterTheExitWaits)
{
    // The exit is timed over frames, so the controller has to be on. The rider's two flags and
    // CurrentTrick are set by hand to stand for trick 38 in progress, and an input of 0 then
    // starts its exit.
    m_Tricks->SetEnabled(true);
    m_Rider->StateFlag05 = true;
    m_Rider->PoseHeldA = true;
    m_Tricks->CurrentTrick = &Trick(38);
    m_Controls->TrickInput = 0.0f;
    m_Tricks->MapTrickInput();
    EXPECT_TRUE(m_Tricks->ExitPlaying);
    EXPECT_TRUE(m_Animation->IsPlaying("can_can_exit"));
    // d = 0.5 s / 1.6; the pose ends after 0.8 d = 0.25 s, the trick after 0.95 d ≈ 0.297 s.
    int poseFrames = -1;
    // A value of -1 means not seen yet. It lies outside both expected ranges, so an exit that does
    // not end within 30 frames (0.6 s) fails the checks.
    int trickFrames = -1;
    for (int frame = 1; frame <= 30 && trickFrames < 0; ++frame)
    {
        RunFrames(1);
        if (poseFrames < 0 && !m_Rider->PoseHeldA)
            poseFrames = frame;
        if (!m_Rider->StateFlag05)
            trickFrames = frame;
    }
    // 0.25 s is 12.5 frames, so the pose ends in frame 13; 0.297 s is 14.8 frames, so the trick
    // ends in frame 15. One frame either way is allowed for the rounding of summed frame times.
    EXPECT_NEAR(poseFrames, 13, 1);
    EXPECT_NEAR(trickFrames, 15, 1);
    EXPECT_FALSE(m_Tricks->ExitPlaying);
}

TEST_F(TrickControllerTest, SpinFramesWindUpKickAccelerateRotateAndEnd)
{
    m_Rider->IsRiding = true;
    m_Tricks->OrientationSettled = true;
    m_Controls->TrickAxis = 1.0f;
    struct WindUp
    {
        float from, to;
    };
    // On the ground (contacts touching): 3b below 175 plus b up to 350.
    SetAirborne(false);
    // With b = 1.2 the rows go from 0 to 4.8, 174 to 178.8, 176 to 177.2 and 350 to 351.2, while
    // 351 stays. The value can therefore pass 350 by at most b and then rests there until the
    // rider leaves the ground.
    for (const WindUp& row : {WindUp{0.0f, 4.0f * kB}, WindUp{174.0f, 174.0f + 4.0f * kB}, WindUp{176.0f, 176.0f + kB},
                              WindUp{350.0f, 350.0f + kB}, WindUp{351.0f, 351.0f}})
    {
        m_Rider->PoseValue = row.from;
        m_Tricks->UpdateSpin();
        EXPECT_NEAR(m_Rider->PoseValue, row.to, 1e-3f) << row.from;
        EXPECT_FALSE(m_Rider->SamplePose);
    }
    // In the air the spin starts: the kick of 200, then b × 8, and the first step.
    SetAirborne(true);
    m_Rider->PoseValue = 0.0f;
    m_Tricks->UpdateSpin();
    EXPECT_TRUE(m_Rider->SamplePose);
    EXPECT_TRUE(m_Rider->StateFlag06);
    EXPECT_TRUE(m_Tricks->SpinGuard);
    EXPECT_TRUE(m_Tricks->TiltActive);
    EXPECT_EQ(m_Rider->StateValue10, 1);
    EXPECT_EQ(m_Score->lastTrick->Type, ScoreManager::kSpinPlus);
    // One call gives 200 + 9.6 = 209.6. The pivot turns by that value divided by 78 / b = 65,
    // about 3.22 degrees, and SpinAngle agrees with the yaw because both began at 0.
    const float kicked = 200.0f + 8.0f * kB;
    EXPECT_NEAR(m_Rider->PoseValue, kicked, 1e-3f);
    EXPECT_NEAR(m_Tricks->SpinAngle, kicked / (78.0f / kB), 1e-3f);
    EXPECT_NEAR(Yaw(), kicked / (78.0f / kB), 1e-2f);

    struct Band
    {
        float from;
        bool flag07;
        float to;
    };
    m_Controls->TrickAxisOffset = 1.0f;
    // The steps are 7.2, 9.6, 4.8 + 6.4 = 11.2, 6.4 and 0. At 300 StateFlag07 replaces the step of
    // 8b by 6b; at 400 both steps are divided by 1.5 and the flag adds its own to the other; at
    // 701 nothing is added.
    for (const Band& row : {Band{300.0f, true, 300.0f + 6.0f * kB}, Band{300.0f, false, 300.0f + 8.0f * kB},
                            Band{400.0f, true, 400.0f + 6.0f * kB / 1.5f + 8.0f * kB / 1.5f}, Band{400.0f, false, 400.0f + 8.0f * kB / 1.5f},
                            Band{701.0f, true, 701.0f}})
    {
        m_Rider->PoseValue = row.from;
        m_Controls->StateFlag07 = row.flag07;
        // SpinAngle grows from row to row, so the check takes the difference. A frame turns by the
        // value after its step: at 701 that is 701 / 65, about 10.8 degrees.
        const float angle = m_Tricks->SpinAngle;
        m_Tricks->UpdateSpin();
        EXPECT_NEAR(m_Rider->PoseValue, row.to, 1e-3f) << row.from << " " << row.flag07;
        EXPECT_NEAR(m_Tricks->SpinAngle - angle, row.to / (78.0f / kB), 1e-3f);
    }

    // An axis of 0.9 counts as zero for the end of the spin (the pivot is near 0 degrees again)
    // but not for the tilt release.
    m_Tricks->SpinGuard = false;
    // The start of the spin set SpinGuard, so the case clears it and places the pivot at 2 degrees
    // by hand instead of turning it through a whole circle frame by frame.
    m_Tricks->SpinPivot->GetTransform()->SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 2.0f, 0.0f});
    m_Controls->TrickAxis = 0.9f;
    m_Tricks->UpdateSpin();
    EXPECT_FALSE(m_Rider->SamplePose);
    EXPECT_EQ(m_Rider->PoseValue, 0.0f);
    EXPECT_EQ(m_Tricks->SpinAngle, 0.0f);
    EXPECT_TRUE(m_Tricks->TiltActive);
    // The same end with the axis exactly 0 releases the tilt in that frame.
    m_Rider->SamplePose = true;
    // The first end cleared SamplePose and PoseValue; both are put back so that there is a spin to
    // end a second time.
    m_Rider->PoseValue = 500.0f;
    m_Controls->TrickAxis = 0.0f;
    m_Tricks->UpdateSpin();
    EXPECT_FALSE(m_Rider->SamplePose);
    EXPECT_FALSE(m_Tricks->TiltActive);
}

TEST_F(TrickControllerTest, CountSpinsCountsOneTurnAFramePastEitherThreshold)
{
    m_Rider->StateValue10 = -1;
    m_Score->lastTrick = &Trick(ScoreManager::kSpinMinus);
    struct Row
    {
        bool halfTurns;
        float angle;
        float after;
        int counted;
    };
    // A full turn takes 360 off an angle above 380, a half turn 180 off an angle above 200, and
    // the threshold itself does not count. One call takes one turn: 800 becomes 440, which is
    // still above 380 and would count again in the next call.
    const Row rows[] = {
        {false, 380.0f, 380.0f, 0}, {false, 380.5f, 20.5f, 1}, {false, 800.0f, 440.0f, 1},
        {true, 200.0f, 200.0f, 0},  {true, 200.5f, 20.5f, 1},  {true, 500.0f, 320.0f, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.halfTurns << " " << row.angle);
        m_Tricks->HalfTurnMode = row.halfTurns;
        const int32_t type = row.halfTurns ? ScoreManager::kHalfSpinMinus : ScoreManager::kSpinMinus;
        const int32_t before = m_Score->GetCounter(type);
        m_Tricks->SpinAngle = row.angle;
        m_Tricks->CountSpins();
        EXPECT_EQ(m_Tricks->SpinAngle, row.after);
        EXPECT_EQ(m_Score->GetCounter(type) - before, row.counted);
    }
    // Nothing while halted.
    m_Rider->IsHalted = true;
    m_Tricks->SpinAngle = 900.0f;
    m_Tricks->CountSpins();
    EXPECT_EQ(m_Tricks->SpinAngle, 900.0f);
}

TEST_F(TrickControllerTest, TheComboRestartsOncePerHaltAndTheResetClearsTheTricks)
{
    // Each direct Update is one decision. The first clears the points and sets ComboRestarted, the
    // second finds it set and leaves the 500 alone, and the one after the halt clears it, which
    // arms the restart for the next halt.
    m_Rider->IsRiding = false;
    m_Rider->IsHalted = true;
    m_Score->comboPoints = 500.0f;
    m_Tricks->Update();
    EXPECT_EQ(m_Score->comboPoints, 0.0f);
    EXPECT_TRUE(m_Tricks->ComboRestarted);
    m_Score->comboPoints = 500.0f;
    m_Tricks->Update();
    EXPECT_EQ(m_Score->comboPoints, 500.0f);
    m_Rider->IsHalted = false;
    m_Tricks->Update();
    EXPECT_FALSE(m_Tricks->ComboRestarted);
    m_Rider->IsHalted = true;
    m_Tricks->Update();
    EXPECT_EQ(m_Score->comboPoints, 0.0f);

    m_Tricks->RepeatLevel = 4;
    m_Tricks->SpinAngle = 90.0f;
    m_Tricks->TurnRequested = m_Tricks->SpinGuard = true;
    m_Rider->FacingReversed = true;
    m_Tricks->TiltTransform->SetLocalEulerAngles(VornaEngine::Vector3{-25.0f, 0.0f, -10.0f});
    // This rotation of 3 s is still playing when the reset comes. The reset has to stop it as well
    // as straighten the transform, since a running tween would write its own angles again at the
    // next tick.
    TweenKit::DoLocalRotate(m_Tricks->TiltTransform.Get(), VornaEngine::Vector3{-25.0f, 0.0f, -10.0f}, 3.0f, 0);
    m_Tricks->ResetTricks();
    EXPECT_EQ(m_Tricks->RepeatLevel, 1);
    EXPECT_EQ(m_Tricks->SpinAngle, 0.0f);
    EXPECT_FALSE(m_Tricks->TurnRequested || m_Tricks->SpinGuard || m_Rider->FacingReversed);
    EXPECT_TRUE(m_Tricks->SameTrickOnly && m_Tricks->OrientationSettled);
    EXPECT_EQ(TweenKit::TotalPlayingTweens(), 0);
    EXPECT_NEAR(m_Tricks->TiltTransform->GetLocalEulerAngles().x, 0.0f, 1e-4f);
}
}

namespace
{
TEST_F(TrickControllerTest, StartTakesTheThreeSwitchesAndTheHalfTurnOption)
{
    struct Row
    {
        int relaxed, fast, halfTurn;
        bool option3;
        bool expectRelaxed, expectFast, expectHalfTurn;
    };
    // The relaxed start is on at 2 but not at 1, the fast spin at 1. The half turn needs its own
    // switch or option3Enabled: the last row has the switch at 0 and the option on.
    const Row rows[] = {
        {0, 0, 0, false, false, false, false},
        {1, 1, 1, false, true, true, true},
        {2, 1, 0, true, false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.relaxed << row.fast << row.halfTurn << row.option3);
        VornaEngine::PlayerPrefs::SetIntChecked(TrickText(GameNames::Tricks::kRelaxedSpinStartKey).Get(), row.relaxed);
        VornaEngine::PlayerPrefs::SetIntChecked(TrickText(GameNames::Tricks::kFastSpinKey).Get(), row.fast);
        VornaEngine::PlayerPrefs::SetIntChecked(TrickText(GameNames::Tricks::kHalfTurnModeKey).Get(), row.halfTurn);
        GameDataManager::s_Instance->option3Enabled = row.option3;
        m_Tricks->RelaxedSpinStart = m_Tricks->FastSpin = m_Tricks->HalfTurnMode = false;
        m_Tricks->Start();
        EXPECT_EQ(m_Tricks->RelaxedSpinStart, row.expectRelaxed);
        EXPECT_EQ(m_Tricks->FastSpin, row.expectFast);
        EXPECT_EQ(m_Tricks->HalfTurnMode, row.expectHalfTurn);
        EXPECT_EQ(System::String::ToUTF8(m_Tricks->SpinPivot->GetName().Get()), GameNames::Tricks::kSpinPivot);
        EXPECT_EQ(m_Tricks->scores.Get(), m_Score);
    }
}

TEST_F(TrickControllerTest, TurnBackReturnsThePivotTowardTheAxisAndLiftsASlowRider)
{
    struct Row
    {
        float axis;
        float verticalSpeed;
        float yaw;
        bool impulse;
    };
    // The pivot stops one degree from zero on the side the axis chooses: 359 for an axis of 1, and
    // 1 for an axis of 0. A rider with vertical speed 0 receives an impulse of 7, read back as 7 /
    // mass; one with speed 2 receives none.
    for (const Row& row : {Row{1.0f, 0.0f, 359.0f, true}, Row{0.0f, 2.0f, 1.0f, false}})
    {
        SCOPED_TRACE(row.axis);
        SetAirborne(false);
        m_Rider->FacingReversed = true;
        m_Rider->SamplePose = true;
        m_Rider->Velocity = VornaEngine::Vector3{0.0f, row.verticalSpeed, 0.0f};
        m_Controls->TrickRequest = true;
        m_Controls->TrickAxis = row.axis;
        m_Tricks->OffsetTransform->SetLocalPosition(VornaEngine::Vector3{0.0f, 0.0f, 0.4f});
        // The vertical speed of the row is in the rider's Velocity field, while the impulse acts
        // on the body. The body starts each row at rest and no frame runs before the check, so its
        // speed there is the impulse's alone.
        m_Body->SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
        m_Tricks->TurnBackCheck();
        EXPECT_FALSE(m_Controls->TrickRequest || m_Rider->FacingReversed || m_Rider->SamplePose);
        EXPECT_NEAR(m_Body->GetVelocity().y, row.impulse ? 7.0f / m_Body->GetMass() : 0.0f, 1e-3f);
        // No frame runs here, so the tweens are advanced by hand; 0.6 s is enough for the pivot
        // and the offset to arrive.
        TweenKit::Tick(0.6f);
        EXPECT_NEAR(Yaw(), row.yaw, 1e-2f);
        EXPECT_NEAR(m_Tricks->OffsetTransform->GetLocalPosition().z, 0.0f, 1e-5f);
    }
    // Without the request nothing turns.
    m_Rider->FacingReversed = true;
    m_Tricks->TurnBackCheck();
    EXPECT_TRUE(m_Rider->FacingReversed);
}
}

namespace
{
TEST_F(TrickControllerTest, HeldAndTimedTricksRunWhileTheirFlagsHoldAndTheRiderIsNotTricking)
{
    // Held trick B (A wins when both are set), ended by the flags clearing.
    m_Rider->HeldTrickB = true;
    m_Tricks->HeldTrickStep();
    EXPECT_TRUE(m_Tricks->HeldActive);
    EXPECT_EQ(m_Score->lastTrick->Type, 36);
    EXPECT_TRUE(m_Score->linkedActive);
    m_Rider->HeldTrickC = true;
    // StateFlag05 ends the held trick although its flags are still set, and the end clears those
    // flags too.
    m_Rider->StateFlag05 = true;
    m_Tricks->HeldTrickStep();
    EXPECT_FALSE(m_Tricks->HeldActive);
    EXPECT_FALSE(m_Rider->HeldTrickB || m_Rider->HeldTrickC);
    m_Rider->HeldTrickA = m_Rider->HeldTrickB = true;
    m_Tricks->HeldTrickStep();
    EXPECT_FALSE(m_Tricks->HeldActive);
    // The refused step left the held flags set. Nothing sets them again, yet the next step starts
    // trick A with type 30 as soon as StateFlag05 is clear.
    m_Rider->StateFlag05 = false;
    m_Tricks->HeldTrickStep();
    EXPECT_EQ(m_Score->lastTrick->Type, 30);

    // Timed tricks 1–5 follow BodyStateX, BodyStateY, BodyStateZ and the two bail interruptions.
    bool* flags[] = {&m_Rider->BodyStateX, &m_Rider->BodyStateY, &m_Rider->BodyStateZ, &m_Rider->LowerBailInterrupted,
                     &m_Rider->UpperBailInterrupted};
    // The lists run side by side: flag i, type i and TimedActive[i] belong to one timed trick.
    // While it runs, linkedRate holds the points of its entry, 4000 for type 54.
    const int32_t types[] = {20, 68, 44, 18, 54};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i + 1);
        *flags[i] = true;
        m_Tricks->TimedTrickStep();
        EXPECT_TRUE(m_Tricks->TimedActive[i]);
        EXPECT_EQ(m_Score->lastTrick->Type, types[i]);
        EXPECT_EQ(m_Score->linkedRate, Trick(types[i]).Points);
        // A halt ends it (the flag still set).
        m_Rider->IsHalted = true;
        m_Tricks->TimedTrickStep();
        EXPECT_FALSE(m_Tricks->TimedActive[i]);
        EXPECT_FALSE(m_Score->linkedActive);
        m_Rider->IsHalted = false;
        *flags[i] = false;
        m_Tricks->TimedTrickStep();
        EXPECT_FALSE(m_Tricks->TimedActive[i]);
    }
}
}
