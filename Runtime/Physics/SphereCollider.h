// A sphere on a game object: radius and centre in the object's local space, the radius scaled
// by the largest world-scale component.
#pragma once

#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, Collider, 135)
public:
    static constexpr int32_t kSerializedVersion = 2;

    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToFit() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // |radius x the largest |scale| component|, at least 1e-5.
    float ComputeScaledRadius() const;
    Vector3f GetWorldCenter() const;

    AABB GetBounds() const override;
    void CreateShape(Rigidbody* exclude) override;
    void ScaleChanged() override;
    Matrix4x4f GetShapeWorldPose(const Transform& transform) const override;

    float m_Radius;
    Vector3f m_Center;
};
