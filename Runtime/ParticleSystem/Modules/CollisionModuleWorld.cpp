// Collision with the physics world: the particles of the step's window are swept through the
// 3D or 2D service, the rest are answered from the plane cache (Medium and Low).
#include <limits>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleCollisionRecords.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"
#include "Runtime/ParticleSystem/ParticlePhysicsLock.h"

namespace
{
void StorePoint(float out[3], const Vector3f& value)
{
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
}

}

// Works in three passes: build segments for the window, sweep them and store the hits as planes in
// simulation space, then, with the cache on, look up the particles outside the window. Only swept
// particles are counted in the return value, so cache answers cost no budget.
size_t CollisionModule::FindWorldSurfaces(const PlaybackSettings& settings, PlaybackState& state, const ParticleArrays& particles, size_t from,
                                          size_t start, size_t budget, float dt, ParticleCollisionResult* results)
{
    const size_t count = particles.GetParticleCount();
    const bool cached = m_Quality > 0;
    for (size_t i = from; i < count; ++i)
    {
        results[i].distance = std::numeric_limits<float>::max();
        // An exact answer has bit 0 set; the collider ID (bits 1..31) is -1 until a hit.
        results[i].packedID = cached ? -2 : -1;
        results[i].otherID = -1;
    }
    IRaycast* raycast = m_CollisionMode == kParticleCollision3D ? GetRaycastInterface() : nullptr;
    IPhysics2D* physics2D = m_CollisionMode == kParticleCollision2D ? GetPhysics2DManager() : nullptr;
    // With no physics service, each result keeps its "no surface" mark and no budget is used.
    if (raycast == nullptr && physics2D == nullptr)
        return 0;

    const size_t windowStart = cached ? start : from;
    // Quality 0 sweeps every particle whatever the budget. Otherwise, with 100 particles, start 60
    // and budget 30, particles 60 to 89 are swept; a budget of 0 gives an empty window.
    const size_t windowEnd = cached ? std::min(count, start + budget) : count;
    const size_t windowSize = windowEnd > windowStart ? windowEnd - windowStart : 0;
    // Cached rays have one length so that particles of a cell moving alike share the answer.
    const float rayLength = std::max(m_VoxelSize, 4.0f * m_VoxelSize);
    dynamic_array<ParticleSegment> segments(kMemTempAlloc);
    segments.resize_uninitialized(windowSize);
    for (size_t k = 0; k < windowSize; ++k)
    {
        const size_t i = windowStart + k;
        const Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        const Vector3f velocity(particles.velocity[0][i] + particles.animatedVelocity[0][i],
                                particles.velocity[1][i] + particles.animatedVelocity[1][i],
                                particles.velocity[2][i] + particles.animatedVelocity[2][i]);
        // The position already includes this step's move, so the segment's start is found by
        // stepping back along the total velocity.
        Vector3f previous = position - velocity * dt;
        Vector3f to = position;
        if (cached)
        {
            const Vector3f move = position - previous;
            const float length = Magnitude(move);
            // Keeps the direction and stretches or shortens the ray to the common length. A
            // particle at rest has no direction and gets a segment of zero length, which also
            // avoids dividing by zero.
            to = length > 0.0f ? previous + move * (rayLength / length) : previous;
        }
        if (settings.moveWithTransform)
        {
            // The physics services work in world space, so both ends are converted from a local
            // simulation.
            previous = state.localToWorld.MultiplyPoint3(previous);
            to = state.localToWorld.MultiplyPoint3(to);
        }
        StorePoint(segments[k].start, previous);
        StorePoint(segments[k].end, to);
        segments[k].radius = ParticleCollisionRadius(particles, i, m_RadiusScale);
    }

    dynamic_array<ParticleSweepHit> hits(kMemTempAlloc);
    hits.resize_uninitialized(windowSize + 1);
    int32_t hitCount = 0;
    if (raycast != nullptr)
    {
        // Dynamic colliders are asked for only at quality 0 and 1, and only when the setting
        // allows them.
        hitCount = raycast->SweepParticles(segments.data(), static_cast<int32_t>(windowSize), hits.data(), static_cast<int32_t>(m_CollidesWith.m_Bits),
                                           0, m_MaxCollisionShapes, m_CollidesWithDynamic && m_Quality < 2, m_InteriorCollisions);
    }
    else
    {
        dynamic_array<Particle2DCastRay> rays(kMemTempAlloc);
        rays.resize_uninitialized(windowSize);
        for (size_t k = 0; k < windowSize; ++k)
        {
            // The index is relative to the window, as the shared hit loop below expects from
            // either service.
            rays[k].particleIndex = static_cast<int32_t>(k);
            std::copy(segments[k].start, segments[k].start + 3, rays[k].start);
            std::copy(segments[k].end, segments[k].end + 3, rays[k].end);
            rays[k].radius = segments[k].radius;
        }
        // Held until the end of this block, so that the 2D cast runs under the lock; building the
        // rays needs no lock.
        Mutex::AutoLock lock(GetParticle2DQueryLock());
        hitCount = physics2D->BatchCircleCast(rays.data(), static_cast<int32_t>(windowSize), hits.data(), m_CollidesWith.m_Bits,
                                              m_MaxCollisionShapes);
    }

    for (int32_t h = 0; h < hitCount; ++h)
    {
        const ParticleSweepHit& hit = hits[h];
        if (hit.particleIndex < 0 || static_cast<size_t>(hit.particleIndex) >= windowSize)
            continue;
        Vector3f point(hit.point[0], hit.point[1], hit.point[2]);
        Vector3f normal(hit.normal[0], hit.normal[1], hit.normal[2]);
        if (settings.moveWithTransform)
        {
            point = state.worldToLocal.MultiplyPoint3(point);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        // windowStart turns the window index back into a particle index. If a particle has several
        // hits, the last one stands.
        ParticleCollisionResult& result = results[windowStart + static_cast<size_t>(hit.particleIndex)];
        result.normal = normal;
        // Stores the hit as a plane through its point: a hit at y = 3 with normal (0, 1, 0) gives
        // -3. Both must already be in simulation space, as the response compares them with
        // particle positions.
        result.distance = -Dot(point, normal);
        // Replaces the ID but keeps bit 0 as set at the start, which tells the response whether to
        // test t.
        result.packedID = static_cast<int32_t>(static_cast<uint32_t>(hit.colliderInstanceID) << 1) | (result.packedID & 1);
        result.otherID = hit.bodyInstanceID;
        if (!cached)
            continue;
        const ParticleSegment& segment = segments[static_cast<size_t>(hit.particleIndex)];
        const float direction[3] = {segment.end[0] - segment.start[0], segment.end[1] - segment.start[1], segment.end[2] - segment.start[2]};
        const ParticleCollisionCacheValue value{{normal.x, normal.y, normal.z}, result.distance, hit.colliderInstanceID, hit.bodyInstanceID};
        // The key is the ray in world space while the stored plane is in simulation space, so a
        // lookup uses the plane without converting it.
        m_WorldCache.Insert(segment.start, direction, value, m_VoxelSize);
    }
    if (!cached)
        return windowSize;

    for (size_t i = from; i < count; ++i)
    {
        if (i == windowStart && windowSize > 0)
        {
            // Jumps over the window; the loop's own increment then lands on windowEnd. A swept
            // particle that hit nothing therefore keeps that answer and does not take one from the
            // cache.
            i = windowEnd - 1;
            continue;
        }
        Vector3f current;
        Vector3f velocity;
        GetParticleWorldState(settings, state, particles, i, current, velocity);
        float point[3];
        // Looks up from the position before the step, the same point that the swept segments start
        // at.
        StorePoint(point, current - velocity * dt);
        const float direction[3] = {velocity.x * dt, velocity.y * dt, velocity.z * dt};
        ParticleCollisionCacheValue value;
        // A cache miss leaves the particle without a surface for this step; it is swept only when
        // the window reaches it.
        if (!m_WorldCache.Find(point, direction, m_VoxelSize, value))
            continue;
        ParticleCollisionResult& result = results[i];
        result.normal = Vector3f(value.normal[0], value.normal[1], value.normal[2]);
        result.distance = value.distance;
        // Bit 0 stays clear, so the response accepts this plane only if the particle reaches it
        // within its own move.
        result.packedID = static_cast<int32_t>(static_cast<uint32_t>(value.colliderID) << 1);
        result.otherID = value.otherID;
    }
    return windowSize;
}
