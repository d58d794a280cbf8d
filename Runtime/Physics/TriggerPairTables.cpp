/*
 * Turns the kit's trigger reports into enter, stay and exit messages. Recording stores events and
 * flags pairs of removed shapes; dispatch enters or flags pairs and sends messages; the stay pass
 * walks the stay table; the purge comes last and erases what is still flagged. A removal is a flag
 * plus a queued key, so map iterators stay valid while handlers change pairs. A pair can sit in
 * both tables at once, so exits and removals look in both.
 */
#include "Runtime/Physics/TriggerPairTables.h"

#include "Platform/PhysX/PxShape.h"
#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// The shape's userData must be its Collider or null. A null result is stored in the event, and
// dispatch skips it.
Collider* TriggerPairCollider(const physx::PxShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// The game object whose mask decides for a collider: its body's, else its own.
GameObject* TriggerPairBodyObject(const Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : collider.GetGameObjectPtr();
}

bool TriggerPairHandlesStay(const GameObject* gameObject)
{
    return gameObject != nullptr && (gameObject->GetChangeNotificationMask() & kChangeNotificationTrigger) != 0;
}

void TriggerPairSend(Vorna::Component& receiver, Collider& argument, const BuiltinMessage& message)
{
    MessageData data = MessageData::FromPointer(message.parameterType, &argument);
    receiver.SendMessage(message, data);
}

// Whether the collider still has the shape a pair was entered with.
bool TriggerPairHasShape(const Collider& collider, uint64_t serial)
{
    const physx::PxShape* shape = collider.GetShape();
    // The serial is compared rather than the address, as a new shape can reuse the address of a
    // freed one.
    return shape != nullptr && shape->getSerial() == serial;
}
}

TriggerPairTables::Key TriggerPairTables::KeyOf(const physx::PxShape& trigger, const physx::PxShape& other)
{
    return Key{trigger.getSerial(), other.getSerial()};
}

// Both colliders must have shapes, which are dereferenced for the key. Assigning turns a flagged
// entry live again; its key may still be queued for removal, which Purge allows for.
void TriggerPairTables::Enter(Table& table, Collider& trigger, Collider& other)
{
    table[KeyOf(*trigger.GetShape(), *other.GetShape())] = Pair{false, &trigger, &other, Shapes{trigger.GetShape(), other.GetShape()}};
}

void TriggerPairTables::IndexLiveKeysByShapes()
{
    // Flagged entries are left out, because a freed shape's address may already belong to a newer
    // pair. A pair in both tables has the same key in each, so the first emplace is enough.
    m_LiveKeysByShapes.clear();
    for (const Table* table : {&m_Stay, &m_Plain})
        for (const auto& [key, pair] : *table)
            if (!pair.removed)
                m_LiveKeysByShapes.emplace(pair.shapes, key);
}

// Flag and queued key go together: an entry already flagged is not queued again, and false tells
// the caller that there was nothing live to remove.
bool TriggerPairTables::FlagRemoved(Table& table, std::vector<Key>& removals, Table::iterator entry)
{
    if (entry == table.end() || entry->second.removed)
        return false;
    entry->second.removed = true;
    removals.push_back(entry->first);
    return true;
}

void TriggerPairTables::RecordTriggerPairs(const physx::PxTriggerPair* pairs, uint32_t count)
{
    // Entries are only flagged here, never added or erased, so one index serves the whole record.
    bool indexed = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxTriggerPair& pair = pairs[i];
        const uint32_t removedShape = physx::kPxTriggerPairRemovedTriggerShape | physx::kPxTriggerPairRemovedOtherShape;
        if ((pair.flags & removedShape) == 0)
        {
            m_Events.push_back({pair.status, TriggerPairCollider(pair.triggerShape), TriggerPairCollider(pair.otherShape)});
            continue;
        }
        // The shape is gone: only the stored colliders can be trusted.
        if (!indexed)
            IndexLiveKeysByShapes();
        indexed = true;
        const auto indexedKey = m_LiveKeysByShapes.find(Shapes{pair.triggerShape, pair.otherShape});
        if (indexedKey == m_LiveKeysByShapes.end())
            continue;
        Pair stored;
        bool found = false;
        // Both tables are searched, since StayWantedWhere copies a plain pair into the stay table
        // and leaves the original. Each live entry gets flagged, but found lets just one event
        // through.
        for (auto [table, removals] : {std::pair{&m_Stay, &m_StayRemovals}, std::pair{&m_Plain, &m_PlainRemovals}})
        {
            Table::iterator entry = table->find(indexedKey->second);
            if (FlagRemoved(*table, *removals, entry))
            {
                stored = entry->second;
                found = true;
            }
        }
        if (found)
            m_Events.push_back({pair.status, stored.trigger, stored.other});
    }
}

bool TriggerPairTables::WantsStay(const Collider& trigger, const Collider& other)
{
    // One interested object is enough, be it a collider's own or the one its body sits on.
    return TriggerPairHandlesStay(trigger.GetGameObjectPtr()) || TriggerPairHandlesStay(other.GetGameObjectPtr()) ||
           TriggerPairHandlesStay(TriggerPairBodyObject(other)) || TriggerPairHandlesStay(TriggerPairBodyObject(trigger));
}

void TriggerPairTables::DispatchTriggerMessages()
{
    // Handlers may disable colliders (their later events are skipped) but not destroy them now.
    for (size_t i = 0; i < m_Events.size(); ++i)
    {
        // A copy, so the event stays intact if a handler's call changes m_Events.
        const Event event = m_Events[i];
        if (event.trigger == nullptr || event.other == nullptr || event.trigger->GetShape() == nullptr || event.other->GetShape() == nullptr)
            continue;
        const Key key = KeyOf(*event.trigger->GetShape(), *event.other->GetShape());
        const BuiltinMessage* message = nullptr;
        // The tables change before the message goes out, so a handler that asks about the pair
        // sees its new state.
        if (event.status == physx::kPxPairNotifyTouchLost)
        {
            message = &kOnTriggerExit;
            FlagRemoved(m_Stay, m_StayRemovals, m_Stay.find(key));
            FlagRemoved(m_Plain, m_PlainRemovals, m_Plain.find(key));
        }
        else if (event.status == physx::kPxPairNotifyTouchFound)
        {
            message = &kOnTriggerEnter;
            Enter(WantsStay(*event.trigger, *event.other) ? m_Stay : m_Plain, *event.trigger, *event.other);
        }
        if (message != nullptr)
            SendTriggerMessage(*event.trigger, *event.other, *message);
    }
    m_Events.clear();
}

void TriggerPairTables::DispatchTriggerStayMessages()
{
    // Handlers may flag entries or add pairs meanwhile, as std::map keeps iterators valid on
    // insertion, but nothing may be erased before the loop ends. An added pair whose key sorts
    // after the current one is still visited in this pass.
    for (Table::iterator entry = m_Stay.begin(); entry != m_Stay.end(); ++entry)
    {
        Pair& pair = entry->second;
        if (pair.removed)
            continue;
        // A collider whose shape was remade since entry no longer matches the stored serial, so
        // the pair is retired without an exit message.
        if (TriggerPairHasShape(*pair.trigger, entry->first.trigger) && TriggerPairHasShape(*pair.other, entry->first.other))
            SendTriggerMessage(*pair.trigger, *pair.other, kOnTriggerStay);
        else
            FlagRemoved(m_Stay, m_StayRemovals, entry);
    }
}

// Take a trigger with no body and a collider whose body sits on another game object: the trigger
// gets the collider and the body gets the trigger, two messages. If that collider is itself a
// trigger, it gets one too, making three.
void TriggerPairTables::SendTriggerMessage(Collider& trigger, Collider& other, const BuiltinMessage& message)
{
    TriggerPairSend(trigger, other, message);
    Rigidbody* otherBody = other.GetRigidbody();
    if (otherBody != nullptr)
        TriggerPairSend(*otherBody, trigger, message);
    else
        TriggerPairSend(other, trigger, message);
    if (otherBody != nullptr && otherBody->GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        TriggerPairSend(other, trigger, message);
    Rigidbody* triggerBody = trigger.GetRigidbody();
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
        TriggerPairSend(*triggerBody, other, message);
}

void TriggerPairTables::Purge(Table& table, std::vector<Key>& removals)
{
    for (const Key& key : removals)
    {
        Table::iterator entry = table.find(key);
        // A pair flagged and then entered again is live, so it stays although its key is queued.
        // If it was flagged once more, its key is queued twice and the second find meets the end.
        if (entry != table.end() && entry->second.removed)
            table.erase(entry);
    }
    removals.clear();
}

void TriggerPairTables::PurgeRemovedTriggerPairs()
{
    Purge(m_Stay, m_StayRemovals);
    Purge(m_Plain, m_PlainRemovals);
}

void TriggerPairTables::Clear()
{
    m_Stay.clear();
    m_Plain.clear();
    m_StayRemovals.clear();
    m_PlainRemovals.clear();
    m_Events.clear();
    m_LiveKeysByShapes.clear();
}

template<class Predicate>
void TriggerPairTables::ForgetWhere(Predicate predicate)
{
    // Flagged entries are passed over before the predicate runs, as it may follow the stored
    // collider pointers.
    for (auto [table, removals] : {std::pair{&m_Plain, &m_PlainRemovals}, std::pair{&m_Stay, &m_StayRemovals}})
        for (Table::iterator entry = table->begin(); entry != table->end(); ++entry)
            if (!entry->second.removed && predicate(entry->second))
                FlagRemoved(*table, *removals, entry);
}

// Has to run before a collider is destroyed, since later passes follow the pointers of live pairs.
void TriggerPairTables::ForgetPairsOfCollider(const Collider* collider)
{
    if (collider != nullptr)
        ForgetWhere([collider](const Pair& pair) { return pair.trigger == collider || pair.other == collider; });
}

void TriggerPairTables::ForgetPairsOfBody(const Rigidbody* body)
{
    if (body != nullptr)
        ForgetWhere([body](const Pair& pair) { return pair.trigger->GetRigidbody() == body || pair.other->GetRigidbody() == body; });
}

template<class Predicate>
void TriggerPairTables::StayWantedWhere(Predicate predicate)
{
    // The plain entry stays, so the pair is then live in both tables. Only m_Stay is written,
    // which leaves this loop over m_Plain undisturbed.
    for (const auto& [key, pair] : m_Plain)
    {
        if (pair.removed || pair.trigger == nullptr || pair.other == nullptr || !predicate(pair))
            continue;
        if (pair.trigger->GetShape() != nullptr && pair.other->GetShape() != nullptr)
            Enter(m_Stay, *pair.trigger, *pair.other);
    }
}

void TriggerPairTables::StayWantedForCollider(const Collider* collider)
{
    if (collider != nullptr)
        StayWantedWhere([collider](const Pair& pair) { return pair.trigger == collider || pair.other == collider; });
}

void TriggerPairTables::StayWantedForBody(const Rigidbody* body)
{
    if (body != nullptr)
        StayWantedWhere([body](const Pair& pair) { return pair.trigger->GetRigidbody() == body || pair.other->GetRigidbody() == body; });
}

bool TriggerPairTables::HasLivePair(const Table& table, const Collider& trigger, const Collider& other)
{
    // Without both shapes there is no key to look up, so the answer is false even if an entry
    // remains.
    if (trigger.GetShape() == nullptr || other.GetShape() == nullptr)
        return false;
    Table::const_iterator entry = table.find(KeyOf(*trigger.GetShape(), *other.GetShape()));
    return entry != table.end() && !entry->second.removed;
}

bool TriggerPairTables::HasStayPair(const Collider& trigger, const Collider& other) const
{
    return HasLivePair(m_Stay, trigger, other);
}

bool TriggerPairTables::HasPlainPair(const Collider& trigger, const Collider& other) const
{
    return HasLivePair(m_Plain, trigger, other);
}
