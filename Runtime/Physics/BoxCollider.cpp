/*
 * Keeps a PhysX box shape in step with a size, a centre and the object's world scale. The setters
 * store the raw value and then update the shape, with the extents derived afresh by
 * ComputeHalfExtents, so the field keeps its sign and only the shape sees the corrected size. The
 * two warnings are members that sit in the physics manager's queue, so shape release, cleanup and
 * destruction unlink them first.
 */
#include "Runtime/Physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider, s_BoxColliderTransfer);

const char* const kBoxNegativeScaleText =
    "BoxColliders does not support negative scale or size.\nThe effective box size has been forced positive and is likely to give "
    "unexpected collision geometry.\nIf you absolutely need to use negative scaling you can use the convex MeshCollider.";
const char* const kBoxStaticBatchText =
    "BoxColliders created at Runtime does not work well with Statically Combined meshes.\nStatically Combined meshes cannot be "
    "expected to have the same size as the original Mesh.\nPlease either add the BoxColliders in the Editor or avoid setting the "
    "GameObject to Static.";

void InitializeBoxColliderClass()
{
    RegisterObjectTransferFunctions(BoxCollider::kClassID, &s_BoxColliderTransfer);
    Collider::RegisterColliderMessages(BoxCollider::kClassID);
}

void CleanupBoxColliderClass()
{
    RegisterObjectTransferFunctions(BoxCollider::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(BoxCollider, &InitializeBoxColliderClass, nullptr, &CleanupBoxColliderClass)

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Size(1.0f, 1.0f, 1.0f)
{
    m_NegativeScaleMessage.message = kBoxNegativeScaleText;
    m_StaticBatchMessage.message = kBoxStaticBatchText;
}

BoxCollider::~BoxCollider()
{
    // A queued message is part of this object, so it cannot stay in the queue past this point.
    UnlinkMessages();
}

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // Version 1 data passes through a half-size local: stored extents of (1, 2, 3) become a size
    // of (2, 4, 6).
    if (transfer.IsOldVersion(1))
    {
        Vector3f extents = m_Size * 0.5f;
        transfer.Transfer(extents, "m_Extents", kFieldMetaDontAnimate);
        m_Size = extents * 2.0f;
    }
    else
        transfer.Transfer(m_Size, "m_Size", kFieldMetaDontAnimate);
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider::UnlinkMessages()
{
    m_NegativeScaleMessage.RemoveFromList();
    m_StaticBatchMessage.RemoveFromList();
}

void BoxCollider::CleanupBeforeDestroy()
{
    UnlinkMessages();
    Super::CleanupBeforeDestroy();
}

void BoxCollider::Reset()
{
    Super::Reset();
    // Plain field writes; ResetToFit goes through the setters instead and so reaches the shape
    // too.
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetToFit()
{
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateRendererLocalBounds(GetGameObject(), bounds))
    {
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(Vector3f(1.0f, 1.0f, 1.0f));
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
    // Drops the warning of an earlier fit, so that the test below decides anew.
    m_StaticBatchMessage.RemoveFromList();
    // A box fitted at run time to a statically combined mesh fits the combined mesh's bounds.
    Renderer* renderer = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Renderer>() : nullptr;
    if (renderer != nullptr && m_Shape != nullptr && renderer->IsStaticBatched())
        if (PhysicsManager* manager = TryGetPhysicsManager())
        {
            m_StaticBatchMessage.contextInstanceID = GetInstanceID();
            m_StaticBatchMessage.warning = true;
            manager->QueueDeferredMessage(m_StaticBatchMessage);
        }
}

void BoxCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Transfer fills the fields without touching the shape, so a shape that already exists is
    // brought up to date through the setters.
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(mode);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    // The body's mass is refreshed only when ReplaceGeometry returns true.
    if (ReplaceGeometry(&physx::PxShape::getBoxGeometry, [this](physx::PxBoxGeometry& box) { box.halfExtents = ToPx(ComputeHalfExtents()); }))
        UpdateBodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

Vector3f BoxCollider::ComputeHalfExtents()
{
    const Vector3f scale = GetLossyScale();
    const Vector3f half(m_Size.x * scale.x * 0.5f, m_Size.y * scale.y * 0.5f, m_Size.z * scale.z * 0.5f);
    // The test is on the products: size 2 under scale -3 gives -3, which warns if a shape exists
    // and is returned as 3. A negative size under a negative scale gives a positive product and no
    // warning.
    if ((half.x < 0.0f || half.y < 0.0f || half.z < 0.0f) && m_Shape != nullptr)
        if (PhysicsManager* manager = TryGetPhysicsManager())
        {
            m_NegativeScaleMessage.contextInstanceID = GetInstanceID();
            m_NegativeScaleMessage.warning = true;
            manager->QueueDeferredMessage(m_NegativeScaleMessage);
        }
    // A size or scale of 0 comes out as kMinHalfExtent, so the box never gets a side of zero
    // length.
    return Vector3f(std::max(std::fabs(half.x), kMinHalfExtent), std::max(std::fabs(half.y), kMinHalfExtent),
                    std::max(std::fabs(half.z), kMinHalfExtent));
}

void BoxCollider::CreateShape(Rigidbody* exclude)
{
    ReleaseShape();
    CreateShapeWithGeometry(physx::PxBoxGeometry(ToPx(ComputeHalfExtents())), exclude);
}

void BoxCollider::ScaleChanged()
{
    // The result is not used here, so unlike SetSize this makes no mass update of its own.
    ReplaceGeometry(&physx::PxShape::getBoxGeometry, [this](physx::PxBoxGeometry& box) { box.halfExtents = ToPx(ComputeHalfExtents()); });
}

void BoxCollider::ReleaseShape()
{
    UnlinkMessages();
    Super::ReleaseShape();
}

Matrix4x4f BoxCollider::GetShapeWorldPose(const Transform& transform) const
{
    // Identity rotation: the box's sides already lie along the object's axes, so only the centre
    // offsets the pose.
    return ShapePoseAtCenter(transform, m_Center, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
}
