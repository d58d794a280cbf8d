/*
 * Moves a camera relative to a target in three independent ways, each a script of its own. Their
 * constructors set the tunable defaults, Start reads the scene where a script needs it, and
 * LateUpdate computes the new pose from the target's current one. Without a living target
 * LateUpdate leaves the camera as it is. The damped scripts keep no speed or history: each frame
 * they close a share of the gap between the camera's present pose and the wanted one.
 */
#include "Game/StockScripts/CameraControlScripts.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using VornaEngine::Quaternion;
using VornaEngine::Vector3;
namespace StockNames = GameNames::StockScripts;

namespace
{
// The orbit's speeds are per axis unit and frame, whatever the frame's time.
constexpr float kOrbitAxisFactor = 0.02f;

// The camera's rotation is written by the script itself, so physics must not turn it as well. An
// object without a body is left alone.
void FreezeRotationOfBodyOn(VornaEngine::GameBehaviour& script)
{
    Managed::Ref<VornaEngine::Rigidbody> body = script.GetComponent<VornaEngine::Rigidbody>();
    if (VornaEngine::Object::OperatorBool(body.Get()))
        body->SetFreezeRotation(true);
}

float AxisValue(const char* name)
{
    return VornaEngine::Input::GetAxis(System::String::New(name).Get());
}
}

void MouseOrbitCamera::Construct()
{
    distance = 10.0f;
    xSpeed = 250.0f;
    ySpeed = 120.0f;
    yMinLimit = -20;
    yMaxLimit = 80;
}

void MouseOrbitCamera::Start()
{
    // The names follow the mouse axes and not the rotation axes: orbitX is the yaw, a turn about
    // y, and orbitY the pitch, a turn about x.
    const Vector3 angles = GetTransform()->GetEulerAngles();
    orbitX = angles.y;
    orbitY = angles.x;
    FreezeRotationOfBodyOn(*this);
}

void MouseOrbitCamera::LateUpdate()
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return;
    // With the default speed of 250, an axis value of 0.5 turns the yaw by 0.5 * 250 * 0.02 = 2.5
    // degrees. The yaw runs on without limit; only the pitch is clamped.
    orbitX += AxisValue(StockNames::kOrbitAxisX) * xSpeed * kOrbitAxisFactor;
    // Subtracted, so a positive axis value lowers the pitch.
    orbitY -= AxisValue(StockNames::kOrbitAxisY) * ySpeed * kOrbitAxisFactor;
    orbitY = ClampOrbitAngle(orbitY, float(yMinLimit), float(yMaxLimit));
    const Quaternion rotation = Quaternion::EulerFromVector(Vector3{orbitY, orbitX, 0.0f});
    // Starts from a point straight behind the target and turns it with the camera. At yaw 90,
    // pitch 0 and distance 10 the offset (0, 0, -10) becomes (-10, 0, 0), from where the same
    // rotation looks back at the target.
    const Vector3 position = Vector3::Add(rotation * Vector3{0.0f, 0.0f, -distance}, target->GetPosition());
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    own->SetRotation(rotation);
    own->SetPosition(position);
}

// With the limits -20 and 80, 370 becomes 10, -370 becomes -10 and 90 is cut to 80. LateUpdate
// stores the result back, so the next angle to come in is a clamped one plus a single frame's
// input.
float MouseOrbitCamera::ClampOrbitAngle(float angle, float min, float max)
{
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return VornaEngine::Mathf::ClampFloat(angle, min, max);
}

void SmoothFollowCamera::Construct()
{
    distance = 10.0f;
    height = 5.0f;
    heightDamping = 2.0f;
    rotationDamping = 3.0f;
}

void SmoothFollowCamera::LateUpdate()
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return;
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    const float wantedYaw = target->GetEulerAngles().y;
    const float wantedHeight = target->GetPosition().y + height;
    const float deltaTime = VornaEngine::Time::GetDeltaTime();
    // The factor is the share of the gap closed this frame: 3 * 0.02 s = 0.06, so a gap of 50
    // degrees shrinks by 3. The angle version takes the short way round, from 350 to 10 through 0.
    const float yaw = VornaEngine::Mathf::LerpAngleClamped(own->GetEulerAngles().y, wantedYaw, rotationDamping * deltaTime);
    // Clamping matters on long frames: 2 * 0.6 s = 1.2 counts as 1, so the camera lands on the
    // wanted height and does not pass it.
    const float currentHeight = VornaEngine::Mathf::LerpClamped(own->GetPosition().y, wantedHeight, heightDamping * deltaTime);
    const Quaternion rotation = Quaternion::EulerFromVector(Vector3{0.0f, yaw, 0.0f});
    // Only the yaw lags here; the horizontal distance to the target is exact every frame. The
    // rotation has no pitch, so the offset is level and this y is just the target's, replaced by
    // the damped height on the next line.
    Vector3 position = Vector3::Subtract(target->GetPosition(), Vector3::MultiplyByScalar(rotation * Vector3::GetForward(), distance));
    position.y = currentHeight;
    own->SetPosition(position);
    // Must follow the move, because the look direction depends on the new position.
    own->LookAtTarget(target.Get());
}

void SmoothLookAtCamera::Construct()
{
    damping = 6.0f;
    smooth = true;
}

// Overwrites the public target field, so a target assigned before Start is not kept.
void SmoothLookAtCamera::Start()
{
    initialRotation = GetTransform()->GetRotation();
    // A missing object raises the null-reference error here, as the script's users expect.
    target = VornaEngine::GameObject::Find(System::String::New(StockNames::kLookAtTargetObject).Get())->GetTransform();
    FreezeRotationOfBodyOn(*this);
}

void SmoothLookAtCamera::LateUpdate()
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return;
    Managed::Ref<VornaEngine::Transform> own = GetTransform();
    // Without smoothing the camera snaps to the target, and neither damping nor the start rotation
    // plays a part.
    if (!smooth)
    {
        own->LookAtTarget(target.Get());
        return;
    }
    // The start rotation's Euler angles are added to the direction as a vector, as the script
    // always has: a camera that starts turned looks off its target by as much.
    const Vector3 direction = Vector3::Add(Vector3::Subtract(target->GetPosition(), own->GetPosition()), initialRotation.GetEulerAngles());
    const Quaternion wanted = Quaternion::LookRotationWorldUp(direction);
    // Turns by a share of the remaining angle: at 0.02 s and a damping of 6 that is 0.12, so the
    // turn slows as it nears its goal.
    own->SetRotation(Quaternion::Slerp(own->GetRotation(), wanted, VornaEngine::Time::GetDeltaTime() * damping));
}

VORNA_CLASS_BEGIN(MouseOrbitCamera, "", "MouseOrbitCamera", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Camera-Control/Mouse Orbit");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(distance).Public();
    VORNA_FIELD(xSpeed).Public();
    VORNA_FIELD(ySpeed).Public();
    VORNA_FIELD(yMinLimit).Public();
    VORNA_FIELD(yMaxLimit).Public();
    VORNA_FIELD(orbitX);
    VORNA_FIELD(orbitY);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(ClampOrbitAngle);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SmoothFollowCamera, "", "SmoothFollowCamera", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Camera-Control/Smooth Follow");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(distance).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(heightDamping).Public();
    VORNA_FIELD(rotationDamping).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SmoothLookAtCamera, "", "SmoothLookAtCamera", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Camera-Control/Smooth Look At");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(damping).Public();
    VORNA_FIELD(smooth).Public();
    VORNA_FIELD(initialRotation);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END
