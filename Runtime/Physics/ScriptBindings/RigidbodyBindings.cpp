/*
 * Forwards managed Rigidbody calls to the native component. Each bound function turns the managed
 * object into a native reference through Self and makes one call on it, with no state kept here.
 * Floats, bools and integers pass by value, while vectors and quaternions pass through pointers in
 * both directions. RegisterRigidbodyBindings then connects the functions to the scripting side.
 */
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptBindings/PhysicsBindingSupport.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"

namespace RigidbodyBindings
{
// Every bound function goes through here, so whatever PhysicsBindingSelf does with an object that
// has no native body applies to all of them alike. It yields a reference, so callers have nothing
// to test for null.
Rigidbody& Self(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<Rigidbody>(self);
}

// The result leaves through the pointer, so value must point to storage for a Vector3f. The other
// INTERNAL_get_ functions work the same way, with a Quaternionf for the rotation.
void INTERNAL_get_velocity(ScriptingObjectPtr self, Vector3f* value)
{
    *value = Self(self).GetVelocity();
}
// The caller must pass a valid vector, since value is dereferenced at once; the other setters that
// take a pointer share this precondition.
void INTERNAL_set_velocity(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetVelocity(*value);
}
void INTERNAL_get_angularVelocity(ScriptingObjectPtr self, Vector3f* value)
{
    *value = Self(self).GetAngularVelocity();
}
void INTERNAL_set_angularVelocity(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetAngularVelocity(*value);
}
float get_drag(ScriptingObjectPtr self)
{
    return Self(self).GetDrag();
}
void set_drag(ScriptingObjectPtr self, float value)
{
    Self(self).SetDrag(value);
}
float get_angularDrag(ScriptingObjectPtr self)
{
    return Self(self).GetAngularDrag();
}
void set_angularDrag(ScriptingObjectPtr self, float value)
{
    Self(self).SetAngularDrag(value);
}
float get_mass(ScriptingObjectPtr self)
{
    return Self(self).GetMass();
}
void set_mass(ScriptingObjectPtr self, float value)
{
    Self(self).SetMass(value);
}
void set_useGravity(ScriptingObjectPtr self, bool value)
{
    Self(self).SetUseGravity(value);
}
bool get_isKinematic(ScriptingObjectPtr self)
{
    return Self(self).IsKinematic();
}
void set_isKinematic(ScriptingObjectPtr self, bool value)
{
    Self(self).SetIsKinematic(value);
}
void set_freezeRotation(ScriptingObjectPtr self, bool value)
{
    Self(self).SetFreezeRotation(value);
}
// The integer goes on unchanged, so its values must mean the same to the managed caller and to
// SetConstraints.
void set_constraints(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetConstraints(value);
}
// The mode reaches AddForce as a plain integer; the managed side and Rigidbody must agree on its
// values, here and in the two functions below.
void INTERNAL_CALL_AddForce(ScriptingObjectPtr self, const Vector3f* force, int32_t mode)
{
    Self(self).AddForce(*force, mode);
}
void INTERNAL_CALL_AddTorque(ScriptingObjectPtr self, const Vector3f* torque, int32_t mode)
{
    Self(self).AddTorque(*torque, mode);
}
// Neither pointer may be null. The force comes first and the position second; as both have the
// same type, a swap would compile unnoticed.
void INTERNAL_CALL_AddForceAtPosition(ScriptingObjectPtr self, const Vector3f* force, const Vector3f* position, int32_t mode)
{
    Self(self).AddForceAtPosition(*force, *position, mode);
}
void INTERNAL_get_centerOfMass(ScriptingObjectPtr self, Vector3f* value)
{
    *value = Self(self).GetCenterOfMass();
}
void INTERNAL_set_centerOfMass(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetCenterOfMass(*value);
}
void INTERNAL_get_worldCenterOfMass(ScriptingObjectPtr self, Vector3f* value)
{
    *value = Self(self).GetWorldCenterOfMass();
}
// Inertia is set in two parts, this rotation as a quaternion and the tensor below as a vector;
// setting one makes no call for the other.
void INTERNAL_set_inertiaTensorRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    Self(self).SetInertiaTensorRotation(*value);
}
void INTERNAL_set_inertiaTensor(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetInertiaTensor(*value);
}
void set_detectCollisions(ScriptingObjectPtr self, bool value)
{
    Self(self).SetDetectCollisions(value);
}
void INTERNAL_get_position(ScriptingObjectPtr self, Vector3f* value)
{
    *value = Self(self).GetPosition();
}
void INTERNAL_set_position(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).SetPosition(*value);
}
void INTERNAL_get_rotation(ScriptingObjectPtr self, Quaternionf* value)
{
    *value = Self(self).GetRotation();
}
void INTERNAL_set_rotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    Self(self).SetRotation(*value);
}
// Calls a different Rigidbody method from the SetPosition behind INTERNAL_set_position, so the two
// bindings are not interchangeable; the same goes for MoveRotation and SetRotation.
void INTERNAL_CALL_MovePosition(ScriptingObjectPtr self, const Vector3f* value)
{
    Self(self).MovePosition(*value);
}
void INTERNAL_CALL_MoveRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    Self(self).MoveRotation(*value);
}
void set_interpolation(ScriptingObjectPtr self, int32_t value)
{
    Self(self).SetInterpolation(value);
}
void INTERNAL_CALL_Sleep(ScriptingObjectPtr self)
{
    Self(self).Sleep();
}
void set_maxAngularVelocity(ScriptingObjectPtr self, float value)
{
    Self(self).SetMaxAngularVelocity(value);
}
}

// The using directive lets the entries name the functions unqualified. A function added above also
// needs its entry here, and a rename has to be made in both places. Self is a helper and has no
// entry.
void RegisterRigidbodyBindings()
{
    using namespace RigidbodyBindings;
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_velocity);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_velocity);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_angularVelocity);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_angularVelocity);
    PHYSICS_REGISTER_CALL(Rigidbody, get_drag);
    PHYSICS_REGISTER_CALL(Rigidbody, set_drag);
    PHYSICS_REGISTER_CALL(Rigidbody, get_angularDrag);
    PHYSICS_REGISTER_CALL(Rigidbody, set_angularDrag);
    PHYSICS_REGISTER_CALL(Rigidbody, get_mass);
    PHYSICS_REGISTER_CALL(Rigidbody, set_mass);
    PHYSICS_REGISTER_CALL(Rigidbody, set_useGravity);
    PHYSICS_REGISTER_CALL(Rigidbody, get_isKinematic);
    PHYSICS_REGISTER_CALL(Rigidbody, set_isKinematic);
    PHYSICS_REGISTER_CALL(Rigidbody, set_freezeRotation);
    PHYSICS_REGISTER_CALL(Rigidbody, set_constraints);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_AddForce);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_AddTorque);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_AddForceAtPosition);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_centerOfMass);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_centerOfMass);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_worldCenterOfMass);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_inertiaTensorRotation);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_inertiaTensor);
    PHYSICS_REGISTER_CALL(Rigidbody, set_detectCollisions);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_position);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_position);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_get_rotation);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_set_rotation);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_MovePosition);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_MoveRotation);
    PHYSICS_REGISTER_CALL(Rigidbody, set_interpolation);
    PHYSICS_REGISTER_CALL(Rigidbody, INTERNAL_CALL_Sleep);
    PHYSICS_REGISTER_CALL(Rigidbody, set_maxAngularVelocity);
}
