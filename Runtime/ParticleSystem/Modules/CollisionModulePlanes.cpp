// Collision with the module's planes: their world form before the job, their local form in
// it, and each particle's first touched plane.
#include <limits>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleCollisionRecords.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Divides normal and distance by the same length, so the plane itself does not move: (0, 2, 0)
// with -6 becomes (0, 1, 0) with -3, still y = 3. A zero normal is left as it is.
void NormalizePlane(CollisionPlane& plane)
{
    const float length = Magnitude(plane.normal);
    if (length > 0.0f)
    {
        plane.normal = plane.normal / length;
        plane.distance /= length;
    }
}
}

void CollisionModule::PrepareCollisionPlanes(PlaybackState& state) const
{
    state.collisionPlanes.clear();
    for (const PPtr<Object>& slot : m_Planes)
    {
        Object* object = slot.Get();
        // Skipped slots leave no gap, so an index into collisionPlanes is not a slot number.
        if (object == nullptr || !object->IsDerivedFromClassID(Transform::kClassID))
            continue;
        const Transform& transform = *static_cast<Transform*>(object);
        CollisionPlane plane;
        plane.normal = RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        // Chosen so that Dot(normal, p) + distance is the signed height over the plane: a
        // transform at y = 3 facing up gives -3, and a point at y = 5 is 2 above.
        plane.distance = -Dot(plane.normal, transform.GetPosition());
        plane.transformID = transform.GetInstanceID();
        NormalizePlane(plane);
        state.collisionPlanes.push_back(plane);
    }
}

// Converts the planes in place, so it must run once for each PrepareCollisionPlanes; a second run
// would transform them again.
void CollisionModule::PlanesToLocalSpace(const PlaybackSettings& settings, PlaybackState& state) const
{
    if (m_Type != kParticleCollisionPlanes || !settings.moveWithTransform)
        return;
    for (CollisionPlane& plane : state.collisionPlanes)
    {
        Vector3f normal = state.worldToLocal.MultiplyVector3(plane.normal);
        const float length = Magnitude(normal);
        normal = length > 0.00001f ? normal / length : Vector3f(0.0f, 0.0f, 1.0f);
        // The point of the plane nearest the origin. It needs the old normal and distance, so it
        // is taken before either is overwritten.
        const Vector3f point = state.worldToLocal.MultiplyPoint3(plane.normal * -plane.distance);
        plane.normal = normal;
        plane.distance = -Dot(normal, point);
        NormalizePlane(plane);
    }
}

void CollisionModule::FreeCollisionPlanes(PlaybackState& state)
{
    state.collisionPlanes.clear();
}

void CollisionModule::FindPlaneSurfaces(const PlaybackState& state, const ParticleArrays& particles, size_t from,
                                        ParticleCollisionResult* results) const
{
    const size_t count = particles.GetParticleCount();
    for (size_t i = from; i < count; ++i)
    {
        ParticleCollisionResult& result = results[i];
        // The largest float means "no surface" to RespondToCollisions; the normal stays unset in
        // that case.
        result.distance = std::numeric_limits<float>::max();
        result.packedID = 0;
        result.otherID = 0;
        const Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        const float radius = ParticleCollisionRadius(particles, i, m_RadiusScale);
        for (const CollisionPlane& plane : state.collisionPlanes)
        {
            // The first plane in slot order wins, not the nearest, and a particle at any depth
            // behind a plane counts as touching it.
            if (Dot(plane.normal, position) + plane.distance > radius)
                continue;
            result.normal = plane.normal;
            result.distance = plane.distance;
            // The ID moves up one bit to leave bit 0 for the exact flag, which is 0 here; the
            // reader gets the ID back with >> 1.
            result.packedID = static_cast<int32_t>(static_cast<uint32_t>(plane.transformID) << 1) | (result.packedID & 1);
            result.otherID = plane.transformID;
            break;
        }
    }
}
