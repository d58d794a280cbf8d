/*
 * Turns touches, tilt, axes and keys into plain state fields, refreshed in one pass per frame, and
 * shows or hides the controls that feed them. SetUp has to run before that pass, because the
 * Process methods go through Require on the references it stores. Within the pass the stick is
 * read before the hidden sequences, which match against the angle just written to TrickInput.
 * Timed effects are coroutines paired with flags: the frame code tests a flag before starting a
 * routine, and code that stops a routine early also clears its flags, since the lines after the
 * wait no longer run.
 */
#include "Game/Controls/PlayerControls.h"

#include <cmath>
#include <iterator>

#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIWidget.h"

using gamefind::FindObject;
using gamerequire::Require;
using Managed::Ref;
using System::String;
using VornaEngine::GameObject;
namespace InputNames = GameNames::PlayerInput;
using InputNames::SequenceInput;

namespace playercontrols
{

// The routines, started and stopped by their method names.
constexpr char kTiltPulse[] = "TiltPulse";
constexpr char kAirHoldTimer[] = "AirHoldTimer";
constexpr char kDoubleTapWindow[] = "DoubleTapWindow";
constexpr char kClearDoubleTap[] = "ClearDoubleTap";
constexpr char kReleaseGraceTimer[] = "ReleaseGraceTimer";
constexpr char kStickDoubleTapPulse[] = "StickDoubleTapPulse";
constexpr char kRotateTapWindow[] = "RotateTapWindow";
constexpr char kEnableControlsAfterDelay[] = "EnableControlsAfterDelay";
constexpr char kShowControlsAfter[] = "ShowControlsAfter";
constexpr char kDisableControlsNextFrame[] = "DisableControlsNextFrame";

// The null test comes first so that OperatorBool is not reached with a null pointer. The cast is
// unchecked, so callers must pass an engine object.
bool Present(System::Object* object)
{
    return object != nullptr && VornaEngine::Object::OperatorBool(static_cast<VornaEngine::Object*>(object));
}

bool IsHeld(const Ref<TouchTracker>& tracker)
{
    return Require(tracker).get_IsHeld();
}

bool WentDown(const Ref<TouchTracker>& tracker)
{
    return Require(tracker).get_WentDown();
}

bool WentUp(const Ref<TouchTracker>& tracker)
{
    return Require(tracker).get_WentUp();
}

// The operations other components call (resets, show and hide) act on the controls found, so a
// rig without on-screen controls still runs them.
template<class Component>
void SetEnabled(const Ref<Component>& component, bool enabled)
{
    if (Present(component.Get()))
        component->SetEnabled(enabled);
}

void ClearHeld(const Ref<TouchTracker>& tracker)
{
    if (Present(tracker.Get()))
        tracker->ClearHeld();
}

bool KeyHeld(const char* name)
{
    return VornaEngine::Input::GetKeyByName(String::New(name).Get());
}

bool KeyPressed(const char* name)
{
    return VornaEngine::Input::GetKeyDownByName(String::New(name).Get());
}

float Axis(const char* name)
{
    return VornaEngine::Input::GetAxis(String::New(name).Get());
}

// The pressure of the touch of that finger; 1 without touches; kept when no touch matches.
void ReadPressure(const Ref<TouchTracker>& tracker, float& pressure)
{
    // With no touch at all, as with a mouse or a key, the pressure counts as full. With touches
    // present but none from the tracker's finger, the last value stays, so a caller must not take
    // it for a fresh reading.
    const int32_t count = VornaEngine::Input::GetTouchCount();
    if (count == 0)
    {
        pressure = 1.0f;
        return;
    }
    const int32_t finger = Require(tracker).get_FingerId();
    for (int32_t i = 0; i < count; ++i)
    {
        const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(i);
        if (touch.m_FingerId == finger)
            pressure = touch.m_Pressure;
    }
}

// Sectors are 45 degrees wide and centred on the four directions, so 90 is Up while 45 lies in no
// sector. An x of exactly 0 means a centred stick and matches nothing.
bool InSector(SequenceInput sector, float x)
{
    switch (sector)
    {
    case SequenceInput::Up:
        return x >= 67.5f && x < 112.5f;
    case SequenceInput::Down:
        return x > -112.5f && x <= -67.5f;
    case SequenceInput::Left:
        // Left straddles the jump from 180 to -180, so it needs two ranges joined by "or": both
        // 170 and -170 match.
        return (x < -157.5f || x >= 157.5f) && x != 0.0f;
    case SequenceInput::Right:
        // The zero test keeps a centred stick from reading as Right. A stick pushed straight right
        // still matches, because ProcessStick stores 1 for it instead of 0.
        return x >= -22.5f && x < 22.5f && x != 0.0f;
    default:
        return false;
    }
}

// Each panel's tween: played forward, restarted from its start and switched off.
void JumpToStart(UITweenBase& tween)
{
    // The direction is set before the reset, and the tween is switched off last so that it rests
    // at its start instead of playing on.
    tween.PlayForward();
    tween.ResetToStart();
    tween.SetEnabled(false);
}
}

using namespace playercontrols;

// FindControls comes early because the frame pass needs its references. The two unlock refreshes
// read saved values and the scene name, not the controls, and ResetInputs repeats them later.
void PlayerControls::SetUp()
{
    DetectPressureSupport();
    FindControls();
    rider = Require(GetTransform()).GetComponent<RiderController>();
    uiController = Require(FindObject(GameNames::Scoring::kUIObjectName)).GetComponent<UIController>();
    panelAObject = FindObject(InputNames::kPanelA);
    panelATween = Require(panelAObject).GetComponent<UITweenBase>();
    panelBObject = FindObject(InputNames::kPanelB);
    panelBTween = Require(panelBObject).GetComponent<UITweenBase>();
    tutorialTarget = FindObject(InputNames::kTutorialTarget);
    Require(GameDataManager::GetInstance()).ControlsShown = true;
    RefreshStickUnlock();
    RefreshTiltUnlock();
}

void PlayerControls::DetectPressureSupport()
{
    StateFlag07 = VornaEngine::Input::GetTouchPressureSupported();
}

void PlayerControls::FindControls()
{
    // Holds references to the component's own fields, so filling a table row in the loop below
    // stores straight into the matching members.
    struct Button
    {
        const char* name;
        Ref<TouchTracker>& tracker;
        Ref<UIButton>& component;
        Ref<VornaEngine::Collider>& collider;
    };
    const Button buttons[] = {
        {InputNames::kMainButton, mainButton, mainButtonComponent, mainButtonCollider},
        {InputNames::kRotateButton, rotateButton, rotateButtonComponent, rotateButtonCollider},
        {InputNames::kToggleButtonA, toggleButtonA, toggleButtonAComponent, toggleButtonACollider},
        {InputNames::kToggleButtonB, toggleButtonB, toggleButtonBComponent, toggleButtonBCollider},
    };
    for (const Button& button : buttons)
    {
        GameObject& object = Require(FindObject(button.name));
        button.tracker = object.GetComponent<TouchTracker>();
        button.component = object.GetComponent<UIButton>();
        button.collider = object.GetComponent<VornaEngine::Collider>();
    }
    // The label sits on the same object as toggle button B, so this must follow the loop that
    // fills toggleButtonB.
    toggleBLabel = Require(toggleButtonB).GetComponent<UILabel>();
    stick = Require(FindObject(InputNames::kStick)).GetComponent<TouchControl>();
    hitAreaCollider = Require(FindObject(InputNames::kHitArea)).GetComponent<VornaEngine::Collider>();
}

// Any one of three conditions opens the action: its own saved flag, the shared special level flag,
// or being in one particular scene. A missing flag reads 0 and a flag counts just at exactly 1, so
// a stored 2 leaves it closed.
bool PlayerControls::UnlockedBy(const char* flagKey)
{
    return CloudPrefs::GetIntWithDefault(String::New(flagKey).Get(), 0) == 1 ||
           CloudPrefs::GetIntWithDefault(String::New(GameNames::Progress::kSpecialLevel3).Get(), 0) == 1 ||
           String::New(GameNames::Challenges::kSpecialGateScenes[2])->Equals(
               VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get());
}

void PlayerControls::RefreshTiltUnlock()
{
    // Once open, tilt stays open for the component's life.
    if (UnlockedBy(GameNames::Progress::kDebugTiltControls))
        tiltUnlocked = true;
}

void PlayerControls::RefreshStickUnlock()
{
    // Assigned afresh on each call, so unlike tilt the stick action can close again when none of
    // the conditions holds any more.
    StickUnlocked = UnlockedBy(GameNames::Progress::kDebugStickControls);
}

// Returns the input state to rest and stops the tilt, air hold and tap window routines. Their
// flags are cleared here by hand: a stopped routine does not reach its own clearing lines, and a
// flag left true would keep the frame code from starting it again. PendingRequestA and
// PendingRequestB are left as they are.
void PlayerControls::ResetInputs()
{
    TrickRequest = false;
    MainPressure = 0.0f;
    HoldTime = 0.0f;
    holdRunning = false;
    TrickButtonA = false;
    TrickButtonB = false;
    LeanAxis = 0.0f;
    TrickAxis = 0.0f;
    TrickAxisOffset = 0.0f;
    IsLocked = false;
    TrickInput = 0.0f;
    JumpInputB = false;
    ActionInputB = false;
    DoubleTap = false;
    tapWindowOpen = false;
    StateFlag02 = false;
    JumpInputA = false;
    ActionInputA = false;
    rotateAxisMoved = false;
    toggleBLabelShown = true;
    StopRoutine(kTiltPulse);
    StopRoutine(kAirHoldTimer);
    StopRoutine(kStickDoubleTapPulse);
    tiltPulse1Active = false;
    tiltPulse2Active = false;
    airHoldTiming = false;
    StickDoubleTap = false;
    // A count left at 2 would be taken as a new double tap by the next ProcessStick.
    if (Present(stick.Get()))
        stick->set_TapCount(0);
    StopRoutine(kDoubleTapWindow);
    RefreshStickUnlock();
    RefreshTiltUnlock();
    // The message is optional for the receiver, so a tutorial target without a handler is
    // accepted.
    if (Present(tutorialTarget.Get()))
        tutorialTarget->SendMessage(String::New(InputNames::kInputsResetMessage).Get(), nullptr, VornaEngine::kSendMessageDontRequireReceiver);
}

void PlayerControls::RestartRun()
{
    Require(AchievementService::s_Instance).ClearPendingFlags();
    // The timed routines wait on scaled time, so a scale left at 0 would keep their waits from
    // ending.
    VornaEngine::Time::SetTimeScale(1.0f);
    Require(uiController).ResetForNewRun();
    Require(GameDataManager::GetInstance()).IsRideHeld = false;
    StateFlag18 = true;
    ResetInputs();
    Require(uiController).ResetForNewRun();
}

void PlayerControls::SetStickScale(float scale)
{
    Require(stick).OffsetScale = VornaEngine::Vector2 {scale, scale};
}

void PlayerControls::RequestStartRide()
{
    Require(uiController).CloseMenuAndRide();
}

// The frame pass. The sequences run after ProcessStick so that they see this frame's TrickInput,
// and they are checked just while the rider is not riding.
void PlayerControls::ProcessTouches()
{
    ProcessToggleButtons();
    ProcessMainButton();
    ProcessTilt();
    ProcessRotateButton();
    ProcessStick();
    if (!Require(rider).get_IsRiding())
    {
        CheckSequenceA();
        CheckSequenceB();
    }
    // The keys flip each toggle by itself, without the mutual exclusion that ProcessToggleButtons
    // applies to the on-screen buttons.
    if (VornaEngine::Input::GetKeyUpByCode(InputNames::kToggleKeyA))
        TrickButtonA = !TrickButtonA;
    if (VornaEngine::Input::GetKeyUpByCode(InputNames::kToggleKeyB))
        TrickButtonB = !TrickButtonB;
}

// Toggles act on release, not on press. Switching B on always switches A off, while switching A on
// switches B off just when toggleBLabelShown is true. With B on and the label hidden, a tap on A
// leaves both on.
void PlayerControls::ProcessToggleButtons()
{
    if (WentUp(toggleButtonA))
    {
        if (TrickButtonA)
            TrickButtonA = false;
        else
        {
            TrickButtonA = true;
            if (toggleBLabelShown)
                TrickButtonB = false;
        }
    }
    if (WentUp(toggleButtonB))
    {
        if (TrickButtonB)
            TrickButtonB = false;
        else
        {
            TrickButtonB = true;
            TrickButtonA = false;
        }
    }
}

bool PlayerControls::Grounded()
{
    // The contacts are clear flags: both wheels touch when both are false.
    RiderController& r = Require(rider);
    return !r.get_Contact1() && !r.get_Contact2();
}

// Derives the hold time, the air hold, the double tap and the IsLocked latch from one button. The
// latch closes on press, opens at once on release on the ground, and opens 0.2 s late on release
// in the air. The early returns end the frame's work once the latch or its grace timer has
// changed.
void PlayerControls::ProcessMainButton()
{
    Ref<String> mainInput = String::New(InputNames::kMainInput);
    const bool held = IsHeld(mainButton) || VornaEngine::Input::GetButton(mainInput.Get());
    const bool grounded = Grounded();
    // Starts the timer once per hold: airHoldTiming blocks a second start while it runs, and
    // StateFlag02 blocks one after it has completed.
    if (held && !grounded && !airHoldTiming && !StateFlag02 && !Require(rider).get_StateFlag44())
        StartRoutine(kAirHoldTimer);
    if (held)
    {
        ReadMainPressure();
        if (!holdRunning)
        {
            // Zeroed at the start of a hold, not at its end, so HoldTime keeps the length of the
            // last hold until the next press. The first held frame already adds its delta: three
            // frames of 0.02 s read 0.06.
            HoldTime = 0.0f;
            holdRunning = true;
        }
        HoldTime += VornaEngine::Time::GetDeltaTime();
    }
    else
        holdRunning = false;
    if (WentDown(mainButton) || VornaEngine::Input::GetButtonDown(mainInput.Get()))
    {
        // A second press inside the window makes the double tap. Presses at 1.00 s and 1.10 s
        // count; with presses at 1.00 s and 1.20 s the 0.15 s window has closed, so the second one
        // opens a new window.
        if (tapWindowOpen)
        {
            DoubleTap = true;
            tapWindowOpen = false;
            StartRoutine(kClearDoubleTap);
            // The old window routine has to stop here, or its end would close a window that a
            // third press has just opened.
            StopRoutine(kDoubleTapWindow);
        }
        else
            StartRoutine(kDoubleTapWindow);
    }
    if (held && !IsLocked)
    {
        IsLocked = true;
        if (StateFlag01)
            StopRoutine(kReleaseGraceTimer);
        StateFlag01 = false;
        return;
    }
    if (!held && IsLocked)
    {
        // Landing during the grace time also comes through here: the latch opens at once and the
        // timer is stopped, so it cannot open a later latch.
        if (grounded)
        {
            IsLocked = false;
            if (StateFlag01)
                StopRoutine(kReleaseGraceTimer);
            StateFlag01 = false;
            CancelAirHold();
            return;
        }
        // Release in the air: IsLocked stays true until the grace timer ends. StateFlag01 marks
        // the timer as running, so the following frames do not start it again.
        if (!StateFlag01)
        {
            StartRoutine(kReleaseGraceTimer);
            CancelAirHold();
            return;
        }
    }
    // Landing ends the air hold, the running timer and a hold already reached alike.
    if (grounded && (airHoldTiming || StateFlag02))
        CancelAirHold();
}

void PlayerControls::ReadMainPressure()
{
    ReadPressure(mainButton, MainPressure);
}

// The rotate button's pressure is stored in TrickAxisOffset. It is read each frame, held or not,
// unlike the main button's, which is read during a hold.
void PlayerControls::ReadRotatePressure()
{
    ReadPressure(rotateButton, TrickAxisOffset);
}

// Turns a sideways tilt into one pulse per swing. A pulse disarms the tilt, and x must come back
// inside -0.25 to 0.25 to arm it again: 0.5 fires, easing to 0.3 and back to 0.5 does nothing,
// easing to 0.2 and back to 0.5 fires again.
void PlayerControls::ProcessTilt()
{
    float x = VornaEngine::Input::GetAcceleration().x;
    // An acceleration of exactly 0 is taken as no tilt reading, so the named axis stands in for
    // it.
    if (x == 0.0f)
        x = Axis(InputNames::kLeanAxis) * 1.1f;
    LeanAxis = x;
    if (x > -0.25f && x < 0.25f)
        tiltArmed = true;
    // Request 2 is a tilt past 0.45 and request 1 a tilt past -0.4. The two limits differ, so 0.42
    // asks for nothing while -0.42 asks for a pulse.
    const int32_t request = x > 0.45f ? 2 : (x < -0.4f ? 1 : 0);
    if (request == 0 || !tiltArmed || !tiltUnlocked)
        return;
    const bool requestedRuns = request == 1 ? tiltPulse1Active : tiltPulse2Active;
    const bool otherRuns = request == 1 ? tiltPulse2Active : tiltPulse1Active;
    // The pulse asked for is already running. tiltArmed is not spent here, so a tilt still held
    // when that pulse ends starts the next one.
    if (requestedRuns && !otherRuns)
        return;
    if (requestedRuns)
        CancelTiltPulse();
    tiltArmed = false;
    // Started directly, not through StartRoutine, because this routine takes an argument. It still
    // goes by name, which lets CancelTiltPulse stop it.
    StartCoroutine(String::New(kTiltPulse).Get(), Managed::Box<int32_t>(request).Get());
}

// Later sources override earlier ones: the axis, then the keys, then the on-screen button, whose
// sign follows the rider's reversed controls. A second press within the tap window raises
// TrickRequest.
void PlayerControls::ProcessRotateButton()
{
    ReadRotatePressure();
    // Maps the axis from -1..1 to 0..1: -1 gives 0, rest gives 0.5 and 1 gives 1. The keys and the
    // button below can still set -1, so TrickAxis spans -1 to 1 overall.
    TrickAxis = (Axis(InputNames::kRotateAxis) + 1.0f) * 0.5f;
    if (TrickAxis == 0.5f)
    {
        // A pad's rest reads 0 until the axis has been used.
        if (!rotateAxisMoved)
            TrickAxis = 0.0f;
    }
    else
        rotateAxisMoved = true;
    if (KeyHeld(InputNames::kRotateKey))
        TrickAxis = 1.0f;
    else if (KeyHeld(InputNames::kRotateBackKey))
        TrickAxis = -1.0f;
    if (IsHeld(rotateButton))
        TrickAxis = Require(rider).get_ControlsReversed() ? -1.0f : 1.0f;
    if (WentDown(rotateButton) || KeyPressed(InputNames::kRotateKey))
    {
        if (!rotateTapWindowOpen)
        {
            // Opened here, not in the routine, which just closes it after 0.3 s.
            rotateTapWindowOpen = true;
            StartRoutine(kRotateTapWindow);
        }
        else
        {
            TrickRequest = true;
            rotateTapWindowOpen = false;
        }
    }
}

void PlayerControls::ProcessStick()
{
    TouchControl& s = Require(stick);
    RiderController& r = Require(rider);
    // Must come before the direction switch, which sets the tap count back to 1. tapWindowOpen is
    // shared with the main button: an open window there holds this back, and the pulse started
    // here opens the same window.
    if (s.get_TapCount() == 2 && !tapWindowOpen)
    {
        StickDoubleTap = true;
        StartRoutine(kStickDoubleTapPulse);
    }
    if (StickUnlocked)
    {
        // A double tap or the key reverses the controls; turning them back takes a double tap.
        // Writing the count back to 1 uses the tap up, otherwise the next frame would flip the
        // direction again.
        if ((s.get_TapCount() == 2 || KeyPressed(InputNames::kDirectionSwitchKey)) && !r.get_ControlsReversed() && !r.get_StateFlag06())
        {
            r.set_ControlsReversed(true);
            s.set_TapCount(1);
        }
        else if (s.get_TapCount() == 2 && r.get_ControlsReversed() && !r.get_StateFlag06())
        {
            r.set_ControlsReversed(false);
            s.set_TapCount(1);
        }
    }
    // The dead zone is compared with the squared magnitude, so the default 0.5 is passed at a
    // magnitude of about 0.71: 0.8 gives 0.64 and counts, 0.6 gives 0.36 and does not.
    const float deflection = s.GetSquaredMagnitude();
    if (deflection > stickDeadZone)
        TrickInput = s.GetAngle();
    else if (TrickInput != 0.0f)
    {
        // Back inside the dead zone: one frame's pulse.
        TrickButtonC = true;
        TrickInput = 0.0f;
    }
    else
        TrickButtonC = false;
    // 0 means centred, so a deflection pointing right reads 1.
    if (TrickInput > -2.0f && TrickInput < 2.0f && deflection > stickDeadZone)
        TrickInput = 1.0f;
}

// A toggle step looks at whether the button is held, so it does not depend on TrickButtonA or
// TrickButtonB. Other steps compare the stick angle with their sector.
bool PlayerControls::StepInputPresent(SequenceInput input)
{
    if (input == SequenceInput::ToggleA)
        return IsHeld(toggleButtonA);
    if (input == SequenceInput::ToggleB)
        return IsHeld(toggleButtonB);
    return InSector(input, TrickInput);
}

// Advances at most one step per call. Taking a step disarms the detector, and the stick must read
// centred before the next one counts, so one long push cannot pass two steps. There is no time
// limit between steps. After a toggle step the stick is usually still centred, so the next call
// arms again at once.
bool PlayerControls::CheckSequence(const SequenceInput* steps, int32_t count, int32_t& step, bool& armed)
{
    if (TrickInput == 0.0f && !armed)
        armed = true;
    for (int32_t k = 1; k <= count; ++k)
    {
        // Lets through just the step that follows the last one taken: with step at 2, k has to be
        // 3.
        if (step != k - 1 || !armed || !StepInputPresent(steps[k - 1]))
            continue;
        armed = false;
        if (k < count)
        {
            step = k;
            return false;
        }
        step = 0;
        return true;
    }
    // An armed deflection that matched nothing is a wrong move and restarts the sequence; a
    // diagonal such as 45 counts as one too. The same push is not tried as the first step, because
    // the detector stays disarmed until the stick is centred.
    if (TrickInput != 0.0f && armed)
    {
        armed = false;
        step = 0;
    }
    return false;
}

void PlayerControls::CheckSequenceA()
{
    if (!CheckSequence(InputNames::kSequenceA, int32_t(std::size(InputNames::kSequenceA)), sequenceAStep, sequenceAArmed))
        return;
    VornaEngine::Debug::LogMessage(Managed::AsObject(String::New(InputNames::kSequenceADone).Get()));
    // Raised here and not lowered by this class's own methods, ResetInputs included; it stays true
    // until it is set back through the field or its setter.
    PendingRequestA = true;
}

void PlayerControls::CheckSequenceB()
{
    if (!CheckSequence(InputNames::kSequenceB, int32_t(std::size(InputNames::kSequenceB)), sequenceBStep, sequenceBArmed))
        return;
    VornaEngine::Debug::LogMessage(Managed::AsObject(String::New(InputNames::kSequenceBDone).Get()));
    PendingRequestB = true;
}

// Here the dead zone is compared with the plain length, not its square. Between the dead zone and
// 0.9 the last angle is kept, which stops TrickInput from flickering as the stick travels. The
// angle is in degrees with y negated: x 0 and y 1 give -90, the Down sector.
void PlayerControls::ReadGameControllerStick()
{
    const float x = Axis(InputNames::kControllerAxisX);
    const float y = Axis(InputNames::kControllerAxisY);
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.9f)
        TrickInput = -std::atan2(y, x) * 57.29578f;
    else if (length < stickDeadZone)
        TrickInput = 0.0f;
}

// A touch that began anywhere on the screen counts, whichever control it hit. The key is tested as
// held, so it reports true on each frame it stays down.
bool PlayerControls::AnyInputThisFrame()
{
    const int32_t count = VornaEngine::Input::GetTouchCount();
    for (int32_t i = 0; i < count; ++i)
        if (VornaEngine::Input::GetTouch(i).m_Phase == VornaEngine::TouchPhase::kBegan)
            return true;
    return KeyHeld(InputNames::kAnyInputKey) || WentDown(mainButton) || WentDown(rotateButton) || WentDown(toggleButtonA);
}

// Clears the inputs as well as the active flags, because a stopped pulse cannot take its own input
// back.
void PlayerControls::CancelTiltPulse()
{
    StopRoutine(kTiltPulse);
    tiltPulse1Active = false;
    tiltPulse2Active = false;
    JumpInputA = false;
    ActionInputA = false;
}

// Covers both stages, a timer still running and a hold already reached, so callers need not know
// which one applies.
void PlayerControls::CancelAirHold()
{
    StateFlag02 = false;
    airHoldTiming = false;
    StopRoutine(kAirHoldTimer);
}

// Direction 1 raises JumpInputA and 2 raises ActionInputA, each lowering the other, so the two are
// not raised together. Both end after 0.25 s.
Managed::Enumerator PlayerControls::TiltPulse(int32_t direction)
{
    if (direction == 1)
    {
        tiltPulse1Active = true;
        JumpInputA = true;
        ActionInputA = false;
    }
    else if (direction == 2)
    {
        tiltPulse2Active = true;
        ActionInputA = true;
        JumpInputA = false;
    }
    co_yield VornaEngine::WaitForSeconds(0.25f);
    JumpInputA = false;
    ActionInputA = false;
    tiltPulse1Active = false;
    tiltPulse2Active = false;
}

// StateFlag02 becomes true after 0.3 s of holding in the air. A release or a landing before that
// stops the routine through CancelAirHold and the flag stays false.
Managed::Enumerator PlayerControls::AirHoldTimer()
{
    airHoldTiming = true;
    co_yield VornaEngine::WaitForSeconds(0.3f);
    airHoldTiming = false;
    StateFlag02 = true;
}

Managed::Enumerator PlayerControls::DoubleTapWindow()
{
    tapWindowOpen = true;
    co_yield VornaEngine::WaitForSeconds(0.15f);
    tapWindowOpen = false;
}

Managed::Enumerator PlayerControls::ClearDoubleTap()
{
    co_yield VornaEngine::WaitForSeconds(0.4f);
    DoubleTap = false;
}

// Keeps IsLocked true for 0.2 s after a release in the air: let go at 1.0 s and it drops at 1.2 s,
// or sooner on landing.
Managed::Enumerator PlayerControls::ReleaseGraceTimer()
{
    StateFlag01 = true;
    co_yield VornaEngine::WaitForSeconds(0.2f);
    IsLocked = false;
    StateFlag01 = false;
}

// tapWindowOpen doubles as the guard against restarting: while it is true, ProcessStick does not
// take a tap count of 2 as another double tap.
Managed::Enumerator PlayerControls::StickDoubleTapPulse()
{
    tapWindowOpen = true;
    co_yield VornaEngine::WaitForSeconds(0.4f);
    tapWindowOpen = false;
    StickDoubleTap = false;
}

Managed::Enumerator PlayerControls::RotateTapWindow()
{
    co_yield VornaEngine::WaitForSeconds(0.3f);
    rotateTapWindowOpen = false;
}

// Does nothing while the rider is halted. The panels start moving at once, but the buttons and
// colliders respond 0.1 s later, when the routine enables them.
void PlayerControls::ShowControls()
{
    if (Require(rider).get_IsHalted())
        return;
    Require(GameDataManager::GetInstance()).ControlsShown = true;
    if (Present(panelATween.Get()))
        panelATween->PlayForward();
    if (Present(panelBTween.Get()))
        panelBTween->PlayForward();
    StartRoutine(kEnableControlsAfterDelay);
}

// ControlsShown turns true before the wait, so it already reads as shown during the delay. The
// halted test in ShowControls happens after the wait and can still refuse.
Managed::Enumerator PlayerControls::ShowControlsAfter(float seconds)
{
    Require(GameDataManager::GetInstance()).ControlsShown = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    ShowControls();
}

Managed::Enumerator PlayerControls::EnableControlsAfterDelay()
{
    co_yield VornaEngine::WaitForSeconds(0.1f);
    SetCollidersEnabled(true);
    SetButtonsEnabled(true);
}

void PlayerControls::DisableControls()
{
    SetButtonsEnabled(false);
    SetCollidersEnabled(false);
}

// Waits one frame, so the controls also end up disabled if something enabled them again during the
// current frame.
Managed::Enumerator PlayerControls::DisableControlsNextFrame()
{
    co_yield nullptr;
    DisableControls();
}

void PlayerControls::SetButtonsEnabled(bool enabled)
{
    // The qualified name selects the helper that skips absent components, even where the base
    // class has a member called SetEnabled.
    for (const Ref<UIButton>* button : {&mainButtonComponent, &rotateButtonComponent, &toggleButtonAComponent, &toggleButtonBComponent})
        playercontrols::SetEnabled(*button, enabled);
}

void PlayerControls::SetCollidersEnabled(bool enabled)
{
    // The hit area is switched along with the four button colliders, though it has no UIButton of
    // its own.
    for (const Ref<VornaEngine::Collider>* collider :
         {&hitAreaCollider, &mainButtonCollider, &rotateButtonCollider, &toggleButtonACollider, &toggleButtonBCollider})
        playercontrols::SetEnabled(*collider, enabled);
}

void PlayerControls::ClearHeldButtons()
{
    for (const Ref<TouchTracker>* tracker : {&mainButton, &rotateButton, &toggleButtonA, &toggleButtonB})
        playercontrols::ClearHeld(*tracker);
}

// Disables at once and again on the next frame. Held buttons are cleared as well, so a finger
// still down when the controls go away does not leave an input stuck on.
void PlayerControls::HideControls()
{
    Require(GameDataManager::GetInstance()).ControlsShown = false;
    DisableControls();
    ClearHeldButtons();
    // A show still waiting in either routine would bring the controls back after this hide, so
    // both are stopped.
    StopRoutine(kEnableControlsAfterDelay);
    StopRoutine(kShowControlsAfter);
    StartRoutine(kDisableControlsNextFrame);
    for (const Ref<UITweenBase>* tween : {&panelATween, &panelBTween})
    {
        if (!Present(tween->Get()))
            continue;
        (*tween)->SetEnabled(false);
        (*tween)->PlayReverse();
    }
}

// Puts the panels straight at the start of their tweens instead of playing them backwards. Panel
// A's alpha decides for both panels, and without panel A neither one is moved.
void PlayerControls::HideControlsForMenu()
{
    Require(GameDataManager::GetInstance()).ControlsShown = false;
    ClearHeldButtons();
    StartRoutine(kDisableControlsNextFrame);
    if (!Present(panelAObject.Get()))
        return;
    // A panel already faded out stays where it is.
    if (Require(panelAObject->GetComponent<UIWidget>()).GetAlpha() == 0.0f)
        return;
    JumpToStart(Require(panelBTween));
    JumpToStart(Require(panelATween));
}

// Plays the panels out without touching ControlsShown or the held buttons, and input is cut on the
// next frame, not at once.
void PlayerControls::FadeOutControls()
{
    StartRoutine(kDisableControlsNextFrame);
    if (Present(panelBTween.Get()))
        panelBTween->PlayReverse();
    if (Present(panelATween.Get()))
        panelATween->PlayReverse();
}

// Switches the touch tracker, not the UIButton or the collider that SetButtonsEnabled and
// SetCollidersEnabled handle, so the two kinds of switch do not undo each other.
void PlayerControls::DisableRotateButton()
{
    Require(rotateButton).SetEnabled(false);
}

void PlayerControls::EnableRotateButton()
{
    Require(rotateButton).SetEnabled(true);
}

void PlayerControls::EnableToggleButtonA()
{
    Require(toggleButtonA).SetEnabled(true);
}

void PlayerControls::DisableToggleButtonA()
{
    Require(toggleButtonA).SetEnabled(false);
}

void PlayerControls::EnableToggleButtonB()
{
    Require(toggleButtonB).SetEnabled(true);
    Require(toggleBLabel).SetEnabled(true);
    // Restores the mutual exclusion in ProcessToggleButtons: with the label shown, switching A on
    // switches B off.
    toggleBLabelShown = true;
}

void PlayerControls::DisableToggleButtonB()
{
    Require(toggleButtonB).SetEnabled(false);
    Require(toggleBLabel).SetEnabled(false);
    // With this false, switching A on leaves TrickButtonB as it was. The current value of
    // TrickButtonB is not changed here either.
    toggleBLabelShown = false;
}

void PlayerControls::DisableStick()
{
    Require(stick).SetEnabled(false);
}

void PlayerControls::EnableStick()
{
    Require(stick).SetEnabled(true);
}

void PlayerControls::ReleaseMainButton()
{
    Require(mainButton).ClearHeld();
}

void PlayerControls::EnableMainButtonCollider()
{
    Require(mainButtonCollider).SetEnabled(true);
}

void PlayerControls::DisableMainButtonCollider()
{
    Require(mainButtonCollider).SetEnabled(false);
}

// The name must match a method registered in the class block below. A new routine therefore needs
// both a constant and an entry there.
void PlayerControls::StartRoutine(const char* name)
{
    StartCoroutineByName(String::New(name).Get());
}

void PlayerControls::StopRoutine(const char* name)
{
    StopCoroutine(String::New(name).Get());
}

// Publishes the fields and methods to the managed runtime by name. The property macro adds each
// input state field together with its get_ and set_ accessors, so a property added to the list in
// the header is registered here without further edits.
VORNA_CLASS_BEGIN(PlayerControls, "", "PlayerControls", GetGameAssembly, Managed::kClassPublic)
#define PLAYER_CONTROLS_DESCRIBE(Type, Name)                                                                           \
    VORNA_FIELD(Name);                                                                                                 \
    VORNA_NAMED_METHOD("get_" #Name, get_##Name);                                                                      \
    VORNA_NAMED_METHOD("set_" #Name, set_##Name);
    PLAYER_CONTROLS_PROPERTIES(PLAYER_CONTROLS_DESCRIBE)
#undef PLAYER_CONTROLS_DESCRIBE
    VORNA_FIELD(uiController);
    VORNA_FIELD(rider);
    VORNA_FIELD(panelAObject);
    VORNA_FIELD(panelATween);
    VORNA_FIELD(panelBObject);
    VORNA_FIELD(panelBTween);
    VORNA_FIELD(mainButton);
    VORNA_FIELD(rotateButton);
    VORNA_FIELD(toggleButtonA);
    VORNA_FIELD(toggleButtonB);
    VORNA_FIELD(mainButtonComponent);
    VORNA_FIELD(rotateButtonComponent);
    VORNA_FIELD(toggleButtonAComponent);
    VORNA_FIELD(toggleButtonBComponent);
    VORNA_FIELD(mainButtonCollider);
    VORNA_FIELD(rotateButtonCollider);
    VORNA_FIELD(toggleButtonACollider);
    VORNA_FIELD(toggleButtonBCollider);
    VORNA_FIELD(stick);
    VORNA_FIELD(hitAreaCollider);
    VORNA_FIELD(toggleBLabel);
    VORNA_FIELD(tutorialTarget);
    VORNA_FIELD(stickDeadZone);
    VORNA_FIELD(toggleBLabelShown);
    VORNA_FIELD(holdRunning);
    VORNA_FIELD(airHoldTiming);
    VORNA_FIELD(tapWindowOpen);
    VORNA_FIELD(rotateTapWindowOpen);
    VORNA_FIELD(rotateAxisMoved);
    VORNA_FIELD(tiltUnlocked);
    VORNA_FIELD(tiltArmed);
    VORNA_FIELD(tiltPulse1Active);
    VORNA_FIELD(tiltPulse2Active);
    VORNA_FIELD(sequenceAStep);
    VORNA_FIELD(sequenceBStep);
    VORNA_FIELD(sequenceAArmed);
    VORNA_FIELD(sequenceBArmed);
    // SetUp is registered under two names, so it can be reached as Start and as SetUp.
    // ProcessTouches is paired with Update in the same way.
    VORNA_NAMED_METHOD("Start", SetUp);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(DetectPressureSupport);
    VORNA_METHOD(FindControls);
    VORNA_METHOD(RefreshTiltUnlock);
    VORNA_METHOD(RefreshStickUnlock);
    VORNA_METHOD(ResetInputs);
    VORNA_METHOD(RestartRun);
    VORNA_METHOD(SetStickScale);
    VORNA_METHOD(RequestStartRide);
    VORNA_NAMED_METHOD("Update", ProcessTouches);
    VORNA_METHOD(ProcessTouches);
    VORNA_METHOD(ReadGameControllerStick);
    VORNA_METHOD(AnyInputThisFrame);
    VORNA_METHOD(TiltPulse);
    VORNA_METHOD(AirHoldTimer);
    VORNA_METHOD(DoubleTapWindow);
    VORNA_METHOD(ClearDoubleTap);
    VORNA_METHOD(ReleaseGraceTimer);
    VORNA_METHOD(StickDoubleTapPulse);
    VORNA_METHOD(RotateTapWindow);
    VORNA_METHOD(ShowControls);
    VORNA_METHOD(ShowControlsAfter);
    VORNA_METHOD(HideControls);
    VORNA_METHOD(HideControlsForMenu);
    VORNA_METHOD(FadeOutControls);
    VORNA_METHOD(DisableControls);
    VORNA_METHOD(EnableControlsAfterDelay);
    VORNA_METHOD(DisableControlsNextFrame);
    VORNA_METHOD(DisableRotateButton);
    VORNA_METHOD(EnableRotateButton);
    VORNA_METHOD(EnableToggleButtonA);
    VORNA_METHOD(DisableToggleButtonA);
    VORNA_METHOD(EnableToggleButtonB);
    VORNA_METHOD(DisableToggleButtonB);
    VORNA_METHOD(DisableStick);
    VORNA_METHOD(EnableStick);
    VORNA_METHOD(ReleaseMainButton);
    VORNA_METHOD(EnableMainButtonCollider);
    VORNA_METHOD(DisableMainButtonCollider);
VORNA_CLASS_END
