// BikePhysics: moves the bike. Each physics step it pushes the bike at its two wheels by which of
// them touch and by the level zone, leans it from the lean input (with a memory of the lean while
// airborne), fires the lift and dive impulses and the two ride-start pulses; each frame it watches
// for the end of a run (rolling backwards, a stall, a held pose touching down) and hands it to
// the HUD. It also starts a ride on held drive input, ends and restarts runs and puts the bike
// back at its start pose.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}
namespace VornaEngine
{
class GameObject;
class Rigidbody;
}
class ChallengeManager;
class ChaseCamera;
class DeviceObjectSwitch;
class DelayedActivator;
class KnockOverProp;
class PlayerControls;
class RiderAnimator;
class RiderBodyPhysics;
class RiderController;
class ScoreManager;
class TrailEffect;
class TrickController;
class UIController;

class BikePhysics : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikePhysics, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void FixedUpdate() { PhysicsStep(); }
    void Update() { FrameUpdate(); }
    void LateUpdate() { FrameUpdateAlt(); }

    void PhysicsStep();
    void FrameUpdate();
    void FrameUpdateAlt();

    void RestartRun();
    void ResetBike();
    void RestorePose();
    void StartRide();
    void EndRun(bool refreshDeviceSwitch);
    void CheckRunEnd();
    void ApplyDriveForces();
    void ApplyLeanTorque();
    void MapActionInputs();
    void LevelAtStart();
    void PushOffBody();

    // --- Coroutines ---
    Managed::Enumerator LiftImpulse();
    Managed::Enumerator DiveImpulse();
    Managed::Enumerator DownforcePulse();
    Managed::Enumerator LaunchPulse();
    Managed::Enumerator StallTimer();
    Managed::Enumerator AirDriveDelay();
    Managed::Enumerator RestartSequence();
    Managed::Enumerator KinematicAfterStep();
    static Managed::Enumerator WaitFour();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> wheelObjectA;
    Managed::Ref<VornaEngine::GameObject> wheelObjectB;
    Managed::Ref<VornaEngine::GameObject> bikeModelObject;
    Managed::Ref<VornaEngine::GameObject> poseObject;
    Managed::Ref<ChaseCamera> chaseCamera;
    Managed::Ref<VornaEngine::GameObject> riderRootObject;
    bool bodyTouchTolerant = false;
    bool fastSpin = false;
    float liftUpGain = 0.0f;
    float diveForwardGain = 0.0f;
    float liftBackGain = 0.0f;
    float diveDownGain = 0.0f;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<RiderController> rider;
    Managed::Ref<RiderBodyPhysics> riderBody;
    Managed::Ref<RiderAnimator> animator;
    Managed::Ref<ScoreManager> score;
    Managed::Ref<UIController> ui;
    Managed::Ref<TrickController> trickController;
    Managed::Ref<TrailEffect> trailComponent;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<DeviceObjectSwitch> deviceSwitch;
    Managed::Ref<KnockOverProp> propComponent;
    // The course's finish line, when the scene has one: the reset re-arms it.
    Managed::Ref<DelayedActivator> finishLine;
    float driveGain = 0.0f;
    bool stallTimerRunning = false;
    float maxSpin = 0.0f;
    bool launchPulse = false;
    bool downforcePulse = false;
    bool airDriveArmed = false;
    bool inputArmed = false;
    int32_t actionCount = 0;
    float leanAccumulator = 0.0f;
    bool airDriveDelay = false;
    int32_t facingSign = 1;
    Managed::Ref<VornaEngine::Rigidbody> bikeBody;
    // The scene whose pending request unlocks everything: empty (no scene) unless a test sets it.
    Managed::Ref<System::String> unlockSceneName;

private:
    bool WheelATouches() const;
    bool WheelBTouches() const;
    bool BodyTouches() const;
    bool AllClear() const;
    // A named key beside the touch inputs is held.
    static bool KeyHeld(const char* name);
    // The impulse of 0.25 s real time shared by the lift and the dive.
    Managed::Enumerator Impulse(const char* notice, bool dive);
    void StartRoutine(const char* name);
    void StopRoutine(const char* name);
    void PlaceAtStart();
};
