/*
 * Gathers Box2D's contact callbacks into one record per collider pair and later turns the records
 * into enter, stay and exit messages. BeginContact, PreSolve and EndContact update the record's
 * state. Dispatch advances those states, copies what must be sent into a queue and lets SendRecord
 * deliver it once the walk over the map has ended. The Mark and Forget methods touch both records
 * and queue, so a callback that removes a collider also affects messages still waiting. Effectors
 * are served from the same callbacks.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Collider2D* Listener2DCollider(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Effector2D* Listener2DEffector(const Collider2D* collider)
{
    // An effector on the game object takes part only if the collider opts in through its flag.
    return collider != nullptr && collider->m_UsedByEffector ? collider->GetEffector() : nullptr;
}

// The own side is the one whose effector is asked, so one contact is described twice, once from
// each side with the roles exchanged.
EffectorContact2D Listener2DEffectorRecord(b2Contact& contact, bool ownIsA)
{
    b2Fixture* own = ownIsA ? contact.GetFixtureA() : contact.GetFixtureB();
    b2Fixture* other = ownIsA ? contact.GetFixtureB() : contact.GetFixtureA();
    EffectorContact2D record;
    record.ownCollider = Listener2DCollider(own);
    record.ownBody = record.ownCollider->GetBody();
    record.ownFixture = own;
    record.ownChildIndex = ownIsA ? contact.GetChildIndexA() : contact.GetChildIndexB();
    record.otherCollider = Listener2DCollider(other);
    record.otherBody = record.otherCollider->GetBody();
    record.otherFixture = other;
    record.otherChildIndex = ownIsA ? contact.GetChildIndexB() : contact.GetChildIndexA();
    record.contact = &contact;
    record.ownIsFixtureA = ownIsA;
    return record;
}

void Listener2DEffectorBegin(b2Contact& contact, bool ownIsA)
{
    EffectorContact2D record = Listener2DEffectorRecord(contact, ownIsA);
    Effector2D* effector = Listener2DEffector(record.ownCollider);
    if (effector == nullptr)
        return;
    // Tracking comes before the enabled test, so a disabled effector can still know its contacts,
    // while the begin hook needs it enabled.
    if (effector->ShouldTrackContact(ownIsA ? 0 : 1, *record.ownCollider, *record.otherCollider, contact))
        effector->TrackContact(record);
    if (effector->IsEffectorEnabled())
        effector->ContactBegan(record);
}

void Listener2DEffectorPreSolve(b2Contact& contact, bool ownIsA)
{
    EffectorContact2D record = Listener2DEffectorRecord(contact, ownIsA);
    Effector2D* effector = Listener2DEffector(record.ownCollider);
    if (effector != nullptr && effector->IsEffectorEnabled())
        effector->ContactPreSolve(record, *record.ownCollider, *record.otherCollider, contact);
}

bool Listener2DSideLive(const Collider2D* collider)
{
    return collider != nullptr && collider->IsActive() && collider->GetEnabled();
}

// Velocity of the body at the world point.
b2Vec2 Listener2DPointVelocity(const b2Body& body, const b2Vec2& point)
{
    // Adds the spin's share to the linear velocity: with angular velocity 2 and an arm of (1, 0)
    // it is (0, 2).
    const b2Vec2 r = point - body.GetWorldCenter();
    const float w = body.GetAngularVelocity();
    return body.GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}

const BuiltinMessage& Listener2DMessage(const ContactRecord2D& record)
{
    if (record.trigger)
        return record.state == kContact2DEntered ? kOnTriggerEnter2D : record.state == kContact2DExited ? kOnTriggerExit2D : kOnTriggerStay2D;
    return record.state == kContact2DEntered ? kOnCollisionEnter2D : record.state == kContact2DExited ? kOnCollisionExit2D : kOnCollisionStay2D;
}
}

ColliderPair2D MakeColliderPair2D(Collider2D* a, Collider2D* b)
{
    // IDs 7 and 3 give the key {3, 7} in either argument order. A single null goes second.
    if (b != nullptr && (a == nullptr || b->GetInstanceID() < a->GetInstanceID()))
        return ColliderPair2D{b, a};
    return ColliderPair2D{a, b};
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Listener2DEffectorBegin(*contact, true);
    Listener2DEffectorBegin(*contact, false);
    Collider2D* colliderA = Listener2DCollider(contact->GetFixtureA());
    Collider2D* colliderB = Listener2DCollider(contact->GetFixtureB());
    bool inserted = false;
    // The reference points into the table and would be invalid after another insert, so nothing
    // may insert before this method ends.
    ContactRecord2D& record = m_Records.FindOrInsert(MakeColliderPair2D(colliderA, colliderB), inserted);
    bool continuing = false;
    if (!inserted)
    {
        record.enabled = contact->IsEnabled();
        // Another fixture pair of the same two colliders. It only raises the count, so two
        // touching fixture pairs still give one enter and need two ends before the exit.
        if (record.state == kContact2DEntered || record.state == kContact2DStaying)
        {
            ++record.touchingCount;
            return;
        }
        // The fixtures were replaced and touch again, so the contact goes on as staying and no
        // second enter is sent.
        continuing = record.state == kContact2DRebuilt;
    }
    record.rigidbodyA = colliderA->GetAttachedRigidbody(false);
    record.rigidbodyB = colliderB->GetAttachedRigidbody(false);
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    // Counting starts afresh, because the earlier fixtures' contacts are no longer part of this
    // record.
    record.touchingCount = 1;
    record.swap = 0;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    record.enabled = contact->IsEnabled();
    record.pointCount = 0;
    record.relativeVelocity[0] = record.relativeVelocity[1] = 0.0f;
    if (!continuing)
        record.enterSent = 0;
    record.state = continuing ? kContact2DStaying : kContact2DEntered;
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    ContactRecord2D* record =
        m_Records.Find(MakeColliderPair2D(Listener2DCollider(contact->GetFixtureA()), Listener2DCollider(contact->GetFixtureB())));
    // Box2D enables a contact again at each update, before this callback, so a lasting disable has
    // to be repeated here.
    if (IsContactDisabledForDuration(contact))
        contact->SetEnabled(false);
    else
    {
        Listener2DEffectorPreSolve(*contact, true);
        Listener2DEffectorPreSolve(*contact, false);
    }
    if (record == nullptr)
        return;
    // Read after the effectors have run, since their hooks are given the contact and may disable
    // it.
    record->enabled = contact->IsEnabled();
    if (record->state != kContact2DEntered && record->state != kContact2DStaying && record->state != kContact2DRebuilt)
        return;
    const b2Fixture& fixtureA = *contact->GetFixtureA();
    const b2Fixture& fixtureB = *contact->GetFixtureB();
    const b2Body& bodyA = *fixtureA.GetBody();
    const b2Body& bodyB = *fixtureB.GetBody();
    b2WorldManifold manifold;
    // The contact's own manifold is in local coordinates, so it is converted with both transforms
    // and radii to world points.
    manifold.Initialize(contact->GetManifold(), bodyA.GetTransform(), fixtureA.GetShape()->m_radius, bodyB.GetTransform(),
                        fixtureB.GetShape()->m_radius);
    // Only this many of the two entries copied below hold real points. Box2D does not call
    // PreSolve for sensors, so trigger records keep a count of 0.
    record->pointCount = contact->GetManifold()->pointCount;
    record->normal[0] = manifold.normal.x;
    record->normal[1] = manifold.normal.y;
    for (int i = 0; i < 2; ++i)
    {
        record->points[i][0] = manifold.points[i].x;
        record->points[i][1] = manifold.points[i].y;
        record->separations[i] = manifold.separations[i];
    }
    // Velocity of B as seen from A at the first point, taken before the solver changes it. A body
    // B arriving at (-3, 0) against a resting A gives (-3, 0).
    const b2Vec2 relative = Listener2DPointVelocity(bodyB, manifold.points[0]) - Listener2DPointVelocity(bodyA, manifold.points[0]);
    record->relativeVelocity[0] = relative.x;
    record->relativeVelocity[1] = relative.y;
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Collider2D* colliderA = Listener2DCollider(contact->GetFixtureA());
    Collider2D* colliderB = Listener2DCollider(contact->GetFixtureB());
    // Both effectors must let go of the contact now, because Box2D may free it after this call.
    for (Collider2D* collider : {colliderA, colliderB})
        if (Effector2D* effector = Listener2DEffector(collider))
            effector->ForgetContact(*contact);
    // The list compares addresses, and a later contact can reuse this one, which would then start
    // out disabled.
    EraseDisabledContact(contact);
    contact->SetEnabled(true);
    ContactRecord2D* record = m_Records.Find(MakeColliderPair2D(colliderA, colliderB));
    // Only the last touching fixture pair ends the record: a count of 2 drops to 1 and returns, a
    // count of 1 goes on.
    if (record == nullptr || --record->touchingCount > 0)
        return;
    if (Listener2DSideLive(colliderA) && Listener2DSideLive(colliderB))
    {
        // Marks set before the fixtures were destroyed must survive. If no enter was dispatched
        // yet, the combined state makes Dispatch deliver both the enter and the exit.
        if (record->state != kContact2DGone && record->state != kContact2DRebuilt)
            record->state = record->enterSent ? kContact2DExited : kContact2DEnteredAndExited;
    }
    else
        record->state = kContact2DGone;
}

void CollisionListener2D::MarkColliderContacts(const Collider2D* collider, int32_t state)
{
    m_Records.Walk([&](const ColliderPair2D& key, ContactRecord2D& record) {
        // A record already gone is left alone, so a later rebuild mark cannot revive it.
        if ((key.first == collider || key.second == collider) && record.state != kContact2DGone)
            record.state = state;
        return false;
    });
    // Queued copies are matched by their stored colliders, as they no longer have a key. They
    // become gone whatever state was asked for.
    for (ContactRecord2D& queued : m_Queue)
        if (queued.colliderA == collider || queued.colliderB == collider)
            queued.state = kContact2DGone;
}

void CollisionListener2D::ForgetColliderContacts(const Collider2D* collider)
{
    // Returning true erases the record, so no exit message follows for this collider.
    m_Records.Walk([&](const ColliderPair2D& key, ContactRecord2D&) { return key.first == collider || key.second == collider; });
    for (ContactRecord2D& queued : m_Queue)
        if (queued.colliderA == collider || queued.colliderB == collider)
            queued.state = kContact2DGone;
}

void CollisionListener2D::ForgetBodyContacts(const Rigidbody2D* body)
{
    // The key names colliders only, so the match uses the rigidbodies captured when the contact
    // began.
    m_Records.Walk([&](const ColliderPair2D&, ContactRecord2D& record) { return record.rigidbodyA == body || record.rigidbodyB == body; });
    for (ContactRecord2D& queued : m_Queue)
        if (queued.rigidbodyA == body || queued.rigidbodyB == body)
            queued.state = kContact2DGone;
}

void CollisionListener2D::Dispatch(bool changeStopsCallbacks)
{
    m_Queue.clear();
    // No callback runs inside this walk, because a callback that caused an insert could resize the
    // table under it.
    m_Records.Walk([&](const ColliderPair2D&, ContactRecord2D& record) {
        switch (record.state)
        {
        case kContact2DEnteredAndExited:
            // The contact began and ended between two dispatches, so two copies are queued, enter
            // before exit.
            record.state = kContact2DEntered;
            m_Queue.push_back(record);
            record.state = kContact2DExited;
            m_Queue.push_back(record);
            return true;
        case kContact2DRebuilt:
            // Still marked as rebuilt means the new fixtures never touched the other collider, so
            // the contact ends with an exit.
            record.state = kContact2DExited;
            m_Queue.push_back(record);
            return true;
        case kContact2DExited:
            m_Queue.push_back(record);
            return true;
        case kContact2DEntered:
        case kContact2DStaying: {
            // From here on the end of the contact counts as a plain exit.
            record.enterSent = 1;
            const bool awake = (record.rigidbodyB != nullptr && !record.rigidbodyB->IsSleeping()) ||
                               (record.rigidbodyA != nullptr && !record.rigidbodyA->IsSleeping());
            // An enter is queued even when both bodies sleep, while a stay needs at least one
            // awake body.
            if (record.state == kContact2DEntered || awake)
                m_Queue.push_back(record);
            // Changed after the copy was queued, so that copy still says entered and the next
            // dispatch sees a stay.
            record.state = kContact2DStaying;
            return false;
        }
        default:
            // Gone records are dropped without a message.
            return true;
        }
    });
    // Callbacks may mark queued records through the operations above, so records are read by index.
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        // SendRecord writes the state and swap fields into this copy, while marks made by
        // callbacks go to the queue entry, so the two do not mix.
        ContactRecord2D record = m_Queue[i];
        SendRecord(record, i, changeStopsCallbacks);
    }
    // The capacity stays for the next step.
    m_Queue.clear();
}

void CollisionListener2D::SendRecord(ContactRecord2D& record, size_t queueIndex, bool changeStopsCallbacks)
{
    struct Receiver
    {
        Vorna::Component* component;
        bool sideA;
    };
    Receiver receivers[4] = {{record.rigidbodyA, true}, {record.colliderA, true}, {record.rigidbodyB, false}, {record.colliderB, false}};
    // The body and its collider share a game object here, so only the body's entry is kept and
    // that object is not notified twice.
    if (record.rigidbodyA != nullptr && record.rigidbodyA->GetGameObjectPtr() == record.colliderA->GetGameObjectPtr())
        receivers[1].component = nullptr;
    if (record.rigidbodyB != nullptr && record.rigidbodyB->GetGameObjectPtr() == record.colliderB->GetGameObjectPtr())
        receivers[3].component = nullptr;
    bool first = true;
    for (const Receiver& receiver : receivers)
    {
        if (receiver.component == nullptr)
            continue;
        // Read again for each receiver, because the previous callback may have marked the queue
        // entry.
        const int32_t state = m_Queue[queueIndex].state;
        // A record gone before its first send is not sent at all.
        if (state == kContact2DGone && first)
            return;
        // Once the first message is out, the remaining receivers are cut off only if the caller
        // asked for that.
        if (!first && changeStopsCallbacks && (state == kContact2DGone || state == kContact2DRebuilt))
            return;
        first = false;
        record.state = state;
        MessageData data;
        // A trigger message carries the other side's collider, so side A receives collider B.
        if (record.trigger)
            data = MessageData::FromPointer(Collider2D::kClassID, receiver.sideA ? record.colliderB : record.colliderA);
        else
        {
            // The same record serves both sides, and this flag tells the reader which one is
            // receiving. The pointer refers to Dispatch's local copy, so it must not be kept after
            // the callback.
            record.swap = receiver.sideA ? 1 : 0;
            data = MessageData::FromPointer(kMessageParamCollision2D, &record);
        }
        receiver.component->SendMessage(Listener2DMessage(record), data);
    }
}

void CollisionListener2D::DisableContactForDuration(b2Contact* contact)
{
    // Each contact is stored once, so a single erase is enough to lift the disable.
    if (!IsContactDisabledForDuration(contact))
        m_DisabledContacts.push_back(contact);
    contact->SetEnabled(false);
}

bool CollisionListener2D::IsContactDisabledForDuration(const b2Contact* contact) const
{
    return std::find(m_DisabledContacts.begin(), m_DisabledContacts.end(), contact) != m_DisabledContacts.end();
}

void CollisionListener2D::EraseDisabledContact(const b2Contact* contact)
{
    // The order of the list carries no meaning, so the last entry fills the gap instead of
    // shifting the rest.
    auto it = std::find(m_DisabledContacts.begin(), m_DisabledContacts.end(), contact);
    if (it == m_DisabledContacts.end())
        return;
    *it = m_DisabledContacts.back();
    m_DisabledContacts.pop_back();
}

void CollisionListener2D::Clear()
{
    m_Records.Clear();
    m_Queue.clear();
    m_DisabledContacts.clear();
}
