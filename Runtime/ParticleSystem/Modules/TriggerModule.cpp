/*
 * Sorts particles into inside or outside a set of colliders once per step and acts on the state or
 * on its change. Update resolves the collider slots, builds one swept-sphere record per particle,
 * lets the 3D and then the 2D physics fill in the inside flag, and passes the records to
 * ApplyActions. Enter and exit come from comparing that flag with a bit per particle kept in
 * ParticleArrays since the previous step. Killing only sets the age to 100 percent, so indices
 * stay valid throughout.
 */
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleCollisionRecords.h"
#include "Runtime/ParticleSystem/ParticlePhysicsLock.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"

TriggerModule::TriggerModule()
    : ParticleSystemModule(false),
      m_Inside(kParticleOverlapKill),
      m_Outside(kParticleOverlapIgnore),
      m_Enter(kParticleOverlapIgnore),
      m_Exit(kParticleOverlapIgnore),
      m_RadiusScale(1.0f)
{
}

void TriggerModule::CheckConsistency()
{
    m_RadiusScale = RaiseModuleValue(m_RadiusScale, 0.01f);
}

namespace
{
constexpr int32_t kColliderClassID = 56;

void StoreTriggerPoint(float out[3], const Vector3f& value)
{
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
}
}

void TriggerModule::Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, float dt) const
{
    // These two lists describe the current step alone. They are emptied before the early return,
    // so no indices of an earlier step remain when there is nothing to test.
    particles.triggerEvents[kParticleTriggerInside].clear();
    particles.triggerEvents[kParticleTriggerOutside].clear();
    const size_t count = particles.GetParticleCount();
    if (from >= count || (m_Inside == kParticleOverlapIgnore && m_Outside == kParticleOverlapIgnore && m_Enter == kParticleOverlapIgnore &&
                          m_Exit == kParticleOverlapIgnore))
        return;
    // The previous inside state is kept only while enter or exit need it.
    const bool tracksInside = m_Enter == kParticleOverlapCallback || m_Exit != kParticleOverlapIgnore;
    // Switching the bits on starts them all at 0, meaning outside, so a particle already inside a
    // collider is recorded as entering on the first tracked step.
    particles.SetUsesParticleBits(tracksInside);

    int32_t ids[kMaxShapes];
    Collider* colliders[kMaxShapes];
    int32_t colliderCount = 0;
    for (int32_t slot = 0; slot < kMaxShapes; ++slot)
    {
        // The IDs keep all six slots, empty ones included, because the 2D lookup below takes the
        // whole array; the 3D colliders are packed instead.
        ids[slot] = m_CollisionShapes[slot].GetInstanceID();
        Object* object = Object::IDToPointer(ids[slot]);
        if (object == nullptr || !object->IsDerivedFromClassID(Vorna::Component::kClassID))
            continue;
        GameObject* gameObject = static_cast<Vorna::Component*>(object)->GetGameObjectPtr();
        // Colliders derive from Component alone; the physics module owns their type.
        if (Vorna::Component* collider = gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(kColliderClassID) : nullptr)
            colliders[colliderCount++] = reinterpret_cast<Collider*>(collider);
    }
    IRaycast* raycast = GetRaycastInterface();
    // A count of 0 skips the 3D test, which would otherwise call through the null interface, and
    // lets the branch without colliders apply.
    if (raycast == nullptr)
        colliderCount = 0;
    IPhysics2D* physics2D = GetPhysics2DManager();
    std::vector<Collider2D*> colliders2D;
    if (physics2D != nullptr)
        physics2D->GetCollidersFromInstanceIDs(ids, kMaxShapes, colliders2D);

    if (colliderCount == 0 && colliders2D.empty())
    {
        // Without colliders everything is outside: only leaving counts.
        for (size_t i = 0; i < count && particles.UsesParticleBits(); ++i)
        {
            if (!particles.GetParticleBit(i))
                continue;
            if (m_Exit == kParticleOverlapCallback)
                particles.triggerEvents[kParticleTriggerExit].push_back(static_cast<uint32_t>(i));
            else if (m_Exit == kParticleOverlapKill)
                particles.agePercent[i] = 100.0f;
        }
        // Cleared only after the scan has read them, so each departure counts once. The scan
        // starts at 0 rather than at from because this drops the bits of all particles.
        if (particles.UsesParticleBits())
            particles.ClearParticleBits();
        return;
    }

    const size_t tested = count - from;
    dynamic_array<Particle2DTriggerRecord> queries(kMemTempAlloc);
    queries.resize_uninitialized(tested);
    for (size_t k = 0; k < tested; ++k)
    {
        const size_t i = from + k;
        Vector3f current;
        Vector3f velocity;
        GetParticleWorldState(settings, state, particles, i, current, velocity);
        // Steps back along the velocity to get the start of the sweep: at x 10 with velocity 5 and
        // dt 0.1 the segment runs from 9.5 to 10. A fast particle is thus tested along its path,
        // not just at its end point.
        const Vector3f previous = current - velocity * dt;
        Particle2DTriggerRecord& query = queries[k];
        query.index = static_cast<int32_t>(i);
        StoreTriggerPoint(query.previous, previous);
        StoreTriggerPoint(query.current, current);
        query.radius = ParticleCollisionRadius(particles, i, m_RadiusScale);
        // The records start uninitialised, and with 2D colliders alone nothing else here sets the
        // flag before the query.
        query.inside = 0;
    }
    // The 3D pass comes first because it assigns the flag outright; after the 2D pass it would
    // overwrite the marks made there.
    if (colliderCount > 0)
    {
        dynamic_array<ParticleSegment> segments(kMemTempAlloc);
        segments.resize_uninitialized(tested);
        dynamic_array<uint8_t> inside(kMemTempAlloc);
        inside.resize_uninitialized(tested);
        for (size_t k = 0; k < tested; ++k)
        {
            std::copy(queries[k].previous, queries[k].previous + 3, segments[k].start);
            std::copy(queries[k].current, queries[k].current + 3, segments[k].end);
            segments[k].radius = queries[k].radius;
        }
        raycast->TestParticlesInColliders(segments.data(), inside.data(), static_cast<int32_t>(tested), colliders, colliderCount);
        for (size_t k = 0; k < tested; ++k)
            queries[k].inside = inside[k];
    }
    if (!colliders2D.empty())
    {
        Mutex::AutoLock lock(GetParticle2DQueryLock());
        physics2D->MarkParticlesInColliders(queries.data(), static_cast<int32_t>(tested), colliders2D.data(),
                                            static_cast<int32_t>(colliders2D.size()));
    }
    ApplyActions(particles, queries);
}

// Compares each record's new flag with the stored bit: bit 0 and inside is an enter, bit 1 and
// outside is an exit, and equal states are neither.
void TriggerModule::ApplyActions(ParticleArrays& particles, const dynamic_array<Particle2DTriggerRecord>& queries) const
{
    const auto each = [&](bool wantInside, auto&& action) {
        for (const Particle2DTriggerRecord& query : queries)
            if ((query.inside != 0) == wantInside)
                action(static_cast<size_t>(query.index));
    };
    const auto record = [&](int32_t list) { return [&particles, list](size_t i) { particles.triggerEvents[list].push_back(uint32_t(i)); }; };
    const auto kill = [&particles](size_t i) { particles.agePercent[i] = 100.0f; };
    if (m_Inside == kParticleOverlapCallback)
        each(true, record(kParticleTriggerInside));
    if (m_Outside == kParticleOverlapCallback)
        each(false, record(kParticleTriggerOutside));
    if (m_Enter == kParticleOverlapCallback)
        each(true, [&](size_t i) {
            if (!particles.GetParticleBit(i))
                particles.triggerEvents[kParticleTriggerEnter].push_back(uint32_t(i));
        });
    if (m_Exit == kParticleOverlapCallback || m_Exit == kParticleOverlapKill)
        each(false, [&](size_t i) {
            if (!particles.GetParticleBit(i))
                return;
            if (m_Exit == kParticleOverlapCallback)
                particles.triggerEvents[kParticleTriggerExit].push_back(uint32_t(i));
            else
                particles.agePercent[i] = 100.0f;
        });
    if (particles.UsesParticleBits())
    {
        // The new state may be stored only after enter and exit have read the old one. Done
        // earlier, bit and flag would agree and no transition would be found.
        for (const Particle2DTriggerRecord& query : queries)
            particles.SetParticleBit(static_cast<size_t>(query.index), query.inside != 0);
    }
    // Killing on enter needs no stored bit: a particle that has just entered is inside, so the
    // kill for everything inside covers it. That is why Update does not turn on tracking for it.
    if (m_Inside == kParticleOverlapKill || m_Enter == kParticleOverlapKill)
        each(true, kill);
    if (m_Outside == kParticleOverlapKill)
        each(false, kill);
}
