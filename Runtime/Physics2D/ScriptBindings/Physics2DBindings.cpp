/*
 * Provides the native functions behind the script calls for 2D physics queries and for a few
 * properties of rigidbodies and colliders. Query calls read their arguments through pointers, run
 * PhysicsQuery2D and turn the native results into managed records, arrays or wrappers. Property
 * calls find the native object behind the managed self and forward to its method. The registration
 * functions at the end tie each function to the full name under which scripts call it, so a new
 * binding needs both a function and a registration line.
 */
#include <cstddef>
#include <cstring>

#include "Runtime/Math/Ray.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptBindings.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// The managed hit record has the engine's layout: the fields, then the collider reference.
static_assert(sizeof(RaycastHit2D) == 40 && offsetof(RaycastHit2D, collider) == 32, "RaycastHit2D must match VornaEngine.RaycastHit2D");

namespace
{
// The first 32 of the record's 40 bytes are plain data that can be copied as they are. The last 8
// hold a native pointer on this side and a managed reference on the other, so they need
// converting.
constexpr size_t kBindings2DHitFieldBytes = offsetof(RaycastHit2D, collider);

ScriptingObjectPtr Bindings2DWrapper(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// The hit's fields into a managed record, with the collider's managed object in its slot.
void Bindings2DStoreHit(void* record, const RaycastHit2D& hit)
{
    // The copy stops short of the collider. Copying the whole struct would leave a native pointer
    // where the managed side expects an object reference.
    std::memcpy(record, &hit, kBindings2DHitFieldBytes);
    ScriptingStoreReference(reinterpret_cast<ScriptingObjectPtr*>(static_cast<char*>(record) + kBindings2DHitFieldBytes),
                            Bindings2DWrapper(hit.collider));
}

// VornaEngine.Ray: origin, then direction.
struct Bindings2DRayRecord
{
    // A script's ray is read in place through a pointer to this struct, so the field order must
    // stay that of the managed type.
    Vector3f origin;
    Vector3f direction;
};
}

namespace Physics2DBindings
{
// Writes to hit only when something was found. Otherwise the caller's record keeps its old
// contents, and the returned count of 0 is the sign not to read it.
int32_t INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask, float minDepth,
                                       float maxDepth, void* hit)
{
    RaycastHit2D found;
    // There is room for one hit, so the count is 0 or 1 as long as the query keeps to that
    // capacity. The mask is reinterpreted bit for bit: a script's -1 becomes 0xFFFFFFFF, every
    // layer bit set.
    const int32_t count = PhysicsQuery2D::Raycast(*origin, *direction, uint32_t(layerMask), nullptr, 0, &found, 1, distance, minDepth, maxDepth);
    if (count > 0)
        Bindings2DStoreHit(hit, found);
    return count;
}

// Hits are gathered in a temporary native list first, because the managed array needs its length
// at creation. With no hits the script gets an array of length 0.
ScriptingArrayPtr INTERNAL_CALL_GetRayIntersectionAll(const Bindings2DRayRecord* ray, float distance, int32_t layerMask)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    PhysicsQuery2D::GetRayIntersection(ray->origin, ray->direction, uint32_t(layerMask), nullptr, hits, distance);
    ScriptingArrayPtr array = ScriptingArrayNew(GetPhysics2DScriptingClasses().raycastHit2D, int32_t(sizeof(RaycastHit2D)), int64_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        Bindings2DStoreHit(ScriptingArrayElementPtr(array, int32_t(i), int32_t(sizeof(RaycastHit2D))), hits[i]);
    return array;
}

// A null collider from the query reaches the script as a null reference.
ScriptingObjectPtr INTERNAL_CALL_OverlapPoint(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    return Bindings2DWrapper(PhysicsQuery2D::OverlapPoint(*point, uint32_t(layerMask), nullptr, minDepth, maxDepth));
}

ScriptingArrayPtr INTERNAL_CALL_OverlapPointAll(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    PhysicsQuery2D::OverlapPointAll(*point, uint32_t(layerMask), nullptr, colliders, minDepth, maxDepth);
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    // The element type comes from the Collider2D class ID, not from the colliders found, so one
    // array can hold boxes and other collider kinds together. Without a scripting manager the
    // class is null.
    ScriptingClassPtr elementClass = manager != nullptr ? manager->GetClassForTypeIndex(Collider2D::kClassID) : nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, int32_t(sizeof(ScriptingObjectPtr)), int64_t(colliders.size()));
    // The elements are references, not structs as in the ray query, so each slot is set to the
    // collider's wrapper instead of being filled in place.
    for (size_t i = 0; i < colliders.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), Bindings2DWrapper(colliders[i]));
    return array;
}
}

namespace Rigidbody2DBindings
{
// The looked-up object is used without a null check, here and in the other property calls, which
// therefore depend on the lookup throwing when self has no native object.
void set_isKinematic(ScriptingObjectPtr self, bool kinematic)
{
    GetNativeObjectOrThrow<Rigidbody2D>(self)->SetIsKinematic(kinematic);
}
}

namespace Collider2DBindings
{
void set_isTrigger(ScriptingObjectPtr self, bool trigger)
{
    GetNativeObjectOrThrow<Collider2D>(self)->SetIsTrigger(trigger);
}

void INTERNAL_set_offset(ScriptingObjectPtr self, const Vector2f* offset)
{
    GetNativeObjectOrThrow<Collider2D>(self)->SetOffset(*offset);
}

// A collider without a body gives null to the script, through the null case of the wrapper helper.
ScriptingObjectPtr get_attachedRigidbody(ScriptingObjectPtr self)
{
    return Bindings2DWrapper(GetNativeObjectOrThrow<Collider2D>(self)->GetAttachedRigidbody(true));
}
}

namespace BoxCollider2DBindings
{
void INTERNAL_set_size(ScriptingObjectPtr self, const Vector2f* size)
{
    GetNativeObjectOrThrow<BoxCollider2D>(self)->SetSize(*size);
}
}

// Physics2D with INTERNAL_CALL_OverlapPoint registers
// "VornaEngine.Physics2D::INTERNAL_CALL_OverlapPoint" for
// Physics2DBindings::INTERNAL_CALL_OverlapPoint, so each namespace must be the class name plus
// "Bindings". The cast drops the signature, so the compiler cannot notice when parameters stop
// matching the managed declaration.
#define PHYSICS2D_REGISTER_CALL(Class, Function) \
    RegisterInternalCall("VornaEngine." #Class "::" #Function, reinterpret_cast<const void*>(&Class##Bindings::Function))

void RegisterPhysics2DBindings()
{
    PHYSICS2D_REGISTER_CALL(Physics2D, INTERNAL_CALL_Internal_Raycast);
    PHYSICS2D_REGISTER_CALL(Physics2D, INTERNAL_CALL_GetRayIntersectionAll);
    PHYSICS2D_REGISTER_CALL(Physics2D, INTERNAL_CALL_OverlapPoint);
    PHYSICS2D_REGISTER_CALL(Physics2D, INTERNAL_CALL_OverlapPointAll);
}

void RegisterRigidbody2DBindings()
{
    PHYSICS2D_REGISTER_CALL(Rigidbody2D, set_isKinematic);
}

void RegisterCollider2DBindings()
{
    PHYSICS2D_REGISTER_CALL(Collider2D, set_isTrigger);
    PHYSICS2D_REGISTER_CALL(Collider2D, INTERNAL_set_offset);
    PHYSICS2D_REGISTER_CALL(Collider2D, get_attachedRigidbody);
}

void RegisterBoxCollider2DBindings()
{
    PHYSICS2D_REGISTER_CALL(BoxCollider2D, INTERNAL_set_size);
}

#undef PHYSICS2D_REGISTER_CALL
