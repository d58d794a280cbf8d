// The scene's ray casts: which shapes a cast may hit (layer mask, triggers by the trigger mode,
// bodies that detect collisions) and the hits it answers with. The buffers are reserved once and
// reused; the all-hits list is overwritten by the next all-hits cast.
#pragma once

#include <cstdint>

#include "Platform/PhysX/PxQueryFiltering.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace physx
{
class PxScene;
}

// The rules every cast filters shapes by: none for triggers unless they are hit, for bodies that
// detect no collisions and for layers outside the mask; none after for hits at distance 0 (a ray
// starting inside a shape does not report it).
class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(physx::PxQueryHitType hitType, int32_t layerMask, bool hitTriggers)
        : m_HitType(hitType), m_LayerMask(layerMask), m_HitTriggers(hitTriggers)
    {
    }
    physx::PxQueryHitType preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                    const physx::PxRigidActor* actor) override;
    physx::PxQueryHitType postFilter(const physx::PxFilterData& filterData, const physx::PxQueryRaycastHit& hit) override;

private:
    physx::PxQueryHitType m_HitType;
    int32_t m_LayerMask;
    bool m_HitTriggers;
};

class PhysicsQueries
{
public:
    static constexpr uint32_t kBufferHits = 128;
    // Trigger modes: 0 the settings' choice, 1 ignore triggers, 2 hit triggers; others act as 0.
    static bool ResolveHitTriggers(int32_t triggerMode, bool queriesHitTriggers);

    PhysicsQueries();

    bool RaycastTest(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask,
                     bool hitTriggers);
    // The closest hit; the out record is left alone without one.
    bool Raycast(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask,
                 bool hitTriggers, RaycastHit& outHit);
    // Every hit in the order found, unsorted and unlimited.
    const dynamic_array<RaycastHit>& RaycastAll(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction, float distance,
                                                int32_t layerMask, bool hitTriggers);
    // Up to capacity shapes in the box (static ones, and dynamic ones when asked) that the cast
    // filter's rules accept, found by their bounds.
    void CollectCollidersInBox(physx::PxScene& scene, const Vector3f& centre, const Vector3f& halfExtents, int32_t capacity,
                               int32_t layerMask, bool hitTriggers, bool includeDynamic, dynamic_array<physx::PxShape*>& outShapes);

private:
    dynamic_array<physx::PxQueryRaycastHit> m_RaycastTouches;
    dynamic_array<RaycastHit> m_Results;
    dynamic_array<physx::PxOverlapHit> m_OverlapTouches;
};
