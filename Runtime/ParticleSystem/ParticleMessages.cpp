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

void SendCollisionMessages(const dynamic_array<ParticleCollisionEvent>& events, ParticleSystem& system)
{
    GameObject* own = system.GetGameObjectPtr();
    if (events.empty() || own == nullptr)
        return;
    int32_t handled = -1;
    for (const ParticleCollisionEvent& event : events)
    {
        if (event.otherID == handled)
            continue;
        Object* object = Object::IDToPointer(event.otherID);
        GameObject* other = nullptr;
        if (object != nullptr && object->IsDerivedFromClassID(GameObject::kClassID))
            other = static_cast<GameObject*>(object);
        else if (object != nullptr && object->IsDerivedFromClassID(Vorna::Component::kClassID))
            other = static_cast<Vorna::Component*>(object)->GetGameObjectPtr();
        if (other == nullptr)
            continue;
        MessageData toOwn = MessageData::FromPointer(kOnParticleCollision.parameterType, other);
        own->SendMessage(kOnParticleCollision, toOwn);
        MessageData toOther = MessageData::FromPointer(kOnParticleCollision.parameterType, own);
        other->SendMessage(kOnParticleCollision, toOther);
        handled = event.otherID;
    }
}

void SendTriggerMessages(ParticleSystem& system)
{
    if (GameObject* own = system.GetGameObjectPtr())
    {
        MessageData none;
        own->SendMessage(kOnParticleTrigger, none);
    }
    ParticleArrays& particles = system.GetParticles();
    size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count;)
    {
        if (particles.agePercent[i] >= 100.0f)
        {
            KillParticle(system.GetSettings(), system.GetState(), particles, i, count);
            continue;
        }
        ++i;
    }
    particles.Resize(count);
}

void ClearTriggerEventLists(ParticleArrays& particles)
{
    for (dynamic_array<uint32_t>& list : particles.triggerEvents)
        list.clear();
}
