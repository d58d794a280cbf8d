/*
 * Start finds the rider and the halt focus by name, settles the framing and saves the pose that
 * ResetCamera restores. LateUpdate then picks one of three movements from the rider's state:
 * riding, halted or starting. Riding corrects height, depth and x separately, while the two glides
 * ease toward a target latched through the shared glideStarted flag. Speed reaches the view
 * through AverageSpeed, which feeds the ring as well as reading it.
 */
#include "Game/World/Cameras/RiderCamera.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Triggers/SpeedRing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using VornaEngine::Mathf;
using VornaEngine::Vector3;

void RiderCamera::Construct()
{
    baseFieldOfView = 30.0f;
    // The ring has to exist before Start, whose settling loop already samples through
    // AverageSpeed.
    speedRing = SpeedRing::Make(kSampleCount);
    verticalGain = 1.0f;
}

float RiderCamera::ViewportYOfRider()
{
    return Require(mainCamera).WorldToViewportPoint(Require(rider).GetTransform()->GetPosition()).y;
}

void RiderCamera::Start()
{
    // The camera it drives is its own: on a level that has a chase camera beside it, the main
    // camera at start is the chase camera's, whose view it must leave as it is.
    mainCamera = GetComponent<VornaEngine::Camera>();
    VornaEngine::Camera& camera = Require(mainCamera);
    camera.SetTransparencySortMode(2);
    baseFieldOfView = 30.0f;
    camera.SetFieldOfView(30.0f);
    rider = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    haltFocus = VornaEngine::GameObject::Find(System::String::New(GameNames::Cameras::kSecondHaltFocus).Get());
    riderState = Require(rider).GetComponent<RiderController>();
    VornaEngine::Transform& own = Require(GetTransform());
    VornaEngine::Transform& a = Require(rider->GetTransform());
    const Vector3 offset = own.GetPosition() - a.GetPosition();
    offsetX = offset.x;
    offsetY = offset.y;
    offsetZ = offset.z;
    // Moving the camera changes where the rider appears, so the height is settled by repetition:
    // at a viewport height of 0.3 a pass lowers the camera by 0.2 and the next pass measures
    // again. Each pass also adds two speed samples.
    for (int i = 0; i < 50; ++i)
    {
        const float vy = ViewportYOfRider();
        const float x = offsetX + a.GetPosition().x - 0.2f * AverageSpeed();
        const float y = own.GetPosition().y - (0.5f - vy);
        const float z = offsetZ - AverageSpeed() / 1.2f;
        own.SetPosition(Vector3{x, y, z});
    }
    startTurnTarget = Vector3::GetZero();
    startPosition = own.GetPosition();
    // The loop changed the height, so offsetY is measured again here; the halt glide uses it.
    // offsetX and offsetZ keep the values from before the loop.
    offsetY = own.GetPosition().y - a.GetPosition().y;
    startEuler = own.GetEulerAngles();
}

void RiderCamera::LateUpdate()
{
    // Returning this early also keeps speed samples out of the ring and leaves a running glide
    // where it is.
    if (Require(GameDataManager::GetInstance()).IsRideHeld)
        return;
    RiderController& state = Require(riderState);
    VornaEngine::Transform& own = Require(GetTransform());
    const float delta = VornaEngine::Time::GetDeltaTime();
    const Vector3 position = own.GetPosition();
    if (!state.get_IsStarting() && !state.get_IsHalted())
    {
        const float vy = ViewportYOfRider();
        // With the flag off the gain is so small that the height practically stands still, while x
        // and depth go on following.
        verticalGain = state.get_StateFlag03() ? 1.0f : 0.00001f;
        float h;
        float rate;
        if (state.get_IsRising())
        {
            // While rising, heights from 0.5 to 0.7 need no correction. At 0.8, h is -0.1 and the
            // camera goes up; at 0.4, h is 0.1 and it goes down.
            h = vy > 0.7f ? 0.7f - vy : (vy > 0.5f ? 0.0f : 0.5f - vy);
            rate = 50.0f;
        }
        else
        {
            // Otherwise there is no dead band: the rider is drawn toward 0.775, near the top of
            // the view, which leaves more room below.
            h = 0.775f - vy;
            rate = 40.0f;
        }
        const Vector3 a = Require(rider).GetTransform()->GetPosition();
        // The blend factor grows with frame time and is clamped at 1: with rate 50 and full gain,
        // a frame of 0.02 s or longer applies all of h and cannot overshoot it.
        const float y = Mathf::LerpClamped(position.y, position.y - h, delta * rate * verticalGain);
        // At an average speed of 22 the depth aimed for is 15 + 20 = 35 units behind the rider.
        const float z = Mathf::LerpClamped(position.z, a.z - 15.0f - AverageSpeed() / 1.1f, delta * 1.001f);
        const float x = offsetX + a.x - 0.06f * AverageSpeed();
        own.SetPosition(Vector3{x, y, z});
    }
    else if (state.get_IsHalted() && !state.get_IsStarting())
    {
        if (!glideStarted)
        {
            // Latched once because position changes as the glide runs; taken anew each frame, the
            // goal would keep retreating by 10 units.
            haltDepth = position.z - 10.0f;
            glideStarted = true;
        }
        const Vector3 focus = Require(haltFocus).GetTransform()->GetPosition();
        own.SetPosition(Vector3::LerpClamped(position, Vector3{focus.x + offsetX, focus.y + 5.0f * offsetY, haltDepth}, 0.4f * delta));
    }
    else
    {
        // This branch covers starting, even if the rider also counts as halted. The goal is
        // latched for the same reason as the halt depth.
        if (!glideStarted)
        {
            startGlideTarget = position + Vector3{50.0f, 20.0f, 10.0f};
            glideStarted = true;
        }
        own.SetPosition(Vector3::LerpClamped(position, startGlideTarget, 0.2f * delta));
        own.SetLocalEulerAngles(Vector3::Slerp(own.GetLocalEulerAngles(), startTurnTarget, 0.2f * delta));
    }
}

// Not a plain read: each call pushes the rider's current speed into the ring, so a riding frame,
// which calls it for depth and again for x, adds two samples.
float RiderCamera::AverageSpeed()
{
    return Require(speedRing).Add(Require(Require(rider).GetComponent<VornaEngine::Rigidbody>()).GetVelocity().GetMagnitude());
}

// Clearing the ring keeps the last run's speeds from pulling the camera back, and dropping
// glideStarted lets the next glide latch a new goal. The rotation is restored because the start
// glide turns the camera.
void RiderCamera::ResetCamera()
{
    Require(speedRing).Clear();
    Require(mainCamera).SetFieldOfView(baseFieldOfView);
    VornaEngine::Transform& own = Require(GetTransform());
    own.SetPosition(startPosition);
    own.SetEulerAngles(startEuler);
    glideStarted = false;
}

VORNA_CLASS_BEGIN(RiderCamera, "", "RiderCamera", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(haltFocus);
    VORNA_FIELD(riderState);
    VORNA_FIELD(offsetY);
    VORNA_FIELD(offsetX);
    VORNA_FIELD(offsetZ);
    VORNA_FIELD(startPosition);
    VORNA_FIELD(startEuler);
    VORNA_FIELD(startTurnTarget);
    VORNA_FIELD(baseFieldOfView);
    VORNA_FIELD(glideStarted);
    VORNA_FIELD(startGlideTarget);
    VORNA_FIELD(haltDepth);
    VORNA_FIELD(speedRing);
    VORNA_FIELD(mainCamera);
    VORNA_FIELD(verticalGain);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(AverageSpeed);
    VORNA_METHOD(ResetCamera);
VORNA_CLASS_END
