/*
 * Runs script ray casts against the whole scene or a single collider and copies the results into
 * managed hit records. The scene casts first reduce the direction to unit length and look up the
 * physics manager; if either fails, they report no hit instead of raising an exception. A native
 * hit and a managed one differ only in their last slot, a native pointer on one side and a managed
 * reference on the other, so the plain fields are copied as bytes and the collider is stored
 * separately.
 */
#include <cstddef>
#include <cstring>

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/ScriptBindings/PhysicsBindingSupport.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptingClasses.h"

// The managed hit record has the engine's layout: the fields, then the collider reference.
static_assert(sizeof(RaycastHit) == 48 && offsetof(RaycastHit, collider) == 40, "RaycastHit must match VornaEngine.RaycastHit");

namespace
{
// The bytes before the collider: 40 of the record's 48, leaving 8 for the reference.
constexpr size_t kPhysicsHitFieldBytes = offsetof(RaycastHit, collider);
constexpr float kPhysicsShortestDirection = 1e-5f;

ScriptingObjectPtr* PhysicsHitColliderSlot(void* record)
{
    return reinterpret_cast<ScriptingObjectPtr*>(static_cast<char*>(record) + kPhysicsHitFieldBytes);
}

// The hit's fields into a managed record, with the collider's managed object in its slot.
void PhysicsStoreHit(void* record, const RaycastHit& hit, ScriptingObjectPtr collider)
{
    // The copy stops short of the collider, since a native pointer must never land in a slot that
    // holds a managed reference.
    std::memcpy(record, &hit, kPhysicsHitFieldBytes);
    // The reference goes through the scripting layer's store function, not a plain write, as the
    // record may lie in managed memory.
    ScriptingStoreReference(PhysicsHitColliderSlot(record), collider);
}

// The unit direction, or false when the direction is too short to cast along.
bool PhysicsUnitDirection(const Vector3f& direction, Vector3f& unit)
{
    // For example, (0, 0, 2) has length 2 and gives (0, 0, 1), while a zero vector returns false
    // before the division and leaves unit unset.
    const float length = Magnitude(direction);
    if (length <= kPhysicsShortestDirection)
        return false;
    unit = direction / length;
    return true;
}

ScriptingArrayPtr PhysicsHitArray(int64_t count)
{
    // Elements are whole records laid out in place, so the size given here must equal the stride
    // used when filling the array.
    return ScriptingArrayNew(GetPhysicsScriptingClasses().raycastHit, int32_t(sizeof(RaycastHit)), count);
}

// VornaEngine.Ray: origin, then direction.
struct PhysicsRayRecord
{
    // Read straight from the caller's memory, so the order and types of these two fields must stay
    // as the managed struct has them.
    Vector3f origin;
    Vector3f direction;
};
}

namespace PhysicsBindings
{
ScriptingArrayPtr INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance, int32_t layerMask,
                                           int32_t triggerInteraction)
{
    Vector3f unit;
    PhysicsManager* manager = TryGetPhysicsManager();
    // The script gets an empty array here, not null, so it can loop over the result without a
    // check.
    if (!PhysicsUnitDirection(*direction, unit) || manager == nullptr)
        return PhysicsHitArray(0);
    const dynamic_array<RaycastHit>& hits = manager->RaycastAll(*origin, unit, layerMask, triggerInteraction, maxDistance);
    ScriptingArrayPtr array = PhysicsHitArray(int64_t(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        PhysicsStoreHit(ScriptingArrayElementPtr(array, int32_t(i), int32_t(sizeof(RaycastHit))), hits[i],
                        PhysicsBindingWrapper(hits[i].collider));
    return array;
}

void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    // Without a physics manager the request is dropped and not remembered.
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, void* hit, float maxDistance, int32_t layerMask,
                                    int32_t triggerInteraction)
{
    // Cleared ahead of the early returns, so a miss leaves a null collider in the record; its
    // other fields keep what the caller had in them.
    ScriptingStoreReference(PhysicsHitColliderSlot(hit), nullptr);
    Vector3f unit;
    PhysicsManager* manager = TryGetPhysicsManager();
    if (!PhysicsUnitDirection(*direction, unit) || manager == nullptr)
        return false;
    // The cast fills a local record, so the caller's fields are written only after a hit is
    // confirmed.
    RaycastHit found;
    if (!manager->Raycast(*origin, unit, found, layerMask, triggerInteraction, maxDistance))
        return false;
    PhysicsStoreHit(hit, found, PhysicsBindingWrapper(found.collider));
    return true;
}

bool INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction, float maxDistance, int32_t layerMask,
                                        int32_t triggerInteraction)
{
    Vector3f unit;
    PhysicsManager* manager = TryGetPhysicsManager();
    if (!PhysicsUnitDirection(*direction, unit) || manager == nullptr)
        return false;
    // Answers only whether something was hit, so no record is filled and no wrapper is needed.
    return manager->RaycastTest(*origin, unit, layerMask, triggerInteraction, maxDistance);
}
}

namespace ColliderBindings
{
// Against this collider alone; the hit names the calling managed collider itself.
bool INTERNAL_CALL_Internal_Raycast(ScriptingObjectPtr col, const PhysicsRayRecord* ray, void* hit, float maxDistance)
{
    // Unwrapped first, so a dead collider raises its exception before the hit record is touched.
    Collider& collider = PhysicsBindingSelf<Collider>(col);
    ScriptingStoreReference(PhysicsHitColliderSlot(hit), nullptr);
    RaycastHit found;
    if (!collider.Raycast(ray->origin, ray->direction, maxDistance, found))
        return false;
    // The managed collider is already at hand as the caller, so it is stored directly without
    // asking for a wrapper.
    PhysicsStoreHit(hit, found, col);
    return true;
}
}

void RegisterPhysicsBindings()
{
    using namespace PhysicsBindings;
    PHYSICS_REGISTER_CALL(Physics, INTERNAL_CALL_RaycastAll);
    PHYSICS_REGISTER_CALL(Physics, IgnoreLayerCollision);
    PHYSICS_REGISTER_CALL(Physics, INTERNAL_CALL_Internal_Raycast);
    PHYSICS_REGISTER_CALL(Physics, INTERNAL_CALL_Internal_RaycastTest);
}

void RegisterColliderRaycastBinding()
{
    // Written out without the macro, which would put the namespace qualifier into the registered
    // name if given the qualified function.
    RegisterInternalCall("VornaEngine.Collider::INTERNAL_CALL_Internal_Raycast",
                         reinterpret_cast<const void*>(&ColliderBindings::INTERNAL_CALL_Internal_Raycast));
}
