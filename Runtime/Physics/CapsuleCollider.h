// A capsule on a game object: radius, full height (hemispheres included) and the local axis it
// lies along. The kit's capsule lies along its local X axis; the axis rotation turns it onto the
// chosen one. A capsule shorter than its diameter becomes (nearly) a sphere.
#pragma once

#include "Runtime/Physics/Collider.h"

class CapsuleCollider : public Collider
{
    DECLARE_OBJECT_CLASS(CapsuleCollider, Collider, 136)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToFit() override;

    // A stored direction outside 0..2 is clamped into it.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    int32_t GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    struct ScaledSize
    {
        float radius;
        float cylinderLength;
    };
    ScaledSize ComputeScaledSize() const;
    Quaternionf GetAxisRotation() const;
    Matrix4x4f GetShapeWorldPoseMatrix() const;

    AABB GetBounds() const override;
    void CreateShape(Rigidbody* exclude) override;
    void ScaleChanged() override;
    Matrix4x4f GetShapeWorldPose(const Transform& transform) const override;

    float m_Radius;
    float m_Height;
    // 0 X, 1 Y, 2 Z.
    int32_t m_Direction;
    Vector3f m_Center;
};
