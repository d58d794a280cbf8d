// The component that owns one kit shape. It puts the shape on the nearest active Rigidbody of its
// game object or an ancestor, else on a static actor of its own, and keeps the shape's pose,
// material, trigger state, layer and report bits in step with its game object. The shape classes
// supply the geometry (CreateShape, ScaleChanged) and their pose and bounds.
#pragma once

#include <cstdint>

#include "Platform/PhysX/PxShape.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace physx
{
class PxGeometry;
class PxRigidActor;
struct PxTransform;
}
class Rigidbody;
class Transform;
struct MessageData;
struct RaycastHit;

class Collider : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Collider, Vorna::Component, 56)
public:
    // Transform change bits a collider reads, and the one it adds when it asks itself.
    enum : uint32_t
    {
        kChangedPosition = 1,
        kChangedRotation = 2,
        kChangedScale = 8,
        kChangedParent = 0x80,
        kChangedForced = 0x80000000u,
    };
    static constexpr uint32_t kEnabledMetaFlags = 0x101;

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;
    // On the main thread as the engine destroys it: its trigger pairs are flagged and its shape
    // goes, so that the destructor, which the batch-delete thread runs, reaches neither the
    // manager's tables nor the kit's scene while the main thread uses them.
    void CleanupBeforeDestroy() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SetChangeNotificationMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // Material and trigger only where the class supports them; the stream is aligned after.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        if (SupportsMaterial())
            transfer.Transfer(m_Material, "m_Material", kFieldMetaDontAnimate);
        if (SupportsIsTrigger())
            transfer.Transfer(m_IsTrigger, "m_IsTrigger", kFieldMetaDontAnimate);
        transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
        transfer.Align();
    }

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsIsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The body whose actor holds the shape; null for a static collider and without a shape.
    virtual Rigidbody* GetRigidbody() const;
    // World bounds; without a shape a zero-size box at the transform's position.
    virtual AABB GetBounds() const;
    // Releases an existing shape and builds one on the body found (not the excluded one).
    virtual void CreateShape(Rigidbody* exclude) = 0;
    // The shape's geometry from the current scale; the caller updates the body's mass.
    virtual void ScaleChanged() = 0;
    virtual void ReleaseShape();
    void RecreateShape();
    void CreateShapeIfNeeded();
    // The shape's world pose: the transform's position and rotation (the shape classes add their
    // centre and axis).
    virtual Matrix4x4f GetShapeWorldPose(const Transform& transform) const;
    // A new parent re-creates the shape when the body found differs; then the geometry follows
    // a scale change and the pose in the body (or the static actor's pose) the transform, and the
    // body's mass follows a scale change, the forced bit or a body on another game object.
    virtual void TransformChanged(uint32_t changeMask);
    virtual void UpdateStaticActorPose();
    // The size from the renderer's bounds; without a renderer the class's defaults.
    virtual void ResetToFit() {}
    // A collider added to a game object fits itself to the object's renderer.
    void SmartReset() override { ResetToFit(); }

    // Unsupported: logs the class's error; the reference is stored and applied anyway.
    void SetMaterial(PPtr<PhysicMaterial> material);
    int32_t GetMaterial() const { return m_Material.GetInstanceID(); }
    Rigidbody* FindAttachedBody(Rigidbody* exclude) const;
    // When active and enabled: a shape on the next body up that is not the given one, or static.
    void RecreateExcluding(Rigidbody* body);
    void UpdateBodyMass();
    // The shape's pose in the body's frame; false (logged) when it is not finite.
    bool ComputeLocalPoseInBody(const Transform& bodyTransform, Matrix4x4f& outPose) const;
    static void SetShapeLocalPose(physx::PxShape& shape, physx::PxRigidActor& actor, const Matrix4x4f& pose);
    // The first hit along the unit direction at a distance above 0 (a ray starting inside hits
    // nothing); an infinite maximum distance acts as the largest float.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& outHit) const;
    bool IsIgnoring(const Collider& other) const;

    physx::PxShape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

    void OnForceRecreate();
    void OnLayersChanged();
    void OnTransformChangedMessage(MessageData& data);

    // Every collider class handles the three built-in messages; the shape classes call this
    // from their class initialisers.
    static void RegisterColliderMessages(int32_t classID);

protected:
    void ForgetTriggerPairs();
    // Builds the shape with the geometry on the body found, else on a new static actor.
    void CreateShapeWithGeometry(const physx::PxGeometry& geometry, Rigidbody* exclude);
    Transform* GetTransformPtr() const;
    // The shape's world pose as the kit sees it: actor pose times local pose.
    physx::PxTransform GetShapeGlobalPose() const;
    // The world pose at the transformed centre, turned by the world rotation times the axis rotation.
    static Matrix4x4f ShapePoseAtCenter(const Transform& transform, const Vector3f& center, const Quaternionf& axis);
    // The transform's world scale.
    Vector3f GetLossyScale() const;
    // After a centre change: the forced re-pose with position and rotation.
    void CenterChanged();
    // The geometry of the given type read from the shape, changed and set back; false without a
    // shape of that type.
    template<class Geometry, class Change>
    bool ReplaceGeometry(bool (physx::PxShape::*read)(Geometry&) const, Change change);

    PPtr<PhysicMaterial> m_Material;
    physx::PxShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;

private:
    void CreateShapeOnActor(physx::PxRigidActor& actor, const physx::PxGeometry& geometry, uint32_t collisionDetection,
                            bool noCollisions);
    void ApplyShapeFlags() const;
    uint32_t GetReportBits() const;
    void ForgetIgnoredColliders();

    dynamic_array<Collider*> m_IgnoredColliders;
    float m_ContactOffset;
};

// Filter word 0's report bits for a change-notification mask: a stay handler, else an enter or
// exit handler, else none.
uint32_t ColliderReportBitsForMask(uint32_t mask);

template<class Geometry, class Change>
bool Collider::ReplaceGeometry(bool (physx::PxShape::*read)(Geometry&) const, Change change)
{
    Geometry geometry;
    if (m_Shape == nullptr || !(m_Shape->*read)(geometry))
        return false;
    change(geometry);
    m_Shape->setGeometry(geometry);
    return true;
}
