/*
 * Drives a camera that follows the rider through start, ride and halt. Start measures the framing
 * offsets and records the start pose; LateUpdate then picks one kind of movement per frame from
 * the rider's state, with MainFollow for the normal ride. Position is computed every frame while
 * yaw is left to tweens, so the two can run together. ResetAfterFrames puts the recorded pose and
 * the run's flags back for the next run.
 */
#include "Game/World/Cameras/CameraRig.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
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

// Sets defaults before any scene value is applied. The field of view and start angles are set
// again in Start, but distance is not, so a scene may give its own.
void CameraRig::Construct()
{
    baseFieldOfView = 35.0f;
    startEuler = Vector3{10.0f, 19.0f, 0.0f};
    speedRing = SpeedRing::Make(kSampleCount);
    distance = 7.5f;
}

void CameraRig::Awake()
{
    // The result is stored unchecked; a missing focus object raises only when the glide after a
    // halt needs it.
    haltFocus = VornaEngine::GameObject::Find(System::String::New(GameNames::Cameras::kHaltFocus).Get());
}

void CameraRig::Start()
{
    // Its own camera, as the rider camera's: the chase camera's view stays as it is.
    mainCamera = GetComponent<VornaEngine::Camera>();
    VornaEngine::Camera& main = Require(mainCamera);
    main.SetTransparencySortMode(2);
    baseFieldOfView = 35.0f;
    main.SetFieldOfView(35.0f);
    startEuler = Vector3{10.0f, 19.0f, 0.0f};
    overlay = VornaEngine::GameObject::Find(System::String::New(GameNames::Cameras::kOverlay).Get());
    rider = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    riderState = Require(rider).GetComponent<RiderController>();
    riderBody = rider->GetComponent<VornaEngine::Rigidbody>();
    ownBody = GetComponent<VornaEngine::Rigidbody>();
    VornaEngine::Transform& own = Require(GetTransform());
    const Vector3 a = Require(rider->GetTransform()).GetPosition();
    // A first guess from which the loop below settles: 2.5 to the left of the rider, 1.5 above and
    // `distance` behind.
    own.SetPosition(Vector3{a.x - 2.5f, a.y + 1.5f, a.z - distance});
    own.SetEulerAngles(startEuler);
    lookPoint = a + Vector3{0.0f, 1.6f, 0.0f};
    // Taken before the framing loop, so offsetX stays -2.5 and offsetZ stays -distance. Only
    // offsetY is measured again afterwards.
    const Vector3 offset = own.GetPosition() - a;
    offsetX = offset.x;
    offsetY = offset.y;
    offsetZ = offset.z;
    // Finds by repetition the position that shows the rider at 0.3 of the width and 0.5 of the
    // height. With the rider at viewport x 0.5 a step adds 0.2 to the camera's x, which moves the
    // rider left in the picture. The depth is held fixed so that only the framing changes.
    for (int i = 0; i < 50; ++i)
    {
        const Vector3 viewport = main.WorldToViewportPoint(a);
        const Vector3 position = own.GetPosition();
        own.SetPosition(Vector3{position.x - (0.3f - viewport.x), position.y - (0.5f - viewport.y), a.z - distance});
    }
    // Recorded after the loop, so a reset returns to the settled framing and not to the first
    // guess.
    startPosition = own.GetPosition();
    offsetY = own.GetPosition().y - a.y;
    startLocalEuler = own.GetLocalEulerAngles();
    // Started by name, so the routine must stay registered in the class table at the end.
    StartCoroutineByName(System::String::New(GameNames::Cameras::kFadeOverlayRoutine).Get());
}

void CameraRig::LateUpdate()
{
    if (Require(GameDataManager::GetInstance()).IsRideHeld)
        return;
    RiderController& state = Require(riderState);
    const float delta = VornaEngine::Time::GetDeltaTime();
    VornaEngine::Transform& own = Require(GetTransform());
    // The normal ride is tested first. The second case needs wasHalted from an earlier frame and
    // covers a rider who is halted or no longer riding; the third covers a halt during the start
    // phase. In other states the camera stays where it is.
    if (!state.get_IsHalted() && state.get_IsRiding())
        MainFollow(state, delta);
    else if (wasHalted && !state.get_IsStarting())
    {
        if (!glideStarted)
        {
            haltDepth = own.GetPosition().z - 10.0f;
            glideStarted = true;
        }
        const Vector3 focus = Require(haltFocus).GetTransform()->GetPosition();
        // The goal leads the focus by half the average speed, so an average of 10 puts it 5
        // further along x. Calling AverageSpeed here also adds this frame's sample.
        const Vector3 goal{focus.x + offsetX + 0.5f * AverageSpeed(), focus.y + offsetY + 5.0f, haltDepth};
        // At 60 frames a second the factor is about 0.008, a slow approach that never quite
        // arrives. The clamp keeps a long frame from overshooting the goal.
        own.SetPosition(Vector3::LerpClamped(own.GetPosition(), goal, 0.5f * delta));
    }
    else if (state.get_IsHalted() && state.get_IsRiding() && state.get_IsStarting())
    {
        if (!glideStarted)
        {
            StartTurn(-15.0f);
            glideStarted = true;
        }
        const Vector3 body = Require(riderBody).GetPosition();
        const Vector3 position = own.GetPosition();
        // Only x and y follow the rider body; the depth is kept. The height offset is doubled, so
        // the camera sits higher than in the framed start pose.
        own.SetPosition(Vector3::LerpClamped(position, Vector3{body.x + offsetX, body.y + 2.0f * offsetY, position.z}, 2.0f * delta));
    }
    // Set after the branches, so the glide starts one frame after the halt is first seen. It stays
    // set until ResetAfterFrames clears it.
    if (state.get_IsHalted())
        wasHalted = true;
}

// Works out the three axes separately and writes them together: y from two blended framing rules,
// z from the speed and x from the viewport error.
void CameraRig::MainFollow(RiderController& state, float delta)
{
    if (state.get_IsStarting() && !glideStarted)
    {
        StartTurn(-40.0f);
        glideStarted = true;
    }
    const bool wheelsFree = state.get_Contact1() && state.get_Contact2();
    // The blend grows by 1 per second and falls by 4, so a full second in the air is undone in a
    // quarter. With the wheels free, no probe hit and the rider still rising, it holds its value.
    // A step may pass 0 or 1 slightly, which the clamped blend below absorbs.
    if (wheelsFree && airBlend < 1.0f && !state.get_IsRising() && !state.get_GroundBelow())
        airBlend += delta;
    else if (!(wheelsFree && !state.get_ProbeHit()) && airBlend > 0.0f)
        airBlend -= 4.0f * delta;
    VornaEngine::Rigidbody& body = Require(riderBody);
    lookPoint = body.GetPosition() + Vector3{0.0f, 1.6f, 0.0f};
    VornaEngine::Camera& camera = Require(mainCamera);
    const float vy = camera.WorldToViewportPoint(lookPoint).y;
    const float vx = camera.WorldToViewportPoint(body.GetPosition()).x;
    VornaEngine::Rigidbody& self = Require(ownBody);
    const Vector3 own = self.GetPosition();
    // On the ground the look point may move between 0.65 and 0.85 of the height without any
    // correction. At 0.95 dy1 is -1.2, and the half step below raises the camera by 0.6.
    const float dy1 = vy > 0.85f ? 12.0f * (0.85f - vy) : (vy < 0.65f ? 12.0f * (0.65f - vy) : 0.0f);
    const float y1 = Mathf::LerpClamped(own.y, own.y - dy1, 0.5f);
    const float dy2 = vy == 0.9f ? dy1 : 12.0f * (0.9f - vy);
    // In the air the rule aims at 0.9 without a dead band: at 0.8 the correction is 1.2 and the
    // camera drops by 0.6.
    const float y2 = Mathf::LerpClamped(own.y, own.y - dy2, 0.5f);
    const float y = Mathf::LerpClamped(y1, y2, airBlend);
    // With offsetZ -7.5, no depth offset and an average speed of 10, the goal lies 12.5 behind the
    // rider. Half the remaining gap is closed per call, whatever the frame time.
    const float z = Mathf::LerpClamped(own.z, offsetZ + (body.GetPosition().z - static_cast<float>(depthOffset)) - 0.5f * AverageSpeed(), 0.5f);
    // At viewport x 0.4 the camera moves 0.4 to the right, which brings the rider back towards
    // 0.3.
    const float x = own.x - 4.0f * (0.3f - vx);
    self.SetPosition(Vector3{x, y, z});
}

// Only yaw changes, relative to the current angles. The follow code writes positions only, so it
// does not disturb the turn.
void CameraRig::StartTurn(float dy)
{
    VornaEngine::Transform& own = Require(GetTransform());
    const Vector3 euler = own.GetEulerAngles();
    TweenKit::DoRotate(&own, Vector3{euler.x, euler.y + dy, euler.z}, 3.0f, 0)->SetEase(7);
}

// Each call stores a sample as well as returning the mean, so it should run once per frame; a
// second call would shorten the time the ring covers. Once full, 150 samples span 2.5 s at 60
// calls a second.
float CameraRig::AverageSpeed()
{
    const float s = Require(Require(rider).GetComponent<VornaEngine::Rigidbody>()).GetVelocity().GetMagnitude();
    // A speed of 20 is stored as 30. The two formulas meet at 15, so there is no jump there.
    return Require(speedRing).Add(s > 15.0f ? 15.0f + 3.0f * (s - 15.0f) : s);
}

// Lets two frames pass before restoring the start pose. Everything after the waits happens in one
// go, so no frame shows a half-reset rig.
Managed::Enumerator CameraRig::ResetAfterFrames()
{
    co_yield nullptr;
    co_yield nullptr;
    airBlend = 0.0f;
    // A fresh ring drops the samples of the last run, which would otherwise hold the camera back
    // at the next start.
    speedRing = SpeedRing::Make(kSampleCount);
    VornaEngine::Transform& own = Require(GetTransform());
    own.SetPosition(startPosition);
    own.SetLocalEulerAngles(startLocalEuler);
    glideStarted = false;
    // Ends a start turn that is still running, which would otherwise move the rotation off the
    // start angles again.
    TweenKit::Kill(&own);
    wasHalted = false;
    depthOffset = 0;
}

// Eases the rotation back over one second and leaves position and flags alone, unlike
// ResetAfterFrames.
void CameraRig::ReturnToStartRotation()
{
    TweenKit::DoLocalRotate(GetTransform().Get(), startLocalEuler, 1.0f, 0)->SetEase(25);
}

Managed::Enumerator CameraRig::FadeOverlay()
{
    return cameraoverlay::Fade(overlay);
}

Managed::Enumerator CameraRig::FlashOverlay()
{
    return cameraoverlay::Flash(overlay);
}

// Makes the fields and methods known to the runtime by name. Routines that are started or messaged
// by name depend on their entries here.
VORNA_CLASS_BEGIN(CameraRig, "", "CameraRig", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(haltFocus);
    VORNA_FIELD(riderState);
    VORNA_FIELD(offsetY);
    VORNA_FIELD(offsetX);
    VORNA_FIELD(offsetZ);
    VORNA_FIELD(startPosition);
    VORNA_FIELD(startLocalEuler);
    VORNA_FIELD(baseFieldOfView);
    VORNA_FIELD(glideStarted);
    VORNA_FIELD(haltDepth);
    VORNA_FIELD(startEuler);
    VORNA_FIELD(speedRing);
    VORNA_FIELD(mainCamera);
    VORNA_FIELD(distance).Public();
    VORNA_FIELD(airBlend);
    VORNA_FIELD(overlay);
    VORNA_FIELD(lookPoint);
    VORNA_FIELD(wasHalted);
    VORNA_FIELD(depthOffset);
    VORNA_FIELD(riderBody);
    VORNA_FIELD(ownBody);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(AverageSpeed);
    VORNA_METHOD(set_DepthOffset);
    VORNA_METHOD(ClearDepthOffset);
    VORNA_METHOD(ResetAfterFrames);
    VORNA_METHOD(ReturnToStartRotation);
    VORNA_METHOD(FadeOverlay);
    VORNA_METHOD(FlashOverlay);
VORNA_CLASS_END
