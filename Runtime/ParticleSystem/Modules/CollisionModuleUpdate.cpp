// One collision step: the surfaces found for the particles become bounces, collision
// sub-emitter requests, events and kills.
#include <cmath>
#include <limits>

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleCollisionRecords.h"
#include "Runtime/ParticleSystem/ParticleMessages.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"

namespace
{
// Moves along a surface closer than this to parallel are not collisions.
constexpr float kParallelLimit = 1.1920929e-7f;

Vector3f ParticleVector(const dynamic_array<float> (&axes)[3], size_t i)
{
    return Vector3f(axes[0][i], axes[1][i], axes[2][i]);
}

void SetParticleVector(dynamic_array<float> (&axes)[3], size_t i, const Vector3f& value)
{
    axes[0][i] = value.x;
    axes[1][i] = value.y;
    axes[2][i] = value.z;
}

// Mirrors about the surface, loses the dampened share and keeps `bounce` of the normal part.
Vector3f Reflect(const Vector3f& value, const Vector3f& normal, float dampen, float bounce)
{
    // The normal must have length 1. For (3, -4, 0) on a floor facing up, with dampen 0.5 and
    // bounce 0.25, mirrored is (1.5, 2, 0) and the result (1.5, 0.5, 0); a bounce of 0 would leave
    // only the slide.
    const Vector3f mirrored = (1.0f - dampen) * (value - 2.0f * Dot(value, normal) * normal);
    return mirrored - (1.0f - bounce) * Dot(normal, mirrored) * normal;
}
}

// Runs in three stages: choose the query window, fill one result per particle, then respond to the
// results. An empty range returns early and leaves the query budget and start as they were.
void CollisionModule::Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, float dt)
{
    const size_t count = particles.GetParticleCount();
    if (from >= count)
        return;
    particles.SetUsesCollisionEvents(m_CollisionMessages);
    const size_t budget = state.collisionQueryBudget > 0 ? static_cast<size_t>(state.collisionQueryBudget) : 0;
    // Continues where the previous window ended and goes back to from once past the last particle:
    // with 100 particles and a budget of 30 at each step, the windows start at 0, 30, 60, 90 and
    // then 0 again.
    const size_t start = state.collisionQueryStart < count ? std::max<size_t>(state.collisionQueryStart, from) : from;
    dynamic_array<ParticleCollisionResult> results(kMemTempAlloc);
    // Indexed by particle, not by offset from from; the entries below from stay uninitialised and
    // must not be read.
    results.resize_uninitialized(count);
    size_t queried = 0;
    if (m_Type == kParticleCollisionPlanes)
        FindPlaneSurfaces(state, particles, from, results.data());
    else
        queried = FindWorldSurfaces(settings, state, particles, from, start, budget, dt, results.data());
    state.collisionQueryStart = start + budget;
    // Planes use no queries and keep the budget. A world step without the cache sweeps every
    // particle and can exceed it, so the rest is held at 0 instead of wrapping.
    state.collisionQueryBudget = budget > queried ? static_cast<int64_t>(budget - queried) : 0;
    RespondToCollisions(settings, state, particles, from, dt, results);
    if (particles.UsesCollisionEvents())
        SortCollisionEvents(particles.collisionEvents);
}

void CollisionModule::RespondToCollisions(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from,
                                          float dt, dynamic_array<ParticleCollisionResult>& results)
{
    const bool world = m_Type == kParticleCollisionWorld;
    // Squared once here, so that the loop can compare squared speeds without a square root.
    const float minKill = m_MinKillSpeed * m_MinKillSpeed;
    const float maxKill = m_MaxKillSpeed * m_MaxKillSpeed;
    size_t count = particles.GetParticleCount();
    // The loop has no increment of its own: i moves on only when the particle in its slot stays.
    for (size_t i = from; i < count;)
    {
        const ParticleCollisionResult result = results[i];
        if (result.distance == std::numeric_limits<float>::max())
        {
            ++i;
            continue;
        }
        const Vector3f& n = result.normal;
        const Vector3f position = ParticleVector(particles.position, i);
        const Vector3f v = ParticleVector(particles.velocity, i) + ParticleVector(particles.animatedVelocity, i);
        const float radius = ParticleCollisionRadius(particles, i, m_RadiusScale);
        Vector3f contact;
        bool touches = false;
        if (world)
        {
            const Vector3f move = v * dt;
            const Vector3f previous = position - move;
            const float along = Dot(n, move);
            // Bit 0 is set only by a sweep without the cache, which covers just this step's move.
            // With the cache, rays are longer than the move or come from another particle, so the
            // hit must be approached and fall within t = 0..1.
            const bool exact = (result.packedID & 1) != 0;
            if (std::fabs(along) >= kParallelLimit && (along < 0.0f || exact))
            {
                // Solves for the moment the particle's centre is radius away from the plane. With
                // a floor at y = 0, radius 0.5, previous y = 2 and a move of -3, t is 0.5 and the
                // contact y = 0.5; the contact is thus the centre, not the point on the surface.
                const float t = -(result.distance + Dot(n, previous) - radius) / along;
                touches = exact || (t >= 0.0f && t <= 1.0f);
                contact = previous + move * t;
            }
        }
        else
        {
            const float s = result.distance + Dot(n, position);
            const float along = Dot(n, v);
            if (s <= radius && std::fabs(along) >= kParallelLimit)
            {
                touches = true;
                // Slides the centre along the velocity until it is radius above the plane: at s =
                // -0.2, radius 0.5 and along = -2 the factor is -0.35, which lifts it by 0.7 to
                // 0.5.
                contact = position + v * (-(s - radius) / along);
            }
        }
        if (!touches)
        {
            ++i;
            continue;
        }
        Respond(settings, state, particles, i, contact, n, v, result.packedID >> 1, result.otherID);
        // This is the speed before the bounce; dampen and bounce do not affect the kill test. The
        // age, however, already includes the energy loss added by Respond.
        const float speed2 = SqrMagnitude(v);
        if (particles.agePercent[i] > 100.0f || speed2 < minKill || speed2 > maxKill)
        {
            // The last particle's result is copied here before KillParticle changes count, and i
            // stays, so that the slot is examined again with the matching result.
            results[i] = results[count - 1];
            KillParticle(settings, state, particles, i, count);
            continue;
        }
        ++i;
    }
    particles.Resize(count);
}

void CollisionModule::Respond(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t i,
                              const Vector3f& contact, const Vector3f& normal, const Vector3f& velocity, int32_t colliderID,
                              int32_t otherID)
{
    // Three draws per collision whatever the curves' modes, at time 0.
    const float bounce = m_Bounce.Evaluate(0.0f, ParticleRandomFraction(m_Random.Next()));
    const float energy = m_EnergyLossOnCollision.Evaluate(0.0f, ParticleRandomFraction(m_Random.Next()));
    const float dampen = m_Dampen.Evaluate(0.0f, ParticleRandomFraction(m_Random.Next()));
    const Vector3f position = ParticleVector(particles.position, i);
    // Reflects the part of the move beyond the contact, so the particle ends on the outer side
    // instead of stopping at the surface.
    SetParticleVector(particles.position, i, contact + Reflect(position - contact, normal, dampen, bounce));
    // The total velocity is reflected, but only the particle's own part is stored. With a total of
    // -4, of which -1 is animated, a full bounce gives 4 and stores 5, so that the sum is 4 again.
    SetParticleVector(particles.velocity, i, Reflect(velocity, normal, dampen, bounce) - ParticleVector(particles.animatedVelocity, i));
    const dynamic_array<SubEmitterEntry>& collisions = state.subEmitterFrame.tables[kSubEmitterCollision];
    for (size_t j = 0; j < collisions.size(); ++j)
    {
        // A new state for each request, so that no emission progress carries over between
        // collisions or sub-emitters.
        EmissionState fresh;
        QueueSubEmitterRequest(fresh, collisions[j], settings, state, particles, kSubEmitterCollision, static_cast<int32_t>(j), i, 0.0001f,
                               0.0001f, 1.0f);
    }
    // Energy loss is a share of the whole lifetime: 0.25 adds 25 points of age. The caller does
    // the killing.
    particles.agePercent[i] += energy * 100.0f;
    if (!particles.UsesCollisionEvents() || colliderID == 0)
        return;
    ParticleCollisionEvent event{contact, normal, velocity, colliderID, otherID};
    if (settings.moveWithTransform)
    {
        // Events are reported in world space; the contact takes the translation too, the two
        // directions do not.
        event.position = state.localToWorld.MultiplyPoint3(contact);
        event.normal = state.localToWorld.MultiplyVector3(normal);
        event.velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    particles.collisionEvents.push_back(event);
}
