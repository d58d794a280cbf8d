// PlayerControls: the one place where the on-screen buttons and stick, the device's tilt, named
// input axes, buttons and keys become the input state the bike physics and the trick controller
// read. Every frame ProcessTouches updates the state; timed routines (started and stopped by
// name, on scaled time) give the latch's release grace, the air hold, double taps and tilt
// pulses; two hidden sequences raise one-shot requests. The component also shows and hides the
// on-screen controls with their two panels, resets the inputs on pause and restart, and reads
// from the saved unlocks which control actions are open.
// The per-frame reading needs every on-screen control; a rig without them (a state set by hand)
// switches the component off and still resets, shows and hides: those operations act on the
// controls that were found.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace GameNames::PlayerInput
{
enum class SequenceInput : int8_t;
}
namespace VornaEngine
{
class Collider;
class GameObject;
}
class RiderController;
class TouchControl;
class TouchTracker;
class UIButton;
class UIController;
class UILabel;
class UITweenBase;

// The input state in declaration order: type, name; each has a get_ and a set_ accessor.
#define PLAYER_CONTROLS_PROPERTIES(X)                                                                                  \
    X(bool, StateFlag01) X(bool, StateFlag02) X(float, HoldTime) X(bool, TrickRequest) X(bool, JumpInputA)             \
    X(bool, ActionInputA) X(bool, StateFlag07) X(bool, JumpInputB) X(bool, ActionInputB) X(float, TrickInput)          \
    X(float, LeanAxis) X(float, TrickAxis) X(float, TrickAxisOffset) X(bool, IsLocked) X(float, MainPressure)          \
    X(bool, DoubleTap) X(bool, StickDoubleTap) X(bool, StateFlag18) X(bool, TrickButtonA) X(bool, TrickButtonB)        \
    X(bool, TrickButtonC) X(bool, StickUnlocked) X(bool, PendingRequestA) X(bool, PendingRequestB)

class PlayerControls : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PlayerControls, VornaEngine::GameBehaviour)
public:
    static constexpr float kStickDeadZone = 0.5f;

#define PLAYER_CONTROLS_DECLARE(Type, Name)                                                                            \
    Type Name {};                                                                                                      \
    Type get_##Name() const { return Name; }                                                                           \
    void set_##Name(Type value) { Name = value; }
    PLAYER_CONTROLS_PROPERTIES(PLAYER_CONTROLS_DECLARE)
#undef PLAYER_CONTROLS_DECLARE

    // --- Start-up and resets ---
    void SetUp();
    void DetectPressureSupport();
    void FindControls();
    void RefreshTiltUnlock();
    void RefreshStickUnlock();
    void ResetInputs();
    void RestartRun();
    void SetStickScale(float scale);
    void RequestStartRide();

    // --- Per frame ---
    void ProcessTouches();
    void ProcessToggleButtons();
    void ProcessMainButton();
    void ProcessTilt();
    void ProcessRotateButton();
    void ProcessStick();
    void CheckSequenceA();
    void CheckSequenceB();
    void ReadMainPressure();
    void ReadRotatePressure();
    void ReadGameControllerStick();
    bool AnyInputThisFrame();
    void CancelTiltPulse();
    void CancelAirHold();

    // --- Timed routines ---
    Managed::Enumerator TiltPulse(int32_t direction);
    Managed::Enumerator AirHoldTimer();
    Managed::Enumerator DoubleTapWindow();
    Managed::Enumerator ClearDoubleTap();
    Managed::Enumerator ReleaseGraceTimer();
    Managed::Enumerator StickDoubleTapPulse();
    Managed::Enumerator RotateTapWindow();

    // --- Showing and hiding the on-screen controls ---
    void ShowControls();
    Managed::Enumerator ShowControlsAfter(float seconds);
    void HideControls();
    void HideControlsForMenu();
    void FadeOutControls();
    void DisableControls();
    Managed::Enumerator EnableControlsAfterDelay();
    Managed::Enumerator DisableControlsNextFrame();
    void DisableRotateButton();
    void EnableRotateButton();
    void EnableToggleButtonA();
    void DisableToggleButtonA();
    void EnableToggleButtonB();
    void DisableToggleButtonB();
    void DisableStick();
    void EnableStick();
    void ReleaseMainButton();
    void EnableMainButtonCollider();
    void DisableMainButtonCollider();

    // --- References found at start-up ---
    Managed::Ref<UIController> uiController;
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::GameObject> panelAObject;
    Managed::Ref<UITweenBase> panelATween;
    Managed::Ref<VornaEngine::GameObject> panelBObject;
    Managed::Ref<UITweenBase> panelBTween;
    Managed::Ref<TouchTracker> mainButton;
    Managed::Ref<TouchTracker> rotateButton;
    Managed::Ref<TouchTracker> toggleButtonA;
    Managed::Ref<TouchTracker> toggleButtonB;
    Managed::Ref<UIButton> mainButtonComponent;
    Managed::Ref<UIButton> rotateButtonComponent;
    Managed::Ref<UIButton> toggleButtonAComponent;
    Managed::Ref<UIButton> toggleButtonBComponent;
    Managed::Ref<VornaEngine::Collider> mainButtonCollider;
    Managed::Ref<VornaEngine::Collider> rotateButtonCollider;
    Managed::Ref<VornaEngine::Collider> toggleButtonACollider;
    Managed::Ref<VornaEngine::Collider> toggleButtonBCollider;
    Managed::Ref<TouchControl> stick;
    Managed::Ref<VornaEngine::Collider> hitAreaCollider;
    Managed::Ref<UILabel> toggleBLabel;
    Managed::Ref<VornaEngine::GameObject> tutorialTarget;

    // --- Private state ---
    float stickDeadZone = kStickDeadZone;
    bool toggleBLabelShown = true;
    bool holdRunning = false;
    bool airHoldTiming = false;
    bool tapWindowOpen = false;
    bool rotateTapWindowOpen = false;
    bool rotateAxisMoved = false;
    bool tiltUnlocked = false;
    bool tiltArmed = false;
    bool tiltPulse1Active = false;
    bool tiltPulse2Active = false;
    int32_t sequenceAStep = 0;
    int32_t sequenceBStep = 0;
    bool sequenceAArmed = true;
    bool sequenceBArmed = true;

private:
    bool Grounded();
    bool UnlockedBy(const char* flagKey);
    // One call of a hidden-sequence detector over its steps.
    // One call of a hidden-sequence detector; true when its last step was taken.
    bool CheckSequence(const GameNames::PlayerInput::SequenceInput* steps, int32_t count, int32_t& step, bool& armed);
    bool StepInputPresent(GameNames::PlayerInput::SequenceInput input);
    void StartRoutine(const char* name);
    void StopRoutine(const char* name);
    void SetButtonsEnabled(bool enabled);
    void SetCollidersEnabled(bool enabled);
    void ClearHeldButtons();
};
