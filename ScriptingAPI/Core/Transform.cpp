#include "ScriptingAPI/Core/Transform.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
// The property wrappers: a zero-filled record out, or the caller's value copied and passed by
// reference.
#define TRANSFORM_RECORD_GETTER(Record, Member, Name)                                                               \
    Record Transform::Member()                                                                                      \
    {                                                                                                               \
        static Managed::InternalCall<void(Transform*, Record*)> s_Call(                                             \
            "VornaEngine.Transform::" Name "(VornaEngine." #Record "&)");                                           \
        return CallForRecord<Record>(s_Call, this);                                                                 \
    }
#define TRANSFORM_RECORD_SETTER(Record, Member, Name)                                                               \
    void Transform::Member(const Record& value)                                                                     \
    {                                                                                                               \
        static Managed::InternalCall<void(Transform*, Record*)> s_Call(                                             \
            "VornaEngine.Transform::" Name "(VornaEngine." #Record "&)");                                           \
        Record copy = value;                                                                                        \
        s_Call(this, &copy);                                                                                        \
    }
#define TRANSFORM_VECTOR_CONVERSION(Member, Name)                                                                   \
    Vector3 Transform::Member(const Vector3& value)                                                                 \
    {                                                                                                               \
        static Managed::InternalCall<void(Transform*, Vector3*, Vector3*)> s_Call(                                 \
            "VornaEngine.Transform::" Name "(VornaEngine.Transform,VornaEngine.Vector3&,VornaEngine.Vector3&)");    \
        return CallForRecord<Vector3>(s_Call, this, value);                                                         \
    }

TRANSFORM_RECORD_GETTER(Vector3, GetPosition, "INTERNAL_get_position")
TRANSFORM_RECORD_SETTER(Vector3, SetPosition, "INTERNAL_set_position")
TRANSFORM_RECORD_GETTER(Vector3, GetLocalPosition, "INTERNAL_get_localPosition")
TRANSFORM_RECORD_SETTER(Vector3, SetLocalPosition, "INTERNAL_set_localPosition")
TRANSFORM_RECORD_GETTER(Quaternion, GetRotation, "INTERNAL_get_rotation")
TRANSFORM_RECORD_SETTER(Quaternion, SetRotation, "INTERNAL_set_rotation")
TRANSFORM_RECORD_GETTER(Quaternion, GetLocalRotation, "INTERNAL_get_localRotation")
TRANSFORM_RECORD_SETTER(Quaternion, SetLocalRotation, "INTERNAL_set_localRotation")
TRANSFORM_RECORD_GETTER(Vector3, GetLocalScale, "INTERNAL_get_localScale")
TRANSFORM_RECORD_SETTER(Vector3, SetLocalScale, "INTERNAL_set_localScale")
TRANSFORM_RECORD_GETTER(Vector3, GetLossyScale, "INTERNAL_get_lossyScale")
TRANSFORM_RECORD_GETTER(Matrix4x4, GetWorldToLocalMatrix, "INTERNAL_get_worldToLocalMatrix")
TRANSFORM_RECORD_GETTER(Matrix4x4, GetLocalToWorldMatrix, "INTERNAL_get_localToWorldMatrix")
TRANSFORM_VECTOR_CONVERSION(TransformDirection, "INTERNAL_CALL_TransformDirection")
TRANSFORM_VECTOR_CONVERSION(InverseTransformDirection, "INTERNAL_CALL_InverseTransformDirection")
TRANSFORM_VECTOR_CONVERSION(TransformPoint, "INTERNAL_CALL_TransformPoint")
TRANSFORM_VECTOR_CONVERSION(InverseTransformPoint, "INTERNAL_CALL_InverseTransformPoint")
#undef TRANSFORM_RECORD_GETTER
#undef TRANSFORM_RECORD_SETTER
#undef TRANSFORM_VECTOR_CONVERSION

Managed::Ref<Transform> Transform::GetParent()
{
    return GetParentPointer();
}

Transform* Transform::GetParentPointer()
{
    static Managed::InternalCall<Transform*(Transform*)> s_Call("VornaEngine.Transform::get_parentInternal()");
    return s_Call(this);
}

void Transform::AssignParent(Transform* parent)
{
    static Managed::InternalCall<void(Transform*, Transform*)> s_Call(
        "VornaEngine.Transform::set_parentInternal(VornaEngine.Transform)");
    s_Call(this, parent);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    static Managed::InternalCall<void(Transform*, Transform*, bool)> s_Call(
        "VornaEngine.Transform::SetParent(VornaEngine.Transform,System.Boolean)");
    s_Call(this, parent, worldPositionStays);
}

Managed::Ref<Transform> Transform::GetRoot()
{
    static Managed::InternalCall<Transform*(Transform*)> s_Call("VornaEngine.Transform::get_root()");
    return s_Call(this);
}

int32_t Transform::GetChildCount()
{
    static Managed::InternalCall<int32_t(Transform*)> s_Call("VornaEngine.Transform::get_childCount()");
    return s_Call(this);
}

Managed::Ref<Transform> Transform::GetChild(int32_t index)
{
    static Managed::InternalCall<Transform*(Transform*, int32_t)> s_Call("VornaEngine.Transform::GetChild(System.Int32)");
    return s_Call(this, index);
}

void Transform::DetachChildren()
{
    static Managed::InternalCall<void(Transform*)> s_Call("VornaEngine.Transform::DetachChildren()");
    s_Call(this);
}

void Transform::SetAsFirstSibling()
{
    static Managed::InternalCall<void(Transform*)> s_Call("VornaEngine.Transform::SetAsFirstSibling()");
    s_Call(this);
}

Managed::Ref<Transform> Transform::Find(System::String* name)
{
    static Managed::InternalCall<Transform*(Transform*, System::String*)> s_Call("VornaEngine.Transform::Find(System.String)");
    return s_Call(this, name);
}

bool Transform::IsChildOf(Transform* parent)
{
    static Managed::InternalCall<bool(Transform*, Transform*)> s_Call("VornaEngine.Transform::IsChildOf(VornaEngine.Transform)");
    return s_Call(this, parent);
}

namespace
{
Managed::InternalCall<bool(Transform*)> s_GetHasChanged("VornaEngine.Transform::get_hasChanged()");
}

bool Transform::GetHasChanged()
{
    return s_GetHasChanged(this);
}

Transform::HasChangedCall Transform::GetHasChangedCall()
{
    return s_GetHasChanged.GetFunction();
}

void Transform::SetHasChanged(bool changed)
{
    static Managed::InternalCall<void(Transform*, bool)> s_Call("VornaEngine.Transform::set_hasChanged(System.Boolean)");
    s_Call(this, changed);
}

void Transform::RotateAroundInternal(const Vector3& axis, float angleRadians)
{
    static Managed::InternalCall<void(Transform*, Vector3*, float)> s_Call(
        "VornaEngine.Transform::INTERNAL_CALL_RotateAroundInternal(VornaEngine.Transform,VornaEngine.Vector3&,System.Single)");
    Vector3 copy = axis;
    s_Call(this, &copy, angleRadians);
}

void Transform::LookAtPointWithUp(const Vector3& worldPosition, const Vector3& worldUp)
{
    static Managed::InternalCall<void(Transform*, Vector3*, Vector3*)> s_Call(
        "VornaEngine.Transform::INTERNAL_CALL_LookAt(VornaEngine.Transform,VornaEngine.Vector3&,VornaEngine.Vector3&)");
    Vector3 position = worldPosition;
    Vector3 up = worldUp;
    s_Call(this, &position, &up);
}

void Transform::TranslateInSpace(const Vector3& translation, int32_t space)
{
    if (space == 0)
        SetPosition(GetPosition() + translation);
    else
        SetPosition(GetPosition() + TransformDirection(translation));
}

void Transform::RotateInSpace(const Vector3& eulerDegrees, int32_t space)
{
    const Quaternion euler = Quaternion::EulerFromAngles(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (space == 1)
    {
        SetLocalRotation(GetLocalRotation() * euler);
        return;
    }
    const Quaternion rotation = GetRotation();
    SetRotation(rotation * ((Quaternion::Inverse(rotation) * euler) * rotation));
}

void Transform::RotateAroundAxisInSpace(const Vector3& axis, float angleDegrees, int32_t space)
{
    const Vector3 worldAxis = space == 1 ? TransformDirection(axis) : axis;
    RotateAroundInternal(worldAxis, angleDegrees * Mathf::Deg2Rad);
}

void Transform::RotateAroundPoint(const Vector3& point, const Vector3& axis, float angleDegrees)
{
    const Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
    SetPosition(point + turn * (GetPosition() - point));
    RotateAroundInternal(axis, angleDegrees * Mathf::Deg2Rad);
}

void Transform::LookAtTargetWithUp(Transform* target, const Vector3& worldUp)
{
    if (OperatorBool(target))
        LookAtPointWithUp(target->GetPosition(), worldUp);
}

Managed::Ref<Transform::ChildEnumerator> Transform::CreateChildEnumerator()
{
    Managed::Ref<ChildEnumerator> enumerator = Managed::New<ChildEnumerator>();
    enumerator->Construct(this);
    return enumerator;
}

void Transform::ChildEnumerator::Construct(Transform* transform)
{
    m_CurrentIndex = -1;
    m_Outer = transform;
}

bool Transform::ChildEnumerator::MoveNext()
{
    const int32_t count = m_Outer->GetChildCount();
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}

Managed::Ref<System::Object> Transform::ChildEnumerator::GetCurrent()
{
    return m_Outer->GetChild(m_CurrentIndex);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Transform, "VornaEngine", "Transform", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_IMPLEMENTS(System::Collections::IEnumerable);
    VORNA_NAMED_METHOD("get_position", GetPosition);
    VORNA_NAMED_METHOD("set_position", SetPosition);
    VORNA_NAMED_METHOD("get_localPosition", GetLocalPosition);
    VORNA_NAMED_METHOD("set_localPosition", SetLocalPosition);
    VORNA_NAMED_METHOD("get_rotation", GetRotation);
    VORNA_NAMED_METHOD("set_rotation", SetRotation);
    VORNA_NAMED_METHOD("get_localRotation", GetLocalRotation);
    VORNA_NAMED_METHOD("set_localRotation", SetLocalRotation);
    VORNA_NAMED_METHOD("get_localScale", GetLocalScale);
    VORNA_NAMED_METHOD("set_localScale", SetLocalScale);
    VORNA_NAMED_METHOD("get_parent", GetParent);
    VORNA_NAMED_METHOD("set_parent", AssignParent);
    VORNA_NAMED_METHOD("get_childCount", GetChildCount);
    VORNA_METHOD(GetChild);
    VORNA_METHOD(Find);
    VORNA_NAMED_METHOD("GetEnumerator", CreateChildEnumerator);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Transform::ChildEnumerator, "VornaEngine", "Enumerator", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Transform);
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    VORNA_NAMED_FIELD("outer", m_Outer);
    VORNA_NAMED_FIELD("currentIndex", m_CurrentIndex);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
VORNA_CLASS_END
