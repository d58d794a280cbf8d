/*
 * Turns the other object in two steps per frame: Update notes its rotation before the animation
 * runs, and LateUpdate blends from that note toward the goal, overriding what the animation wrote.
 * Start must find both objects in their rest pose, as it fixes the offset used from then on.
 */
#include "Game/StockScripts/OrbitLookCamera.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

using VornaEngine::Quaternion;
using VornaEngine::Vector3;

namespace
{
constexpr float kTurnRate = 8.0f;
}

void OrbitLookCamera::Construct()
{
    yawLimit = 50.0f;
}

void OrbitLookCamera::Start()
{
    // Own rotation times this offset gives back the start pose, which is what the out-of-range
    // goal relies on.
    restOffset = Quaternion::Inverse(GetTransform()->GetRotation()) * turningObject->GetTransform()->GetRotation();
}

void OrbitLookCamera::Update()
{
    lastRotation = turningObject->GetTransform()->GetRotation();
}

void OrbitLookCamera::LateUpdate()
{
    TurnTowardCamera(*turningObject, restOffset, lastRotation, kTurnRate);
}

void OrbitLookCamera::TurnTowardCamera(VornaEngine::GameObject& turned, const Quaternion& offset, const Quaternion& from, float rate)
{
    Managed::Ref<VornaEngine::Transform> turnedTransform = turned.GetTransform();
    const Vector3 toCamera = Vector3::Subtract(VornaEngine::Camera::GetMain()->GetTransform()->GetPosition(), turnedTransform->GetPosition());
    const Quaternion look = Quaternion::LookRotationWorldUp(toCamera);
    const Quaternion own = GetTransform()->GetRotation();
    // Euler yaw runs from 0 to 360, so at a limit of 50 the range outside is 50 to 310; a camera
    // 20 degrees to the left reads 340 and counts as inside.
    const float yaw = (Quaternion::Inverse(own) * look).GetEulerAngles().y;
    // The range test is strict: a camera at exactly the limit is looked at.
    const Quaternion base = yawLimit < yaw && yaw < 360.0f - yawLimit ? own : look;
    turnedTransform->SetRotation(Quaternion::Slerp(from, base * offset, VornaEngine::Time::GetDeltaTime() * rate));
}

VORNA_CLASS_BEGIN(OrbitLookCamera, "", "OrbitLookCamera", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(turningObject).Public();
    VORNA_FIELD(yawLimit).Public();
    VORNA_FIELD(lastRotation);
    VORNA_FIELD(restOffset);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END
