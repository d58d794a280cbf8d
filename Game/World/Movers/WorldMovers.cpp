/*
 * Gives five small components their per-frame motion, each acting on the transform of its own
 * object. Construct, where there is one, sets defaults, Start or Awake does the one-time setup,
 * and Update applies a step. The orbit, the drift and the smooth turn scale that step by the
 * frame's delta time; the other two face their goal at once.
 */
#include "Game/World/Movers/WorldMovers.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"

bool OrbitAroundTarget::s_OrbitEnabled = false;

void OrbitAroundTarget::Construct()
{
    orbitSpeed = 30.0f;
}

void OrbitAroundTarget::Start()
{
    // The flag is static, so the first orbiter to start switches the orbit on for all of them.
    s_OrbitEnabled = true;
}

void OrbitAroundTarget::Update()
{
    if (s_OrbitEnabled)
        GetTransform()->RotateAroundPoint(orbitTarget->GetPosition(), VornaEngine::Vector3::GetUp(), orbitSpeed * VornaEngine::Time::GetDeltaTime());
}

void RandomSpinMover::Construct()
{
    moveSpeed = 30.0f;
    spinAxes = VornaEngine::Vector3{0.0f, 0.0f, 1.0f};
    moveDirection = VornaEngine::Vector3{0.0f, 0.0f, 1.0f};
}

void RandomSpinMover::Start()
{
    const VornaEngine::Vector3 angles{VornaEngine::Random::Range(0.0f, 360.0f), VornaEngine::Random::Range(0.0f, 360.0f),
                                      VornaEngine::Random::Range(0.0f, 360.0f)};
    // spinAxes masks the random angles: with the default (0, 0, 1), angles of 120, 45 and 200
    // become (0, 0, 200), so only the z angle is random and the other two are set to 0.
    GetTransform()->SetLocalEulerAngles(VornaEngine::Vector3::MultiplyComponents(angles, spinAxes));
}

void RandomSpinMover::Update()
{
    // The step follows the object's own axes, so the rotation chosen in Start can steer it. With
    // the defaults the turn is about the travel axis and leaves the course unchanged.
    GetTransform()->TranslateSelfSpace(VornaEngine::Vector3::MultiplyByScalar(moveDirection, moveSpeed * VornaEngine::Time::GetDeltaTime()));
}

void LookAtTransform::Update()
{
    if (VornaEngine::Object::OperatorBool(lookTarget.Get()))
        GetTransform()->LookAtTarget(lookTarget.Get());
}

void FlatCameraFacer::Update()
{
    Managed::Ref<VornaEngine::Camera> camera = VornaEngine::Camera::GetCurrent();
    if (!VornaEngine::Object::OperatorBool(camera.Get()))
        return;
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    const VornaEngine::Vector3 at = camera->GetTransform()->GetPosition();
    // Aiming at the object's own height keeps the line of sight level, so a higher or lower camera
    // causes no pitch.
    own->LookAt(VornaEngine::Vector3{at.x, own->GetPosition().y, at.z});
}

void SmoothLookAt::Construct()
{
    turnSpeed = 8.0f;
}

void SmoothLookAt::Awake()
{
    cachedTransform = GetTransform();
}

void SmoothLookAt::Update()
{
    if (!VornaEngine::Object::OperatorBool(lookTarget.Get()))
        return;
    const VornaEngine::Vector3 direction = VornaEngine::Vector3::Subtract(lookTarget->GetPosition(), cachedTransform->GetPosition());
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A direction this short gives no dependable heading, so the present rotation is kept.
    if (length <= 0.001f)
        return;
    // At speed 8 a 0.02 second frame covers 0.16 of the remaining turn; from 0.125 seconds up t is
    // held at 1, so a slow frame cannot overshoot.
    const float t = VornaEngine::Mathf::ClampToUnit(turnSpeed * VornaEngine::Time::GetDeltaTime());
    cachedTransform->SetRotation(VornaEngine::Quaternion::Slerp(cachedTransform->GetRotation(), VornaEngine::Quaternion::LookRotationWorldUp(direction), t));
}

VORNA_CLASS_BEGIN(OrbitAroundTarget, "", "OrbitAroundTarget", GetGameAssembly, Managed::kClassPublic)
    c.Static("orbitEnabled", &Self::s_OrbitEnabled);
    VORNA_FIELD(orbitSpeed).Public();
    VORNA_FIELD(orbitTarget).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RandomSpinMover, "", "RandomSpinMover", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(moveSpeed).Public();
    VORNA_FIELD(spinAxes).Public();
    VORNA_FIELD(moveDirection).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(LookAtTransform, "", "LookAtTransform", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(lookTarget).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(FlatCameraFacer, "", "FlatCameraFacer", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SmoothLookAt, "", "SmoothLookAt", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(level).Public();
    VORNA_FIELD(lookTarget).Public();
    VORNA_FIELD(turnSpeed).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Update);
VORNA_CLASS_END
