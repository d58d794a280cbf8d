/*
 * Gives scripts the collider properties and the single-collider raycast by forwarding them to
 * engine internal calls. Four macros generate most of the property wrappers, each wrapper with its
 * own static call object bound to a managed signature; records such as Vector3 and Bounds cross by
 * address, while bools, floats and integers cross by value. The raycast, attached body and
 * material are written out, as their signatures fit none of the macros. The tables at the end
 * register the names scripts use, which differ from the INTERNAL_ names behind the record
 * properties.
 */
#include "ScriptingAPI/Physics/Collider.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VornaEngine
{
// The shapes' property wrappers: records by reference (a zero-filled one out), scalars straight through.
#define COLLIDER_RECORD_GETTER(Class, Record, Member, Name)                                                             \
    Record Class::Member()                                                                                              \
    {                                                                                                                   \
        static Managed::InternalCall<void(Class*, Record*)> s_Call("VornaEngine." #Class "::" Name "(VornaEngine." #Record "&)"); \
        return CallForRecord<Record>(s_Call, this);                                                                     \
    }
// The internal call takes a non-const pointer, so the setter passes a local copy and the caller's
// const record can't be altered. BoxCollider with Vector3 and INTERNAL_set_center binds to
// VornaEngine.BoxCollider::INTERNAL_set_center(VornaEngine.Vector3&).
#define COLLIDER_RECORD_SETTER(Class, Record, Member, Name)                                                             \
    void Class::Member(const Record& value)                                                                             \
    {                                                                                                                   \
        static Managed::InternalCall<void(Class*, Record*)> s_Call("VornaEngine." #Class "::" Name "(VornaEngine." #Record "&)"); \
        Record copy = value;                                                                                            \
        s_Call(this, &copy);                                                                                            \
    }
// Class serves both as the C++ type and, turned into text, as part of the managed name:
// SphereCollider with get_radius becomes VornaEngine.SphereCollider::get_radius(). Renaming the
// C++ class therefore changes which call is named.
#define COLLIDER_VALUE_GETTER(Class, Type, Member, Name)                                                                \
    Type Class::Member()                                                                                                \
    {                                                                                                                   \
        static Managed::InternalCall<Type(Class*)> s_Call("VornaEngine." #Class "::" Name "()");                          \
        return s_Call(this);                                                                                            \
    }
// ManagedType must be the managed spelling of Type, as in float with System.Single or bool with
// System.Boolean; it is only text to the compiler, so a mismatched pair still compiles but names a
// different signature.
#define COLLIDER_VALUE_SETTER(Class, Type, Member, Name, ManagedType)                                                   \
    void Class::Member(Type value)                                                                                      \
    {                                                                                                                   \
        static Managed::InternalCall<void(Class*, Type)> s_Call("VornaEngine." #Class "::" Name "(" ManagedType ")");     \
        s_Call(this, value);                                                                                            \
    }

// The shapes repeat properties such as centre and radius because the class name is part of the
// signature: a sphere's get_radius and a capsule's are separate calls. A new script property needs
// a line here, a declaration in the header and an entry in its class's table below.
COLLIDER_VALUE_GETTER(Collider, bool, GetEnabled, "get_enabled")
COLLIDER_VALUE_SETTER(Collider, bool, SetEnabled, "set_enabled", "System.Boolean")
COLLIDER_VALUE_SETTER(Collider, bool, SetIsTrigger, "set_isTrigger", "System.Boolean")
COLLIDER_RECORD_GETTER(Collider, Bounds, GetBounds, "INTERNAL_get_bounds")
COLLIDER_RECORD_GETTER(BoxCollider, Vector3, GetCenter, "INTERNAL_get_center")
COLLIDER_RECORD_SETTER(BoxCollider, Vector3, SetCenter, "INTERNAL_set_center")
COLLIDER_RECORD_GETTER(BoxCollider, Vector3, GetSize, "INTERNAL_get_size")
COLLIDER_RECORD_SETTER(BoxCollider, Vector3, SetSize, "INTERNAL_set_size")
COLLIDER_RECORD_GETTER(SphereCollider, Vector3, GetCenter, "INTERNAL_get_center")
COLLIDER_RECORD_SETTER(SphereCollider, Vector3, SetCenter, "INTERNAL_set_center")
COLLIDER_VALUE_GETTER(SphereCollider, float, GetRadius, "get_radius")
COLLIDER_VALUE_SETTER(SphereCollider, float, SetRadius, "set_radius", "System.Single")
COLLIDER_RECORD_GETTER(CapsuleCollider, Vector3, GetCenter, "INTERNAL_get_center")
COLLIDER_RECORD_SETTER(CapsuleCollider, Vector3, SetCenter, "INTERNAL_set_center")
COLLIDER_VALUE_GETTER(CapsuleCollider, float, GetRadius, "get_radius")
COLLIDER_VALUE_SETTER(CapsuleCollider, float, SetRadius, "set_radius", "System.Single")
COLLIDER_VALUE_GETTER(CapsuleCollider, float, GetHeight, "get_height")
COLLIDER_VALUE_SETTER(CapsuleCollider, float, SetHeight, "set_height", "System.Single")
COLLIDER_VALUE_GETTER(CapsuleCollider, int32_t, GetDirection, "get_direction")
#undef COLLIDER_RECORD_GETTER
#undef COLLIDER_RECORD_SETTER
#undef COLLIDER_VALUE_GETTER
#undef COLLIDER_VALUE_SETTER

Managed::Ref<Rigidbody> Collider::GetAttachedRigidbody()
{
    // The raw pointer from the engine becomes a managed reference in the return conversion.
    static Managed::InternalCall<Rigidbody*(Collider*)> s_Call("VornaEngine.Collider::get_attachedRigidbody()");
    return s_Call(this);
}

// The collider is an explicit argument here, first in the list as in the managed signature. The
// hit goes by address, so what the engine writes lands directly in the caller's record.
bool Collider::Internal_Raycast(Collider* collider, Ray& ray, RaycastHit& hit, float maxDistance)
{
    static Managed::InternalCall<bool(Collider*, Ray*, RaycastHit*, float)> s_Call(
        "VornaEngine.Collider::INTERNAL_CALL_Internal_Raycast(VornaEngine.Collider,VornaEngine.Ray&,VornaEngine.RaycastHit&,System.Single)");
    return s_Call(collider, &ray, &hit, maxDistance);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    // Internal_Raycast takes the ray by non-const reference, so the const ray needs a copy to bind
    // to; hit is passed on uncopied because it is the output.
    Ray copy = ray;
    return Internal_Raycast(this, copy, hit, maxDistance);
}

void Collider::SetMaterial(PhysicMaterial* material)
{
    static Managed::InternalCall<void(Collider*, PhysicMaterial*)> s_Call("VornaEngine.Collider::set_material(VornaEngine.PhysicMaterial)");
    s_Call(this, material);
}
}

// The abstract flag marks Collider as a base that is used through its shapes; members registered
// here, such as enabled and bounds, are not repeated in the shapes' tables.
VORNA_CLASS_BEGIN(VornaEngine::Collider, "VornaEngine", "Collider", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_NAMED_METHOD("get_enabled", GetEnabled);
    VORNA_NAMED_METHOD("set_enabled", SetEnabled);
    VORNA_NAMED_METHOD("get_attachedRigidbody", GetAttachedRigidbody);
    VORNA_NAMED_METHOD("set_isTrigger", SetIsTrigger);
    VORNA_NAMED_METHOD("set_material", SetMaterial);
    VORNA_NAMED_METHOD("get_bounds", GetBounds);
    VORNA_NAMED_METHOD("Raycast", Raycast);
    VORNA_NAMED_METHOD("Internal_Raycast", Internal_Raycast);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::BoxCollider, "VornaEngine", "BoxCollider", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_center", GetCenter);
    VORNA_NAMED_METHOD("set_center", SetCenter);
    VORNA_NAMED_METHOD("get_size", GetSize);
    VORNA_NAMED_METHOD("set_size", SetSize);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::SphereCollider, "VornaEngine", "SphereCollider", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_center", GetCenter);
    VORNA_NAMED_METHOD("set_center", SetCenter);
    VORNA_NAMED_METHOD("get_radius", GetRadius);
    VORNA_NAMED_METHOD("set_radius", SetRadius);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::CapsuleCollider, "VornaEngine", "CapsuleCollider", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_center", GetCenter);
    VORNA_NAMED_METHOD("set_center", SetCenter);
    VORNA_NAMED_METHOD("get_radius", GetRadius);
    VORNA_NAMED_METHOD("set_radius", SetRadius);
    VORNA_NAMED_METHOD("get_height", GetHeight);
    VORNA_NAMED_METHOD("set_height", SetHeight);
    // The direction is registered with a getter alone, so scripts can read the capsule's axis but
    // not change it through this table.
    VORNA_NAMED_METHOD("get_direction", GetDirection);
VORNA_CLASS_END
