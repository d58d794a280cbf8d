/*
 * Answers scene ray casts through the physics manager, and sweeps particle spheres against
 * collider shapes with the kit's geometry queries. The particle functions work in narrowing
 * stages: one box around all particles limits the colliders, a box per segment limits the targets,
 * and the exact sphere sweep runs on what is left. Poses and bounds of the targets are computed
 * once per call and held in temporary arrays, so nothing is kept between calls. SweepParticles
 * reports the nearest contact of a moving particle, while TestParticlesInColliders answers yes or
 * no.
 */
#include "Runtime/Physics/PhysXRaycast.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxGeometryQuery.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Widens the boxes a little so that rounding in the box test does not drop a contact the exact
// sweep would find.
constexpr float kParticleBoundsMargin = 1e-5f;
// Compared with squared lengths, so it stands for a length of 1e-6; at or below it a segment
// counts as a point.
constexpr float kParticleMinSquaredLength = 1e-12f;

physx::PxVec3 ParticleVec(const float v[3])
{
    return physx::PxVec3(v[0], v[1], v[2]);
}

physx::PxVec3 ParticleMin(const physx::PxVec3& a, const physx::PxVec3& b)
{
    return physx::PxVec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

physx::PxVec3 ParticleMax(const physx::PxVec3& a, const physx::PxVec3& b)
{
    return physx::PxVec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// The comparisons include equality, so boxes that share just a face count as touching: a maximum
// of 1 against a minimum of 1 passes on that axis.
bool ParticleBoundsTouch(const physx::PxBounds3& a, const physx::PxBounds3& b)
{
    return a.minimum.x <= b.maximum.x && a.maximum.x >= b.minimum.x && a.minimum.y <= b.maximum.y && a.maximum.y >= b.minimum.y &&
           a.minimum.z <= b.maximum.z && a.maximum.z >= b.minimum.z;
}

physx::PxBounds3 ParticleGrow(physx::PxBounds3 bounds, float margin)
{
    const physx::PxVec3 grow(margin, margin, margin);
    bounds.minimum = bounds.minimum - grow;
    bounds.maximum = bounds.maximum + grow;
    return bounds;
}

// One particle's segment bounds, grown by its radius.
physx::PxBounds3 ParticleSegmentBounds(const ParticleSegment& particle)
{
    const physx::PxVec3 start = ParticleVec(particle.start), end = ParticleVec(particle.end);
    return ParticleGrow(physx::PxBounds3{ParticleMin(start, end), ParticleMax(start, end)}, particle.radius);
}

// All particles' bounds, grown by the largest radius and the margin.
physx::PxBounds3 ParticleAllBounds(const ParticleSegment* particles, int32_t count)
{
    // The box is seeded with the first particle's start, so count must be at least 1; both callers
    // return earlier for smaller counts.
    physx::PxBounds3 bounds{ParticleVec(particles[0].start), ParticleVec(particles[0].start)};
    float radius = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        for (const float* point : {particles[i].start, particles[i].end})
        {
            bounds.minimum = ParticleMin(bounds.minimum, ParticleVec(point));
            bounds.maximum = ParticleMax(bounds.maximum, ParticleVec(point));
        }
        // One radius serves the whole box, which may thus be larger than the union of the single
        // segment boxes but never smaller.
        radius = std::max(radius, particles[i].radius);
    }
    return ParticleGrow(bounds, radius + kParticleBoundsMargin);
}

// A shape with its world pose and grown world bounds, computed once so the loops over particles
// need not ask the kit again. It holds good while the shape stays where it is, here for the length
// of one call.
struct ParticleTarget
{
    physx::PxShape* shape;
    physx::PxTransform pose;
    physx::PxBounds3 bounds;
};

ParticleTarget ParticleTargetOf(physx::PxShape& shape)
{
    // The shape's local pose is relative to its actor, so the two are combined into a world pose.
    // The shape must be attached to an actor.
    const physx::PxTransform pose = shape.getActor()->getGlobalPose().transform(shape.getLocalPose());
    return {&shape, pose, ParticleGrow(physx::PxGeometryQuery::getWorldBounds(shape.getGeometry().any(), pose), kParticleBoundsMargin)};
}

// The particle's sphere swept over its segment (a zero-length one straight up) against the target.
bool ParticleSweep(const ParticleSegment& particle, const ParticleTarget& target, physx::PxRaycastHit& hit)
{
    const physx::PxVec3 start = ParticleVec(particle.start);
    const physx::PxVec3 move = ParticleVec(particle.end) - start;
    const float squared = move.dot(move);
    const float length = squared > kParticleMinSquaredLength ? std::sqrt(squared) : 0.0f;
    // The kit wants a unit direction even for a zero-length sweep, which then acts as an overlap
    // test at the start point; dividing by that length is avoided by using up.
    const physx::PxVec3 direction = length > 0.0f ? move * (1.0f / length) : physx::PxVec3(0.0f, 1.0f, 0.0f);
    // The kit's sphere needs a positive radius, so a particle of radius 0 is swept as a sphere of
    // 1e-6.
    return physx::PxGeometryQuery::sweep(direction, length, physx::PxSphereGeometry(std::max(particle.radius, 1e-6f)),
                                         physx::PxTransform(start), target.shape->getGeometry().any(), target.pose, hit) != 0;
}
}

// Returns false when no manager is installed, and outHit is then left as the caller passed it.
bool PhysXRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                           RaycastHit& outHit)
{
    PhysicsManager* manager = TryGetPhysicsManager();
    return manager != nullptr && manager->Raycast(origin, direction, outHit, layerMask, triggerMode, distance);
}

void PhysXRaycast::RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                              std::vector<RaycastHit>& outHits)
{
    outHits.clear();
    PhysicsManager* manager = TryGetPhysicsManager();
    if (manager == nullptr)
        return;
    // The manager hands out a reference to its own list; copying it gives the caller hits that do
    // not depend on that list.
    const dynamic_array<RaycastHit>& hits = manager->RaycastAll(origin, direction, layerMask, triggerMode, distance);
    outHits.assign(hits.begin(), hits.end());
}

// The body's game object wins over the collider's: a hit on a child collider of a compound body
// yields the object that carries the Rigidbody.
GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    Rigidbody* body = hit.collider->GetRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : hit.collider->GetGameObjectPtr();
}

// Writes at most one hit per particle, packed in rising particle order, and returns how many were
// written; outHits needs room for count entries. With three particles of which 0 and 2 hit, it
// returns 2 and the entries carry particleIndex 0 and 2.
int32_t PhysXRaycast::SweepParticles(const ParticleSegment* particles, int32_t count, ParticleSweepHit* outHits, int32_t layerMask,
                                     int32_t triggerMode, int32_t colliderCapacity, bool includeDynamic, bool sweepMode)
{
    PhysicsManager* manager = TryGetPhysicsManager();
    if (colliderCapacity <= 0 || count <= 0 || manager == nullptr)
        return 0;
    const physx::PxBounds3 bounds = ParticleAllBounds(particles, count);
    dynamic_array<physx::PxShape*> shapes(kMemTempAlloc);
    // The query takes a centre and half extents: a box from 1 to 5 on one axis becomes centre 3
    // and half extent 2.
    const Vector3f centre = FromPx((bounds.minimum + bounds.maximum) * 0.5f);
    const Vector3f half = FromPx((bounds.maximum - bounds.minimum) * 0.5f);
    manager->CollectCollidersInBox(centre, half, colliderCapacity, layerMask, triggerMode, includeDynamic, shapes);
    dynamic_array<ParticleTarget> targets(kMemTempAlloc);
    for (physx::PxShape* shape : shapes)
        targets.push_back(ParticleTargetOf(*shape));

    int32_t written = 0;
    for (int32_t j = 0; j < count; ++j)
    {
        const ParticleSegment& particle = particles[j];
        const physx::PxVec3 start = ParticleVec(particle.start);
        const physx::PxVec3 move = ParticleVec(particle.end) - start;
        const physx::PxBounds3 segment = ParticleSegmentBounds(particle);
        // Particles that have not moved and those whose box meets no target are skipped without an
        // entry in outHits.
        if (move.dot(move) <= kParticleMinSquaredLength ||
            std::none_of(targets.begin(), targets.end(), [&](const ParticleTarget& target) { return ParticleBoundsTouch(segment, target.bounds); }))
            continue;
        bool found = false;
        physx::PxRaycastHit nearest;
        Collider* nearestCollider = nullptr;
        for (const ParticleTarget& target : targets)
        {
            physx::PxRaycastHit hit;
            if (!ParticleBoundsTouch(segment, target.bounds) || !ParticleSweep(particle, target, hit))
                continue;
            Collider* collider = static_cast<Collider*>(target.shape->userData);
            // In sweepMode a distance of 0, or an overlap reported as a negative distance above
            // -1, still counts. Otherwise the distance must be positive, so a particle that starts
            // in contact at distance 0 gets no hit from that target.
            const bool accepted = sweepMode ? hit.distance > -1.0f : hit.distance > 0.0f;
            // A trigger gives no hit here, whatever triggerMode the shapes were collected with.
            if (!accepted || collider == nullptr || (collider->SupportsIsTrigger() && collider->GetIsTrigger()))
                continue;
            const physx::PxVec3 fromStart = hit.position - start;
            // Nearest means the contact point closest to the segment's start, not the shortest
            // travel. Squared lengths are enough to compare, and on a tie the earlier target
            // stays.
            if (!found || fromStart.dot(fromStart) < (nearest.position - start).dot(nearest.position - start))
            {
                found = true;
                nearest = hit;
                nearestCollider = collider;
            }
        }
        if (!found)
            continue;
        physx::PxVec3 point = nearest.position, normal = nearest.normal;
        if (nearest.distance <= 0.0f)
        {
            // Starting inside: pushed out from the contact towards the particle's centre.
            const physx::PxVec3 away = start - nearest.position;
            // With the start at height 1, a contact at 0.9 and radius 0.5, the normal is up and
            // the point becomes 1 - 0.5 = 0.5. If the contact coincides with the centre there is
            // no direction to take, so up is used.
            const float length = away.magnitude();
            normal = length > 1e-5f ? away * (1.0f / length) : physx::PxVec3(0.0f, 1.0f, 0.0f);
            point = start - normal * particle.radius;
        }
        ParticleSweepHit& out = outHits[written++];
        out.particleIndex = j;
        out.point[0] = point.x, out.point[1] = point.y, out.point[2] = point.z;
        out.normal[0] = normal.x, out.normal[1] = normal.y, out.normal[2] = normal.z;
        out.colliderInstanceID = nearestCollider->GetInstanceID();
        Rigidbody* body = nearestCollider->GetRigidbody();
        // Without a body the collider's own ID is stored in the body field, so the two IDs are
        // then equal.
        out.bodyInstanceID = body != nullptr ? body->GetInstanceID() : nearestCollider->GetInstanceID();
    }
    return written;
}

// Writes 0 or 1 for each particle. Unlike SweepParticles it also tests particles that have not
// moved, as an overlap at their start, and it does not filter out triggers.
void PhysXRaycast::TestParticlesInColliders(const ParticleSegment* particles, uint8_t* results, int32_t count, Collider* const* colliders,
                                            int32_t colliderCount)
{
    if (count <= 0)
        return;
    const physx::PxBounds3 bounds = ParticleGrow(ParticleAllBounds(particles, count), kParticleBoundsMargin);
    dynamic_array<ParticleTarget> targets(kMemTempAlloc);
    for (int32_t i = 0; i < colliderCount; ++i)
    {
        Collider* collider = colliders[i];
        // The shape is dereferenced below, so colliders without one are passed over, as are null
        // entries and inactive objects.
        if (collider == nullptr || collider->GetShape() == nullptr || collider->GetGameObjectPtr() == nullptr ||
            !collider->GetGameObject().IsActive())
            continue;
        const ParticleTarget target = ParticleTargetOf(*collider->GetShape());
        if (ParticleBoundsTouch(bounds, target.bounds))
            targets.push_back(target);
    }
    for (int32_t j = 0; j < count; ++j)
    {
        results[j] = 0;
        const physx::PxBounds3 segment = ParticleSegmentBounds(particles[j]);
        for (const ParticleTarget& target : targets)
        {
            physx::PxRaycastHit hit;
            if (ParticleBoundsTouch(segment, target.bounds) && ParticleSweep(particles[j], target, hit))
            {
                // One hit settles the answer, so the remaining targets are not swept.
                results[j] = 1;
                break;
            }
        }
    }
}

void InstallPhysicsRaycast()
{
    // An interface that is already installed is kept, so a second call changes nothing.
    if (GetRaycastInterface() == nullptr)
        SetRaycastInterface(VORNA_NEW(PhysXRaycast, kMemPhysics)());
}

void RemovePhysicsRaycast()
{
    IRaycast* raycast = GetRaycastInterface();
    // Cleared before the deletion so that GetRaycastInterface does not hand out a deleted object.
    SetRaycastInterface(nullptr);
    VORNA_DELETE(raycast, kMemPhysics);
}
