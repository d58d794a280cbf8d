// A box on a game object: size and centre in the object's local space, scaled by the world
// scale taken positive. A negative scale or size is warned about once per fixed step.
#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/DeferredPhysicsMessage.h"

class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider, 65)
public:
    static constexpr int32_t kSerializedVersion = 2;
    // Half extents never fall below 2^-23.
    static constexpr float kMinHalfExtent = 1.1920929e-7f;

    BoxCollider(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void Reset() override;
    void ResetToFit() override;

    // Older data stores half the size as m_Extents.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // Half the scaled size, positive and at least kMinHalfExtent; a negative value with a shape
    // queues the negative-scale warning.
    Vector3f ComputeHalfExtents();

    void CreateShape(Rigidbody* exclude) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    Matrix4x4f GetShapeWorldPose(const Transform& transform) const override;

    bool IsNegativeScaleWarningQueued() const { return m_NegativeScaleMessage.IsInList(); }

    Vector3f m_Center;
    Vector3f m_Size;

private:
    void UnlinkMessages();

    DeferredPhysicsMessage m_NegativeScaleMessage;
    DeferredPhysicsMessage m_StaticBatchMessage;
};
