/*
 * Moves the bike as one rigid body by forces and torques, and decides when a ride starts, stalls,
 * ends and restarts. PhysicsStep starts rides and applies the pushes, FrameUpdate watches for the
 * end of a run, and FrameUpdateAlt handles restart requests and arms the drive in the air.
 * Coroutines started by name raise and clear the pulse flags that PhysicsStep reads. EndRun
 * switches off the trick, animation and rider components; ResetBike switches them on again and
 * makes the body kinematic, which PhysicsStep requires before it starts the next ride.
 */
#include "Game/Rider/BikePhysics.h"


#include "Game/Controls/PlayerControls.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/UI/UIController.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Triggers/DelayedActivator.h"
#include "Game/World/Triggers/KnockOverProp.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;
using Managed::Ref;
using System::String;
using VornaEngine::Vector3;
namespace BikeNames = GameNames::Bike;

namespace bikephysics
{
using gamefind::FindObject;
using gamefind::TransformOf;
// Mode numbers for AddForceWithMode and AddTorqueWithMode. The launch push is the one use of
// kAcceleration; the other calls pass kForce.
constexpr int32_t kForce = 0;
constexpr int32_t kAcceleration = 5;
// World axes: a push along kRight keeps its direction however the bike is tilted, unlike pushes
// along the transform's own right axis.
const Vector3 kUp {0.0f, 1.0f, 0.0f};
const Vector3 kRight {1.0f, 0.0f, 0.0f};
const Vector3 kLeft {-1.0f, 0.0f, 0.0f};

Vector3 PositionOf(const Ref<VornaEngine::GameObject>& object)
{
    return TransformOf(object).GetPosition();
}

bool IsPaused()
{
    return Require(GameDataManager::GetInstance()).IsRideHeld;
}
}

void BikePhysics::Construct()
{
    // Neutral gains for the lift and dive impulses; Start raises them when the boost preference is
    // 1.
    liftUpGain = diveForwardGain = liftBackGain = diveDownGain = 1.0f;
    driveGain = 0.85f;
    maxSpin = 1.8f;
}

void BikePhysics::Start()
{
    // The component lookups are not checked here. Most are checked with Require where they are
    // used, but the contact helpers read rider directly, so they must not run before Start.
    bikeBody = GetComponent<VornaEngine::Rigidbody>();
    controls = GetComponent<PlayerControls>();
    rider = GetComponent<RiderController>();
    riderBody = GetComponent<RiderBodyPhysics>();
    animator = GetComponent<RiderAnimator>();
    score = GetComponent<ScoreManager>();
    ui = Require(bikephysics::FindObject(GameNames::Scoring::kUIObjectName)).GetComponent<UIController>();
    trickController = GetComponent<TrickController>();
    trailComponent = GetComponentInChildren<TrailEffect>(false);
    challenges = GetComponent<ChallengeManager>();
    deviceSwitch = GetComponent<DeviceObjectSwitch>();
    wheelObjectA = bikephysics::FindObject(BikeNames::kWheelObjectA);
    wheelObjectB = bikephysics::FindObject(BikeNames::kWheelObjectB);
    bikeModelObject = bikephysics::FindObject(BikeNames::kBikeModel);
    poseObject = bikephysics::FindObject(GameNames::Rider::kPoseObject);
    riderRootObject = bikephysics::FindObject(BikeNames::kRiderRoot);
    chaseCamera = Require(bikephysics::FindObject(BikeNames::kChaseCameraObject)).GetComponent<ChaseCamera>();
    Require(rider).set_RunCounter(0);
    // The prop and the finish line are optional in a scene: a missing one leaves its field unset,
    // and ResetBike tests both before using them.
    if (Ref<VornaEngine::GameObject> prop = bikephysics::FindObject(BikeNames::kPropObject); VornaEngine::Object::OperatorBool(prop.Get()))
        propComponent = prop->GetComponent<KnockOverProp>();
    if (Ref<VornaEngine::GameObject> finish = bikephysics::FindObject(GameNames::Course::kFinishLine); VornaEngine::Object::OperatorBool(finish.Get()))
        finishLine = finish->GetComponent<DelayedActivator>();
    VornaEngine::Animation& idle = Require(Require(bikeModelObject).GetComponent<VornaEngine::Animation>());
    Ref<String> idleClip = String::New(BikeNames::kIdleClip);
    idle.PlayNamed(idleClip.Get());
    Require(idle.GetState(idleClip.Get())).SetSpeed(0.7f);
    if (VornaEngine::PlayerPrefs::GetIntOrZero(String::New(BikeNames::kBoostKey).Get()) == 1)
    {
        liftUpGain = 4.0f;
        diveForwardGain = 3.5f;
        liftBackGain = 1.3f;
        diveDownGain = 1.3f;
    }
    fastSpin = VornaEngine::PlayerPrefs::GetIntOrZero(String::New(BikeNames::kSpinKey).Get()) == 1;
    // This caps the body's spin as a whole. The separate maxSpin of 1.8 only decides whether
    // ApplyLeanTorque may still turn the bike on one wheel.
    Require(bikeBody).SetMaxAngularVelocity(fastSpin ? 10.0f : 7.0f);
}

bool BikePhysics::WheelATouches() const
{
    // The rider's contact getters read true while that point is clear, so touching is the
    // negation. The same holds for the two body contacts.
    return !rider->get_Contact1();
}

bool BikePhysics::WheelBTouches() const
{
    return !rider->get_Contact2();
}

bool BikePhysics::BodyTouches() const
{
    return !rider->get_Contact3() || !rider->get_Contact4();
}

bool BikePhysics::AllClear() const
{
    return rider->get_Contact1() && rider->get_Contact2() && rider->get_Contact3() && rider->get_Contact4();
}

bool BikePhysics::KeyHeld(const char* name)
{
    return VornaEngine::Input::GetKeyByName(String::New(name).Get());
}

void BikePhysics::PhysicsStep()
{
    RiderController& r = Require(rider);
    PlayerControls& p = Require(controls);
    VornaEngine::Rigidbody& body = Require(bikeBody);
    if (r.get_IsStarting())
        LevelAtStart();
    // A ride can start only from the frozen state ResetBike leaves: not riding, body kinematic,
    // animation idle and the controls locked. A pending request is served instead of a normal
    // start.
    if (!r.get_IsRiding() && p.get_IsLocked() && !Require(animator).busy && body.GetIsKinematic())
    {
        // A null or empty unlockSceneName matches no scene, so request A is then left pending and
        // the other branches decide.
        const bool unlockScene = unlockSceneName && unlockSceneName->GetLength() > 0 &&
                                 unlockSceneName->Equals(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get());
        if (p.get_PendingRequestA() && unlockScene)
        {
            p.set_PendingRequestA(false);
            EndRun(false);
            for (const char* flag : BikeNames::kUnlockSceneFlags)
                CloudPrefs::SetInt(String::New(flag).Get(), 1);
        }
        else if (p.get_PendingRequestB())
        {
            p.set_PendingRequestB(false);
            EndRun(false);
            CloudPrefs::SetInt(String::New(BikeNames::kRequestBFlag).Get(), 1);
            // CheckRunEnd returns at once while the rider is not riding; marking the ride as
            // running lets it go on to tell the UI that the run has ended.
            r.set_IsRiding(true);
        }
        else
            StartRide();
    }
    if (launchPulse && !r.get_InZoneC())
        body.AddForceWithMode(bikephysics::kRight * 30.0f, bikephysics::kAcceleration);
    // Pressed down at each wheel's position rather than at the body, and only with both wheels on
    // the ground, so the pulse does not tip a bike standing on one wheel.
    if (downforcePulse && WheelATouches() && WheelBTouches() && !r.get_InZoneC())
    {
        body.AddForceAtPosition(-bikephysics::kUp * 18.0f, bikephysics::PositionOf(wheelObjectA));
        body.AddForceAtPosition(-bikephysics::kUp * 18.0f, bikephysics::PositionOf(wheelObjectB));
    }
    if (!r.get_IsHalted() && !r.get_IsStarting())
        ApplyLeanTorque();
    // inputArmed still holds the result of the previous step, in which a wheel touched.
    // MapActionInputs needs all contacts clear, so an impulse can start only in the first step
    // after the wheels leave the ground, with the input held at that moment.
    if (inputArmed && (p.get_ActionInputB() || p.get_JumpInputB() || KeyHeld(BikeNames::kJumpKey) || KeyHeld(BikeNames::kActionKey) ||
                       p.get_JumpInputA() || p.get_ActionInputA()))
        MapActionInputs();
    // Must stay below the input test: set before it, the flag would describe this step, and no
    // input could then meet both the wheel contact and the all-clear condition.
    inputArmed = !(r.get_Contact1() && r.get_Contact2());
    const bool wheelTouches = WheelATouches() || WheelBTouches();
    // On the ground the drive is stopped by StateFlag44, in the air it waits for airDriveArmed. A
    // touching body contact rules it out in both cases.
    const bool drives = p.get_IsLocked() && !BodyTouches() && (wheelTouches ? !r.get_StateFlag44() : airDriveArmed);
    if (drives)
        ApplyDriveForces();
    else
        r.set_DriveApplied(false);
    if (BodyTouches())
        PushOffBody();
}

// Picks one force model per step: zone B, airborne, one wheel down, both wheels down, or zone C.
// Each of the first four returns after its forces, so they are never added together. PhysicsStep
// calls it only while no body contact touches.
void BikePhysics::ApplyDriveForces()
{
    RiderController& r = Require(rider);
    VornaEngine::Rigidbody& body = Require(bikeBody);
    facingSign = r.get_FacingReversed() ? -1 : 1;
    r.set_DriveApplied(true);
    if (BodyTouches())
        return;
    if (r.get_StateFlag49() && !WheelATouches())
        r.set_StateFlag49(false);
    const bool a = WheelATouches();
    const bool b = WheelBTouches();
    const float s = static_cast<float>(facingSign);
    const float g = driveGain;
    const Vector3 velocity = body.GetVelocity();
    const float vy = velocity.y;
    VornaEngine::Transform& self = Require(GetTransform());
    const Vector3 right = self.GetRightAxis();
    const Vector3 atA = bikephysics::PositionOf(wheelObjectA);
    const Vector3 atB = bikephysics::PositionOf(wheelObjectB);
    // Zone B replaces the other drive forces with a fixed push along the bike and a small world
    // lift; in the air the choice falls through to the cases below.
    if (r.get_InZoneB() && (a || b))
    {
        body.AddForceWithMode(right * 13.0f, bikephysics::kForce);
        body.AddForceWithMode(bikephysics::kUp * 5.0f, bikephysics::kForce);
        return;
    }
    // The zone C forces need a contact and StateFlag01 clear. Body contacts were ruled out above,
    // so at least one wheel touches whenever this block is skipped.
    if (!(r.get_InZoneC() && !Require(controls).get_StateFlag01() && !AllClear()))
    {
        if (!a && !b)
        {
            // Extra downward push in the air until the fall reaches 22 units per second; at -22 or
            // faster it stops adding, so the drive does not speed up the fall any further.
            if (vy > -22.0f)
                body.AddForceWithMode(-bikephysics::kUp * 35.0f, bikephysics::kForce);
            return;
        }
        if (a != b)
        {
            // One wheel down: a push at the body, a lift while rising and a nudge at that wheel.
            VornaEngine::Transform& wheel = bikephysics::TransformOf(b ? wheelObjectB : wheelObjectA);
            const Vector3 at = body.GetPosition();
            // With driveGain at 0.85 this is 6.375 when wheel B is down and 5.525 when wheel A is.
            // It acts at the body's position, so this push is not applied at the wheel.
            body.AddForceAtPosition(bikephysics::kRight * ((b ? 7.5f : 6.5f) * g), at);
            if (vy >= 0.0f)
                body.AddForceAtPosition(wheel.GetUpAxis() * 1.5f, at);
            if (!r.get_StateFlag44())
                body.AddForceAtPosition(bikephysics::kRight * 1.0f, b ? atB : atA);
            return;
        }
        const float d = Vector3::Dot(velocity, right);
        const Vector3 forwardB = bikephysics::TransformOf(wheelObjectB).GetForwardAxis();
        const Vector3 forwardA = bikephysics::TransformOf(wheelObjectA).GetForwardAxis();
        // Level or falling: a fixed push of 3 * 0.85 = 2.55 along each wheel's forward axis,
        // turned round by s for a reversed bike, with 7 downward at each wheel to hold it on the
        // ground.
        if (vy < 1.0f)
        {
            body.AddForceAtPosition(forwardB * s * 3.0f * g, atB);
            body.AddForceAtPosition(forwardA * s * 3.0f * g, atA);
            body.AddForceAtPosition(-bikephysics::kUp * 7.0f, atB);
            body.AddForceAtPosition(-bikephysics::kUp * 7.0f, atA);
        }
        else
        {
            // Rising with both wheels down: the push grows with the speed along the bike. At 18
            // units per second k is 2, giving 1.7 forward and 2 up at each wheel; moving backwards
            // gives 0, and 45 or more gives the limit of 5.
            const float k = VornaEngine::Mathf::ClampFloat(d / 9.0f, 0.0f, 5.0f);
            body.AddForceAtPosition(forwardB * s * k * g, atB);
            body.AddForceAtPosition(forwardA * s * k * g, atA);
            body.AddForceAtPosition(bikephysics::kUp * k, atB);
            body.AddForceAtPosition(bikephysics::kUp * k, atA);
        }
        return;
    }
    // Zone C: downforce by vertical speed band, then a push along the body.
    const float l = vy < -5.0f ? 1.0f : (vy < 0.0f ? 1.5f : (vy < 5.0f ? 2.0f : 1.0f));
    const float lean = Require(controls).get_LeanAxis();
    const Vector3 down = -bikephysics::kUp;
    if (a && b)
    {
        // At vy 2 the factor of 2 makes this 54 at wheel B and 50 at wheel A.
        body.AddForceAtPosition(down * 27.0f * l, atB);
        body.AddForceAtPosition(down * 25.0f * l, atA);
    }
    else if (b)
    {
        // With wheel B alone down, a lean below the threshold presses on that wheel, and a lean at
        // or above it splits the force over both wheels. Falling faster than the limits, -9 and
        // -10, adds no downforce.
        if (lean < s * 0.05f && vy > -9.0f)
            body.AddForceAtPosition(down * 54.0f * l, atB);
        else if (lean >= s * 0.05f && vy > -10.0f)
        {
            body.AddForceAtPosition(down * 25.0f * l, atB);
            body.AddForceAtPosition(down * 25.0f * l, atA);
        }
    }
    else if (a)
    {
        // Mirror of the wheel B case, with the threshold at -0.05 * s. For s = 1 and vy = -3, a
        // lean of -0.2 presses 37.5 at each wheel, while no lean presses 81 at wheel A alone.
        if (lean < s * -0.05f && vy > -9.0f)
        {
            body.AddForceAtPosition(down * 25.0f * l, atA);
            body.AddForceAtPosition(down * 25.0f * l, atB);
        }
        else if (lean >= s * -0.05f && vy > -10.0f)
            body.AddForceAtPosition(down * 54.0f * l, atA);
    }
    if (a || b)
    {
        // The push along the bike follows the vertical speed: vy 0 gives 7.5 * 0.85 = 6.375, vy
        // -7.5 gives none, and a faster fall turns it backwards down to -2 before the gain. From
        // vy 8.5 upwards it stays at 16.
        const float f = VornaEngine::Mathf::ClampFloat(vy + 7.5f, -2.0f, 16.0f);
        body.AddForceWithMode(right * f * g, bikephysics::kForce);
    }
}

// Turns the lean input into torque about the bike's forward axis. In the air a held lean also
// builds up leanAccumulator, so the turn grows the longer the input is held; any contact clears
// that build-up before the torque is chosen.
void BikePhysics::ApplyLeanTorque()
{
    RiderController& r = Require(rider);
    VornaEngine::Rigidbody& body = Require(bikeBody);
    const float lean = Require(controls).get_LeanAxis();
    const float dt = VornaEngine::Time::GetDeltaTime();
    const float spinWeight = fastSpin ? 2.0f : 1.0f;
    if (!AllClear() && leanAccumulator != 0.0f)
        leanAccumulator = 0.0f;
    const bool a = WheelATouches();
    const bool b = WheelBTouches();
    float& acc = leanAccumulator;
    if (!a && !b)
    {
        // The two opposite-sign cases come first, so a build-up is removed at 0.5 per second
        // before the new direction grows at 0.7. From 0.2 with a full negative lean, it takes 0.4
        // seconds to reach zero. Within a lean of 0.3 either way, the value shrinks by the divisor
        // 1.04 in each step instead.
        if (lean < -0.3f && acc > 0.0f)
            acc -= 0.5f * dt;
        else if (lean > 0.3f && acc < 0.0f)
            acc += 0.5f * dt;
        else if (lean < -0.4f)
            acc -= 0.7f * dt;
        else if (lean > 0.4f)
            acc += 0.7f * dt;
        else if (lean < -0.3f)
            acc -= 0.3f * dt;
        else if (lean > 0.3f)
            acc += 0.3f * dt;
        else
            acc = acc / 1.04f;
    }
    // Limits the build-up so that a long held lean cannot raise the air torque without end.
    acc = VornaEngine::Mathf::ClampFloat(acc, -1.45f, 1.45f);
    // Widens the lean by 0.02 away from zero: 0.5 becomes 0.52 and -0.5 becomes -0.52, while
    // exactly 0 stays 0 and gives no torque of its own.
    const float leanBiased = lean > 0.0f ? lean + 0.02f : (lean < 0.0f ? lean - 0.02f : 0.0f);
    const Vector3 forward = Require(GetTransform()).GetForwardAxis();
    const bool bodyATouches = !r.get_Contact3();
    const bool bodyBTouches = !r.get_Contact4();
    const float spin = body.GetAngularVelocity().z;
    // Turning on one wheel needs a running ride, both body contacts clear, a rise below 10 and a
    // spin inside 1.8 either way. Beyond that spin neither wheel case applies torque until the
    // bike slows again.
    const bool oneWheelAllowed = !bodyATouches && !bodyBTouches && r.get_IsRiding() && !r.get_StateFlag07() && r.get_Velocity().y < 10.0f &&
                                 !r.get_InZoneB() && -maxSpin < spin && spin < maxSpin;
    // Wheel A alone adds 0.1 to the lean, so it gets a torque of -10 even without input, while
    // wheel B alone gets none. In the air, lean 0.5 with a build-up of 1 gives -(0.52 + 1) * 65 =
    // -98.8, or -163.8 with fastSpin, which weights the build-up twice.
    if (b && !a && oneWheelAllowed)
        body.AddTorqueWithMode(forward * -leanBiased * 100.0f, bikephysics::kForce);
    else if (a && !b && oneWheelAllowed)
        body.AddTorqueWithMode(forward * -(leanBiased + 0.1f) * 100.0f, bikephysics::kForce);
    else if (bodyATouches != bodyBTouches)
    {
        // Exactly one body contact touches here; with both down no branch applies any torque.
        if (!r.get_LowerBailInterrupted() && !r.get_UpperBailInterrupted())
            body.AddTorqueWithMode(forward * -leanBiased * 55.0f, bikephysics::kForce);
    }
    else if (!bodyATouches && !a && !b)
        body.AddTorqueWithMode(forward * -(leanBiased + spinWeight * acc) * 65.0f, bikephysics::kForce);
}

// Starts at most one impulse, with the lift tried first: if both inputs are held while rising, the
// lift wins. A jump input while not rising does not block the dive below it.
void BikePhysics::MapActionInputs()
{
    RiderController& r = Require(rider);
    PlayerControls& p = Require(controls);
    if (AllClear() && (p.get_JumpInputB() || KeyHeld(BikeNames::kJumpKey) || p.get_JumpInputA()) && r.get_IsRising() &&
        !r.get_ActionBlocked())
    {
        StartRoutine(BikeNames::kLiftImpulse);
        return;
    }
    if (AllClear() && (p.get_ActionInputB() || KeyHeld(BikeNames::kActionKey) || p.get_ActionInputA()) && !r.get_ActionBlocked())
        StartRoutine(BikeNames::kDiveImpulse);
}

void BikePhysics::LevelAtStart()
{
    RiderController& r = Require(rider);
    const bool a = WheelATouches();
    const bool b = WheelBTouches();
    // Both wheels down needs no levelling, and with none down there is no grounded side to turn
    // about.
    if (a == b)
        return;
    // Wheel B down turns with -50 and wheel A down with 50 about the forward axis; a reversed bike
    // flips the sign.
    const float x = b ? -50.0f : 50.0f;
    const float sign = r.get_FacingReversed() ? -1.0f : 1.0f;
    Require(bikeBody).AddTorqueWithMode(Require(GetTransform()).GetForwardAxis() * x * sign, bikephysics::kForce);
}

void BikePhysics::PushOffBody()
{
    VornaEngine::Rigidbody& body = Require(bikeBody);
    body.AddForceWithMode(bikephysics::kRight * 3.0f, bikephysics::kForce);
    // Strengthens the present vertical motion: 6 up while rising, 6 down otherwise, a vertical
    // speed of exactly 0 included.
    const Vector3 push = body.GetVelocity().y > 0.0f ? bikephysics::kUp * 6.0f : -bikephysics::kUp * 6.0f;
    body.AddForceWithMode(push, bikephysics::kForce);
}

// Releases the body that ResetBike left kinematic and clears its velocity, so the ride begins from
// rest. The launch and downforce pulses then wait out their own delays before PhysicsStep sees
// their flags.
void BikePhysics::StartRide()
{
    Require(rider).set_IsRiding(true);
    Require(animator).BeginRideClip();
    VornaEngine::Rigidbody& body = Require(bikeBody);
    body.SetIsKinematic(false);
    body.SetVelocity(Vector3::GetZero());
    StartRoutine(BikeNames::kLaunchPulse);
    StartRoutine(BikeNames::kDownforcePulse);
}

void BikePhysics::FrameUpdate()
{
    // Runs first so that a run ended in this call already counts as halted, and the stall watch
    // below does not start a timer for it.
    CheckRunEnd();
    RiderController& r = Require(rider);
    const bool watching = !r.get_IsStarting() && !bikephysics::IsPaused() && !r.get_IsHalted();
    const float speedSquared = r.get_Velocity().GetSquaredMagnitude();
    // The limit of 25 is a squared speed, so 5 units per second: a speed of 3 gives 9 and starts
    // the timer. Starting needs both wheels down, but once running, only regaining speed cancels
    // it here; leaving the ground does not.
    if (watching && WheelATouches() && WheelBTouches() && r.get_IsRiding() && !stallTimerRunning && speedSquared < 25.0f)
    {
        StartRoutine(BikeNames::kStallTimer);
        stallTimerRunning = true;
        return;
    }
    if (watching && stallTimerRunning && speedSquared >= 25.0f)
    {
        StopRoutine(BikeNames::kStallTimer);
        stallTimerRunning = false;
    }
}

void BikePhysics::CheckRunEnd()
{
    RiderController& r = Require(rider);
    if (!r.get_IsRiding())
        return;
    // Halted without active body physics means something other than EndRun stopped the rider.
    // EndRun activates the body physics, so the next call does not end the same run again.
    bool ended = r.get_IsHalted() && !r.get_BodyPhysicsActive();
    if (ended)
        EndRun(true);
    else
    {
        if (r.get_StateFlag07())
            return;
        if (!r.get_IsHalted())
        {
            const float d = Vector3::Dot(Require(bikeBody).GetVelocity(), Require(GetTransform()).GetRightAxis());
            // Rolling backwards faster than 10 along the bike's own axis ends the run, as long as
            // a wheel touches and the tilt about z reads below 75 degrees.
            if (d < -10.0f && (WheelATouches() || WheelBTouches()) && Require(GetTransform()).GetEulerAngles().z < 75.0f)
            {
                EndRun(true);
                ended = true;
            }
        }
        if (!ended)
        {
            // Leaves before the pose check and also before the UI notice at the end.
            if (bodyTouchTolerant && r.get_StateFlag44())
                return;
            // Landing while a pose is still held ends the run; a body contact alone counts only
            // when bodyTouchTolerant is off.
            if (!r.get_IsHalted() && (r.get_PoseHeldA() || r.get_PoseHeldB()) &&
                (WheelATouches() || WheelBTouches() || (BodyTouches() && !bodyTouchTolerant)))
                EndRun(true);
        }
    }
    // EndRun sets the halted flag, so a run ended above reaches the UI in the same call.
    if (r.get_IsHalted() && !Require(ui).get_IsWaitingToStart())
        ui->OnRunEnded();
}

// Shared end of a run for crashes, stalls and pending requests. Only the ends found by CheckRunEnd
// ask for the device switch refresh. The rider, trick and animation components stay disabled until
// ResetBike enables them again.
void BikePhysics::EndRun(bool refreshDeviceSwitch)
{
    RiderController& r = Require(rider);
    r.set_RunCounter(r.get_RunCounter() + 1);
    Ref<String> totalKey = String::New(BikeNames::kRunTotalKey);
    // The total is kept in the preferences across sessions, while RunCounter restarts from 0 in
    // Start.
    CloudPrefs::SetInt(totalKey.Get(), VornaEngine::PlayerPrefs::GetIntOrZero(totalKey.Get()) + 1);
    Require(riderBody).Crash(RiderBodyPhysics::kRunEndCrash);
    r.set_BodyPhysicsActive(true);
    Require(trickController).SetEnabled(false);
    Require(animator).SetEnabled(false);
    r.SetEnabled(false);
    r.set_IsHalted(true);
    r.set_PoseValue(0.0f);
    Require(controls).HideControls();
    if (refreshDeviceSwitch)
        Require(deviceSwitch).Refresh();
    if (!r.get_IsStarting())
        Require(ui).GetDataList();
}

void BikePhysics::FrameUpdateAlt()
{
    RiderController& r = Require(rider);
    PlayerControls& p = Require(controls);
    if (p.get_StateFlag18() && r.get_IsRiding())
    {
        // The restart request is consumed here: the controls keep it through their resets, and a
        // request left set would cut every later ride short.
        p.set_StateFlag18(false);
        RestartRun();
        Require(challenges).ResetLevelState();
    }
    // Impulse blocks further actions; the block is lifted here only with both wheels down, so
    // landing on one wheel does not allow the next lift or dive.
    if (WheelATouches() && WheelBTouches())
        r.set_ActionBlocked(false);
    if (r.get_InZoneA() && !r.get_TrickInProgress() &&
        (r.get_HeldTrickA() || r.get_HeldTrickB() || r.get_BodyStateZ() || r.get_BodyStateY() || r.get_BodyStateX()))
        r.set_TrickInProgress(true);
    // Being fully clear with the controls unlocked arms the drive in the air at once; any contact
    // disarms it again.
    if (AllClear() && !p.get_IsLocked() && !airDriveArmed)
        airDriveArmed = true;
    else if (airDriveArmed && !AllClear())
        airDriveArmed = false;
    if (!airDriveArmed)
    {
        // Still unarmed with both wheels clear: StateFlag02 set delays the arming through the
        // coroutine, and without it the drive is armed now. airDriveDelay keeps a second delay
        // from starting while one runs.
        const bool bothClear = r.get_Contact1() && r.get_Contact2();
        if (bothClear && p.get_StateFlag02() && !airDriveDelay)
            StartRoutine(BikeNames::kAirDriveDelay);
        else if (!airDriveDelay && bothClear && !p.get_StateFlag02())
            airDriveArmed = true;
    }
}

void BikePhysics::RestartRun()
{
    StartRoutine(BikeNames::kRestartSequence);
    Require(challenges).ResetLevelState();
    Require(controls).ResetInputs();
}

// Used by both ResetBike and RestorePose, so the start position, the pose object and the model's
// quarter turn about y stay the same in each.
void BikePhysics::PlaceAtStart()
{
    RiderController& r = Require(rider);
    VornaEngine::Transform& self = Require(GetTransform());
    self.SetPosition(r.get_StartPosition());
    self.SetRotation(r.get_StartRotation());
    bikephysics::TransformOf(poseObject).SetLocalEulerAngles(Vector3::GetZero());
    bikephysics::TransformOf(bikeModelObject).SetLocalEulerAngles(Vector3{0.0f, 90.0f, 0.0f});
}

// Brings the bike, its timers and the components EndRun switched off back to the state from which
// PhysicsStep can start a ride. RestartSequence calls it twice, so it must stay harmless when
// repeated on a bike already reset.
void BikePhysics::ResetBike()
{
    Require(deviceSwitch).ResetTrails();
    stallTimerRunning = false;
    // The pulse routines are stopped before their flags are cleared: a stopped routine never
    // reaches its own clearing line, and a flag left set would push the bike in the next ride.
    StopRoutine(BikeNames::kStallTimer);
    StopRoutine(BikeNames::kLaunchPulse);
    StopRoutine(BikeNames::kDownforcePulse);
    launchPulse = downforcePulse = inputArmed = false;
    airDriveArmed = true;
    actionCount = 0;
    leanAccumulator = 0.0f;
    Require(trickController).SetEnabled(true);
    Require(animator).SetEnabled(true);
    RiderController& r = Require(rider);
    r.SetEnabled(true);
    r.set_IsRiding(false);
    PlaceAtStart();
    trickController->KillOffsetTweens();
    VornaEngine::Transform& root = bikephysics::TransformOf(riderRootObject);
    root.SetLocalEulerAngles(Vector3::GetZero());
    root.SetLocalPosition(Vector3::GetZero());
    Require(riderBody).ResetBody();
    if (VornaEngine::Object::OperatorBool(propComponent.Get()))
        propComponent->ResetProp();
    // A retried run ends at its own finish: the finish hides its restart trigger again.
    if (VornaEngine::Object::OperatorBool(finishLine.Get()))
        finishLine->Rearm();
    r.ResetState();
    Require(score).ResetScore();
    trickController->ResetTricks();
    Require(trailComponent).emit = false;
    // Frozen until StartRide; PhysicsStep checks this as one of its start conditions.
    Require(bikeBody).SetIsKinematic(true);
    r.set_SamplePose(false);
    Require(chaseCamera).ResetCamera();
    animator->ResetAnimation();
    CancelInvoke(String::New(BikeNames::kLaunchPulse).Get());
    // A pending KinematicAfterStep would otherwise freeze the body again after a new ride has
    // begun.
    StopRoutine(BikeNames::kKinematicAfterStep);
}

void BikePhysics::RestorePose()
{
    PlaceAtStart();
    Require(trickController).KillOffsetTweens();
    VornaEngine::Transform& root = bikephysics::TransformOf(riderRootObject);
    root.SetLocalEulerAngles(Vector3::GetZero());
    root.SetLocalPosition(Vector3::GetZero());
}

// Shared body of the lift and the dive: pushes once per physics step for up to 0.25 seconds and
// stops early when a contact touches or the ride ends. The time comes from the realtime clock, so
// the number of pushes depends on how many steps fit into it.
Managed::Enumerator BikePhysics::Impulse(const char* notice, bool dive)
{
    const float t0 = VornaEngine::Time::GetRealtimeSinceStartup();
    leanAccumulator = 0.0f;
    // Blocked before the first push, so MapActionInputs cannot start a second impulse in the same
    // flight.
    Require(rider).set_ActionBlocked(true);
    Require(ui).ShowRiderNotice(String::New(notice).Get());
    while (VornaEngine::Time::GetRealtimeSinceStartup() - t0 < 0.25f)
    {
        RiderController& r = Require(rider);
        if (!(AllClear() && r.get_IsRiding() && !r.get_IsHalted()))
            co_return;
        // actionCount is zeroed only by ResetBike, so dives report at most two events to the
        // challenges between resets.
        if (dive && actionCount <= 1)
        {
            Require(challenges).CountEvent();
            ++actionCount;
        }
        VornaEngine::Rigidbody& body = Require(bikeBody);
        if (dive)
        {
            // With the boost gains the dive pushes 14 right and 3.9 down instead of 4 and 3; the
            // lift pushes 9.1 left and 16 up instead of 7 and 4.
            body.AddForceWithMode(bikephysics::kRight * 4.0f * diveForwardGain, bikephysics::kForce);
            body.AddForceWithMode(-bikephysics::kUp * 3.0f * diveDownGain, bikephysics::kForce);
        }
        else
        {
            body.AddForceWithMode(bikephysics::kLeft * 7.0f * liftBackGain, bikephysics::kForce);
            body.AddForceWithMode(bikephysics::kUp * 4.0f * liftUpGain, bikephysics::kForce);
        }
        co_yield VornaEngine::WaitForFixedUpdate();
    }
}

Managed::Enumerator BikePhysics::LiftImpulse()
{
    return Impulse(BikeNames::kLiftNotice, false);
}

Managed::Enumerator BikePhysics::DiveImpulse()
{
    return Impulse(BikeNames::kDiveNotice, true);
}

Managed::Enumerator BikePhysics::DownforcePulse()
{
    co_yield VornaEngine::WaitForSeconds(0.5f);
    downforcePulse = true;
    // Counts physics steps instead of waiting for a time: with a fixed step of 0.02 seconds the
    // flag stays up for about 50 steps, one second.
    for (int32_t n = 0; static_cast<float>(n) < 1.0f / VornaEngine::Time::GetFixedDeltaTime(); ++n)
        co_yield VornaEngine::WaitForFixedUpdate();
    downforcePulse = false;
}

Managed::Enumerator BikePhysics::LaunchPulse()
{
    co_yield VornaEngine::WaitForSeconds(0.1f);
    launchPulse = true;
    // With a fixed step of 0.02 seconds, 0.182 / 0.02 is 9.1, so n runs from 0 to 9 and the push
    // lasts 10 steps. It is over before DownforcePulse begins at 0.5 seconds.
    for (int32_t n = 0; static_cast<float>(n) < 0.182f / VornaEngine::Time::GetFixedDeltaTime(); ++n)
        co_yield VornaEngine::WaitForFixedUpdate();
    launchPulse = false;
}

Managed::Enumerator BikePhysics::StallTimer()
{
    co_yield VornaEngine::WaitForSeconds(2.5f);
    // The run may have ended another way during the wait; ending it again would count it twice.
    if (!Require(rider).get_IsHalted())
        EndRun(false);
    stallTimerRunning = false;
}

Managed::Enumerator BikePhysics::AirDriveDelay()
{
    airDriveDelay = true;
    co_yield VornaEngine::WaitForSeconds(0.2f);
    airDriveDelay = false;
    // Arms without looking at the contacts again. If a wheel has landed meanwhile, the next
    // FrameUpdateAlt disarms the drive.
    airDriveArmed = true;
}

Managed::Enumerator BikePhysics::RestartSequence()
{
    // Riding is cleared first so that CheckRunEnd does nothing during the sequence. The reset is
    // repeated after a physics step to override what that step changed, and after one more step
    // the start pose is set again.
    Require(rider).set_IsRiding(false);
    ResetBike();
    co_yield VornaEngine::WaitForFixedUpdate();
    ResetBike();
    co_yield VornaEngine::WaitForFixedUpdate();
    RestorePose();
}

Managed::Enumerator BikePhysics::KinematicAfterStep()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    Require(bikeBody).SetIsKinematic(true);
}

Managed::Enumerator BikePhysics::WaitFour()
{
    co_yield VornaEngine::WaitForSeconds(4.0f);
}

// Routines are started and stopped by name text, with no handle kept; StopRoutine has to get the
// same BikeNames constant the routine was started with.
void BikePhysics::StartRoutine(const char* name)
{
    StartCoroutineByName(String::New(name).Get());
}

void BikePhysics::StopRoutine(const char* name)
{
    StopCoroutine(String::New(name).Get());
}

// bodyTouchTolerant and unlockSceneName are the two fields marked Public, and none of the methods
// above assigns them: they are settings read by CheckRunEnd and PhysicsStep.
VORNA_CLASS_BEGIN(BikePhysics, "", "BikePhysics", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(wheelObjectA);
    VORNA_FIELD(wheelObjectB);
    VORNA_FIELD(bikeModelObject);
    VORNA_FIELD(poseObject);
    VORNA_FIELD(chaseCamera);
    VORNA_FIELD(riderRootObject);
    VORNA_FIELD(bodyTouchTolerant).Public();
    VORNA_FIELD(fastSpin);
    VORNA_FIELD(liftUpGain);
    VORNA_FIELD(diveForwardGain);
    VORNA_FIELD(liftBackGain);
    VORNA_FIELD(diveDownGain);
    VORNA_FIELD(controls);
    VORNA_FIELD(rider);
    VORNA_FIELD(riderBody);
    VORNA_FIELD(animator);
    VORNA_FIELD(score);
    VORNA_FIELD(ui);
    VORNA_FIELD(trickController);
    VORNA_FIELD(trailComponent);
    VORNA_FIELD(challenges);
    VORNA_FIELD(deviceSwitch);
    VORNA_FIELD(propComponent);
    VORNA_FIELD(finishLine);
    VORNA_FIELD(driveGain);
    VORNA_FIELD(stallTimerRunning);
    VORNA_FIELD(maxSpin);
    VORNA_FIELD(launchPulse);
    VORNA_FIELD(downforcePulse);
    VORNA_FIELD(airDriveArmed);
    VORNA_FIELD(inputArmed);
    VORNA_FIELD(actionCount);
    VORNA_FIELD(leanAccumulator);
    VORNA_FIELD(airDriveDelay);
    VORNA_FIELD(facingSign);
    VORNA_FIELD(bikeBody);
    VORNA_FIELD(unlockSceneName).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(FixedUpdate);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(RestartRun);
    VORNA_METHOD(ResetBike);
    VORNA_METHOD(RestorePose);
    VORNA_METHOD(StartRide);
    VORNA_METHOD(EndRun);
    VORNA_METHOD(LiftImpulse);
    VORNA_METHOD(DiveImpulse);
    VORNA_METHOD(DownforcePulse);
    VORNA_METHOD(LaunchPulse);
    VORNA_METHOD(StallTimer);
    VORNA_METHOD(AirDriveDelay);
    VORNA_METHOD(RestartSequence);
    VORNA_METHOD(KinematicAfterStep);
    VORNA_METHOD(WaitFour);
VORNA_CLASS_END
