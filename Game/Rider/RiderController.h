// RiderController: the central state of a run on the bike-and-rider object. Four trigger sensors
// become the clear flags Contact1…Contact4 (true = that sensor touches nothing; grounded means
// Contact1 and Contact2 both false). From them it confirms the airborne state, follows the bike's
// pitch for flips, runs the two bails that briefly let the rider's layer collide with two other
// layers, and keeps the timed state flags (ground settle, long air, manuals, held-trick end, body
// states, body clear, probe hit) with coroutines started and stopped by name.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

class GroundSensor;
class TrickController;
class WheelSensor;

namespace VornaEngine
{
class GameObject;
class Rigidbody;
}

// The rider's properties in declaration order: type, name. Each is one member with a get_ and a
// set_ accessor; every one starts false or zero.
#define RIDER_CONTROLLER_PROPERTIES(X)                                                                                 \
    X(bool, IsRiding) X(bool, DriveApplied) X(bool, StateFlag03) X(bool, AirborneConfirmed) X(bool, StateFlag05)     \
    X(bool, StateFlag06) X(bool, StateFlag07) X(bool, SamplePose) X(bool, FacingReversed) X(int32_t, StateValue10)   \
    X(bool, PoseHeldA) X(bool, PoseHeldB) X(float, PoseValue) X(bool, IsRising) X(bool, Contact1) X(bool, Contact2)  \
    X(bool, Contact3) X(bool, Contact4) X(int32_t, RunCounter) X(bool, StateFlag20) X(bool, StateFlag21)             \
    X(int32_t, JumpCount) X(float, TakeoffPitch) X(bool, ObjectivesStarted) X(float, HeightAhead)                    \
    X(bool, GroundSettled) X(float, TakeoffTimeA) X(float, TakeoffTimeB) X(bool, ProbeHit) X(bool, GroundBelow)      \
    X(bool, InZoneA) X(bool, TrickInProgress) X(bool, StateFlag38) X(bool, StateFlag39) X(bool, ChallengeMet)        \
    X(bool, HeldTrickA) X(bool, HeldTrickB) X(bool, HeldTrickC) X(bool, StateFlag44) X(bool, InZoneD)                \
    X(bool, InZoneB) X(bool, InZoneC) X(bool, StateFlag48) X(bool, StateFlag49) X(bool, BothWheelsOnLayer18)         \
    X(bool, BodyStateX) X(bool, BodyStateY) X(bool, BodyStateZ) X(bool, LowerBailInterrupted)                        \
    X(bool, UpperBailInterrupted) X(bool, StateFlag56) X(bool, IsHalted) X(int32_t, StateFlag58)                     \
    X(int32_t, StateFlag59) X(VornaEngine::Vector3, ZonePosition) X(bool, StateFlag60) X(bool, BodyPhysicsActive)    \
    X(bool, IsStarting) X(bool, StartFromMenu) X(bool, StartRequested) X(bool, ActionBlocked)                        \
    X(bool, ControlsReversed) X(VornaEngine::Vector3, StartPosition) X(VornaEngine::Quaternion, StartRotation)        \
    X(VornaEngine::Vector3, MarkerStartPosition) X(float, PoseYaw) X(float, Speed) X(VornaEngine::Vector3, Velocity) \
    X(VornaEngine::Vector3, PreviousVelocity) X(bool, AirborneLong) X(bool, MoverActive) X(bool, MoverCancel)

class RiderController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderController, VornaEngine::GameBehaviour)
public:
    // Layers 13, 18 and 28: what the forward probe looks for.
    static constexpr int32_t kProbeMask = (1 << 13) | (1 << 18) | (1 << 28);
    static constexpr int32_t kRiderLayer = 9;
    static constexpr int32_t kUpperBailLayer = 19;
    static constexpr int32_t kLowerBailLayer = 16;

    void Construct();
    void Start();
    void ResetState();
    void SetHalted();
    void ResetProbeMask() { probeMask = kProbeMask; }
    void AddItem(System::Object* item);
    void ClearItems();
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::Object>>> get_Items() { return itemList; }
    void IncrementJumpCount() { ++JumpCount; }
    float GetAirTimeA();
    float GetAirTimeB();
    void ClearReverseRequest();

    // --- The three entries: per frame, per physics step, late in the frame ---
    void Update();
    void FixedUpdate() { SensorUpdate(); }
    void LateUpdate() { SensorUpdateAlt(); }
    void SensorUpdate();
    void SensorUpdateAlt();

    void ReadBodySensors();
    void ReadWheelSensors();
    void CheckAirborne();
    void DetectFlip();
    // The flip step for a pitch z (degrees, 0–360) and an angular speed ω about z.
    void DetectFlipAt(float pitch, float angularSpeed);
    void CheckUpperBail();
    void CheckLowerBail();
    void EndBail();
    void SamplePoseYaw();

    // Group 1 and group 2 of the sensor cadence.
    void RunGroup1();
    void RunGroup2(bool readBodyAfterSpeed);
    void CheckGroundSettle();
    void CheckManuals();
    void EndHeldTrick();
    void RefreshVelocity();
    void CheckAirLong();
    void ProbeAhead();
    void CheckGroundBelow();
    void CheckRising();
    void RefreshSpeed();
    void MeasureHeight();
    void CheckBodyStates();
    void ClearBodyStates();

    // --- Coroutines ---
    Managed::Enumerator GroundSettleTimer();
    Managed::Enumerator AirLongTimer();
    Managed::Enumerator AirborneConfirmTimer(float seconds);
    Managed::Enumerator ManualATimer(float seconds);
    Managed::Enumerator ManualBTimer(float seconds);
    Managed::Enumerator HeldTrickEndTimer(float seconds);
    Managed::Enumerator BodyStateXTimer(float seconds);
    Managed::Enumerator BodyStateYTimer(float seconds);
    Managed::Enumerator BodyStateZTimer(float seconds);
    Managed::Enumerator BodyClearTimer(float seconds);
    Managed::Enumerator UpperBail();
    Managed::Enumerator LowerBail();
    Managed::Enumerator ReverseClearTimer();
    Managed::Enumerator ProbeHitClear();

    // --- Fields, in declaration order ---
    Managed::Ref<WheelSensor> wheelSensorA;
    Managed::Ref<WheelSensor> wheelSensorB;
    Managed::Ref<GroundSensor> bodySensorA;
    Managed::Ref<GroundSensor> bodySensorB;
    bool groundTimerRunning = false;
    bool airTimerPending = false;
    bool wheelAOnLayer18 = false;
    bool wheelBOnLayer18 = false;
    bool bodyStateXPending = false;
    bool bodyStateYPending = false;
    bool bodyStateZPending = false;
    bool bodyClearTimerRunning = false;
    bool manualAPending = false;
    bool manualBPending = false;
    bool airLongTimerRunning = false;
    bool flipAArmed = false;
    bool flipBArmed = false;
    bool flipADone = false;
    bool flipBDone = false;
    bool upperBailRunning = false;
    bool lowerBailRunning = false;
    bool upperBailStarted = false;
    bool lowerBailStarted = false;
    bool bailInterrupted = false;
    bool wheelAOnLayer9 = false;
    bool wheelBOnLayer9 = false;
    bool lowerLayersColliding = false;
    bool upperLayersColliding = false;
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::Object>>> itemList;
    bool groupToggle = false;
    bool stepToggle = false;
    Managed::Ref<VornaEngine::GameObject> startMarker;
    Managed::Ref<VornaEngine::GameObject> poseObject;
    Managed::Ref<VornaEngine::GameObject> probeOrigin;
    Managed::Ref<VornaEngine::Rigidbody> bikeBody;
    Managed::Ref<TrickController> trickController;
    int32_t probeMask = 0;
    bool bailChecksEnabled = false;

#define RIDER_CONTROLLER_DECLARE(Type, Name)                                                                           \
    Type Name {};                                                                                                      \
    Type get_##Name() const { return Name; }                                                                           \
    void set_##Name(Type value) { Name = value; }
    RIDER_CONTROLLER_PROPERTIES(RIDER_CONTROLLER_DECLARE)
#undef RIDER_CONTROLLER_DECLARE

private:
    bool AllClear() const { return Contact1 && Contact2 && Contact3 && Contact4; }
    void StartTimer(const char* name, float seconds);
    void StartTimer(const char* name);
    void StopTimer(const char* name);
    void SetBailLayers(int32_t otherLayer, bool colliding);
};
