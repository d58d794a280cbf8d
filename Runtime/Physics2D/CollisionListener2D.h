// Follows the world's begin, pre-solve and end callbacks per pair of colliders, keeping one
// record per pair (several fixture pairs share it through the touching count), and after each
// step turns the records into the 2D collision and trigger messages. Also calls the effector
// hooks and keeps the contacts an effector disabled for their whole duration.
#pragma once

#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/Physics2D/ColliderPairMap2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"

class Collider2D;
class Rigidbody2D;
namespace System
{
class Object;
}

class CollisionListener2D : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    // Map records of the collider not gone take the state (rebuilt or gone); its queued records
    // become gone.
    void MarkColliderContacts(const Collider2D* collider, int32_t state);
    void ForgetColliderContacts(const Collider2D* collider);
    void ForgetBodyContacts(const Rigidbody2D* body);
    // Sends the messages of the step: enters, stays of pairs with an awake body, exits. With
    // changeStopsCallbacks a record changed by a callback loses its remaining receivers; a queued
    // record gone before its first receiver is not sent at all.
    void Dispatch(bool changeStopsCallbacks);

    // An effector keeps the contact disabled until it ends.
    void DisableContactForDuration(b2Contact* contact);
    bool IsContactDisabledForDuration(const b2Contact* contact) const;

    // A new managed Collision2D of the record as the side it goes to reads it; null while the
    // managed classes are missing.
    static System::Object* MakeCollision2D(const ContactRecord2D& record);

    // Forgets every record (the world is rebuilt).
    void Clear();
    ContactRecord2D* FindRecord(Collider2D* a, Collider2D* b) { return m_Records.Find(MakeColliderPair2D(a, b)); }
    size_t GetRecordCount() const { return m_Records.size(); }
    size_t GetBucketCount() const { return m_Records.bucket_count(); }

private:
    void SendRecord(ContactRecord2D& queued, size_t queueIndex, bool changeStopsCallbacks);
    void EraseDisabledContact(const b2Contact* contact);

    ColliderPairMap2D<ContactRecord2D> m_Records;
    std::vector<ContactRecord2D> m_Queue;
    std::vector<b2Contact*> m_DisabledContacts;
};
