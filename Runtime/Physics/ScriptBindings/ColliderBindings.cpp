/*
 * Forwards script calls on colliders to the native objects. Each accessor unwraps the managed self
 * as the native class it needs, which raises the managed exception when there is no live object,
 * and then calls that object's own getter or setter. No state is kept here, so range checks and
 * effects on the simulation belong to the collider classes. The registration functions at the end
 * bind each accessor to its full managed name, and a script call can reach an accessor only after
 * its group has been registered.
 */
#include "Runtime/Math/AABB.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptBindings/PhysicsBindingSupport.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"
#include "Runtime/Physics/SphereCollider.h"

namespace ColliderBindings
{
bool get_enabled(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<Collider>(self).GetEnabled();
}
void set_enabled(ScriptingObjectPtr self, bool enabled)
{
    PhysicsBindingSelf<Collider>(self).SetEnabled(enabled);
}
ScriptingObjectPtr get_attachedRigidbody(ScriptingObjectPtr self)
{
    // A null body comes back to the script as a null reference, because the wrapper helper passes
    // null through instead of wrapping it.
    return PhysicsBindingWrapper(PhysicsBindingSelf<Collider>(self).GetRigidbody());
}
void set_isTrigger(ScriptingObjectPtr self, bool trigger)
{
    PhysicsBindingSelf<Collider>(self).SetIsTrigger(trigger);
}
void set_material(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    // Self is unwrapped before the argument is looked at, so a dead collider raises its exception
    // with nothing changed.
    Collider& collider = PhysicsBindingSelf<Collider>(self);
    // The material travels as an instance ID, not a pointer. A null or destroyed material gives ID
    // 0, so SetMaterial receives a null reference and no exception is raised for the argument.
    collider.SetMaterial(PPtr<PhysicMaterial>(PhysicsBindingInstanceID(material)));
}
// Centre and extents, as VornaEngine.Bounds holds them.
void INTERNAL_get_bounds(ScriptingObjectPtr self, AABB* bounds)
{
    *bounds = PhysicsBindingSelf<Collider>(self).GetBounds();
}
}

namespace BoxColliderBindings
{
// Vectors cross the boundary through pointers: a getter writes into storage the caller provides,
// and a setter only reads from it during the call. Neither checks the pointer for null.
void INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* center)
{
    *center = PhysicsBindingSelf<BoxCollider>(self).GetCenter();
}
void INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* center)
{
    PhysicsBindingSelf<BoxCollider>(self).SetCenter(*center);
}
void INTERNAL_get_size(ScriptingObjectPtr self, Vector3f* size)
{
    *size = PhysicsBindingSelf<BoxCollider>(self).GetSize();
}
void INTERNAL_set_size(ScriptingObjectPtr self, const Vector3f* size)
{
    PhysicsBindingSelf<BoxCollider>(self).SetSize(*size);
}
}

namespace SphereColliderBindings
{
void INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* center)
{
    *center = PhysicsBindingSelf<SphereCollider>(self).GetCenter();
}
void INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* center)
{
    PhysicsBindingSelf<SphereCollider>(self).SetCenter(*center);
}
float get_radius(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<SphereCollider>(self).GetRadius();
}
void set_radius(ScriptingObjectPtr self, float radius)
{
    PhysicsBindingSelf<SphereCollider>(self).SetRadius(radius);
}
}

namespace CapsuleColliderBindings
{
void INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* center)
{
    *center = PhysicsBindingSelf<CapsuleCollider>(self).GetCenter();
}
void INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* center)
{
    PhysicsBindingSelf<CapsuleCollider>(self).SetCenter(*center);
}
float get_radius(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<CapsuleCollider>(self).GetRadius();
}
void set_radius(ScriptingObjectPtr self, float radius)
{
    PhysicsBindingSelf<CapsuleCollider>(self).SetRadius(radius);
}
float get_height(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<CapsuleCollider>(self).GetHeight();
}
void set_height(ScriptingObjectPtr self, float height)
{
    PhysicsBindingSelf<CapsuleCollider>(self).SetHeight(height);
}
int32_t get_direction(ScriptingObjectPtr self)
{
    return PhysicsBindingSelf<CapsuleCollider>(self).GetDirection();
}
}

void RegisterColliderBindings()
{
    using namespace ColliderBindings;
    // The macro turns both arguments into text, so this line registers
    // "VornaEngine.Collider::get_enabled". Renaming a function here therefore changes the name the
    // managed side must declare. The address is cast to an untyped pointer, so the compiler can't
    // notice a signature that no longer matches the managed declaration.
    PHYSICS_REGISTER_CALL(Collider, get_enabled);
    PHYSICS_REGISTER_CALL(Collider, set_enabled);
    PHYSICS_REGISTER_CALL(Collider, get_attachedRigidbody);
    PHYSICS_REGISTER_CALL(Collider, set_isTrigger);
    PHYSICS_REGISTER_CALL(Collider, set_material);
    PHYSICS_REGISTER_CALL(Collider, INTERNAL_get_bounds);
    // This call is defined beside the scene ray casts, whose hit record helpers it shares, so it
    // is registered through its own function.
    RegisterColliderRaycastBinding();
}

void RegisterBoxColliderBindings()
{
    using namespace BoxColliderBindings;
    // INTERNAL_get_center also exists in the sphere and capsule namespaces. The using directive is
    // confined to this function body, so the plain name finds the box version; at file scope the
    // names would be ambiguous.
    PHYSICS_REGISTER_CALL(BoxCollider, INTERNAL_get_center);
    PHYSICS_REGISTER_CALL(BoxCollider, INTERNAL_set_center);
    PHYSICS_REGISTER_CALL(BoxCollider, INTERNAL_get_size);
    PHYSICS_REGISTER_CALL(BoxCollider, INTERNAL_set_size);
}

void RegisterSphereColliderBindings()
{
    using namespace SphereColliderBindings;
    PHYSICS_REGISTER_CALL(SphereCollider, INTERNAL_get_center);
    PHYSICS_REGISTER_CALL(SphereCollider, INTERNAL_set_center);
    PHYSICS_REGISTER_CALL(SphereCollider, get_radius);
    PHYSICS_REGISTER_CALL(SphereCollider, set_radius);
}

void RegisterCapsuleColliderBindings()
{
    using namespace CapsuleColliderBindings;
    PHYSICS_REGISTER_CALL(CapsuleCollider, INTERNAL_get_center);
    PHYSICS_REGISTER_CALL(CapsuleCollider, INTERNAL_set_center);
    PHYSICS_REGISTER_CALL(CapsuleCollider, get_radius);
    PHYSICS_REGISTER_CALL(CapsuleCollider, set_radius);
    PHYSICS_REGISTER_CALL(CapsuleCollider, get_height);
    PHYSICS_REGISTER_CALL(CapsuleCollider, set_height);
    // Direction is registered for reading only; radius, height and centre have both a getter and a
    // setter.
    PHYSICS_REGISTER_CALL(CapsuleCollider, get_direction);
}
