/*
 * Moves a camera through three nested controls: the pan follows the target's x, the holder sets
 * height and distance, and the rig turns and pulls back with speed. LateUpdate chooses between the
 * start turn, normal following and the slow move to the halt focus. The damped steps keep their
 * velocities in fields between frames, so ResetCamera must clear those along with the positions.
 * Awake records the start values that the reset restores.
 */
#include "Game/World/Cameras/ChaseCamera.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Cameras/CameraOverlay.h"
#include "Game/World/Triggers/SpeedRing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using VornaEngine::Mathf;
using VornaEngine::Vector3;

void ChaseCamera::Construct()
{
    speedRing = SpeedRing::Make(kSampleCount);
}

// Finds the scene objects and records the rig's rotation and the holder's height before anything
// moves them. The rider and the focus must exist; the overlay is not checked until a fade or flash
// runs.
void ChaseCamera::Awake()
{
    auto find = [](const char* name) { return VornaEngine::GameObject::Find(System::String::New(name).Get()); };
    Managed::Ref<VornaEngine::GameObject> riderObject = find(GameNames::Rider::kRiderObject);
    Managed::Ref<VornaEngine::GameObject> focusObject = find(GameNames::Cameras::kHaltFocus);
    overlay = find(GameNames::Cameras::kOverlay);
    rider = Require(riderObject).GetTransform();
    haltFocus = Require(focusObject).GetTransform();
    target = rider;
    riderState = rider->GetComponent<RiderController>();
    rigStartRotation = Require(rig).GetLocalRotation();
    holderStartHeight = Require(holder).GetLocalPosition().y;
}

void ChaseCamera::Start()
{
    StartCoroutineByName(System::String::New(GameNames::Cameras::kFadeOverlayRoutine).Get());
    VornaEngine::Transform& h = Require(holder);
    const Vector3 local = h.GetLocalPosition();
    // Only the depth is set; the holder keeps its scene position in x and y.
    h.SetLocalPosition(Vector3{local.x, local.y, -distance});
}

void ChaseCamera::LateUpdate()
{
    RiderController& state = Require(riderState);
    // The start phase is tested first, so a rider who halts during it is still followed as in a
    // normal ride.
    if (state.get_IsRiding() && state.get_IsStarting())
    {
        if (!introPlayed)
            PlayIntroTurn();
        FollowStep();
    }
    else if (state.get_IsRiding() && !state.get_IsHalted())
        FollowStep();
    else if (state.get_IsHalted())
    {
        // The first halted frame only swaps the target to the halt focus; the movement begins on
        // the next one. If DropPan has already set the flag, the swap is skipped and the present
        // target is kept.
        if (!haltHandled)
        {
            haltHandled = true;
            target = haltFocus;
            return;
        }
        // With the blend at zero only the low framing rule counts. The smooth time of 2 replaces
        // the tight values of the ride, so the camera drifts to its place.
        airBlend = 0.0f;
        PanFollow(2.0f);
        FrameVertically(2.0f);
    }
}

void ChaseCamera::PlayIntroTurn()
{
    // Set before the tween starts, so the turn plays once until ResetCamera clears the flag.
    introPlayed = true;
    TweenKit::DoRotate(rig.Get(), Vector3{0.0f, -30.0f, 0.0f}, 2.5f, 0)->SetEase(7);
}

// Pan and height are smoothed very briefly, so they stay close to the rider, while the pull-back
// takes about a second to react to speed.
void ChaseCamera::FollowStep()
{
    PanFollow(0.005f);
    FrameVertically(0.02f);
    PullBackRig(1.0f);
}

void ChaseCamera::PanFollow(float smoothTime)
{
    VornaEngine::Transform& p = Require(pan);
    const Vector3 local = p.GetLocalPosition();
    // The target's world x serves as the pan's local x, which fits only while the pan's parent
    // adds no offset, turn or scale.
    const float x = Mathf::CriticallyDampedStepPerFrame(local.x, Require(target).GetPosition().x, panVelocity, smoothTime);
    p.SetLocalPosition(Vector3{x, local.y, local.z});
}

void ChaseCamera::PullBackRig(float smoothTime)
{
    VornaEngine::Transform& r = Require(rig);
    // The average speed is used directly as a distance: an average of 10 pulls the rig 10 back
    // against its forward axis.
    const Vector3 goal = -r.GetForwardAxis() * AverageSpeed();
    r.SetLocalPosition(Vector3::CriticallyDampedStepPerFrame(r.GetLocalPosition(), goal, rigVelocity, smoothTime));
}

void ChaseCamera::FrameVertically(float smoothTime)
{
    const float a = Require(viewCamera).WorldToViewportPoint(Require(target).GetPosition()).y;
    // The gain is subtracted from 5 below, so 5 means no correction, as between 0.4 and 0.5 of the
    // height. At 0.9 it is 1, and the goal lies 0.3 times 4, or 1.2, above the present height.
    const float lowGain = Mathf::ClampFloat(a > 0.5f ? 10.0f * (1.0f - a) : (a < 0.4f ? 10.0f * (a + 0.1f) : 5.0f), 0.0f, 5.0f);
    // The same idea around 0.8, but subtracted from 7, so the factor never falls below 2 and the
    // pull stops only at 0.8 itself. At 0.7 the gain is 4 and the goal lies 0.3 lower.
    const float highGain = Mathf::ClampFloat(a > 0.8f ? 10.0f * (1.3f - a) : (a < 0.8f ? 10.0f * (a - 0.3f) : 5.0f), 0.0f, 5.0f);
    RiderController& state = Require(riderState);
    const bool allClear = state.get_Contact1() && state.get_Contact2() && state.get_Contact3() && state.get_Contact4();
    const float delta = VornaEngine::Time::GetDeltaTime();
    // Full blend takes two seconds in the clear and is lost in a third of a second. With all four
    // contacts clear but a probe hit, the value holds.
    if (airBlend < 1.0f && allClear && !state.get_ProbeHit() && state.get_IsRiding() && !state.get_IsHalted())
        airBlend += 0.5f * delta;
    else if (airBlend > 0.0f && !allClear)
        airBlend -= 3.0f * delta;
    VornaEngine::Transform& h = Require(holder);
    const Vector3 local = h.GetLocalPosition();
    const float y = local.y;
    // Both rules are stepped on every call, each with its own velocity, so either is up to date
    // when the blend shifts towards it.
    const float y1 = Mathf::CriticallyDampedStepPerFrame(y, y + (a - 0.6f) * (5.0f - lowGain), lowFrameVelocity, smoothTime);
    const float y2 = Mathf::CriticallyDampedStepPerFrame(y, y + (a - 0.8f) * (7.0f - highGain), highFrameVelocity, smoothTime);
    // The depth is written again each time, so a changed distance takes effect on the next step.
    // The clamp absorbs a blend slightly outside 0 to 1.
    h.SetLocalPosition(Vector3{local.x, Mathf::LerpClamped(y1, y2, airBlend), -distance});
}

float ChaseCamera::AverageSpeed()
{
    // Measures the current target, which must therefore carry a rigid body. The halt branch does
    // not come through here.
    const float speed = Require(Require(target).GetComponent<VornaEngine::Rigidbody>()).GetVelocity().GetMagnitude();
    // The offset goes into the sample, not the mean, so a change to it eases in as the ring fills
    // with new values.
    return Require(speedRing).Add(speed + speedOffset);
}

// Puts the camera straight back behind the rider for a new run, without any smoothing.
void ChaseCamera::ResetCamera()
{
    target = rider;
    // The tweens are stopped first; a running start turn or pan drop would overwrite the values
    // set below.
    TweenKit::Kill(rig.Get());
    TweenKit::Kill(pan.Get());
    Require(speedRing).Clear();
    // The pan jumps to the rider's x, so the next follow step has no distance to sweep across.
    Require(pan).SetLocalPosition(Vector3{Require(rider).GetPosition().x, 0.0f, 0.0f});
    Require(holder).SetLocalPosition(Vector3{0.0f, holderStartHeight, -distance});
    // A leftover velocity would push the damped steps away from the new position in the first
    // frames.
    lowFrameVelocity = 0.0f;
    highFrameVelocity = 0.0f;
    panVelocity = 0.0f;
    rigVelocity = Vector3::GetZero();
    VornaEngine::Transform& r = Require(rig);
    r.SetLocalPosition(Vector3::GetZero());
    r.SetLocalRotation(rigStartRotation);
    speedOffset = 0.0f;
    airBlend = 0.0f;
    // Clearing both flags lets the start turn and the change to the halt focus happen again in the
    // next run.
    introPlayed = false;
    haltHandled = false;
    // The flash covers the picture while the camera jumps.
    StartCoroutineByName(System::String::New(GameNames::Cameras::kFlashOverlayRoutine).Get());
}

// Moves the pan 10 back in depth over two seconds. PanFollow can run meanwhile because it writes
// back the depth it has just read. Setting haltHandled keeps a following halt from changing the
// target.
void ChaseCamera::DropPan()
{
    haltHandled = true;
    VornaEngine::Transform& p = Require(pan);
    TweenKit::DoLocalMoveZ(&p, p.GetLocalPosition().z - 10.0f, 2.0f)->SetEase(6);
}

Managed::Enumerator ChaseCamera::FadeOverlay()
{
    return cameraoverlay::Fade(overlay);
}

Managed::Enumerator ChaseCamera::FlashOverlay()
{
    return cameraoverlay::Flash(overlay);
}

// The overlay routines are started by name from Start and ResetCamera, so their entries here must
// stay.
VORNA_CLASS_BEGIN(ChaseCamera, "", "ChaseCamera", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(pan).Public();
    VORNA_FIELD(holder).Public();
    VORNA_FIELD(rig).Public();
    VORNA_FIELD(rigStartRotation);
    VORNA_FIELD(holderStartHeight);
    VORNA_FIELD(lowFrameVelocity);
    VORNA_FIELD(highFrameVelocity);
    VORNA_FIELD(panVelocity);
    VORNA_FIELD(rigVelocity);
    VORNA_FIELD(rider);
    VORNA_FIELD(haltFocus);
    VORNA_FIELD(target);
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(distance).Public();
    VORNA_FIELD(speedRing);
    VORNA_FIELD(speedOffset);
    VORNA_FIELD(riderState);
    VORNA_FIELD(overlay);
    VORNA_FIELD(airBlend);
    VORNA_FIELD(introPlayed);
    VORNA_FIELD(haltHandled);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(PlayIntroTurn);
    VORNA_METHOD(FollowStep);
    VORNA_METHOD(PanFollow);
    VORNA_METHOD(PullBackRig);
    VORNA_METHOD(FrameVertically);
    VORNA_METHOD(AverageSpeed);
    VORNA_METHOD(ResetCamera);
    VORNA_METHOD(DropPan);
    VORNA_METHOD(set_Mode);
    VORNA_METHOD(ClearMode);
    VORNA_METHOD(FadeOverlay);
    VORNA_METHOD(FlashOverlay);
VORNA_CLASS_END
