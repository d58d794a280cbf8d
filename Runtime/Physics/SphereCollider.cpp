/*
 * Keeps a sphere's local radius and centre in fields and mirrors them into a kit shape when one
 * exists. The setters store first and rework the shape afterwards, so the fields stay the source,
 * and the scaled radius is recomputed when needed rather than stored.
 */
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider, s_SphereColliderTransfer);

constexpr float kSphereMinSize = 1e-5f;

void InitializeSphereColliderClass()
{
    RegisterObjectTransferFunctions(SphereCollider::kClassID, &s_SphereColliderTransfer);
    Collider::RegisterColliderMessages(SphereCollider::kClassID);
}

void CleanupSphereColliderClass()
{
    RegisterObjectTransferFunctions(SphereCollider::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(SphereCollider, &InitializeSphereColliderClass, nullptr, &CleanupSphereColliderClass)

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f, 0.0f)
{
}

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Radius, "m_Radius", kFieldMetaDontAnimate);
    transfer.Transfer(m_Center, "m_Center");
}

void SphereCollider::Reset()
{
    Super::Reset();
    // These defaults repeat the constructor's; change both together.
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ResetToFit()
{
    AABB bounds;
    const bool fitted = GetGameObjectPtr() != nullptr && CalculateRendererLocalBounds(GetGameObject(), bounds);
    // The largest half-side becomes the radius: extents of (1, 2, 0.5) give 2, though the box's
    // corners can lie outside that sphere. Without a game object or renderer bounds, the default
    // sphere is used.
    SetRadius(fitted ? std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}) : 0.5f);
    SetCenter(fitted ? bounds.m_Center : Vector3f(0.0f, 0.0f, 0.0f));
}

void SphereCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields directly, so an existing shape is brought up to date through the
    // setters. Without a shape, CreateShape reads the fields later.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(mode);
}

float SphereCollider::ComputeScaledRadius() const
{
    const Vector3f scale = GetLossyScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // A radius of 0.5 under a scale of (-2, 1, 3) gives 1.5. A zero radius or scale gives 1e-5
    // instead of a sphere of no size.
    return std::max(std::fabs(m_Radius * largest), kSphereMinSize);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    // The radius is stored before this because the callback computes the scaled radius from it.
    // The mass update runs only when ReplaceGeometry returns true.
    if (ReplaceGeometry(&physx::PxShape::getSphereGeometry, [this](physx::PxSphereGeometry& sphere) { sphere.radius = ComputeScaledRadius(); }))
        UpdateBodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

Vector3f SphereCollider::GetWorldCenter() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const float radius = ComputeScaledRadius();
    return AABB(GetWorldCenter(), Vector3f(radius, radius, radius));
}

void SphereCollider::CreateShape(Rigidbody* exclude)
{
    // Releases the old shape first, so that creating again replaces it.
    ReleaseShape();
    CreateShapeWithGeometry(physx::PxSphereGeometry(ComputeScaledRadius()), exclude);
}

void SphereCollider::ScaleChanged()
{
    ReplaceGeometry(&physx::PxShape::getSphereGeometry, [this](physx::PxSphereGeometry& sphere) { sphere.radius = ComputeScaledRadius(); });
}

Matrix4x4f SphereCollider::GetShapeWorldPose(const Transform& transform) const
{
    // An identity rotation is enough, since a sphere looks the same from every side.
    return ShapePoseAtCenter(transform, m_Center, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
}
