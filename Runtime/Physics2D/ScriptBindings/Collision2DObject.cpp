// The managed Collision2D of a collected 2D contact, as the side the message goes to reads it.
#include <cstring>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
// VornaEngine.ContactPoint2D: point, normal, then the two collider references.
struct Collision2DContactRecord
{
    // These fields are written straight into the elements of a managed array, and the array is
    // created with this struct's size, so their order and widths must match the managed struct.
    float point[2];
    float normal[2];
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};

// A null object gives a null reference instead of a wrapper, so a contact side without a rigidbody
// can go through the same path as one that has it.
ScriptingObjectPtr Collision2DWrapper(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// The offset counts bytes from the start of the managed object and is not checked here.
// MakeCollision2D has to rule out -1 before it calls this.
template<class T>
T* Collision2DField(ScriptingObjectPtr object, int32_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
}

// Builds the contact array first, then the Collision2D object that refers to it. The result is
// null when a class or field was not found or the object could not be created, so callers must
// handle null.
System::Object* CollisionListener2D::MakeCollision2D(const ContactRecord2D& record)
{
    const Physics2DScriptingClasses& classes = GetPhysics2DScriptingClasses();
    // A missing field has offset -1, and a write there would land in front of the object, so one
    // missing piece stops the whole build.
    if (classes.collision2D == nullptr || classes.contactPoint2D == nullptr || classes.collisionRigidbody < 0 || classes.collisionCollider < 0 ||
        classes.collisionContacts < 0 || classes.collisionRelativeVelocity < 0 || classes.collisionEnabled < 0)
        return nullptr;
    // Going to A's side, the record reads from B: the other body and collider are B's, and the
    // normals and relative velocity (B relative to A as collected) turn round.
    const bool toA = record.swap != 0;
    // A collected normal of (0, 1) and relative velocity of (2, -3) reach A's side as (0, -1) and
    // (-2, 3), and B's side unchanged.
    const float sign = toA ? -1.0f : 1.0f;
    Rigidbody2D* otherBody = toA ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* otherCollider = toA ? record.colliderB : record.colliderA;
    Collider2D* ownCollider = toA ? record.colliderA : record.colliderB;
    // Limits the count to 0..2: -1 becomes 0 and 5 becomes 2, so the loop reads no further than
    // points[1].
    const int32_t count = record.pointCount < 0 ? 0 : (record.pointCount > 2 ? 2 : record.pointCount);
    ScriptingArrayPtr contacts = ScriptingArrayNew(classes.contactPoint2D, int32_t(sizeof(Collision2DContactRecord)), count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* element = static_cast<Collision2DContactRecord*>(ScriptingArrayElementPtr(contacts, i, int32_t(sizeof(Collision2DContactRecord))));
        element->point[0] = record.points[i][0];
        element->point[1] = record.points[i][1];
        element->normal[0] = sign * record.normal[0];
        element->normal[1] = sign * record.normal[1];
        // Seen from the receiver, collider is the other side's, the same one stored in the
        // collision below, and otherCollider is the receiver's own.
        ScriptingStoreReference(&element->collider, Collision2DWrapper(otherCollider));
        ScriptingStoreReference(&element->otherCollider, Collision2DWrapper(ownCollider));
    }
    ScriptingObjectPtr collision = ScriptingObjectNew(classes.collision2D);
    if (collision == nullptr)
        return nullptr;
    float* velocity = Collision2DField<float>(collision, classes.collisionRelativeVelocity);
    velocity[0] = sign * record.relativeVelocity[0];
    velocity[1] = sign * record.relativeVelocity[1];
    *Collision2DField<uint8_t>(collision, classes.collisionEnabled) = record.enabled;
    ScriptingStoreReference(Collision2DField<ScriptingObjectPtr>(collision, classes.collisionRigidbody), Collision2DWrapper(otherBody));
    ScriptingStoreReference(Collision2DField<ScriptingObjectPtr>(collision, classes.collisionCollider), Collision2DWrapper(otherCollider));
    ScriptingStoreReference(Collision2DField<ScriptingObjectPtr>(collision, classes.collisionContacts), reinterpret_cast<ScriptingObjectPtr>(contacts));
    return collision;
}
