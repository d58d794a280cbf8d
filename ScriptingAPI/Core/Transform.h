// VornaEngine.Transform: where a game object is — position, rotation and scale in world and
// local space, parent and children. Its state lives in the engine's hierarchy; nothing is
// cached here. Space arguments: 0 world, 1 own space.
#pragma once

#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Transform : public Component
{
    VORNA_CLASS(Transform, Component)
public:
    class ChildEnumerator;

    Vector3 GetPosition();
    void SetPosition(const Vector3& position);
    Vector3 GetLocalPosition();
    void SetLocalPosition(const Vector3& position);
    Quaternion GetRotation();
    void SetRotation(const Quaternion& rotation);
    Quaternion GetLocalRotation();
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 GetLocalScale();
    void SetLocalScale(const Vector3& scale);
    Vector3 GetLossyScale();
    Matrix4x4 GetWorldToLocalMatrix();
    Matrix4x4 GetLocalToWorldMatrix();

    Managed::Ref<Transform> GetParent();
    // The same, unheld (the parent's engine object holds it): for callers that are done with it
    // before anything could destroy the parent.
    Transform* GetParentPointer();
    // Keeps the world pose; a null or destroyed parent makes a root.
    void AssignParent(Transform* parent);
    // worldPositionStays false keeps the local values instead.
    void SetParent(Transform* parent, bool worldPositionStays);
    void SetParentWithDefaults(Transform* parent) { SetParent(parent, true); }
    Managed::Ref<Transform> GetRoot();
    int32_t GetChildCount();
    // Raises VornaException "Transform child out of bounds" outside [0, childCount).
    Managed::Ref<Transform> GetChild(int32_t index);
    void DetachChildren();
    void SetAsFirstSibling();
    // A descendant by name or '/'-separated path, or null.
    Managed::Ref<Transform> Find(System::String* name);
    Managed::Ref<Transform> FindChildByName(System::String* name) { return Find(name); }
    // True for the transform itself and for its descendants of parent.
    bool IsChildOf(Transform* parent);
    bool GetHasChanged();
    void SetHasChanged(bool changed);
    // GetHasChanged's engine function, for a pass that asks many transforms in a row: taken once,
    // it answers each without the member's own look at its resolved call.
    using HasChangedCall = bool (*)(Transform*);
    static HasChangedCall GetHasChangedCall();

    Vector3 TransformDirection(const Vector3& direction);
    Vector3 InverseTransformDirection(const Vector3& direction);
    Vector3 TransformPoint(const Vector3& point);
    Vector3 TransformPointXYZ(float x, float y, float z) { return TransformPoint(Vector3{x, y, z}); }
    Vector3 InverseTransformPoint(const Vector3& point);
    // About a world axis through the own position; radians.
    void RotateAroundInternal(const Vector3& axis, float angleRadians);
    // Toward the point with up in the plane of forward and worldUp; a point at the own position
    // leaves the rotation as it is.
    void LookAtPointWithUp(const Vector3& worldPosition, const Vector3& worldUp);

    // The conveniences computed from the calls above.
    Vector3 GetEulerAngles() { return GetRotation().GetEulerAngles(); }
    Vector3 GetLocalEulerAngles() { return GetLocalRotation().GetEulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::EulerFromVector(degrees)); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::EulerFromVector(degrees)); }
    Vector3 GetRightAxis() { return GetRotation() * Vector3{1.0f, 0.0f, 0.0f}; }
    Vector3 GetUpAxis() { return GetRotation() * Vector3{0.0f, 1.0f, 0.0f}; }
    Vector3 GetForwardAxis() { return GetRotation() * Vector3{0.0f, 0.0f, 1.0f}; }
    void SetUpAxis(const Vector3& up) { SetRotation(Quaternion::FromToRotation(Vector3{0.0f, 1.0f, 0.0f}, up)); }
    // Space 0 moves in world space, any other value in own space.
    void TranslateInSpace(const Vector3& translation, int32_t space);
    void TranslateSelfSpace(const Vector3& translation) { TranslateInSpace(translation, 1); }
    void TranslateInSpaceXYZ(float x, float y, float z, int32_t space) { TranslateInSpace(Vector3{x, y, z}, space); }
    // Degrees; space 1 turns in own space, any other value in world space.
    void RotateInSpace(const Vector3& eulerDegrees, int32_t space);
    void RotateSelfSpace(const Vector3& eulerDegrees) { RotateInSpace(eulerDegrees, 1); }
    void RotateAroundAxisInSpace(const Vector3& axis, float angleDegrees, int32_t space);
    void RotateSelfSpaceAxis(const Vector3& axis, float angleDegrees) { RotateAroundAxisInSpace(axis, angleDegrees, 1); }
    // Moves the position around point and turns the orientation by the same angle (degrees).
    void RotateAroundPoint(const Vector3& point, const Vector3& axis, float angleDegrees);
    // A null or destroyed target does nothing.
    void LookAtTargetWithUp(Transform* target, const Vector3& worldUp);
    void LookAtTarget(Transform* target) { LookAtTargetWithUp(target, Vector3{0.0f, 1.0f, 0.0f}); }
    void LookAt(const Vector3& worldPosition) { LookAtPointWithUp(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }
    Managed::Ref<ChildEnumerator> CreateChildEnumerator();
};

// Steps through the direct children, reading the count anew at each step, so children removed
// during the walk end it early.
class Transform::ChildEnumerator final : public System::Object
{
    VORNA_CLASS(ChildEnumerator, System::Object)
public:
    void Construct(Transform* transform);
    bool MoveNext();
    // Raises the engine's out-of-bounds exception before the first step and after the end.
    Managed::Ref<System::Object> GetCurrent();
    void Reset() { m_CurrentIndex = -1; }

private:
    Managed::Ref<Transform> m_Outer;
    int32_t m_CurrentIndex;
};
}
