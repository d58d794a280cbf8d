// PxScene's queries: Bullet's broadphase tree finds the objects whose bounds the ray crosses; each
// of their scene-query shapes is then tested exactly, as PxGeometryQuery tests one geometry.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
namespace
{
// The scene-query shapes of the broadphase object behind proxy: a trigger object's one shape,
// or the non-trigger shapes of an actor.
template<class Visit>
void VisitSceneQueryShapes(const btBroadphaseProxy* proxy, Visit&& visit)
{
    // The user index tells what the object's pointers mean, so it is checked before either cast.
    // An object with another index is skipped.
    const btCollisionObject& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object.getUserIndex() == kPxBulletTriggerObject)
        visit(*static_cast<PxShape*>(object.getCollisionShape()->getUserPointer()));
    else if (object.getUserIndex() == kPxBulletActorObject)
        for (PxShape* shape : static_cast<const PxRigidActor*>(object.getUserPointer())->getShapeList())
            if (shape->m_TriggerObject == nullptr)
                visit(*shape);
}

// The query's flags and pre-filter: kNone when the shape is not tested.
PxQueryHitType PreFilterSceneQueryShape(PxShape& shape, const PxQueryFilterData& data, PxQueryFilterCallback* filter)
{
    // The cheap flag tests run first, so the callback sees just those shapes that take part in
    // queries and whose actor kind was asked for.
    if ((shape.getFlags() & kPxShapeSceneQuery) == 0)
        return PxQueryHitType::kNone;
    PxRigidActor& actor = *shape.getActor();
    if ((data.flags & (actor.isDynamic() ? kPxQueryDynamic : kPxQueryStatic)) == 0)
        return PxQueryHitType::kNone;
    if (filter != nullptr && (data.flags & kPxQueryPrefilter) != 0)
        return filter->preFilter(data.data, &shape, &actor);
    // Without a pre-filter a shape counts as blocking, which makes a plain raycast return the
    // nearest hit.
    return PxQueryHitType::kBlock;
}

// Appends a touch; a full buffer goes to the callback, which may stop the query.
template<class Hits, class Hit>
void AddSceneQueryTouch(Hits& hits, const Hit& hit, bool& stopped)
{
    // The write comes before the check for a full buffer, so the caller must make sure that
    // maxNbTouches is not 0. With 0 the count would go to 1, never equal the maximum and run past
    // the buffer.
    hits.touches[hits.nbTouches++] = hit;
    if (hits.nbTouches == hits.maxNbTouches)
    {
        stopped = !hits.processTouches(hits.touches, hits.nbTouches);
        hits.nbTouches = 0;
    }
}

// Hands over the last, partly filled batch. With room for 4 and 10 touches, the callback gets 4
// and 4 during the query and 2 here. After a stop nothing more is delivered.
template<class Hits>
void FinishSceneQueryTouches(Hits& hits, bool stopped)
{
    if (!stopped && hits.nbTouches != 0)
        hits.processTouches(hits.touches, hits.nbTouches);
}

// Runs one raycast: the broadphase calls process for each candidate object, and TestShape filters
// its shapes, tests them and sorts the hits into the block or the touches. It keeps references to
// the caller's hits and filter data, so it must not outlive the call. Finish has to follow the
// tree walk, or the last touches stay undelivered.
class SceneQueryRay : public btBroadphaseRayCallback
{
public:
    SceneQueryRay(const PxVec3& origin, const PxVec3& direction, float distance, PxRaycastCallback& hits, const PxQueryFilterData& data,
                  PxQueryFilterCallback* filter)
        : m_Origin(origin), m_Direction(direction), m_Distance(distance), m_Hits(hits), m_Data(data), m_Filter(filter)
    {
        // The tree's slab test wants the inverse direction and its signs.
        const btVector3 d = ToBullet(direction);
        // A zero component would divide by zero, so it gets a huge inverse instead. Direction (0,
        // -1, 0) gives (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and the signs 0, 1, 0.
        m_rayDirectionInverse.setValue(d.x() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d.x(),
                                       d.y() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d.y(),
                                       d.z() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d.z());
        m_signs[0] = m_rayDirectionInverse[0] < 0.0;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Once stopped, further calls do no work, whatever the broadphase does with the false it
        // was given.
        if (m_Stopped)
            return false;
        VisitSceneQueryShapes(proxy, [this](PxShape& shape) { TestShape(shape); });
        return !m_Stopped;
    }

    bool Touched() const { return m_Touched; }

    void Finish() { FinishSceneQueryTouches(m_Hits, m_Stopped); }

private:
    void TestShape(PxShape& shape)
    {
        // One object can carry several shapes and the visitor does not stop between them, so the
        // check is needed here as well as in process.
        if (m_Stopped)
            return;
        PxQueryHitType type = PreFilterSceneQueryShape(shape, m_Data, m_Filter);
        if (type == PxQueryHitType::kNone)
            return;
        PxRigidActor& actor = *shape.getActor();
        PxQueryRaycastHit hit;
        // The shape's world pose is its local pose carried by the actor's: an unrotated actor at x
        // = 2 with a shape at local x = 1 is tested at x = 3.
        const PxTransform pose = actor.getGlobalPose().transform(shape.getLocalPose());
        if (PxGeometryQuery::raycast(m_Origin, m_Direction, shape.getGeometry().any(), pose, m_Distance, hit) == 0)
            return;
        // The geometry test knows nothing of shapes and actors, so both are filled in before the
        // post-filter may read them.
        hit.shape = &shape;
        hit.actor = &actor;
        // The post-filter's answer replaces the pre-filter's, so it can turn a block into a touch
        // or drop the hit.
        if (m_Filter != nullptr && (m_Data.flags & kPxQueryPostfilter) != 0)
            type = m_Filter->postFilter(m_Data.data, hit);
        if (type == PxQueryHitType::kNone)
            return;
        if (type == PxQueryHitType::kTouch)
        {
            // A caller without a touch buffer gets no touches, and they do not count towards the
            // raycast's result either.
            if (m_Hits.maxNbTouches == 0)
                return;
            m_Touched = true;
            AddSceneQueryTouch(m_Hits, hit, m_Stopped);
            return;
        }
        // Candidates do not come sorted by distance, so each block is compared with the best so
        // far. At equal distance the earlier one stays.
        if (!m_Hits.hasBlock || hit.distance < m_Hits.block.distance)
        {
            m_Hits.hasBlock = true;
            m_Hits.block = hit;
        }
        // Any blocking hit will do for this flag, so the block returned need not be the nearest.
        // Touches return earlier and do not end the query here.
        if ((m_Data.flags & kPxQueryAnyHit) != 0)
            m_Stopped = true;
    }

    PxVec3 m_Origin;
    PxVec3 m_Direction;
    float m_Distance;
    PxRaycastCallback& m_Hits;
    const PxQueryFilterData& m_Data;
    PxQueryFilterCallback* m_Filter;
    bool m_Stopped = false;
    // Remembered apart from nbTouches, which falls back to 0 whenever a full buffer is handed
    // over.
    bool m_Touched = false;
};

// Visits the scene-query shapes of the objects whose bounds touch the box's bounds.
class SceneQueryBox : public btBroadphaseAabbCallback
{
public:
    SceneQueryBox(const PxBounds3& bounds, PxOverlapCallback& hits, const PxQueryFilterData& data, PxQueryFilterCallback* filter)
        : m_Bounds(bounds), m_Hits(hits), m_Data(data), m_Filter(filter)
    {
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        VisitSceneQueryShapes(proxy, [this](PxShape& shape) { TestShape(shape); });
        return !m_Stopped;
    }

    void Finish() { FinishSceneQueryTouches(m_Hits, m_Stopped); }

private:
    void TestShape(PxShape& shape)
    {
        // Any answer but kNone counts as a touch: an overlap has no blocking hit.
        if (m_Stopped || PreFilterSceneQueryShape(shape, m_Data, m_Filter) == PxQueryHitType::kNone)
            return;
        PxRigidActor& actor = *shape.getActor();
        // The broadphase tested the bounds of the whole object, which for a compound span all its
        // children. Each shape's own bounds are therefore compared again. Bounds that merely meet
        // count as touching.
        const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(shape.getGeometry().any(), actor.getGlobalPose().transform(shape.getLocalPose()));
        if (bounds.minimum.x > m_Bounds.maximum.x || bounds.maximum.x < m_Bounds.minimum.x || bounds.minimum.y > m_Bounds.maximum.y ||
            bounds.maximum.y < m_Bounds.minimum.y || bounds.minimum.z > m_Bounds.maximum.z || bounds.maximum.z < m_Bounds.minimum.z ||
            m_Hits.maxNbTouches == 0)
            return;
        AddSceneQueryTouch(m_Hits, PxOverlapHit{&shape, &actor}, m_Stopped);
    }

    PxBounds3 m_Bounds;
    PxOverlapCallback& m_Hits;
    const PxQueryFilterData& m_Data;
    PxQueryFilterCallback* m_Filter;
    bool m_Stopped = false;
};
}

void PxScene::overlap(const PxBoxGeometry& box, const PxTransform& pose, PxOverlapCallback& hits, const PxQueryFilterData& filterData,
                      PxQueryFilterCallback* filter) const
{
    // Cleared before the checks, so that a refused query leaves no touches of an earlier one.
    hits.nbTouches = 0;
    if (IsSimulating("PxScene::overlap") || !box.isValid() || !pose.isValid())
        return;
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(box, pose);
    SceneQueryBox query(bounds, hits, filterData, filter);
    m_Broadphase->aabbTest(ToBullet(bounds.minimum), ToBullet(bounds.maximum), query);
    query.Finish();
}

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    // Written as a negated comparison so that a NaN distance is refused too. An infinite one
    // passes and is clamped below.
    if (IsSimulating("PxScene::raycast") || !origin.isFinite() || !unitDirection.isFinite() || !(distance >= 0.0f))
        return false;
    // The tree clips the segment; a huge distance is clamped to keep its end point finite.
    const float reach = std::min(distance, 1e18f);
    SceneQueryRay ray(origin, unitDirection, distance, hits, filterData, filter);
    // The limit is a length along the ray, so unitDirection must have length 1. It must be set
    // before rayTest reads it. The exact tests still use the unclamped distance.
    ray.m_lambda_max = reach;
    m_Broadphase->rayTest(ToBullet(origin), ToBullet(origin + unitDirection * reach), ray);
    ray.Finish();
    // Touched is asked instead of nbTouches: with a buffer of 4 and exactly 4 touches, the count
    // is 0 again by now.
    return hits.hasBlock || ray.Touched();
}
}
