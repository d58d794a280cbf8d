/*
 * Puts copies of randomly chosen prefabs on a surface given by a raycast hit. PaintAt sends count
 * probes from around the hit and tries a copy where each one lands, while PlaceAt uses the hit
 * itself. Both must call FindContainer before Place, which parents its copy to the container found
 * there, and both test the surface angle first. The latest probe, angle and copy stay in fields
 * after the call.
 */
#include "Game/Scene/ObjectSpawner.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"

using gamerequire::Require;
using VornaEngine::Vector3;
namespace SceneNames = GameNames::SceneScripts;

void ObjectSpawner::Construct()
{
    count = 1;
    interval = 0.15f;
    radius = 1.0f;
    tilt = 100.0f;
    maxAngle = 30.0f;
    scaleRange = VornaEngine::Vector4{1.0f, 1.0f, 1.0f, 1.0f};
}

void ObjectSpawner::Awake()
{
    // Set at Awake, so it replaces whatever value scatter held until then.
    scatter = 75.0f;
}

void ObjectSpawner::set_Count(int32_t value)
{
    // A value of 0 becomes 1 and 500 becomes 100, which bounds the raycasts one PaintAt call
    // makes.
    count = std::clamp(value, 1, 100);
}

void ObjectSpawner::set_Interval(float value)
{
    interval = std::clamp(value, 0.1f, 1.0f);
}

void ObjectSpawner::set_Radius(float value)
{
    radius = std::max(value, 0.1f);
}

void ObjectSpawner::set_ScaleRange(const VornaEngine::Vector4& value)
{
    // In Place, x to y is the range for width and z to w the range for height. The floor of 0.01
    // keeps a copy from getting a zero or mirrored scale.
    scaleRange = VornaEngine::Vector4{std::max(value.x, 0.01f), std::max(value.y, 0.01f), std::max(value.z, 0.01f), std::max(value.w, 0.01f)};
}

void ObjectSpawner::FindContainer(const VornaEngine::RaycastHit& hit)
{
    VornaEngine::Transform& surface = Require(Require(hit.GetColliderField()).GetTransform());
    // Looking for an existing child first gathers all copies on one surface under a single
    // container, across calls.
    container = surface.Find(System::String::New(SceneNames::kBrushContainer).Get());
    if (VornaEngine::Object::OperatorBool(container.Get()))
        return;
    Managed::Ref<VornaEngine::GameObject> made = Managed::New<VornaEngine::GameObject>();
    made->ConstructNamed(System::String::New(SceneNames::kBrushContainer).Get());
    container = made->GetTransform();
    container->SetPosition(surface.GetPosition());
    container->SetRotation(surface.GetRotation());
    container->SetParentWithDefaults(&surface);
}

float ObjectSpawner::SurfaceAngle(const Vector3& normal) const
{
    if (useSlope)
        return Vector3::AngleBetween(normal, useCustomUp ? customUp : Vector3::GetUp());
    // With the slope test off, this picks an angle that passes Accepts: at a limit of 30, 0 lies
    // below it and 180 above it for the inverted test.
    return invertLimit ? 180.0f : 0.0f;
}

bool ObjectSpawner::Accepts(float angle) const
{
    // Both comparisons are strict: with a limit of 30, a slope of 20 passes normally and 45 only
    // when inverted, while exactly 30 is refused either way.
    return invertLimit ? angle > maxAngle : angle < maxAngle;
}

bool ObjectSpawner::Place(const Vector3& point, const Vector3& normal)
{
    System::Array& choices = Require(prefabs);
    // The array must hold at least one prefab, since the index is drawn from its length.
    VornaEngine::Object* prefab = static_cast<VornaEngine::Object*>(choices.GetRef(VornaEngine::Random::RangeInt(0, choices.GetLength())));
    Managed::Ref<VornaEngine::GameObject> copy = Managed::Cast<VornaEngine::GameObject>(
        VornaEngine::Object::InstantiateAt(prefab, point, VornaEngine::Quaternion::LookRotationWorldUp(normal)).Get());
    if (!VornaEngine::Object::OperatorBool(copy.Get()))
        return false;
    VornaEngine::Transform& placed = Require(copy->GetTransform());
    const Vector3 up = alignToObjectUp ? placed.GetUpAxis() : Vector3::GetUp();
    // The copy was created facing along the normal, so its forward axis still holds that direction
    // here. Tilt 0 gives the up direction, 100 the normal, and 50 the point halfway between them.
    placed.SetRotation(VornaEngine::Quaternion::LookRotationWorldUp(Vector3::LerpClamped(up, placed.GetForwardAxis(), tilt * 0.01f)));
    placed.SetParentWithDefaults(container.Get());
    lastPlaced = copy;
    // Random scale, turn about its own up axis, then the lift along the normal.
    using VornaEngine::Random;
    // One draw serves both x and z, so the copy keeps its proportions across while its height
    // varies separately. The scale is set after parenting, so it is relative to the container.
    const float across = Random::Range(scaleRange.x, scaleRange.y);
    const float high = Random::Range(scaleRange.z, scaleRange.w);
    placed.SetLocalScale(Vector3{across, high, across});
    // One percent stands for 3.6 degrees: 25 allows a turn of up to 90 degrees, and 100 a full
    // circle.
    placed.RotateSelfSpaceAxis(Vector3::GetUp(), Random::Range(0.0f, std::clamp(turnPercent, 0.0f, 100.0f) * 3.6f));
    // Lift is in hundredths of a unit, so 50 moves the copy 0.5 along the normal; a negative value
    // sinks it.
    placed.TranslateInSpace(normal.GetNormalized() * (lift * 0.01f), 0);
    return true;
}

void ObjectSpawner::PaintAt(const VornaEngine::RaycastHit& hit)
{
    // Scatter is a percentage of the radius: radius 1 with scatter 75 gives a reach of 0.75.
    const float reach = radius * 0.01f * scatter;
    VornaEngine::Transform& surface = Require(Require(hit.GetColliderField()).GetTransform());
    // The brush object serves as a movable starting point for the probes and is reused by later
    // calls.
    if (!VornaEngine::Object::OperatorBool(brush.Get()))
    {
        brush = Managed::New<VornaEngine::GameObject>();
        brush->ConstructNamed(System::String::New(SceneNames::kBrushObject).Get());
        brush->GetTransform()->SetPosition(Require(GetTransform()).GetPosition());
        brush->GetTransform()->SetParentWithDefaults(&surface);
    }
    FindContainer(hit);
    VornaEngine::Transform& tip = Require(brush->GetTransform());
    using VornaEngine::Random;
    for (int32_t i = 0; i < count; ++i)
    {
        // Each pass starts again from the hit, half a unit out along the normal, so the random
        // offsets do not add up.
        tip.SetPosition(hit.GetPoint() + hit.GetNormal() * 0.5f);
        tip.SetRotation(VornaEngine::Quaternion::LookRotationWorldUp(hit.GetNormal()));
        const VornaEngine::Vector2 p = Random::PointInUnitCircle();
        const VornaEngine::Vector2 q = Random::PointInUnitCircle();
        const VornaEngine::Vector2 r = Random::PointInUnitCircle();
        const VornaEngine::Vector2 s = Random::PointInUnitCircle();
        // Both ends of the range are random too, so offsets near zero are more common than far
        // ones. At a reach of 0.75 the result stays between -0.75 and 0.75.
        const float u = Random::Range(-(p.x * reach), q.x * reach);
        const float w = Random::Range(-(r.y * reach), s.y * reach);
        tip.TranslateSelfSpace(Vector3{u, 0.0f, w});
        // A miss or a refused angle uses up the pass, so one call may place fewer than count
        // copies.
        if (!VornaEngine::Physics::RaycastWithHitAndDistance(tip.GetPosition(), -hit.GetNormal(), probeHit, kProbeLength))
            continue;
        lastAngle = SurfaceAngle(probeHit.GetNormal());
        if (!Accepts(lastAngle))
            continue;
        // A false result means that no copy could be made, so the remaining passes are given up.
        if (!Place(probeHit.GetPoint(), probeHit.GetNormal()))
            return;
    }
}

void ObjectSpawner::PlaceAt(const VornaEngine::RaycastHit& hit)
{
    FindContainer(hit);
    // The hit's own normal is judged here without a probe, so count, radius and scatter have no
    // influence.
    lastAngle = SurfaceAngle(hit.GetNormal());
    if (Accepts(lastAngle))
        Place(hit.GetPoint(), hit.GetNormal());
}

void ObjectSpawner::AddScale(VornaEngine::GameObject* object)
{
    VornaEngine::Transform& scaled = Require(Require(object).GetTransform());
    // The floor of -0.9 keeps a scale of 1 from dropping below 0.1 in one call. Calls add up: two
    // with 0.5 turn 1 into 2.
    const Vector3 added{std::max(scaleAdd.x, -0.9f), std::max(scaleAdd.y, -0.9f), std::max(scaleAdd.z, -0.9f)};
    scaled.SetLocalScale(scaled.GetLocalScale() + added);
}

VORNA_CLASS_BEGIN(ObjectSpawner, "", "ObjectSpawner", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(prefabs).Public();
    // The limits on count, interval, radius and scaleRange live in their set_ methods, so a direct
    // write to these fields bypasses them.
    VORNA_FIELD(count);
    VORNA_FIELD(interval);
    VORNA_FIELD(radius);
    VORNA_FIELD(scatter).Public();
    VORNA_FIELD(tilt).Public();
    VORNA_FIELD(maxAngle).Public();
    VORNA_FIELD(useSlope).Public();
    VORNA_FIELD(invertLimit).Public();
    VORNA_FIELD(useCustomUp).Public();
    VORNA_FIELD(customUp).Public();
    VORNA_FIELD(alignToObjectUp).Public();
    VORNA_FIELD(scaleRange);
    VORNA_FIELD(lift).Public();
    VORNA_FIELD(turnPercent).Public();
    VORNA_FIELD(scaleAdd).Public();
    VORNA_FIELD(brush);
    VORNA_FIELD(container);
    VORNA_FIELD(lastPlaced);
    VORNA_FIELD(probeHit);
    VORNA_FIELD(lastAngle);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(PaintAt);
    VORNA_METHOD(PlaceAt);
    VORNA_METHOD(AddScale);
    VORNA_METHOD(set_Count);
    VORNA_METHOD(set_Interval);
    VORNA_METHOD(set_Radius);
    VORNA_METHOD(set_ScaleRange);
    VORNA_METHOD(get_Count);
    VORNA_METHOD(get_Interval);
    VORNA_METHOD(get_Radius);
    VORNA_METHOD(get_ScaleRange);
VORNA_CLASS_END
