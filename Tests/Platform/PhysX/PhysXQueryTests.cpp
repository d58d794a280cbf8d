// The layer's queries: sphere sweeps against each primitive (a box's edges rounded by the
// radius, a start inside at distance 0 with the nearest surface point), scene ray casts through
// the broadphase with block and touch hits in batches, and box overlaps by bounds.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <cmath>

#include "Platform/PhysX/PxGeometryQuery.h"

namespace physx_test
{
TEST(PhysXSweepTest, ASphereSweptAgainstEachPrimitive)
{
    struct Case
    {
        const char* name;
        PxGeometryHolder target;
        PxVec3 start;
        PxVec3 direction;
        bool hit;
        float distance;
        PxVec3 position;
    };
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"box face", PxGeometryHolder(PxBoxGeometry(PxVec3(1, 1, 1))), PxVec3(0, 5, 0), PxVec3(0, -1, 0), true, 3.5f, PxVec3(0, 1, 0)},
        // Past the box's corner diagonally: the grown box would be met, the corner rounded by the
        // radius is not; passing one radius from the corner it touches the corner itself.
        {"box edge", PxGeometryHolder(PxBoxGeometry(PxVec3(1, 1, 1))), PxVec3(1.4f, 5, 1.4f), PxVec3(0, -1, 0), false, 0, PxVec3()},
        {"box edge hit", PxGeometryHolder(PxBoxGeometry(PxVec3(1, 1, 1))), PxVec3(1 + diagonal * 0.5f, 5, 1 + diagonal * 0.5f),
         PxVec3(0, -1, 0), true, 4.0f, PxVec3(1, 1, 1)},
        {"sphere", PxGeometryHolder(PxSphereGeometry(1)), PxVec3(-5, 0, 0), PxVec3(1, 0, 0), true, 3.5f, PxVec3(-1, 0, 0)},
        {"capsule side", PxGeometryHolder(PxCapsuleGeometry(0.5f, 2)), PxVec3(1, 5, 0), PxVec3(0, -1, 0), true, 4.0f, PxVec3(1, 0.5f, 0)},
        {"start inside", PxGeometryHolder(PxBoxGeometry(PxVec3(1, 1, 1))), PxVec3(0, 1.2f, 0), PxVec3(0, 1, 0), true, 0.0f, PxVec3(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        PxRaycastHit hit;
        const PxU32 found = PxGeometryQuery::sweep(c.direction, 10.0f, PxSphereGeometry(0.5f), PxTransform(c.start), c.target.any(),
                                                   PxTransform(), hit);
        ASSERT_EQ(c.hit ? 1u : 0u, found) << c.name;
        if (!c.hit)
            continue;
        EXPECT_NEAR(c.distance, hit.distance, 1e-4f) << c.name;
        EXPECT_NEAR(c.position.x, hit.position.x, 1e-4f) << c.name;
        EXPECT_NEAR(c.position.y, hit.position.y, 1e-4f) << c.name;
        EXPECT_NEAR(c.position.z, hit.position.z, 1e-4f) << c.name;
    }
}

TEST_F(PhysXWorldTest, SceneRaycastsAndOverlapsGoThroughTheBroadphase)
{
    for (int i = 0; i < 5; ++i)
        AddBox(*scene, PxVec3(0, 2.0f * float(i + 1), 0));
    PxRaycastBuffer closest;
    ASSERT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 1, 0), 100.0f, closest));
    ASSERT_TRUE(closest.hasBlock);
    EXPECT_FLOAT_EQ(1.5f, closest.block.distance);
    ASSERT_NE(nullptr, closest.block.actor);
    EXPECT_EQ(2.0f, closest.block.actor->getGlobalPose().p.y);

    // Touches in batches of two: five hits in three hand-overs.
    struct Counting : PxRaycastCallback
    {
        Counting(PxQueryRaycastHit* buffer) : PxRaycastCallback(buffer, 2) {}
        bool processTouches(const PxQueryRaycastHit*, PxU32 count) override
        {
            total += count;
            ++batches;
            return true;
        }
        PxU32 total = 0, batches = 0;
    };
    struct TouchAll : PxQueryFilterCallback
    {
        PxQueryHitType preFilter(const PxFilterData&, const PxShape*, const PxRigidActor*) override { return PxQueryHitType::kTouch; }
        PxQueryHitType postFilter(const PxFilterData&, const PxQueryRaycastHit&) override { return PxQueryHitType::kTouch; }
    } touchAll;
    PxQueryRaycastHit buffer[2];
    Counting touches(buffer);
    PxQueryFilterData data;
    data.flags |= kPxQueryPrefilter | kPxQueryPostfilter;
    EXPECT_TRUE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 1, 0), 100.0f, touches, data, &touchAll));
    EXPECT_EQ(5u, touches.total);
    EXPECT_EQ(3u, touches.batches);
    // Dynamic shapes left out: nothing.
    data.flags = kPxQueryStatic;
    PxRaycastBuffer none;
    EXPECT_FALSE(scene->raycast(PxVec3(0, 0, 0), PxVec3(0, 1, 0), 100.0f, none, data));

    PxOverlapHit overlapBuffer[8];
    PxOverlapCallback overlaps(overlapBuffer, 8);
    scene->overlap(PxBoxGeometry(PxVec3(1, 1.6f, 1)), PxTransform(PxVec3(0, 3, 0)), overlaps);
    EXPECT_EQ(2u, overlaps.nbTouches);
}
}
