/*
 * Sizes and places a PhysX capsule from a radius, a full height, a direction and the world scale.
 * ComputeScaledSize turns these into the kit's radius and cylinder length, and shape creation, the
 * size setters, scale changes and the bounds all take their numbers from it. GetAxisRotation
 * supplies the turn that the pose needs for the chosen direction.
 */
#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider, s_CapsuleColliderTransfer);

// Floor for the scaled height, the radius and the cylinder length, which keeps the kit's capsule
// from collapsing to zero.
constexpr float kCapsuleMinSize = 1e-5f;

float CapsuleAxis(const Vector3f& v, int32_t axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void InitializeCapsuleColliderClass()
{
    RegisterObjectTransferFunctions(CapsuleCollider::kClassID, &s_CapsuleColliderTransfer);
    Collider::RegisterColliderMessages(CapsuleCollider::kClassID);
}

void CleanupCapsuleColliderClass()
{
    RegisterObjectTransferFunctions(CapsuleCollider::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(CapsuleCollider, &InitializeCapsuleColliderClass, nullptr, &CleanupCapsuleColliderClass)

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(0.0f, 0.0f, 0.0f)
{
}

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kFieldMetaDontAnimate);
    transfer.Transfer(m_Height, "m_Height", kFieldMetaDontAnimate);
    transfer.Transfer(m_Direction, "m_Direction");
    // Clamped on reading only: 7 becomes 2 and -1 becomes 0, so the modulo arithmetic and the
    // switch on the direction see just X, Y or Z.
    if (transfer.IsReading())
        m_Direction = std::clamp(m_Direction, 0, 2);
    transfer.Transfer(m_Center, "m_Center");
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ResetToFit()
{
    AABB bounds;
    const bool fitted = GetGameObjectPtr() != nullptr && CalculateRendererLocalBounds(GetGameObject(), bounds);
    // The fit takes Y as the long axis: extents (1, 2, 0.5) give radius 1 and height 4. The radius
    // goes first because SetHeight derives the cylinder from m_Radius.
    SetRadius(fitted ? std::max(bounds.m_Extent.x, bounds.m_Extent.z) : 0.5f);
    SetHeight(fitted ? bounds.m_Extent.y * 2.0f : 1.0f);
    SetCenter(fitted ? bounds.m_Center : Vector3f(0.0f, 0.0f, 0.0f));
    // Size and rotation both depend on the direction, and assigning it does not touch the shape,
    // so the forced notice has to follow it.
    m_Direction = 1;
    TransformChanged(kChangedForced);
}

void CapsuleCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading wrote the fields directly; an existing shape still has the old geometry until these
    // calls.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kChangedForced);
    }
    Super::AwakeFromLoad(mode);
}

CapsuleCollider::ScaledSize CapsuleCollider::ComputeScaledSize() const
{
    const Vector3f scale = GetLossyScale();
    // The thickness follows the larger scale of the two cross axes. Along Y with radius 0.5,
    // height 2 and scale (1, 3, 2), the radius is 0.5 * 2 = 1 and the cylinder 2 * 3 - 2 * 1 = 4.
    const float a = CapsuleAxis(scale, (m_Direction + 1) % 3);
    const float b = CapsuleAxis(scale, (m_Direction + 2) % 3);
    const float radius = m_Radius * std::max(std::fabs(a), std::fabs(b));
    const float length = std::max(std::fabs(m_Height * CapsuleAxis(scale, m_Direction)), kCapsuleMinSize) - 2.0f * radius;
    // The default height 1 and radius 0.5 leave a cylinder of 0, raised to the floor: nearly a
    // sphere.
    return {std::max(radius, kCapsuleMinSize), length < kCapsuleMinSize ? kCapsuleMinSize : length};
}

Quaternionf CapsuleCollider::GetAxisRotation() const
{
    switch (m_Direction)
    {
    case 1:
        // A quarter turn about Z takes X to -Y, and the one below about Y takes X to -Z. The sign
        // does not matter, as both ends of a capsule are alike.
        return Quaternionf(-0.0f, -0.0f, -0.70710677f, 0.70710677f);
    case 2:
        return Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    default:
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (ReplaceGeometry(&physx::PxShape::getCapsuleGeometry,
                        [this](physx::PxCapsuleGeometry& capsule) { capsule.radius = ComputeScaledSize().radius; }))
        UpdateBodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (ReplaceGeometry(&physx::PxShape::getCapsuleGeometry,
                        [this](physx::PxCapsuleGeometry& capsule) { capsule.halfHeight = ComputeScaledSize().cylinderLength * 0.5f; }))
        UpdateBodyMass();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

AABB CapsuleCollider::GetBounds() const
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return Super::GetBounds();
    const ScaledSize size = ComputeScaledSize();
    // Half the cylinder as a vector along the capsule's axis. Its world components plus the radius
    // bound both end spheres: half length 2 and radius 1 standing along world Y give extents (1,
    // 3, 1).
    Vector3f axis(0.0f, 0.0f, 0.0f);
    (m_Direction == 0 ? axis.x : m_Direction == 1 ? axis.y : axis.z) = size.cylinderLength * 0.5f;
    const Vector3f v = transform->TransformDirection(axis);
    return AABB(transform->TransformPoint(m_Center),
                Vector3f(std::fabs(v.x) + size.radius, std::fabs(v.y) + size.radius, std::fabs(v.z) + size.radius));
}

void CapsuleCollider::CreateShape(Rigidbody* exclude)
{
    ReleaseShape();
    const ScaledSize size = ComputeScaledSize();
    CreateShapeWithGeometry(physx::PxCapsuleGeometry(size.radius, size.cylinderLength * 0.5f), exclude);
}

void CapsuleCollider::ScaleChanged()
{
    // Scale affects both numbers, so they are taken from one computation and written in one
    // geometry update.
    ReplaceGeometry(&physx::PxShape::getCapsuleGeometry, [this](physx::PxCapsuleGeometry& capsule) {
        const ScaledSize size = ComputeScaledSize();
        capsule.radius = size.radius;
        capsule.halfHeight = size.cylinderLength * 0.5f;
    });
}

Matrix4x4f CapsuleCollider::GetShapeWorldPose(const Transform& transform) const
{
    return ShapePoseAtCenter(transform, m_Center, GetAxisRotation());
}

Matrix4x4f CapsuleCollider::GetShapeWorldPoseMatrix() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? GetShapeWorldPose(*transform) : Matrix4x4f();
}
