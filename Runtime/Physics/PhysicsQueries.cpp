#include "Runtime/Physics/PhysicsQueries.h"

#include <cmath>

#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr float kQueriesLargestDistance = 3.4028235e38f;

float QueriesDistance(float distance)
{
    return distance == INFINITY ? kQueriesLargestDistance : distance;
}

RaycastHit QueriesHit(const physx::PxQueryRaycastHit& hit)
{
    RaycastHit result = RaycastHitFromKit(hit, *hit.shape);
    result.uv = Vector2f(hit.u, hit.v);
    return result;
}

// Collects every touch, batch by batch, into the result list.
class QueriesRaycastCallback : public physx::PxRaycastCallback
{
public:
    QueriesRaycastCallback(physx::PxQueryRaycastHit* buffer, physx::PxU32 capacity, dynamic_array<RaycastHit>& results)
        : PxRaycastCallback(buffer, capacity), m_Results(results)
    {
    }
    bool processTouches(const physx::PxQueryRaycastHit* buffer, physx::PxU32 count) override
    {
        for (physx::PxU32 i = 0; i < count; ++i)
            m_Results.push_back(QueriesHit(buffer[i]));
        return true;
    }

private:
    dynamic_array<RaycastHit>& m_Results;
};

// The cast filter's rules, collecting every accepted shape while there is room; the kit itself
// reports nothing.
class QueriesCollectingFilter : public CastFilter
{
public:
    QueriesCollectingFilter(int32_t layerMask, bool hitTriggers, int32_t capacity, dynamic_array<physx::PxShape*>& shapes)
        : CastFilter(physx::PxQueryHitType::kTouch, layerMask, hitTriggers), m_Capacity(size_t(capacity)), m_Shapes(shapes)
    {
    }
    physx::PxQueryHitType preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                    const physx::PxRigidActor* actor) override
    {
        if (CastFilter::preFilter(filterData, shape, actor) != physx::PxQueryHitType::kNone && m_Shapes.size() < m_Capacity)
            m_Shapes.push_back(const_cast<physx::PxShape*>(shape));
        return physx::PxQueryHitType::kNone;
    }

private:
    size_t m_Capacity;
    dynamic_array<physx::PxShape*>& m_Shapes;
};
}

physx::PxQueryHitType CastFilter::preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                            const physx::PxRigidActor* actor)
{
    if (shape->isTrigger() && !m_HitTriggers)
        return physx::PxQueryHitType::kNone;
    if (actor->isDynamic() && actor->userData != nullptr && !static_cast<const Rigidbody*>(actor->userData)->GetDetectCollisions())
        return physx::PxQueryHitType::kNone;
    if (PhysicsManager::IsPairIgnored(filterData, shape->getQueryFilterData()))
        return physx::PxQueryHitType::kNone;
    const uint32_t layer = shape->getQueryFilterData().word0 & 31u;
    return (uint32_t(m_LayerMask) & (1u << layer)) != 0 ? m_HitType : physx::PxQueryHitType::kNone;
}

physx::PxQueryHitType CastFilter::postFilter(const physx::PxFilterData&, const physx::PxQueryRaycastHit& hit)
{
    return hit.distance > 0.0f ? m_HitType : physx::PxQueryHitType::kNone;
}

bool PhysicsQueries::ResolveHitTriggers(int32_t triggerMode, bool queriesHitTriggers)
{
    return triggerMode == 1 ? false : triggerMode == 2 ? true : queriesHitTriggers;
}

PhysicsQueries::PhysicsQueries() : m_RaycastTouches(kMemPhysics), m_Results(kMemPhysics), m_OverlapTouches(kMemPhysics)
{
    m_RaycastTouches.resize(kBufferHits);
    m_OverlapTouches.resize(kBufferHits);
    m_Results.reserve(kBufferHits);
}

bool PhysicsQueries::RaycastTest(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction, float distance,
                                 int32_t layerMask, bool hitTriggers)
{
    CastFilter filter(physx::PxQueryHitType::kBlock, layerMask, hitTriggers);
    physx::PxQueryFilterData data;
    data.flags = physx::kPxQueryStatic | physx::kPxQueryDynamic | physx::kPxQueryPrefilter | physx::kPxQueryPostfilter | physx::kPxQueryAnyHit;
    physx::PxRaycastBuffer hits;
    scene.raycast(ToPx(origin), ToPx(direction), QueriesDistance(distance), hits, data, &filter);
    return hits.hasBlock;
}

bool PhysicsQueries::Raycast(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask,
                             bool hitTriggers, RaycastHit& outHit)
{
    CastFilter filter(physx::PxQueryHitType::kBlock, layerMask, hitTriggers);
    physx::PxQueryFilterData data;
    data.flags = physx::kPxQueryStatic | physx::kPxQueryDynamic | physx::kPxQueryPrefilter | physx::kPxQueryPostfilter;
    physx::PxRaycastBuffer hits;
    scene.raycast(ToPx(origin), ToPx(direction), QueriesDistance(distance), hits, data, &filter);
    if (!hits.hasBlock)
        return false;
    outHit = QueriesHit(hits.block);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsQueries::RaycastAll(physx::PxScene& scene, const Vector3f& origin, const Vector3f& direction,
                                                            float distance, int32_t layerMask, bool hitTriggers)
{
    m_Results.clear();
    CastFilter filter(physx::PxQueryHitType::kTouch, layerMask, hitTriggers);
    physx::PxQueryFilterData data;
    data.flags = physx::kPxQueryStatic | physx::kPxQueryDynamic | physx::kPxQueryPrefilter | physx::kPxQueryPostfilter;
    QueriesRaycastCallback hits(m_RaycastTouches.data(), kBufferHits, m_Results);
    scene.raycast(ToPx(origin), ToPx(direction), QueriesDistance(distance), hits, data, &filter);
    return m_Results;
}

void PhysicsQueries::CollectCollidersInBox(physx::PxScene& scene, const Vector3f& centre, const Vector3f& halfExtents, int32_t capacity,
                                           int32_t layerMask, bool hitTriggers, bool includeDynamic, dynamic_array<physx::PxShape*>& outShapes)
{
    outShapes.clear();
    if (capacity <= 0)
        return;
    QueriesCollectingFilter filter(layerMask, hitTriggers, capacity, outShapes);
    physx::PxQueryFilterData data;
    data.flags = physx::kPxQueryStatic | physx::kPxQueryPrefilter | (includeDynamic ? physx::kPxQueryDynamic : 0u);
    physx::PxOverlapCallback hits(m_OverlapTouches.data(), kBufferHits);
    scene.overlap(physx::PxBoxGeometry(ToPx(halfExtents)), physx::PxTransform(ToPx(centre)), hits, data, &filter);
}
