/*
 * Drives the rider's animation from RiderController's state, in layers. PoseUpdate picks a clip
 * and sets its time by hand to follow the bike's pitch, LateAdjust adds twist, lean and wheel
 * rotation on top, and UpdateWheelSpeeds measures the travel that SpinWheels uses. Longer clips
 * run through coroutines: StateFlag07 marks a ride clip in progress and busy a celebration, and
 * each is cleared by a timer or by ResetAnimation. A true contact flag means here that the wheel
 * is clear of the ground.
 */
#include "Game/Rider/RiderAnimator.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/iOS/Device.h"

using gamerequire::Require;
using Managed::Ref;
using System::String;
using VornaEngine::Vector3;
namespace Clips = GameNames::RiderAnimation;

namespace rideranimator
{
using gamefind::FindObject;
using gamefind::TransformOf;
bool IsPaused()
{
    return Require(GameDataManager::GetInstance()).IsRideHeld;
}

}

void RiderAnimator::Construct()
{
    wheelSpinEnabled = true;
}

void RiderAnimator::Start()
{
    bikeBody = GetComponent<VornaEngine::Rigidbody>();
    rider = GetComponent<RiderController>();
    trickController = GetComponent<TrickController>();
    bikeModelObject = rideranimator::FindObject(GameNames::Bike::kBikeModel);
    animation = Require(bikeModelObject).GetComponent<VornaEngine::Animation>();
    poseObject = rideranimator::FindObject(GameNames::Rider::kPoseObject);
    wobbleEuler = Vector3::GetZero();
    wheelATransform = Require(rideranimator::FindObject(Clips::kWheelModelA)).GetTransform();
    wheelBTransform = Require(rideranimator::FindObject(Clips::kWheelModelB)).GetTransform();
    // Seeded here so that the first UpdateWheelSpeeds does not measure travel from the origin.
    wheelAPrevious = Require(wheelATransform).GetPosition();
    wheelBPrevious = Require(wheelBTransform).GetPosition();
    // Almost stopped: the code sets this clip's time itself, and at normal speed the clip would
    // run on between updates.
    State(Clips::kPitchClip).SetSpeed(0.00001f);
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    if (generation == 8 || generation == 9)
        wheelSpinEnabled = false;
}

VornaEngine::AnimationState& RiderAnimator::State(const char* clip)
{
    return Require(Require(animation).GetState(String::New(clip).Get()));
}

// Maps the pitch in degrees to a frame as a triangle wave: 31 at 0, 62 at 60, 31 at 180, 0 at 300
// and 31 again at 360, so there is no jump where the angle wraps. The slopes are rounded, so 300
// gives about -0.008; PitchFollow clamps that.
float RiderAnimator::PitchToFrame(float b)
{
    if (b <= 60.0f)
        return b / 1.935f + 31.0f;
    if (b <= 180.0f)
        return (b - 60.0f) / -3.87f + 62.0f;
    if (b <= 300.0f)
        return (b - 180.0f) / -3.87f + 31.0f;
    return (b - 300.0f) / 1.935f;
}

// Frames for the held trick: a fixed 10 up to 20 degrees, then a ramp, so that 45 gives 17 and 90
// gives 32; beyond it the frame drops to 2, and above 270 to 1.
float RiderAnimator::ManualFrame(float b)
{
    if (b <= 20.0f)
        return 10.0f;
    if (b <= 90.0f)
        return b / 3.0f + 2.0f;
    if (b > 270.0f)
        return 1.0f;
    return 2.0f;
}

void RiderAnimator::PoseUpdate()
{
    RiderController& r = Require(rider);
    const float spin = Require(bikeBody).GetAngularVelocity().z;
    const bool paused = rideranimator::IsPaused();
    // Follows the pitch only at a moderate spin, strictly between -3.5 and 5; faster spin eases
    // the pose to rest instead. Neither branch acts during the start sequence, which belongs to
    // the last block.
    if (!r.get_IsHalted() && r.get_IsRiding() && -3.5f < spin && spin < 5.0f && !paused && !r.get_IsStarting())
        PitchFollow();
    else if (!r.get_IsHalted() && r.get_IsRiding() && !paused && !r.get_StateFlag05() && !r.get_IsStarting())
    {
        VornaEngine::AnimationState& pose = State(Clips::kPitchClip);
        pose.SetNormalizedTime(
            VornaEngine::Mathf::LerpClamped(pose.GetNormalizedTime(), kRestPose, VornaEngine::Time::GetDeltaTime() * 2.2f));
        animation->CrossFadeNamedWithLength(String::New(Clips::kPitchClip).Get(), 0.4f);
    }
    // get_StartRequested keeps the start clip from being picked again each frame; PlayStartClip
    // sets it and ResetAnimation clears it.
    if (r.get_IsStarting() && !r.get_Contact1() && !r.get_Contact2() && !r.get_StartRequested())
    {
        if (r.get_FacingReversed())
            Require(trickController).TurnBack();
        else if (!r.get_StartFromMenu())
            PlayStartClip();
    }
}

void RiderAnimator::PitchFollow()
{
    RiderController& r = Require(rider);
    // StateFlag07 is set while a ride start or end clip plays; steering the pose then would
    // cross-fade away from it.
    if (r.get_StateFlag05() || r.get_StateFlag07())
        return;
    const float b = rideranimator::TransformOf(poseObject).GetEulerAngles().z;
    const float delta = VornaEngine::Time::GetDeltaTime();
    if (r.get_HeldTrickA() && !r.get_Contact2())
    {
        VornaEngine::AnimationState& pose = State(Clips::kPitchClip);
        pose.SetNormalizedTime(VornaEngine::Mathf::LerpClamped(pose.GetNormalizedTime(), ManualFrame(b) / kPoseFrames, delta * 5.0f));
        animation->CrossFadeNamedWithLength(String::New(Clips::kPitchClip).Get(), 0.35f);
        return;
    }
    const bool bothClear = r.get_Contact1() && r.get_Contact2();
    float f = PitchToFrame(b);
    if (bothClear && r.get_DriveApplied())
        f -= 10.0f;
    f = VornaEngine::Mathf::ClampFloat(f, 0.0f, kPoseFrames);
    const float e = f / 2.3f;
    const bool slow = (r.get_Velocity().y < 2.0f && bothClear) || r.get_InZoneC() || r.get_InZoneB();
    const char* clip = slow ? Clips::kSlowPoseClip : Clips::kPitchClip;
    // The slow clip adds vertical speed to its frame: f = 46 gives e = 20, and falling at 2 units
    // a second moves the target to frame 14.
    const float target = slow ? (e + bikeBody->GetVelocity().y * 3.0f) / kPoseFrames : f / kPoseFrames;
    const float rate = delta * (slow ? 3.0f : 5.0f);
    VornaEngine::AnimationState& state = State(clip);
    state.SetNormalizedTime(VornaEngine::Mathf::LerpClamped(state.GetNormalizedTime(), target, rate));
    animation->CrossFadeNamedWithLength(String::New(clip).Get(), 0.3f);
}

void RiderAnimator::PlayStartClip()
{
    RiderController& r = Require(rider);
    r.set_StartRequested(true);
    const int32_t pick = VornaEngine::Random::RangeInt(1, 3);
    // A met challenge draws from clips 0 and 1, otherwise from 2 and 3. Pick 2 gives clip 1, at
    // speed 1.5, or clip 3, at speed 2.
    const int32_t clip = (r.get_ChallengeMet() ? 0 : 2) + (pick - 1);
    const float speed = r.get_ChallengeMet() && pick == 2 ? 1.5f : 2.0f;
    State(Clips::kStartClips[clip]).SetSpeed(speed);
    animation->CrossFadeNamedWithLength(String::New(Clips::kStartClips[clip]).Get(), 0.3f);
}

// Has to run after the animation has posed the bones, since TwistAndLean adds to that pose. The
// wobble check stands outside both conditions, so a bail is noticed even when paused or not
// riding.
void RiderAnimator::LateAdjust()
{
    RiderController& r = Require(rider);
    if (!r.get_IsHalted() && r.get_IsRiding())
        TwistAndLean();
    if (wheelSpinEnabled && !rideranimator::IsPaused())
        SpinWheels();
    CheckWobble();
}

void RiderAnimator::TwistAndLean()
{
    RiderController& r = Require(rider);
    const float dt = VornaEngine::Time::GetDeltaTime();
    const float pose = r.get_PoseYaw();
    const int32_t k = r.get_StateValue10();
    const bool halted = r.get_IsHalted();
    const bool allClear = r.get_Contact1() && r.get_Contact2() && r.get_Contact3() && r.get_Contact4();
    float& t = twistAngle;
    // The twist builds up towards -60 or 60, by the sign of k, and unwinds twice as fast once
    // get_SamplePose is false; for any other k it holds. Limits are tested before the step, so the
    // angle can pass them by up to one step, about 2.3 degrees at 60 frames a second.
    if (k == -1)
    {
        if (pose < 60.0f && t < 0.0f && !halted)
            t += 150.0f * dt;
        else if (t > -60.0f && r.get_SamplePose() && allClear && pose > 180.0f && !halted)
            t -= 140.0f * dt;
        else if (t < 0.0f && !r.get_SamplePose())
            t += 300.0f * dt;
    }
    else if (k == 1)
    {
        if (pose > 300.0f && t > 0.0f && !halted)
            t -= 150.0f * dt;
        else if (t < 60.0f && r.get_SamplePose() && allClear && pose < 180.0f && !halted)
            t += 140.0f * dt;
        else if (t > 0.0f && !r.get_SamplePose())
            t -= 300.0f * dt;
    }
    const float z = Require(GetTransform()).GetEulerAngles().z;
    if (150.0f < z && z < 280.0f && !halted && leanBack > -30.0f)
        leanBack -= 150.0f * dt;
    else if ((z > 280.0f || z < 150.0f) && leanBack < 0.0f)
        leanBack += 100.0f * dt;
    VornaEngine::Transform& bone = rideranimator::TransformOf(bodyBone);
    const Vector3 animated = bone.GetLocalEulerAngles();
    // With t = -40, k = -1 and leanBack = -10, x and y gain 20, while z loses 20 for the twist and
    // gains 10 for the lean. The offsets would add up from call to call if the animation did not
    // rewrite the bone in between.
    bone.SetLocalEulerAngles(Vector3{animated.x - 0.5f * t, animated.y - 0.5f * t, animated.z - 0.5f * t * static_cast<float>(k) - leanBack});
}

void RiderAnimator::SpinWheels()
{
    const float s = Require(rider).get_FacingReversed() ? -1.0f : 1.0f;
    // The speed is the distance of one UpdateWheelSpeeds call, and a unit counts as 100 degrees:
    // from 350, a speed of 0.3 gives 380, wrapped to 20.
    wheelAAngle += wheelASpeed * 100.0f;
    if (wheelAAngle > 360.0f)
        wheelAAngle -= 360.0f;
    Require(wheelATransform).RotateSelfSpace(Vector3{wheelAAngle * s, 0.0f, 0.0f});
    wheelBAngle += wheelBSpeed * 100.0f;
    if (wheelBAngle > 360.0f)
        wheelBAngle -= 360.0f;
    Require(wheelBTransform).RotateSelfSpace(Vector3{0.0f, 0.0f, wheelBAngle * s});
}

void RiderAnimator::CheckWobble()
{
    RiderController& r = Require(rider);
    // The done flags let each bail start its wobble once. With both bails set together the lower
    // goes first and the upper on the next call; straightening waits until both are over.
    if (r.get_LowerBailInterrupted() && !lowerWobbleDone)
    {
        lowerWobbleDone = true;
        StartCoroutine(String::New(Clips::kBailWobble).Get(), Managed::Box<int32_t>(1).Get());
    }
    else if (r.get_UpperBailInterrupted() && !upperWobbleDone)
    {
        upperWobbleDone = true;
        StartCoroutine(String::New(Clips::kBailWobble).Get(), Managed::Box<int32_t>(2).Get());
    }
    else if (!r.get_LowerBailInterrupted() && !r.get_UpperBailInterrupted() && (lowerWobbleDone || upperWobbleDone))
    {
        lowerWobbleDone = upperWobbleDone = false;
        StartCoroutineByName(String::New(Clips::kStraightenYaw).Get());
    }
}

void RiderAnimator::UpdateWheelSpeeds()
{
    RiderController& r = Require(rider);
    const Vector3 a = Require(wheelATransform).GetPosition();
    const Vector3 b = Require(wheelBTransform).GetPosition();
    auto travel = [](const Vector3& previous, const Vector3& current) {
        const float distance = Vector3::DistanceBetween(previous, current);
        return current.x < previous.x ? -distance : distance;
    };
    // A wheel in the air keeps its last speed and loses a share per call: after 50 calls about 47
    // percent is left at 0.985 and 86 at 0.997.
    if (r.get_Contact2())
        wheelBSpeed *= r.get_Contact4() ? 0.997f : 0.985f;
    else
        wheelBSpeed = travel(wheelBPrevious, b);
    if (r.get_Contact1())
        wheelASpeed *= r.get_Contact3() ? 0.997f : 0.985f;
    else
        wheelASpeed = travel(wheelAPrevious, a);
    if (!r.get_IsRiding())
        wheelASpeed = wheelBSpeed = 0.0f;
    // Stored even when not riding, so that the first speed of the next ride covers one call and
    // not the whole break.
    wheelAPrevious = a;
    wheelBPrevious = b;
}

void RiderAnimator::BeginRideClip()
{
    CancelAllInvokes();
    // Set before the routine plays its clip, so that PitchFollow keeps off from the start.
    Require(rider).set_StateFlag07(true);
    StartCoroutine(String::New(Clips::kRideStartRoutine).Get(), Managed::Box<float>(0.0f).Get());
}

void RiderAnimator::PlayEndClip()
{
    RiderController& r = Require(rider);
    // One ride clip at a time: a call during the ride start or an earlier end clip does nothing.
    if (r.get_StateFlag07())
        return;
    r.set_StateFlag07(true);
    VornaEngine::AnimationState& state = Require(
        Require(animation).CrossFadeQueuedWithMode(String::New(Clips::kRideEndClip).Get(), 0.2f, VornaEngine::kQueueModeStartAtOnce));
    state.SetSpeed(1.3f);
    // Play time is length over speed, so the speed must be set first: 2.6 s at 1.3 lasts 2 s, and
    // the timer acts after 1.8 s.
    StartCoroutine(String::New(Clips::kStartClipTimer).Get(), Managed::Box<float>(state.GetLength() / state.GetSpeed()).Get());
}

void RiderAnimator::PlayCelebration()
{
    // CelebrationTimer clears this at nine tenths of the play time: a 4 s clip at 0.8 lasts 5 s
    // and frees busy after 4.5 s.
    busy = true;
    VornaEngine::AnimationState& state = State(Clips::kCelebrationClip);
    state.SetSpeed(0.8f);
    animation->Blend(String::New(Clips::kCelebrationClip).Get(), 50.0f, 0.75f);
    StartCoroutine(String::New(Clips::kCelebrationTimer).Get(), Managed::Box<float>(state.GetLength() / state.GetSpeed()).Get());
}

void RiderAnimator::ResetAnimation()
{
    RiderController& r = Require(rider);
    r.set_StartRequested(false);
    // Stopping the coroutines stops a celebration's timer too: clear its flag, or the bike could
    // never start another ride.
    busy = false;
    twistAngle = 0.0f;
    lowerWobbleDone = upperWobbleDone = false;
    StopAllCoroutines();
    StopCoroutine(String::New(Clips::kRideStartRoutine).Get());
    // A stopped timer can no longer clear this flag; left set, it would shut out PitchFollow and
    // PlayEndClip.
    r.set_StateFlag07(false);
    VornaEngine::Animation& a = Require(animation);
    a.Stop();
    State(Clips::kIdleClip).SetSpeed(0.7f);
    a.PlayNamed(String::New(Clips::kIdleClip).Get());
}

// Serves the ride start and end clips alike, and acts at 90 percent so that StateFlag07 is
// released before the clip runs out.
Managed::Enumerator RiderAnimator::StartClipTimer(float t)
{
    co_yield VornaEngine::WaitForSeconds(t * 0.9f);
    Require(rider).set_StateFlag03(true);
    rider->set_StateFlag07(false);
}

Managed::Enumerator RiderAnimator::CelebrationTimer(float t)
{
    co_yield VornaEngine::WaitForSeconds(t * 0.9f);
    busy = false;
}

Managed::Enumerator RiderAnimator::RideStartClip(float t)
{
    co_yield VornaEngine::WaitForSeconds(t * 0.7f);
    VornaEngine::AnimationState& state = Require(
        Require(animation).CrossFadeQueuedWithMode(String::New(Clips::kRideStartClip).Get(), 0.2f, VornaEngine::kQueueModeStartAtOnce));
    state.SetSpeed(2.7f);
    StartCoroutine(String::New(Clips::kStartClipTimer).Get(), Managed::Box<float>(state.GetLength() / state.GetSpeed()).Get());
}

Managed::Enumerator RiderAnimator::BailWobble(int32_t kind)
{
    VornaEngine::Transform& self = Require(GetTransform());
    // Eleven steps, one per frame, with the yaw going from 0 to 5 degrees, negative for kind 1. It
    // ends at the full angle, which StraightenYaw later takes away.
    for (float c = 0.0f; c <= 5.0f; c += 0.5f)
    {
        const Vector3 euler = self.GetEulerAngles();
        wobbleEuler = Vector3{euler.x, kind == 1 ? -c : c, euler.z};
        Require(bikeBody).MoveRotation(VornaEngine::Quaternion::EulerFromVector(wobbleEuler));
        co_yield nullptr;
    }
}

Managed::Enumerator RiderAnimator::StraightenYaw()
{
    VornaEngine::Transform& self = Require(GetTransform());
    // Euler yaw runs from 0 to 360, so a wobble to -5 reads as 355; aiming at 359.9 takes it the
    // short way and not back through 180.
    const float target = self.GetEulerAngles().y > 300.0f ? 359.9f : 0.0f;
    for (float u = 0.05f; u <= 1.0f; u += 0.05f)
    {
        const Vector3 euler = self.GetEulerAngles();
        wobbleEuler = Vector3::LerpClamped(euler, Vector3{euler.x, target, euler.z}, u);
        Require(bikeBody).MoveRotation(VornaEngine::Quaternion::EulerFromVector(wobbleEuler));
        co_yield nullptr;
    }
    const Vector3 euler = self.GetEulerAngles();
    // Sets exactly 0 at the end, as the loop aims at 359.9 in one case and float rounding may stop
    // it just short of u = 1.
    Require(bikeBody).MoveRotation(VornaEngine::Quaternion::EulerFromAngles(euler.x, 0.0f, euler.z));
}

VORNA_CLASS_BEGIN(RiderAnimator, "", "RiderAnimator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(trickController);
    VORNA_FIELD(twistAngle);
    VORNA_FIELD(leanBack);
    VORNA_FIELD(busy);
    VORNA_FIELD(lowerWobbleDone);
    VORNA_FIELD(upperWobbleDone);
    // Start looks up the other objects and components, but not bodyBone, so it has to be set
    // before TwistAndLean runs.
    VORNA_FIELD(bodyBone).Public();
    VORNA_FIELD(wobbleEuler);
    VORNA_FIELD(bikeModelObject);
    VORNA_FIELD(poseObject);
    VORNA_FIELD(animation);
    VORNA_FIELD(wheelSpinEnabled);
    VORNA_FIELD(wheelATransform);
    VORNA_FIELD(wheelBTransform);
    VORNA_FIELD(wheelAPrevious);
    VORNA_FIELD(wheelBPrevious);
    VORNA_FIELD(wheelBSpeed);
    VORNA_FIELD(wheelASpeed);
    VORNA_FIELD(wheelAAngle);
    VORNA_FIELD(wheelBAngle);
    VORNA_FIELD(bikeBody);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(FixedUpdate);
    VORNA_METHOD(BeginRideClip);
    VORNA_METHOD(PlayEndClip);
    VORNA_METHOD(PlayCelebration);
    VORNA_METHOD(ResetAnimation);
    VORNA_METHOD(StartClipTimer);
    VORNA_METHOD(CelebrationTimer);
    VORNA_METHOD(RideStartClip);
    VORNA_METHOD(BailWobble);
    VORNA_METHOD(StraightenYaw);
VORNA_CLASS_END
