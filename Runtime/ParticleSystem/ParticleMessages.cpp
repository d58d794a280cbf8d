/*
 * Turns the collision and trigger events held in the particle arrays into script messages, then
 * removes the particles whose age has run out. Collision events must be sorted before they are
 * sent, because a repeated receiver is recognised only when its events lie next to each other. A
 * message may destroy the system, so both senders look it up by instance ID afterwards and return
 * false before touching it again.
 */
#include "Runtime/ParticleSystem/ParticleMessages.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"

void SortCollisionEvents(dynamic_array<ParticleCollisionEvent>& events)
{
    std::sort(events.begin(), events.end(),
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.otherID < b.otherID; });
}

namespace
{
// The live game object an event's other ID names (a game object, or a component's).
GameObject* GameObjectOfID(int32_t id)
{
    // An ID that no longer names an object, or names neither a game object nor a component, gives
    // null, and the caller skips the event.
    Object* object = Object::IDToPointer(id);
    if (object != nullptr && object->IsDerivedFromClassID(GameObject::kClassID))
        return static_cast<GameObject*>(object);
    if (object != nullptr && object->IsDerivedFromClassID(Vorna::Component::kClassID))
        return static_cast<Vorna::Component*>(object)->GetGameObjectPtr();
    return nullptr;
}
}

bool SendCollisionMessages(const dynamic_array<ParticleCollisionEvent>& events, ParticleSystem& system)
{
    GameObject* own = system.GetGameObjectPtr();
    if (events.empty() || own == nullptr)
        return true;
    // A script may destroy the system, its object or the other object from the message: each is
    // looked up again by its ID after every message, and the events (the system's) read by index.
    const int32_t systemID = system.GetInstanceID();
    const int32_t ownID = own->GetInstanceID();
    int32_t handled = -1;
    for (size_t i = 0; i < events.size(); ++i)
    {
        const int32_t otherID = events[i].otherID;
        // Relies on the sorted order: for IDs 7, 7, 9 the second 7 is skipped, so 7 and 9 get one
        // pair of messages each.
        if (otherID == handled)
            continue;
        GameObject* other = GameObjectOfID(otherID);
        if (other == nullptr)
            continue;
        MessageData toOwn = MessageData::FromPointer(kOnParticleCollision.parameterType, other);
        own->SendMessage(kOnParticleCollision, toOwn);
        if (Object::IDToPointer(systemID) == nullptr)
            return false;
        handled = otherID;
        // The first message may have destroyed either object: the other is the next receiver and
        // the system's own is its parameter, so both must still be alive.
        other = GameObjectOfID(otherID);
        if (other == nullptr || Object::IDToPointer(ownID) == nullptr)
            continue;
        MessageData toOther = MessageData::FromPointer(kOnParticleCollision.parameterType, own);
        other->SendMessage(kOnParticleCollision, toOther);
        if (Object::IDToPointer(systemID) == nullptr)
            return false;
    }
    return true;
}

bool SendTriggerMessages(ParticleSystem& system)
{
    if (GameObject* own = system.GetGameObjectPtr())
    {
        const int32_t systemID = system.GetInstanceID();
        MessageData none;
        own->SendMessage(kOnParticleTrigger, none);
        if (Object::IDToPointer(systemID) == nullptr)
            return false;
    }
    ParticleArrays& particles = system.GetParticles();
    size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count;)
    {
        // After a kill the index stays put, so the particle that now holds slot i is tested too.
        // The arrays get their new size once, after the loop.
        if (particles.agePercent[i] >= 100.0f)
        {
            KillParticle(system.GetSettings(), system.GetState(), particles, i, count);
            continue;
        }
        ++i;
    }
    particles.Resize(count);
    return true;
}

void ClearTriggerEventLists(ParticleArrays& particles)
{
    for (dynamic_array<uint32_t>& list : particles.triggerEvents)
        list.clear();
}
