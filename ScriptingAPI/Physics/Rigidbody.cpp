#include "ScriptingAPI/Physics/Rigidbody.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/RecordCalls.h"

namespace VornaEngine
{
// Property wrappers: a zero-filled record out, or the caller's value copied and passed by
// reference; scalars straight through.
#define RIGIDBODY_RECORD_GETTER(Record, Member, Name)                                                                   \
    Record Rigidbody::Member()                                                                                          \
    {                                                                                                                   \
        static Managed::InternalCall<void(Rigidbody*, Record*)> s_Call("VornaEngine.Rigidbody::" Name "(VornaEngine." #Record "&)"); \
        return CallForRecord<Record>(s_Call, this);                                                                     \
    }
#define RIGIDBODY_RECORD_SETTER(Record, Member, Name, Signature)                                                        \
    void Rigidbody::Member(const Record& value)                                                                         \
    {                                                                                                                   \
        static Managed::InternalCall<void(Rigidbody*, Record*)> s_Call("VornaEngine.Rigidbody::" Name Signature);        \
        Record copy = value;                                                                                            \
        s_Call(this, &copy);                                                                                            \
    }
#define RIGIDBODY_VALUE_GETTER(Type, Member, Name)                                                                      \
    Type Rigidbody::Member()                                                                                            \
    {                                                                                                                   \
        static Managed::InternalCall<Type(Rigidbody*)> s_Call("VornaEngine.Rigidbody::" Name "()");                      \
        return s_Call(this);                                                                                            \
    }
#define RIGIDBODY_VALUE_SETTER(Type, Member, Name, ManagedType)                                                         \
    void Rigidbody::Member(Type value)                                                                                  \
    {                                                                                                                   \
        static Managed::InternalCall<void(Rigidbody*, Type)> s_Call("VornaEngine.Rigidbody::" Name "(" ManagedType ")"); \
        s_Call(this, value);                                                                                            \
    }

RIGIDBODY_RECORD_GETTER(Vector3, GetVelocity, "INTERNAL_get_velocity")
RIGIDBODY_RECORD_SETTER(Vector3, SetVelocity, "INTERNAL_set_velocity", "(VornaEngine.Vector3&)")
RIGIDBODY_RECORD_GETTER(Vector3, GetAngularVelocity, "INTERNAL_get_angularVelocity")
RIGIDBODY_RECORD_SETTER(Vector3, SetAngularVelocity, "INTERNAL_set_angularVelocity", "(VornaEngine.Vector3&)")
RIGIDBODY_VALUE_GETTER(float, GetDrag, "get_drag")
RIGIDBODY_VALUE_SETTER(float, SetDrag, "set_drag", "System.Single")
RIGIDBODY_VALUE_GETTER(float, GetAngularDrag, "get_angularDrag")
RIGIDBODY_VALUE_SETTER(float, SetAngularDrag, "set_angularDrag", "System.Single")
RIGIDBODY_VALUE_GETTER(float, GetMass, "get_mass")
RIGIDBODY_VALUE_SETTER(float, SetMass, "set_mass", "System.Single")
RIGIDBODY_VALUE_SETTER(bool, SetUseGravity, "set_useGravity", "System.Boolean")
RIGIDBODY_VALUE_GETTER(bool, GetIsKinematic, "get_isKinematic")
RIGIDBODY_VALUE_SETTER(bool, SetIsKinematic, "set_isKinematic", "System.Boolean")
RIGIDBODY_VALUE_SETTER(bool, SetFreezeRotation, "set_freezeRotation", "System.Boolean")
RIGIDBODY_VALUE_SETTER(int32_t, SetConstraints, "set_constraints", "VornaEngine.RigidbodyConstraints")
RIGIDBODY_RECORD_GETTER(Vector3, GetCenterOfMass, "INTERNAL_get_centerOfMass")
RIGIDBODY_RECORD_SETTER(Vector3, SetCenterOfMass, "INTERNAL_set_centerOfMass", "(VornaEngine.Vector3&)")
RIGIDBODY_RECORD_GETTER(Vector3, GetWorldCenterOfMass, "INTERNAL_get_worldCenterOfMass")
RIGIDBODY_RECORD_SETTER(Quaternion, SetInertiaTensorRotation, "INTERNAL_set_inertiaTensorRotation", "(VornaEngine.Quaternion&)")
RIGIDBODY_RECORD_SETTER(Vector3, SetInertiaTensor, "INTERNAL_set_inertiaTensor", "(VornaEngine.Vector3&)")
RIGIDBODY_VALUE_SETTER(bool, SetDetectCollisions, "set_detectCollisions", "System.Boolean")
RIGIDBODY_RECORD_GETTER(Vector3, GetPosition, "INTERNAL_get_position")
RIGIDBODY_RECORD_SETTER(Vector3, SetPosition, "INTERNAL_set_position", "(VornaEngine.Vector3&)")
RIGIDBODY_RECORD_GETTER(Quaternion, GetRotation, "INTERNAL_get_rotation")
RIGIDBODY_RECORD_SETTER(Quaternion, SetRotation, "INTERNAL_set_rotation", "(VornaEngine.Quaternion&)")
RIGIDBODY_RECORD_SETTER(Vector3, MovePosition, "INTERNAL_CALL_MovePosition", "(VornaEngine.Rigidbody,VornaEngine.Vector3&)")
RIGIDBODY_RECORD_SETTER(Quaternion, MoveRotation, "INTERNAL_CALL_MoveRotation", "(VornaEngine.Rigidbody,VornaEngine.Quaternion&)")
RIGIDBODY_VALUE_SETTER(int32_t, SetInterpolation, "set_interpolation", "VornaEngine.RigidbodyInterpolation")
RIGIDBODY_VALUE_SETTER(float, SetMaxAngularVelocity, "set_maxAngularVelocity", "System.Single")
#undef RIGIDBODY_RECORD_GETTER
#undef RIGIDBODY_RECORD_SETTER
#undef RIGIDBODY_VALUE_GETTER
#undef RIGIDBODY_VALUE_SETTER

void Rigidbody::Sleep()
{
    static Managed::InternalCall<void(Rigidbody*)> s_Call("VornaEngine.Rigidbody::INTERNAL_CALL_Sleep(VornaEngine.Rigidbody)");
    s_Call(this);
}

void Rigidbody::AddForceWithMode(const Vector3& force, int32_t mode)
{
    static Managed::InternalCall<void(Rigidbody*, Vector3*, int32_t)> s_Call(
        "VornaEngine.Rigidbody::INTERNAL_CALL_AddForce(VornaEngine.Rigidbody,VornaEngine.Vector3&,VornaEngine.ForceMode)");
    Vector3 copy = force;
    s_Call(this, &copy, mode);
}

void Rigidbody::AddTorqueWithMode(const Vector3& torque, int32_t mode)
{
    static Managed::InternalCall<void(Rigidbody*, Vector3*, int32_t)> s_Call(
        "VornaEngine.Rigidbody::INTERNAL_CALL_AddTorque(VornaEngine.Rigidbody,VornaEngine.Vector3&,VornaEngine.ForceMode)");
    Vector3 copy = torque;
    s_Call(this, &copy, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position)
{
    static Managed::InternalCall<void(Rigidbody*, Vector3*, Vector3*, int32_t)> s_Call(
        "VornaEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition(VornaEngine.Rigidbody,VornaEngine.Vector3&,VornaEngine.Vector3&,VornaEngine.ForceMode)");
    Vector3 forceCopy = force;
    Vector3 positionCopy = position;
    s_Call(this, &forceCopy, &positionCopy, 0);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Rigidbody, "VornaEngine", "Rigidbody", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_velocity", GetVelocity);
    VORNA_NAMED_METHOD("set_velocity", SetVelocity);
    VORNA_NAMED_METHOD("get_angularVelocity", GetAngularVelocity);
    VORNA_NAMED_METHOD("set_angularVelocity", SetAngularVelocity);
    VORNA_NAMED_METHOD("get_drag", GetDrag);
    VORNA_NAMED_METHOD("set_drag", SetDrag);
    VORNA_NAMED_METHOD("get_angularDrag", GetAngularDrag);
    VORNA_NAMED_METHOD("set_angularDrag", SetAngularDrag);
    VORNA_NAMED_METHOD("get_mass", GetMass);
    VORNA_NAMED_METHOD("set_mass", SetMass);
    VORNA_NAMED_METHOD("set_useGravity", SetUseGravity);
    VORNA_NAMED_METHOD("get_isKinematic", GetIsKinematic);
    VORNA_NAMED_METHOD("set_isKinematic", SetIsKinematic);
    VORNA_NAMED_METHOD("set_freezeRotation", SetFreezeRotation);
    VORNA_NAMED_METHOD("set_constraints", SetConstraints);
    VORNA_NAMED_METHOD("get_centerOfMass", GetCenterOfMass);
    VORNA_NAMED_METHOD("set_centerOfMass", SetCenterOfMass);
    VORNA_NAMED_METHOD("get_worldCenterOfMass", GetWorldCenterOfMass);
    VORNA_NAMED_METHOD("set_inertiaTensorRotation", SetInertiaTensorRotation);
    VORNA_NAMED_METHOD("set_inertiaTensor", SetInertiaTensor);
    VORNA_NAMED_METHOD("set_detectCollisions", SetDetectCollisions);
    VORNA_NAMED_METHOD("get_position", GetPosition);
    VORNA_NAMED_METHOD("set_position", SetPosition);
    VORNA_NAMED_METHOD("get_rotation", GetRotation);
    VORNA_NAMED_METHOD("set_rotation", SetRotation);
    VORNA_NAMED_METHOD("MovePosition", MovePosition);
    VORNA_NAMED_METHOD("MoveRotation", MoveRotation);
    VORNA_NAMED_METHOD("set_interpolation", SetInterpolation);
    VORNA_NAMED_METHOD("Sleep", Sleep);
    VORNA_NAMED_METHOD("set_maxAngularVelocity", SetMaxAngularVelocity);
    VORNA_NAMED_METHOD("AddForce", AddForceWithMode);
    VORNA_NAMED_METHOD("AddForce", AddForceDefaultMode);
    VORNA_NAMED_METHOD("AddForce", AddForceComponents);
    VORNA_NAMED_METHOD("AddForce", AddForceComponentsWithMode);
    VORNA_NAMED_METHOD("AddTorque", AddTorqueWithMode);
    VORNA_NAMED_METHOD("AddTorque", AddTorqueDefaultMode);
    VORNA_NAMED_METHOD("AddForceAtPosition", AddForceAtPosition);
VORNA_CLASS_END
