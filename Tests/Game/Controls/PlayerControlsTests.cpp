// The player's input state frame by frame: the touch tracker's press message and edges, the
// main button's latch, release grace, air hold and double taps, tilt pulses, the rotate input,
// the stick's angle, dead zone and pulse, the toggle buttons and keys, the resets, the unlocks
// and the two hidden sequences.
#include <cmath>
#include <iterator>
#include <utility>

#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/Game/Controls/ControlsTestRig.h"

// The tutorial's receiver of the inputs-reset message, counting it.
namespace controlstest
{
VORNA_ASSEMBLY(GetControlsTestAssembly, "GameControlsTests.dll")

class TutorialProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TutorialProbe, VornaEngine::GameBehaviour)
public:
    // Called through the message sent to the tutorial's object; the controls know nothing of this
    // type.
    void OnInputsReset() { ++resets; }
    int32_t resets = 0;
};
}

// The method is registered along with the class because the message has to find it without a typed
// call.
VORNA_CLASS_BEGIN(controlstest::TutorialProbe, "ControlsTests", "TutorialProbe", controlstest::GetControlsTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnInputsReset);
VORNA_CLASS_END

namespace
{
namespace Names = GameNames::PlayerInput;

// Writing the flag is only half of a change: the controls keep their own unlock state, so the
// tests follow this with RefreshTiltUnlock, RefreshStickUnlock or ResetInputs.
void SetCloudFlag(const char* key, int32_t value)
{
    CloudPrefs::SetInt(System::String::New(key).Get(), value);
}

// Builds the complete scene before each test. Tests that must change something before start-up use
// PressureControlsTest, which leaves MakeScene to them.
class PlayerControlsTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        MakeScene();
    }
    // Frames until the flag changes from its present value (at most the count); the count run.
    template<class Read>
    int FramesUntilChange(Read read, int maxFrames)
    {
        // The flag is sampled before the first frame and then once after each, so a change that
        // reverts within one frame goes unseen. The result counts from 1, and -1 means the value
        // held for all the frames allowed.
        const bool start = read();
        for (int i = 1; i <= maxFrames; ++i)
        {
            RunFrames(1);
            if (read() != start)
                return i;
        }
        return -1;
    }
};
}

TEST_F(PlayerControlsTest, AFreshComponentStartsAtRestAndMarksTheControlsShown)
{
    EXPECT_TRUE(m_Controls->toggleBLabelShown);
    EXPECT_TRUE(m_Controls->sequenceAArmed);
    EXPECT_TRUE(m_Controls->sequenceBArmed);
    EXPECT_EQ(m_Controls->stickDeadZone, 0.5f);
    EXPECT_TRUE(GameDataManager::GetInstance()->ControlsShown);
    EXPECT_FALSE(m_Controls->StickUnlocked);
    EXPECT_FALSE(m_Controls->tiltUnlocked);
    EXPECT_FALSE(m_Controls->StateFlag07) << "the table reports no pressure";
    // Half a second without input: none of the resting readings may raise an input by itself.
    RunFrames(30);
    EXPECT_FALSE(m_Controls->JumpInputB);
    EXPECT_FALSE(m_Controls->ActionInputB);
    EXPECT_EQ(m_Controls->TrickInput, 0.0f);
    EXPECT_EQ(m_Controls->TrickAxis, 0.0f);
    EXPECT_FALSE(m_Controls->IsLocked);
}

namespace
{
// Does not build the scene in SetUp, because pressure support and a missing object only matter if
// they are set before start-up.
class PressureControlsTest : public ControlsTest
{
};
}

TEST_F(PressureControlsTest, PressureSupportIsReadAtStartUp)
{
    // Must come before MakeScene, which runs the frame in which start-up reads it.
    SetScriptedPressureSupport(true);
    MakeScene();
    EXPECT_TRUE(m_Controls->StateFlag07);
}

TEST_F(PressureControlsTest, AMissingControlStopsStartUpThereAndTheTutorialHearsEachReset)
{
    // Start-up looks its objects up in order and stops at the first one it lacks, so fields found
    // earlier are set and those after it stay null.
    MakeScene(GameNames::PlayerInput::kStick);
    EXPECT_TRUE(m_Controls->toggleButtonB) << "found before the stick";
    EXPECT_FALSE(m_Controls->hitAreaCollider) << "looked for after it";
    EXPECT_FALSE(m_Controls->uiController);
    // A second round inside one test: the incomplete scene is taken down by hand and the fixture
    // set up again, and the framework's own TearDown then ends this second round.
    TearDown();
    SetUp();

    controlstest::TutorialProbe& probe = *MakeObject(GameNames::PlayerInput::kTutorialTarget).AddComponentOfType<controlstest::TutorialProbe>();
    MakeScene();
    m_Controls->ResetInputs();
    m_Controls->ResetInputs();
    // The probe was in place before start-up ran, so exactly 2 also shows that start-up sent it no
    // message.
    EXPECT_EQ(probe.resets, 2);
}

TEST_F(PlayerControlsTest, APressRecordsTheFingerThatBeganAnd999WithoutTouches)
{
    // Finger 3 comes first in the table but has only moved, so the tracker must pick by the began
    // phase and not by position. No frame is run: the press reads the table at once.
    SetScriptedFingers({{3, 10, 10, kMoved}, {7, 20, 20, kBegan}});
    Press(*m_Main, true);
    EXPECT_EQ(m_Main->get_FingerId(), 7);
    EXPECT_TRUE(m_Main->get_IsHeld());
    EXPECT_TRUE(m_Main->get_WentDown());
    SetScriptedFingers({});
    // A press without any touch still counts as held and still gives its edge; only the finger id
    // falls back to kNoFinger.
    Press(*m_Rotate, true);
    EXPECT_EQ(m_Rotate->get_FingerId(), TouchTracker::kNoFinger);
    EXPECT_TRUE(m_Rotate->get_IsHeld());
    EXPECT_TRUE(m_Rotate->get_WentDown());
    // The edge lasts through the frame that sees it and is gone at its end.
    RunFrames(1);
    EXPECT_FALSE(m_Rotate->get_WentDown());
    EXPECT_TRUE(m_Rotate->get_IsHeld());
    Press(*m_Rotate, false);
    EXPECT_FALSE(m_Rotate->get_IsHeld());
    EXPECT_TRUE(m_Rotate->get_WentUp());
    EXPECT_EQ(m_Rotate->get_FingerId(), TouchTracker::kNoFinger);
    RunFrames(1);
    EXPECT_FALSE(m_Rotate->get_WentUp());
    m_Rotate->ClearHeld();
    EXPECT_FALSE(m_Rotate->get_IsHeld());
}

TEST_F(PlayerControlsTest, TheMainButtonsPressureFollowsItsFingerAndIsOneWithoutTouches)
{
    // The last value of a scripted finger is its pressure. The press stores finger 4, and later
    // frames look for that id in the table.
    SetScriptedFingers({{4, 10, 10, kBegan, 0.25f}});
    Press(*m_Main, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_Controls->MainPressure, 0.25f);
    Frame({{5, 10, 10, kMoved, 0.75f}});
    EXPECT_FLOAT_EQ(m_Controls->MainPressure, 0.25f) << "no touch of that finger: kept";
    // An empty table is not the same as a table without the finger: with other touches present the
    // last pressure stays, with none at all it becomes full pressure.
    Frame({});
    EXPECT_EQ(m_Controls->MainPressure, 1.0f);
    EXPECT_EQ(m_Controls->TrickAxisOffset, 1.0f) << "the rotate reading without touches";
}

TEST_F(PlayerControlsTest, TwoMainPressesTenthOfASecondApartSetDoubleTapForFourTenths)
{
    SetContacts(false, false);
    // Tap takes two frames, so with the four after it the second press comes six frames, 0.1 s,
    // after the first. On the ground no release grace mixes in.
    Tap(*m_Main);
    RunFrames(4);
    Tap(*m_Main);
    EXPECT_TRUE(m_Controls->DoubleTap);
    EXPECT_FALSE(m_Controls->tapWindowOpen);
    const float start = TimeNow();
    const int frames = FramesUntilChange([&] { return m_Controls->DoubleTap; }, 40);
    // 0.4 s is 24 frames, so the limit of 40 leaves room. The flag can only change on a frame,
    // hence a tolerance of one and a half frames.
    EXPECT_NEAR(TimeNow() - start, 0.4f, kFrame * 1.5f) << frames;

    // 0.2 s apart: the first window has closed, the second press opens a new one.
    Tap(*m_Main);
    // Two frames of Tap and these ten make twelve, or 0.2 s.
    RunFrames(10);
    Tap(*m_Main);
    EXPECT_FALSE(m_Controls->DoubleTap);
    EXPECT_TRUE(m_Controls->tapWindowOpen);
}

TEST_F(PlayerControlsTest, AReleaseInTheAirKeepsTheLatchTwoTenthsAndAGroundedOneClearsIt)
{
    // Both wheels clear means in the air, where a release starts the grace instead of dropping the
    // latch.
    SetContacts(true, true);
    Press(*m_Main, true);
    RunFrames(1);
    EXPECT_TRUE(m_Controls->IsLocked);
    Press(*m_Main, false);
    RunFrames(1);
    EXPECT_TRUE(m_Controls->IsLocked);
    EXPECT_TRUE(m_Controls->StateFlag01);
    // One frame has already run since the release, so it is taken off to get the moment of the
    // release.
    const float released = TimeNow() - kFrame;
    // A press during the grace does not stop it.
    RunFrames(3);
    Press(*m_Main, true);
    const int frames = FramesUntilChange([&] { return m_Controls->StateFlag01; }, 20);
    EXPECT_NEAR(TimeNow() - released, 0.2f, kFrame * 1.5f) << frames;
    EXPECT_FALSE(m_Controls->IsLocked) << "the grace ended although the button is held";
    // The button has been held since before the grace ended, so the latch is set again from the
    // held state, with no new press needed.
    RunFrames(1);
    EXPECT_TRUE(m_Controls->IsLocked) << "and the held button latches again";

    // The same release with both wheels down drops the latch within a frame and starts no grace.
    SetContacts(false, false);
    Press(*m_Main, false);
    RunFrames(1);
    EXPECT_FALSE(m_Controls->IsLocked);
    EXPECT_FALSE(m_Controls->StateFlag01);
}

TEST_F(PlayerControlsTest, ATimeScaleOfZeroHoldsTheTimedRoutines)
{
    SetContacts(true, true);
    Tap(*m_Main);
    ASSERT_TRUE(m_Controls->StateFlag01);
    VornaEngine::Time::SetTimeScale(0.0f);
    // Sixty frames would be a full second, five times the grace, but at a scale of zero no game
    // time passes and the timer stays where it was.
    RunFrames(60);
    EXPECT_TRUE(m_Controls->StateFlag01);
    EXPECT_TRUE(m_Controls->IsLocked);
    VornaEngine::Time::SetTimeScale(1.0f);
    // Thirteen frames are about 0.217 s, just past the 0.2 s grace that the tap's release started.
    RunFrames(13);
    EXPECT_FALSE(m_Controls->StateFlag01);
    EXPECT_FALSE(m_Controls->IsLocked);
}

TEST_F(PlayerControlsTest, HoldingInTheAirOrOnOneWheelSetsTheAirHoldAndLandingClearsIt)
{
    // One clear wheel is enough to start the timer, whichever wheel it is.
    for (const auto& [clear1, clear2] : {std::pair {true, true}, std::pair {false, true}, std::pair {true, false}})
    {
        SCOPED_TRACE(testing::Message() << clear1 << clear2);
        SetContacts(clear1, clear2);
        Press(*m_Main, true);
        RunFrames(1);
        EXPECT_TRUE(m_Controls->airHoldTiming);
        const float pressed = TimeNow() - kFrame;
        // The returned count is not needed, since the clock is checked instead. The flag is tested
        // afterwards because the loop also ends when its 30 frames run out.
        FramesUntilChange([&] { return m_Controls->StateFlag02; }, 30);
        EXPECT_TRUE(m_Controls->StateFlag02);
        EXPECT_NEAR(TimeNow() - pressed, 0.3f, kFrame * 1.5f);
        // Landing clears it at once, the button still held.
        SetContacts(false, false);
        RunFrames(1);
        EXPECT_FALSE(m_Controls->StateFlag02);
        EXPECT_TRUE(m_Controls->IsLocked);
        // A grounded release clears the latch at once, so the next pair of contacts starts from
        // rest.
        Press(*m_Main, false);
        RunFrames(1);
        EXPECT_FALSE(m_Controls->IsLocked);
    }
    // Released in the air: cleared at once as well, the latch left to its grace.
    SetContacts(true, true);
    Press(*m_Main, true);
    // Twenty frames are 0.33 s, enough for the 0.3 s hold.
    RunFrames(20);
    ASSERT_TRUE(m_Controls->StateFlag02);
    Press(*m_Main, false);
    RunFrames(1);
    EXPECT_FALSE(m_Controls->StateFlag02);
    EXPECT_TRUE(m_Controls->StateFlag01);
    // The rider flag 44 holds the timer back.
    RunFrames(20);
    // The frames before this let the 0.2 s grace of the last release run out. The 30 that follow
    // are 0.5 s, well past the hold time, so a clear flag is due to the rider's flag and not to a
    // short wait.
    m_Rider->StateFlag44 = true;
    Press(*m_Main, true);
    RunFrames(30);
    EXPECT_FALSE(m_Controls->StateFlag02);
}

TEST_F(PlayerControlsTest, TiltPulsesNeedTheUnlockATiltPastTheirThresholdAndARestBetween)
{
    // 0.46 lies past the pulse threshold, which is between 0.44 and 0.46. While tilt is locked it
    // gives no pulse, yet LeanAxis still reports it.
    SetScriptedAcceleration(0.46f, 0.0f, 0.0f);
    RunFrames(2);
    EXPECT_FALSE(m_Controls->ActionInputA) << "tilt is not unlocked";
    EXPECT_FLOAT_EQ(m_Controls->LeanAxis, 0.46f);
    SetCloudFlag(GameNames::Progress::kDebugTiltControls, 1);
    m_Controls->RefreshTiltUnlock();
    // Brings the tilt back to rest so that the next pulse may start. It is not exactly 0 because
    // that reading would hand the lean over to the named axis.
    SetScriptedAcceleration(0.0001f, 0.0f, 0.0f);
    RunFrames(1);

    SetScriptedAcceleration(0.44f, 0.0f, 0.0f);
    RunFrames(20);
    EXPECT_FALSE(m_Controls->ActionInputA);
    EXPECT_FALSE(m_Controls->JumpInputA);
    SetScriptedAcceleration(0.46f, 0.0f, 0.0f);
    RunFrames(1);
    EXPECT_TRUE(m_Controls->ActionInputA);
    EXPECT_FALSE(m_Controls->JumpInputA);
    const float started = TimeNow() - kFrame;
    FramesUntilChange([&] { return m_Controls->ActionInputA; }, 30);
    EXPECT_NEAR(TimeNow() - started, 0.25f, kFrame * 1.5f);
    // The device is still tilted at 0.46, so a pulse tied to the level instead of the crossing
    // would show up again in this half second.
    RunFrames(30);
    EXPECT_FALSE(m_Controls->ActionInputA) << "held past the threshold: one pulse only";
    // Past the other side without coming back inside 0.25 first: nothing.
    SetScriptedAcceleration(-0.5f, 0.0f, 0.0f);
    RunFrames(1);
    EXPECT_FALSE(m_Controls->JumpInputA);
    // 0.2 is inside the 0.25 rest range, which allows the next pulse. The sign then picks the
    // input: positive tilt pulses ActionInputA, negative tilt JumpInputA.
    SetScriptedAcceleration(0.2f, 0.0f, 0.0f);
    RunFrames(1);
    SetScriptedAcceleration(-0.5f, 0.0f, 0.0f);
    RunFrames(1);
    EXPECT_TRUE(m_Controls->JumpInputA);
    EXPECT_FALSE(m_Controls->ActionInputA);

    // An accelerometer reading exactly 0 leans by the named axis (a pad's first stick here).
    SetScriptedAcceleration(0.0f, 0.0f, 0.0f);
    SetJoystickAxis(0, 1.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_Controls->LeanAxis, 1.1f);
}

TEST_F(PlayerControlsTest, TheRotateAxisReadsZeroAtRestUntilItMovesAndTheKeysAndButtonOverrideIt)
{
    RunFrames(1);
    EXPECT_EQ(m_Controls->TrickAxis, 0.0f);
    // The raw axis, -1 to 1, is read as (raw + 1) / 2, so 0.5 gives 0.75. By the same rule an
    // untouched axis would read 0.5 and turn the rider by itself, which is why it reads 0 until it
    // has moved.
    SetJoystickAxis(kRotateJoystickAxis, 0.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_Controls->TrickAxis, 0.75f);
    SetJoystickAxis(kRotateJoystickAxis, 0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_Controls->TrickAxis, 0.5f) << "after it has moved, rest reads 0.5";
    // The joystick axis still reads 0.5 here, so -1 shows that the key replaces the axis value and
    // is not added to it.
    SetKey(Names::kRotateBackKey, true);
    RunFrames(1);
    EXPECT_EQ(m_Controls->TrickAxis, -1.0f);
    SetKey(Names::kRotateBackKey, false);
    SetKey(Names::kRotateKey, true);
    RunFrames(1);
    EXPECT_EQ(m_Controls->TrickAxis, 1.0f);
    SetKey(Names::kRotateKey, false);
    // With the controls reversed, the rotate button gives the same -1 as the back key.
    m_Rider->ControlsReversed = true;
    Press(*m_Rotate, true);
    RunFrames(1);
    EXPECT_EQ(m_Controls->TrickAxis, -1.0f);
}

TEST_F(PlayerControlsTest, TwoRotateTapsWithinThreeTenthsRequestATrick)
{
    Tap(*m_Rotate);
    EXPECT_TRUE(m_Controls->rotateTapWindowOpen);
    // With the two frames of Tap this makes 0.2 s between the presses, inside the 0.3 s window.
    RunFrames(10);
    Tap(*m_Rotate);
    EXPECT_TRUE(m_Controls->TrickRequest);
    EXPECT_FALSE(m_Controls->rotateTapWindowOpen);
    // Cleared by hand so that the last check can only see a new request. The key tap that follows
    // comes soon after the pair but makes no request, since completing a pair closes the window.
    m_Controls->TrickRequest = false;
    // The rotate key counts as a tap; taps 0.35 s apart do not pair.
    SetKey(Names::kRotateKey, true);
    RunFrames(1);
    SetKey(Names::kRotateKey, false);
    // One frame with the key down and these twenty make 21 frames, or 0.35 s, between the two key
    // presses.
    RunFrames(20);
    SetKey(Names::kRotateKey, true);
    RunFrames(1);
    SetKey(Names::kRotateKey, false);
    EXPECT_FALSE(m_Controls->TrickRequest);
}

TEST_F(PlayerControlsTest, TheStickGivesItsAngleOneWhenPointingRightAndAOneFramePulseOnRelease)
{
    struct Case
    {
        float degrees;
        float fraction;
        float expected;
    };
    // Exactly right reads 1, never 0; inside the dead zone (squared 0.49) reads centred.
    for (const Case& c : {Case {0.0f, 1.0f, 1.0f}, Case {90.0f, 1.0f, 90.0f}, Case {-135.0f, 1.0f, -135.0f}, Case {1.5f, 1.0f, 1.0f},
                          Case {45.0f, 0.7f, 0.0f}})
    {
        SCOPED_TRACE(c.degrees);
        PushStick(c.degrees, c.fraction);
        RunFrames(1);
        EXPECT_NEAR(m_Controls->TrickInput, c.expected, 0.01f);
        ReleaseStick();
        RunFrames(15);
        // Without this, pushes in quick succession could count as taps and set off the double-tap
        // input in the next case.
        m_Stick->set_TapCount(0);
    }
    PushStick(90.0f, 1.0f);
    RunFrames(1);
    ASSERT_NE(m_Controls->TrickInput, 0.0f);
    int pulseFrames = 0;
    ReleaseStick();
    // The pulse is sampled before each frame, so the state left by ReleaseStick itself is counted
    // too. A sum of 1 rules out both a lost pulse and one that lasts longer.
    for (int i = 0; i < 6; ++i)
    {
        pulseFrames += m_Controls->TrickButtonC ? 1 : 0;
        RunFrames(1);
    }
    EXPECT_EQ(pulseFrames, 1);
    EXPECT_EQ(m_Controls->TrickInput, 0.0f);
}

TEST_F(PlayerControlsTest, AStickDoubleTapPulsesAndSwitchesTheDirectionOnlyWhenUnlocked)
{
    // Two taps within the stick's window; the controls read the stick's count of the frame before.
    const auto doubleTap = [&] {
        // The finger goes down at the stick's centre, so the taps carry no deflection and no
        // angle. The fourth frame keeps it there so that the controls see the second tap.
        Frame({{9, 200, 200, kBegan}});
        Frame({});
        Frame({{9, 200, 200, kBegan}});
        Frame({{9, 200, 200, kMoved}});
    };
    doubleTap();
    EXPECT_TRUE(m_Controls->StickDoubleTap);
    EXPECT_FALSE(m_Rider->ControlsReversed) << "the stick's switch is locked";
    Frame({});
    // Half a second lets the pulse and the stick's tap window end, so the next double tap starts a
    // new count.
    RunFrames(30);
    EXPECT_FALSE(m_Controls->StickDoubleTap);

    SetCloudFlag(GameNames::Progress::kDebugStickControls, 1);
    m_Controls->RefreshStickUnlock();
    doubleTap();
    EXPECT_TRUE(m_Rider->ControlsReversed);
    // Taking the switch brings the stick's count down from 2 to 1.
    EXPECT_EQ(m_Stick->get_TapCount(), 1);
    Frame({});
    RunFrames(30);
    doubleTap();
    EXPECT_FALSE(m_Rider->ControlsReversed);
    Frame({});
    RunFrames(30);
    // The direction-switch key only reverses.
    SetKey(Names::kDirectionSwitchKey, true);
    RunFrames(1);
    SetKey(Names::kDirectionSwitchKey, false);
    EXPECT_TRUE(m_Rider->ControlsReversed);
    // Without this flag the next double tap would flip the direction back to false, as the one
    // above did.
    m_Rider->StateFlag06 = true;
    doubleTap();
    EXPECT_TRUE(m_Rider->ControlsReversed) << "flag 06 holds the direction";
}

TEST_F(PlayerControlsTest, ToggleButtonsAndTheirKeysFlipTheTrickButtons)
{
    // The buttons exclude each other: switching one on switches the other off, and a second tap on
    // the same one switches it off again.
    Tap(*m_ToggleA);
    EXPECT_TRUE(m_Controls->TrickButtonA);
    Tap(*m_ToggleB);
    EXPECT_TRUE(m_Controls->TrickButtonB);
    EXPECT_FALSE(m_Controls->TrickButtonA);
    Tap(*m_ToggleA);
    EXPECT_TRUE(m_Controls->TrickButtonA);
    EXPECT_FALSE(m_Controls->TrickButtonB);
    Tap(*m_ToggleA);
    EXPECT_FALSE(m_Controls->TrickButtonA);

    // Left Shift toggles A on its release, Caps Lock B, each on its own.
    m_Controls->TrickButtonB = true;
    // Nothing changes while the key goes down; the flip comes in the frame that sees it released.
    // B was set by hand to show that the keys, unlike the buttons, leave the other toggle alone.
    SetKeyCode(Names::kToggleKeyA, true);
    RunFrames(1);
    EXPECT_FALSE(m_Controls->TrickButtonA);
    SetKeyCode(Names::kToggleKeyA, false);
    RunFrames(1);
    EXPECT_TRUE(m_Controls->TrickButtonA);
    EXPECT_TRUE(m_Controls->TrickButtonB);
    SetKeyCode(Names::kToggleKeyB, true);
    RunFrames(1);
    SetKeyCode(Names::kToggleKeyB, false);
    RunFrames(1);
    EXPECT_FALSE(m_Controls->TrickButtonB);
    EXPECT_TRUE(m_Controls->TrickButtonA);
}

TEST_F(PlayerControlsTest, ResetInputsKeepsTheReleaseGraceAndTheRestartRequest)
{
    // The tap is made in the air so that a grace timer is running when the reset comes. The fields
    // below are then moved off their resting values, which lets each check tell a cleared field
    // from a kept one.
    SetContacts(true, true);
    Tap(*m_Main);
    ASSERT_TRUE(m_Controls->StateFlag01);
    m_Controls->StateFlag18 = true;
    m_Controls->TrickRequest = true;
    m_Controls->TrickButtonA = true;
    m_Controls->PendingRequestA = true;
    m_Controls->toggleBLabelShown = false;
    m_Stick->set_TapCount(2);
    m_Controls->ResetInputs();
    EXPECT_TRUE(m_Controls->StateFlag01);
    EXPECT_TRUE(m_Controls->StateFlag18);
    EXPECT_TRUE(m_Controls->PendingRequestA);
    EXPECT_FALSE(m_Controls->IsLocked);
    EXPECT_FALSE(m_Controls->TrickRequest);
    EXPECT_FALSE(m_Controls->TrickButtonA);
    EXPECT_TRUE(m_Controls->toggleBLabelShown);
    EXPECT_EQ(m_Stick->get_TapCount(), 0);
    // The grace timer still runs out.
    RunFrames(15);
    EXPECT_FALSE(m_Controls->StateFlag01);
}

TEST_F(PlayerControlsTest, RestartRunAsksForTheRestartAndResetsTheRunAroundTheInputs)
{
    // The UI manager's reset shows at the end of the frame on its effect flag.
    VornaEngine::GameObject& camera = MakeObject("EffectCamera");
    camera.SetActive(false);
    CurveAnimator& effect = *camera.AddComponentOfType<CurveAnimator>();
    m_UI->effectHost = &effect;
    // Time is stopped and the ride held beforehand, so the checks show that the restart undoes
    // both.
    VornaEngine::Time::SetTimeScale(0.0f);
    GameDataManager::GetInstance()->IsRideHeld = true;
    m_Controls->IsLocked = true;
    m_Controls->RestartRun();
    EXPECT_TRUE(m_Controls->StateFlag18);
    EXPECT_FALSE(m_Controls->IsLocked);
    EXPECT_FALSE(GameDataManager::GetInstance()->IsRideHeld);
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
    // Still false straight after the call and true one frame later, which shows that this part of
    // the restart waits while the input reset has already happened.
    EXPECT_FALSE(effect.get_MaterialToggle());
    RunFrames(1);
    EXPECT_TRUE(effect.get_MaterialToggle());
    // The request reaches the UI manager's close, which this rig's UI (no menu panel) stops at
    // the missing panel tween, after it freed the panel.
    m_UI->panelBusy = true;
    EXPECT_THROW(m_Controls->RequestStartRide(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_FALSE(m_UI->panelBusy);
    m_Controls->SetStickScale(2.5f);
    EXPECT_EQ(m_Stick->OffsetScale.x, 2.5f);
    EXPECT_EQ(m_Stick->OffsetScale.y, 2.5f);
}

TEST_F(PlayerControlsTest, TiltStaysUnlockedOnceOpenWhileTheStickFollowsItsFlag)
{
    SetCloudFlag(GameNames::Progress::kDebugTiltControls, 1);
    SetCloudFlag(GameNames::Progress::kDebugStickControls, 1);
    // ResetInputs reads the unlock flags again by itself, so no separate refresh is needed here.
    m_Controls->ResetInputs();
    EXPECT_TRUE(m_Controls->tiltUnlocked);
    EXPECT_TRUE(m_Controls->StickUnlocked);
    // With both flags withdrawn the two refreshes differ: tilt only ever opens, while the stick
    // takes the present value and closes.
    SetCloudFlag(GameNames::Progress::kDebugTiltControls, 0);
    SetCloudFlag(GameNames::Progress::kDebugStickControls, 0);
    m_Controls->RefreshTiltUnlock();
    m_Controls->RefreshStickUnlock();
    EXPECT_TRUE(m_Controls->tiltUnlocked);
    EXPECT_FALSE(m_Controls->StickUnlocked);
    // The third special level's unlock opens both.
    SetCloudFlag(GameNames::Progress::kSpecialLevel3, 1);
    // The stick had just closed, so this shows that the level's flag alone opens it; tilt is still
    // open from before.
    m_Controls->RefreshStickUnlock();
    EXPECT_TRUE(m_Controls->StickUnlocked);
}

TEST_F(PlayerControlsTest, TheSceneThatOpensTheThirdSpecialLevelUnlocksBoth)
{
    RuntimeSceneManager& scenes = GetSceneManager();
    // Index 2 is the third gate scene, as the table counts from 0. No progress flag is set in this
    // test, so the scene alone must open both.
    SceneRecord& gate = scenes.CreateSceneRecord(GameNames::Challenges::kSpecialGateScenes[2], "", nullptr, -1);
    scenes.PushIntegratingScene(gate);
    m_Controls->RefreshTiltUnlock();
    m_Controls->RefreshStickUnlock();
    // The refreshes above must run while the scene is on the stack. It is popped and removed
    // before the checks so that it does not stay in the scene manager.
    scenes.PopIntegratingScene();
    scenes.RemoveScene(gate);
    EXPECT_TRUE(m_Controls->tiltUnlocked);
    EXPECT_TRUE(m_Controls->StickUnlocked);
}

TEST_F(PlayerControlsTest, TheControllerStickReadsPastNineTenthsAndCentresInsideTheDeadZone)
{
    SetJoystickAxis(kTrickXJoystickAxis, 0.0f);
    // 0.95 is past the 0.9 limit. The Y axis is turned over on the way: a positive reading gives
    // -90 degrees.
    SetJoystickAxis(kTrickYJoystickAxis, 0.95f);
    RunFrames(1);
    m_Controls->ReadGameControllerStick();
    EXPECT_NEAR(m_Controls->TrickInput, -90.0f, 0.001f);
    SetJoystickAxis(kTrickYJoystickAxis, 0.7f);
    RunFrames(1);
    // An angle that neither reading here could give, so finding it again proves that the call
    // wrote nothing at 0.7.
    m_Controls->TrickInput = 12.0f;
    m_Controls->ReadGameControllerStick();
    EXPECT_EQ(m_Controls->TrickInput, 12.0f) << "between the two the value is kept";
    SetJoystickAxis(kTrickYJoystickAxis, 0.2f);
    RunFrames(1);
    m_Controls->ReadGameControllerStick();
    EXPECT_EQ(m_Controls->TrickInput, 0.0f);
}

TEST_F(PlayerControlsTest, AnyInputThisFrameSeesANewTouchTheKeyOrAButtonGoingDown)
{
    EXPECT_FALSE(m_Controls->AnyInputThisFrame());
    // The touch table is read directly, so the answer changes without a frame. Only a finger in
    // its began phase counts; the same finger moving does not.
    SetScriptedFingers({{1, 10, 10, kBegan}});
    EXPECT_TRUE(m_Controls->AnyInputThisFrame());
    SetScriptedFingers({{1, 10, 10, kMoved}});
    EXPECT_FALSE(m_Controls->AnyInputThisFrame());
    Press(*m_ToggleA, true);
    EXPECT_TRUE(m_Controls->AnyInputThisFrame());
    // The button is still held after this frame but its edge is over, so holding does not count as
    // input.
    RunFrames(1);
    EXPECT_FALSE(m_Controls->AnyInputThisFrame());
    SetKey(Names::kAnyInputKey, true);
    // A key change needs a frame to arrive, unlike a scripted finger, and its edge can be seen
    // after that frame.
    RunFrames(1);
    EXPECT_TRUE(m_Controls->AnyInputThisFrame());
}

namespace
{
// Adds the typing of sequence steps to the ready scene, through the same stick and buttons the
// player uses, so the detectors see real pushes and edges.
class HiddenSequenceTest : public PlayerControlsTest
{
protected:
    // The steps entered one by one: stick steps by a push and a release, button steps by a
    // held toggle for one frame each.
    void Enter(const Names::SequenceInput* steps, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Enter(steps[i]);
    }
    void Enter(Names::SequenceInput step)
    {
        using enum Names::SequenceInput;
        // Indexed by the step's value, so values 0 to 3 must be the directions at 90, -90, 180 and
        // 0 degrees. The two toggles return before the lookup because the table has no entry for
        // them.
        static constexpr float kAngles[] = {90.0f, -90.0f, 180.0f, 0.0f};
        if (step == ToggleA || step == ToggleB)
        {
            TouchTracker& button = step == ToggleA ? *m_ToggleA : *m_ToggleB;
            Press(button, true);
            RunFrames(1);
            Press(button, false);
            // The release needs its own frame, or the next press of the same button would follow
            // without a gap.
            RunFrames(1);
            return;
        }
        // A push to the right is at 0 degrees, which the controls read as 1, so it still differs
        // from a centred stick.
        PushStick(kAngles[int(step)], 1.0f);
        RunFrames(1);
        ReleaseStick();
        RunFrames(1);
        // Pushes far enough apart that the stick counts no double tap.
        RunFrames(14);
        m_Stick->set_TapCount(0);
    }
};
}

TEST_F(HiddenSequenceTest, EachSequenceEnteredStepByStepRaisesItsRequestOnce)
{
    // All steps but the last are entered first, to show that the request waits for the final step.
    // That step raises it and sets the count back to 0 for another round.
    Enter(Names::kSequenceA, std::size(Names::kSequenceA) - 1);
    EXPECT_EQ(m_Controls->sequenceAStep, int32_t(std::size(Names::kSequenceA)) - 1);
    EXPECT_FALSE(m_Controls->PendingRequestA);
    Enter(Names::kSequenceA[std::size(Names::kSequenceA) - 1]);
    EXPECT_TRUE(m_Controls->PendingRequestA);
    EXPECT_EQ(m_Controls->sequenceAStep, 0);
    EXPECT_FALSE(m_Controls->PendingRequestB);

    // Sequence A left B part-way; a push where B expects none starts it over.
    Enter(Names::SequenceInput::Up);
    ASSERT_EQ(m_Controls->sequenceBStep, 0);
    // Both detectors listen to the same inputs, which is why entering one sequence can move the
    // other. B must be back at 0 before its own steps begin.
    Enter(Names::kSequenceB, std::size(Names::kSequenceB));
    EXPECT_TRUE(m_Controls->PendingRequestB);
    EXPECT_EQ(m_Controls->sequenceBStep, 0);
}

TEST_F(HiddenSequenceTest, AWrongSectorStartsTheSequenceOverAndRidingStopsTheDetectors)
{
    using enum Names::SequenceInput;
    Enter(Names::kSequenceA, 3);
    ASSERT_EQ(m_Controls->sequenceAStep, 3);
    // Guards the test itself: if the table's fourth step were Right, the next input would be
    // correct and prove nothing.
    ASSERT_NE(Names::kSequenceA[3], Right);
    Enter(Right);
    EXPECT_EQ(m_Controls->sequenceAStep, 0);
    // A stick push where a button is expected breaks it too.
    Enter(Names::kSequenceB, 8);
    ASSERT_EQ(m_Controls->sequenceBStep, 8);
    Enter(Up);
    EXPECT_EQ(m_Controls->sequenceBStep, 0);

    // While riding, even the correct first two steps leave the count at 0.
    m_Rider->IsRiding = true;
    Enter(Names::kSequenceA, 2);
    EXPECT_EQ(m_Controls->sequenceAStep, 0);
}
