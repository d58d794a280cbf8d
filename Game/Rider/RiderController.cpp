/*
 * Turns wheel and body sensor readings, the bike's velocity and a few raycasts into the state
 * flags that describe the ride. Sensor reads set the Contact flags, where true means that the
 * sensor touches nothing; the checks combine these flags and start coroutine timers by name, and a
 * timer sets its result flag if the condition was not cancelled in time. Update handles airborne,
 * flip and bail checks, while SensorUpdate and SensorUpdateAlt share two groups of slower checks
 * through stepToggle and groupToggle. Finished flips and held tricks are reported to
 * TrickController. ResetState returns the flags to their starting values between runs.
 */
#include "Game/Rider/RiderController.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/WheelSensor.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using Managed::Ref;
using VornaEngine::Vector3;
namespace RiderNames = GameNames::Rider;

namespace riderstate
{
// A missing or destroyed object fails the operation that needs it, as managed code does.
template<class T>
T& Require(const Ref<T>& object)
{
    if (!VornaEngine::Object::OperatorBool(object.Get()))
        Managed::Raise<System::NullReferenceException>();
    return *object.Get();
}

Ref<VornaEngine::GameObject> FindObject(const char* name)
{
    return VornaEngine::GameObject::Find(System::String::New(name).Get());
}

// The sensor component on the object of that name; a missing object raises.
template<class Sensor>
Ref<Sensor> FindSensor(const char* name)
{
    return Require(FindObject(name)).template GetComponent<Sensor>();
}

Vector3 PositionOf(const Ref<VornaEngine::GameObject>& object)
{
    return Require(Require(object).GetTransform()).GetPosition();
}

// World down. ProbeAhead uses the bike's own down instead, which turns with the bike.
const Vector3 kDown {0.0f, -1.0f, 0.0f};
}

// The list is created here rather than in Start, so AddItem and ClearItems already work before
// Start has run. With groupToggle true, the first group to run is RunGroup1.
void RiderController::Construct()
{
    itemList = Managed::New<System::Collections::Generic::List<Ref<System::Object>>>();
    groupToggle = true;
}

void RiderController::Start()
{
    bikeBody = GetComponent<VornaEngine::Rigidbody>();
    if (GameDataManager::GetInstance() == nullptr)
        Managed::Raise<System::NullReferenceException>();
    bailChecksEnabled = GameDataManager::GetInstance()->option1Enabled;
    probeOrigin = riderstate::FindObject(RiderNames::kProbeOrigin);
    startMarker = riderstate::FindObject(RiderNames::kStartMarker);
    poseObject = riderstate::FindObject(RiderNames::kPoseObject);
    // The four sensor objects must exist under these names, because FindSensor raises on a missing
    // one. A missing probeOrigin or poseObject shows up later, when it is first used.
    wheelSensorB = riderstate::FindSensor<WheelSensor>(RiderNames::kWheelSensorB);
    wheelSensorA = riderstate::FindSensor<WheelSensor>(RiderNames::kWheelSensorA);
    bodySensorA = riderstate::FindSensor<GroundSensor>(RiderNames::kBodySensorA);
    bodySensorB = riderstate::FindSensor<GroundSensor>(RiderNames::kBodySensorB);
    Ref<VornaEngine::Transform> transform = GetTransform();
    StartPosition = transform->GetPosition();
    StartRotation = transform->GetRotation();
    MarkerStartPosition = riderstate::PositionOf(startMarker);
    trickController = transform->GetComponent<TrickController>();
    probeMask = kProbeMask;
    // The stored setting can turn the bail checks on but not off: with option1Enabled true and a
    // stored 0, they stay on.
    if (VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(RiderNames::kBailsKey).Get()) == 1)
        bailChecksEnabled = true;
}

void RiderController::ResetState()
{
    // Whether a lower bail's coroutine will still switch layers 9/16 off (read before the flags go).
    const bool lowerBailWillEnd = lowerBailRunning;
    ObjectivesStarted = IsStarting = StartFromMenu = StartRequested = DriveApplied = StateFlag03 = false;
    IsRiding = StateFlag05 = StateFlag07 = IsRising = Contact1 = Contact2 = groundTimerRunning = false;
    TakeoffTimeA = TakeoffTimeB = 0.0f;
    StopTimer("GroundSettleTimer");
    // True is the clear value, so after a reset neither body sensor counts as touching, while the
    // false Contact1 and Contact2 above count both wheels as down.
    Contact3 = Contact4 = true;
    JumpCount = 0;
    HeightAhead = 0.0f;
    StateFlag20 = StateFlag21 = ChallengeMet = InZoneA = TrickInProgress = StateFlag38 = StateFlag39 = false;
    StateFlag48 = StateFlag49 = StateFlag44 = InZoneD = InZoneB = InZoneC = false;
    // The sensors hold their own layer flags, and ReadWheelSensors copies them here. Clearing just
    // the controller's copies would let the old values return at the next read.
    for (WheelSensor* sensor : {&riderstate::Require(wheelSensorA), &riderstate::Require(wheelSensorB)})
    {
        sensor->lastLayer = 0;
        sensor->onLayer9 = false;
        sensor->onLayer18 = false;
    }
    StateFlag60 = BodyPhysicsActive = ActionBlocked = BodyStateX = BodyStateY = BodyStateZ = false;
    bodyStateXPending = bodyStateYPending = bodyStateZPending = bodyClearTimerRunning = upperLayersColliding = false;
    upperBailRunning = lowerBailRunning = upperBailStarted = lowerBailStarted = bailInterrupted = false;
    wheelAOnLayer9 = wheelBOnLayer9 = lowerLayersColliding = false;
    StateFlag56 = IsHalted = false;
    StateFlag58 = StateFlag59 = 0;
    SetBailLayers(kUpperBailLayer, false);
    // The lower layers would otherwise stay colliding after an interrupted lower bail.
    if (!lowerBailWillEnd)
        SetBailLayers(kLowerBailLayer, false);
    LowerBailInterrupted = UpperBailInterrupted = false;
    // Stopping a timer does not undo the pending flag it set as it started, so the flags are
    // cleared separately from the stops.
    for (const char* timer : {"BodyStateZTimer", "BodyStateYTimer", "BodyStateXTimer", "AirborneConfirmTimer", "ReverseClearTimer"})
        StopTimer(timer);
    manualAPending = manualBPending = HeldTrickA = HeldTrickB = HeldTrickC = false;
    wheelAOnLayer18 = wheelBOnLayer18 = BothWheelsOnLayer18 = false;
    StopTimer("ManualATimer");
    StopTimer("ManualBTimer");
    AirborneConfirmed = airTimerPending = airLongTimerRunning = flipAArmed = AirborneLong = flipBArmed = false;
    StateFlag06 = ControlsReversed = SamplePose = PoseHeldA = PoseHeldB = false;
    StateValue10 = 0;
    PoseValue = 0.0f;
}

// Until ResetState clears IsHalted, Update does nothing and neither group of checks runs, though
// SensorUpdate goes on reading the sensors.
void RiderController::SetHalted()
{
    IsHalted = true;
    PoseValue = 0.0f;
}

void RiderController::AddItem(System::Object* item)
{
    itemList->Add(Ref<System::Object>(item));
}

void RiderController::ClearItems()
{
    itemList->Clear();
}

// Returns -1 while wheel A counts as down, so a caller must test for that before using the result.
// For a takeoff at 12.0 and a current time of 12.8 it returns 0.8.
float RiderController::GetAirTimeA()
{
    return Contact1 ? VornaEngine::Time::GetTime() - TakeoffTimeA : -1.0f;
}

float RiderController::GetAirTimeB()
{
    return Contact2 ? VornaEngine::Time::GetTime() - TakeoffTimeB : -1.0f;
}

void RiderController::ClearReverseRequest()
{
    ControlsReversed = false;
    StateFlag06 = false;
}

void RiderController::Update()
{
    if (IsHalted)
        return;
    CheckAirborne();
    DetectFlip();
    if (bailChecksEnabled)
    {
        CheckUpperBail();
        CheckLowerBail();
    }
    if (SamplePose)
        SamplePoseYaw();
}

// Runs a group on every second call while riding; the call between just clears stepToggle and
// leaves the turn to SensorUpdateAlt. With strictly alternating calls, stepToggle clear and
// groupToggle true: this method runs group 1, the alternate returns, this method clears
// stepToggle, the alternate runs group 2, and the cycle repeats.
void RiderController::SensorUpdate()
{
    ReadBodySensors();
    ReadWheelSensors();
    if (stepToggle)
    {
        stepToggle = false;
        return;
    }
    if (IsHalted || !IsRiding)
        return;
    stepToggle = true;
    if (groupToggle)
        RunGroup1();
    else
        RunGroup2(false);
    groupToggle = !groupToggle;
}

// stepToggle set means SensorUpdate has taken this turn. IsRiding is not tested here, so the
// groups can go on running from this side while the rider is not riding.
void RiderController::SensorUpdateAlt()
{
    if (IsHalted || stepToggle)
        return;
    if (groupToggle)
    {
        ReadWheelSensors();
        RunGroup1();
    }
    else
        RunGroup2(true);
    groupToggle = !groupToggle;
}

// The old velocity is copied before the refresh overwrites it, and the refresh comes before
// CheckAirLong, which uses Velocity.y to decide whether a takeoff counts as a jump.
void RiderController::RunGroup1()
{
    CheckGroundSettle();
    CheckManuals();
    PreviousVelocity = Velocity;
    RefreshVelocity();
    CheckAirLong();
}

// SensorUpdate has already read the body sensors in the same call and passes false.
// SensorUpdateAlt has not, so it passes true to have Contact3 and Contact4 fresh for
// CheckBodyStates.
void RiderController::RunGroup2(bool readBodyAfterSpeed)
{
    ProbeAhead();
    CheckGroundBelow();
    CheckRising();
    RefreshSpeed();
    if (readBodyAfterSpeed)
        ReadBodySensors();
    MeasureHeight();
    CheckBodyStates();
}

void RiderController::ReadBodySensors()
{
    const bool bTouches = riderstate::Require(bodySensorB).touching;
    const bool aTouches = riderstate::Require(bodySensorA).touching;
    Contact4 = !bTouches;
    Contact3 = !aTouches;
    if (!aTouches && !bTouches)
    {
        StateFlag59 = 0;
        return;
    }
    StateFlag59 = 1;
    // A touching body sensor marks the wheel of the same letter as off the ground. This lasts
    // until the next ReadWheelSensors, which overwrites both flags from the wheels.
    if (bTouches)
        Contact2 = true;
    if (aTouches)
        Contact1 = true;
    if (!BodyStateZ && !BodyStateX && !BodyStateY)
        TrickInProgress = false;
    if (StateFlag06)
        ClearReverseRequest();
}

void RiderController::ReadWheelSensors()
{
    WheelSensor& wheelB = riderstate::Require(wheelSensorB);
    WheelSensor& wheelA = riderstate::Require(wheelSensorA);
    // The old Contact2 still holds the previous reading, so this catches the moment wheel B leaves
    // the ground. It must stay above the line that overwrites the flag; the same goes for wheel A
    // below.
    if (!Contact2 && !wheelB.touching)
        TakeoffTimeB = VornaEngine::Time::GetTime();
    Contact2 = !wheelB.touching;
    wheelBOnLayer18 = wheelB.onLayer18;
    wheelBOnLayer9 = wheelB.onLayer9;
    if (!Contact1 && !wheelA.touching)
    {
        TakeoffTimeA = VornaEngine::Time::GetTime();
        TakeoffPitch = GetTransform()->GetEulerAngles().z;
    }
    Contact1 = !wheelA.touching;
    wheelAOnLayer18 = wheelA.onLayer18;
    wheelAOnLayer9 = wheelA.onLayer9;
    // While not riding, both wheels count as down. A wheel hanging in the air then looks as if it
    // had just left the ground at each read, which keeps its takeoff time current until riding
    // begins.
    if (!IsRiding)
        Contact1 = Contact2 = false;
    const bool down = !IsRiding || !Contact1;
    if ((down || !Contact2) && !HeldTrickA && !HeldTrickB)
        TrickInProgress = false;
    // StateFlag44 follows the current reading, but BothWheelsOnLayer18 latches: once both wheels
    // have been on layer 18 together it stays true when one leaves, and is cleared when both are
    // in the air.
    if (wheelAOnLayer18 || wheelBOnLayer18)
    {
        StateFlag44 = true;
        if (wheelAOnLayer18 && wheelBOnLayer18)
            BothWheelsOnLayer18 = true;
    }
    else
        StateFlag44 = false;
    if (down || !Contact2)
    {
        if (StateFlag06)
            ClearReverseRequest();
    }
    else
        BothWheelsOnLayer18 = false;
}

// airTimerPending keeps a new timer from starting on each frame of the 0.01 second wait. If
// contact returns during the wait, the timer still sets AirborneConfirmed, and the next call here
// clears it.
void RiderController::CheckAirborne()
{
    if (AllClear() && !airTimerPending && !AirborneConfirmed)
    {
        StartTimer("AirborneConfirmTimer", 0.01f);
        return;
    }
    if (!AllClear())
        AirborneConfirmed = false;
}

void RiderController::DetectFlip()
{
    const float pitch = GetTransform()->GetEulerAngles().z;
    DetectFlipAt(pitch, riderstate::Require(bikeBody).GetAngularVelocity().z);
}

// Follows the pitch in degrees from 0 to 360. A flip must first be armed in a pitch window while
// turning the right way, then reach a far threshold; turning back in between cancels it. On
// contact the tracking is reset only if neither flip is armed, so a flip already under way can
// still finish.
void RiderController::DetectFlipAt(float pitch, float angularSpeed)
{
    if (!AllClear() && !flipAArmed && !flipBArmed)
    {
        flipAArmed = flipBArmed = flipADone = flipBDone = false;
        return;
    }
    // Facing the other way, the same rotation is the opposite flip.
    auto report = [this](bool kindA) {
        TrickController& tricks = riderstate::Require(trickController);
        if (kindA != FacingReversed)
            tricks.ReportFlipA();
        else
            tricks.ReportFlipB();
    };
    // Example with positive spin: pitch 60 arms flip A, 120 changes nothing, and 205 completes and
    // reports it. If the spin goes on through 360 to 50, the flip arms again and a second one can
    // be counted.
    if (!flipAArmed && pitch > 45.0f && pitch < 110.0f && !flipBDone && angularSpeed > 0.0f)
    {
        flipAArmed = true;
        flipBArmed = false;
    }
    if (flipAArmed)
    {
        if (pitch > 200.0f)
        {
            flipAArmed = false;
            flipADone = true;
            report(true);
        }
        else if (angularSpeed < 0.0f)
            flipAArmed = flipADone = false;
    }
    // The mirror case: negative spin arms flip B between 250 and 315 degrees, and it completes
    // below 150. A finished flip A blocks this until flipADone is cleared.
    if (!flipADone && pitch > 250.0f && pitch < 315.0f && !flipBArmed && angularSpeed < 0.0f)
    {
        flipAArmed = false;
        flipBArmed = true;
    }
    if (flipBArmed)
    {
        if (pitch < 150.0f)
        {
            flipBArmed = false;
            flipBDone = true;
            report(false);
        }
        else if (angularSpeed > 0.0f)
            flipBArmed = flipBDone = false;
    }
}

// Body sensor A touching while wheel B is off layer 9 starts the bail, which lets the rider layer
// collide with the upper bail layer for 0.2 seconds. upperBailStarted stays set after an
// undisturbed bail, so no further one starts until EndBail or ResetState clears it.
void RiderController::CheckUpperBail()
{
    if (!wheelBOnLayer9 && upperBailStarted && bailInterrupted)
        EndBail();
    if (!Contact3 && !wheelBOnLayer9 && !upperBailRunning && !lowerBailRunning && !upperBailStarted)
    {
        upperLayersColliding = true;
        SetBailLayers(kUpperBailLayer, true);
        upperBailStarted = upperBailRunning = true;
        StartTimer("UpperBail");
    }
    // Stopping the coroutine also cancels its switch-off, so the layers stay colliding until wheel
    // B has left layer 9 and EndBail runs.
    if (wheelBOnLayer9 && upperBailRunning)
    {
        bailInterrupted = UpperBailInterrupted = true;
        StopTimer("UpperBail");
        upperBailRunning = false;
    }
}

// Works like the upper bail with body sensor B and wheel A, but an interrupted one ends under
// stricter terms: both body sensors must be clear and both wheels off layer 9.
void RiderController::CheckLowerBail()
{
    if (Contact3 && Contact4 && !wheelBOnLayer9 && !wheelAOnLayer9 && lowerBailStarted && bailInterrupted)
        EndBail();
    if (!Contact4 && !wheelAOnLayer9 && !lowerBailRunning && !upperBailRunning && !lowerBailStarted)
    {
        lowerLayersColliding = true;
        SetBailLayers(kLowerBailLayer, true);
        lowerBailStarted = lowerBailRunning = true;
        StartTimer("LowerBail");
    }
    if (wheelAOnLayer9 && lowerBailRunning)
    {
        bailInterrupted = LowerBailInterrupted = true;
        StopTimer("LowerBail");
        lowerBailRunning = false;
        lowerBailStarted = true;
    }
}

// Ends both kinds at once, whichever was interrupted, because the running and started flags of one
// kind also hold back the other. If both interrupted flags are set, just the lower one is cleared.
void RiderController::EndBail()
{
    if (LowerBailInterrupted)
        LowerBailInterrupted = false;
    else if (UpperBailInterrupted)
        UpperBailInterrupted = false;
    SetBailLayers(kUpperBailLayer, false);
    SetBailLayers(kLowerBailLayer, false);
    lowerLayersColliding = upperLayersColliding = false;
    StopTimer("UpperBail");
    StopTimer("LowerBail");
    bailInterrupted = upperBailRunning = lowerBailRunning = upperBailStarted = lowerBailStarted = false;
}

void RiderController::SamplePoseYaw()
{
    PoseYaw = riderstate::Require(riderstate::Require(poseObject).GetTransform()).GetLocalEulerAngles().y;
}

// One wheel down is enough to start the half-second settle timer. Leaving the ground during the
// wait does not stop it; GroundSettled is withdrawn at the next check with both wheels up.
void RiderController::CheckGroundSettle()
{
    if (Contact1 && Contact2)
    {
        if (GroundSettled)
        {
            StopTimer("GroundSettleTimer");
            groundTimerRunning = GroundSettled = false;
        }
    }
    else if (!groundTimerRunning && !GroundSettled)
        StartTimer("GroundSettleTimer");
}

// Riding on one wheel for long enough becomes a held trick: wheel A down alone leads to
// HeldTrickB, wheel B down alone to HeldTrickA. The wait is 0.5 seconds, or 0.15 on layer 18 or in
// zones C and D unless both wheels have been on layer 18.
void RiderController::CheckManuals()
{
    float delay = 0.5f;
    if (StateFlag44 || InZoneC || InZoneD)
        delay = BothWheelsOnLayer18 ? 0.5f : 0.15f;
    const bool onlyA = !Contact1 && Contact2;
    const bool onlyB = Contact1 && !Contact2;
    const bool both = !Contact1 && !Contact2;
    if (onlyA || onlyB)
    {
        const bool pending = onlyA ? manualBPending : manualAPending;
        // HeldTrickC means the end timer is counting. Coming back to one wheel stops it and the
        // trick goes on; if it is the other wheel, the check at the bottom still ends the trick.
        if (HeldTrickC)
        {
            StopTimer("HeldTrickEndTimer");
            HeldTrickC = false;
        }
        else if (!pending && IsRiding)
            StartTimer(onlyA ? "ManualBTimer" : "ManualATimer", delay);
    }
    else if (both)
    {
        if ((manualAPending || manualBPending) && !HeldTrickC)
            StartTimer("HeldTrickEndTimer", 0.0f);
    }
    else
    {
        // With both wheels up, a trick already held gets 0.75 seconds of grace, so a hop of 0.4
        // seconds back onto the same wheel does not break it. A manual that was still waiting gets
        // no grace.
        if (HeldTrickA || HeldTrickB)
        {
            if (!HeldTrickC)
                StartTimer("HeldTrickEndTimer", 0.75f);
        }
        else if (manualAPending || manualBPending)
            StartTimer("HeldTrickEndTimer", 0.0f);
        return;
    }
    // The manual of the other wheel, or either one once both wheels are down, has ended.
    if ((onlyA && manualAPending) || (both && (manualAPending || manualBPending)) || (onlyB && manualBPending))
        EndHeldTrick();
}

void RiderController::EndHeldTrick()
{
    // A manual timer sets its pending flag as it starts, and only this and ResetState clear it:
    // a timer whose flag is clear is not running, and stopping it by name would cost a search.
    if (manualAPending)
        StopTimer("ManualATimer");
    if (manualBPending)
        StopTimer("ManualBTimer");
    // A manual that ended before its wait was over was not yet a trick, so TrickController is not
    // told about it.
    if (HeldTrickA || HeldTrickB)
        riderstate::Require(trickController).EndTimedTrick();
    HeldTrickA = HeldTrickB = HeldTrickC = manualAPending = manualBPending = false;
}

void RiderController::RefreshVelocity()
{
    Velocity = riderstate::Require(bikeBody).GetVelocity();
}

// Being in the air counts as long after half a second. The running timer keeps this branch from
// repeating, so a takeoff adds at most one jump, and none if the bike is not moving upward.
void RiderController::CheckAirLong()
{
    if (AllClear() && !AirborneLong && !airLongTimerRunning)
    {
        StartTimer("AirLongTimer");
        if (Velocity.y > 0.0f)
            ++JumpCount;
        return;
    }
    if (AllClear())
        return;
    if (AirborneLong && airLongTimerRunning)
    {
        StopTimer("AirLongTimer");
        airLongTimerRunning = false;
    }
    else
        AirborneLong = false;
}

// ProbeHit latches when the short ray finds one of the accepted layers after a long time in the
// air. Once a wheel is down, it is cleared after a delay of 0.3 seconds rather than at once.
void RiderController::ProbeAhead()
{
    const Vector3 origin = riderstate::PositionOf(probeOrigin);
    if (!Contact1 || !Contact2)
    {
        if (ProbeHit)
            StartCoroutineFromEnumerator(Managed::AsObject(ProbeHitClear().Get()));
        return;
    }
    if (ProbeHit || !AirborneLong)
        return;
    VornaEngine::RaycastHit hit;
    const Vector3 down = Vector3::MultiplyByScalar(GetTransform()->GetUpAxis(), -1.0f);
    if (!VornaEngine::Physics::RaycastFromPoints(origin, down, hit, 1.0f, probeMask))
        return;
    const int32_t layer = riderstate::Require(riderstate::Require(hit.GetTransform()).GetGameObject()).GetLayer();
    if (layer == 18 || layer == 13 || layer == kRiderLayer)
        ProbeHit = true;
}

// In the first half second of a jump no ray is cast and the last value stays, which is true coming
// from the ground. GroundBelow can therefore turn false only once AirborneLong is set.
void RiderController::CheckGroundBelow()
{
    if (!AllClear())
    {
        GroundBelow = true;
        return;
    }
    if (!AirborneLong)
        return;
    GroundBelow = VornaEngine::Physics::RaycastTestWithDistance(riderstate::PositionOf(probeOrigin), riderstate::kDown, 10.0f);
}

// A vertical speed of exactly zero changes nothing, so the flag keeps its last direction at the
// top of a jump.
void RiderController::CheckRising()
{
    const float rise = riderstate::Require(bikeBody).GetVelocity().y;
    if (rise > 0.0f && !IsRising)
        IsRising = true;
    else if (IsRising && rise < 0.0f)
        IsRising = false;
}

void RiderController::RefreshSpeed()
{
    Speed = riderstate::Require(bikeBody).GetVelocity().GetMagnitude();
}

// The ray starts 10 units ahead in x and 10 above the bike, so it also meets ground that rises
// above the bike. With the bike at y 5, ground at 3 gives 2 and ground at 7 gives -2; with no hit
// the height is taken as 10.
void RiderController::MeasureHeight()
{
    const Vector3 position = GetTransform()->GetPosition();
    VornaEngine::RaycastHit hit;
    const bool found = VornaEngine::Physics::RaycastWithHitDefaults({position.x + 10.0f, position.y + 10.0f, 0.0f}, riderstate::kDown, hit);
    HeightAhead = found ? position.y - hit.GetPoint().y : 10.0f;
    VornaEngine::Debug::DrawLineWhite(position, hit.GetPoint());
}

// Sorts lasting body contact into three states: both sensors give Z, A alone gives Y, B alone
// gives X. Starting the timer of one state stops the other two, so a state is reached only if its
// kind of contact lasts. Losing all contact for 0.3 seconds leads to ClearBodyStates.
void RiderController::CheckBodyStates()
{
    const bool aTouches = !Contact3;
    const bool bTouches = !Contact4;
    if ((aTouches || bTouches) && bodyClearTimerRunning)
    {
        StopTimer("BodyClearTimer");
        StateFlag56 = bodyClearTimerRunning = false;
    }
    else if (!aTouches && !bTouches && !bodyClearTimerRunning && (bodyStateXPending || bodyStateYPending || bodyStateZPending))
    {
        StateFlag56 = bodyClearTimerRunning = true;
        StartTimer("BodyClearTimer", 0.3f);
    }

    if (aTouches && bTouches)
    {
        // A delay of 0 means the Z timer has already been started and must not be restarted. Fresh
        // contact by both sensors waits 1/30 second; if a bail has its layers colliding, or X or Y
        // is already reached, the wait is 0.35.
        float delay = 0.0f;
        if (!lowerLayersColliding && !upperLayersColliding && !bodyStateZPending && !BodyStateX && !BodyStateY)
            delay = 1.0f / 30.0f;
        else if (!bodyStateZPending)
            delay = 0.35f;
        if (delay > 0.0f)
        {
            StartTimer("BodyStateZTimer", delay);
            StopTimer("BodyStateXTimer");
            StopTimer("BodyStateYTimer");
            BodyStateX = BodyStateY = bodyStateXPending = bodyStateYPending = false;
            return;
        }
    }
    if (aTouches && !bTouches && !upperLayersColliding)
    {
        if (!bodyStateYPending)
        {
            // Read before the flags are cleared below. Contact that changes over from another kind
            // waits 0.35 seconds instead of 0.2, so a short shift of weight does not switch the
            // state.
            const bool nonePending = !bodyStateXPending && !bodyStateZPending;
            StartTimer("BodyStateYTimer", nonePending ? 0.2f : 0.35f);
            StopTimer("BodyStateXTimer");
            StopTimer("BodyStateZTimer");
            BodyStateX = bodyStateXPending = bodyStateZPending = BodyStateZ = false;
        }
        return;
    }
    if (bTouches && !aTouches && !lowerLayersColliding && !bodyStateXPending)
    {
        StartTimer("BodyStateXTimer", !bodyStateYPending && !bodyStateZPending ? 0.2f : 0.525f);
        StopTimer("BodyStateYTimer");
        StopTimer("BodyStateZTimer");
        BodyStateY = BodyStateZ = bodyStateYPending = bodyStateZPending = false;
    }
}

void RiderController::ClearBodyStates()
{
    StateFlag56 = BodyStateX = BodyStateY = bodyStateXPending = false;
    StopTimer("BodyStateZTimer");
    StopTimer("BodyStateYTimer");
    StopTimer("BodyStateXTimer");
}

Managed::Enumerator RiderController::GroundSettleTimer()
{
    groundTimerRunning = true;
    GroundSettled = false;
    co_yield VornaEngine::WaitForSeconds(0.5f);
    groundTimerRunning = false;
    GroundSettled = true;
}

Managed::Enumerator RiderController::AirLongTimer()
{
    airLongTimerRunning = true;
    co_yield VornaEngine::WaitForSeconds(0.5f);
    airLongTimerRunning = false;
    AirborneLong = true;
}

Managed::Enumerator RiderController::AirborneConfirmTimer(float seconds)
{
    airTimerPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    AirborneConfirmed = true;
    airTimerPending = false;
}

// manualAPending stays true after the wait, so it covers both the waiting and the held phase.
// CheckManuals relies on this to avoid restarting the timer and to notice when the manual is over.
Managed::Enumerator RiderController::ManualATimer(float seconds)
{
    manualAPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    HeldTrickA = true;
}

Managed::Enumerator RiderController::ManualBTimer(float seconds)
{
    manualBPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    HeldTrickB = true;
}

// HeldTrickC marks the grace time while this waits; CheckManuals uses it to avoid starting a
// second end timer and to know that there is one to cancel.
Managed::Enumerator RiderController::HeldTrickEndTimer(float seconds)
{
    HeldTrickC = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    EndHeldTrick();
}

Managed::Enumerator RiderController::BodyStateXTimer(float seconds)
{
    bodyStateXPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    BodyStateX = true;
}

Managed::Enumerator RiderController::BodyStateYTimer(float seconds)
{
    bodyStateYPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    BodyStateY = true;
}

Managed::Enumerator RiderController::BodyStateZTimer(float seconds)
{
    bodyStateZPending = true;
    co_yield VornaEngine::WaitForSeconds(seconds);
    BodyStateZ = true;
}

Managed::Enumerator RiderController::BodyClearTimer(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    ClearBodyStates();
}

// Runs to its end only if wheel B does not reach layer 9 first. It leaves upperBailStarted set,
// which is what keeps lasting contact from starting the bail again.
Managed::Enumerator RiderController::UpperBail()
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    upperLayersColliding = false;
    SetBailLayers(kUpperBailLayer, false);
    upperBailRunning = false;
}

Managed::Enumerator RiderController::LowerBail()
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    lowerLayersColliding = false;
    SetBailLayers(kLowerBailLayer, false);
    lowerBailRunning = false;
}

// Clears ControlsReversed alone. StateFlag06 stays set until ClearReverseRequest or ResetState
// clears it.
Managed::Enumerator RiderController::ReverseClearTimer()
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    ControlsReversed = false;
}

Managed::Enumerator RiderController::ProbeHitClear()
{
    co_yield VornaEngine::WaitForSeconds(0.3f);
    ProbeHit = false;
}

// The coroutine is found by its method name, and its one argument travels as an object, hence the
// boxed float. Coroutines without a parameter use the overload below.
void RiderController::StartTimer(const char* name, float seconds)
{
    StartCoroutine(System::String::New(name).Get(), Managed::Box<float>(seconds).Get());
}

void RiderController::StartTimer(const char* name)
{
    StartCoroutineByName(System::String::New(name).Get());
}

void RiderController::StopTimer(const char* name)
{
    StopCoroutine(System::String::New(name).Get());
}

// Physics takes an ignore flag, so the meaning is inverted: colliding true passes false. The
// setting belongs to the layer pair and not to this object, so whoever turns it on must see that
// it is turned off again.
void RiderController::SetBailLayers(int32_t otherLayer, bool colliding)
{
    VornaEngine::Physics::IgnoreLayerCollision(kRiderLayer, otherLayer, !colliding);
}

// The timers are started and stopped by strings such as "ManualATimer", so a coroutine must be
// registered here under the same name. Renaming one means changing its strings as well.
VORNA_CLASS_BEGIN(RiderController, "", "RiderController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(wheelSensorA);
    VORNA_FIELD(wheelSensorB);
    VORNA_FIELD(bodySensorA);
    VORNA_FIELD(bodySensorB);
    VORNA_FIELD(itemList);
    VORNA_FIELD(startMarker);
    VORNA_FIELD(poseObject);
    VORNA_FIELD(probeOrigin);
    VORNA_FIELD(bikeBody);
    VORNA_FIELD(trickController);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(FixedUpdate);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(ResetState);
    VORNA_METHOD(SetHalted);
    VORNA_METHOD(ResetProbeMask);
    VORNA_METHOD(AddItem);
    VORNA_METHOD(ClearItems);
    VORNA_METHOD(get_Items);
    VORNA_METHOD(IncrementJumpCount);
    VORNA_METHOD(GetAirTimeA);
    VORNA_METHOD(GetAirTimeB);
    VORNA_METHOD(ClearReverseRequest);
    VORNA_METHOD(EndHeldTrick);
    VORNA_METHOD(ClearBodyStates);
    VORNA_METHOD(GroundSettleTimer);
    VORNA_METHOD(AirLongTimer);
    VORNA_METHOD(AirborneConfirmTimer);
    VORNA_METHOD(ManualATimer);
    VORNA_METHOD(ManualBTimer);
    VORNA_METHOD(HeldTrickEndTimer);
    VORNA_METHOD(BodyStateXTimer);
    VORNA_METHOD(BodyStateYTimer);
    VORNA_METHOD(BodyStateZTimer);
    VORNA_METHOD(BodyClearTimer);
    VORNA_METHOD(UpperBail);
    VORNA_METHOD(LowerBail);
    VORNA_METHOD(ReverseClearTimer);
    VORNA_METHOD(ProbeHitClear);
// Registers a getter and a setter for each entry of RIDER_CONTROLLER_PROPERTIES, so a property
// added to that list needs no line of its own here. The Type argument is part of the list's format
// and is not used in this expansion.
#define RIDER_CONTROLLER_REGISTER(Type, Name)                                                                          \
    VORNA_NAMED_METHOD("get_" #Name, get_##Name);                                                                      \
    VORNA_NAMED_METHOD("set_" #Name, set_##Name);
    RIDER_CONTROLLER_PROPERTIES(RIDER_CONTROLLER_REGISTER)
#undef RIDER_CONTROLLER_REGISTER
VORNA_CLASS_END
