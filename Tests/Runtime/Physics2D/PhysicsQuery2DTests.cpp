// The 2D queries on the real world: start-inside rules, triggers, merged fixtures, infinite
// distances, the 3D ray through stacked layers, circle casts and the depth order of overlaps.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <cmath>
#include <limits>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"

namespace
{
// Used as the depth limits, minus and plus infinity let colliders at any z through.
constexpr float kQueryTestInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsQuery2DTest : public Physics2DTest
{
protected:
    BoxCollider2D& Box(const char* name, Vector3f position, Vector2f size = Vector2f(1.0f, 1.0f))
    {
        BoxCollider2D& box = Add<BoxCollider2D>(Make(name, position));
        box.SetSize(size);
        return box;
    }
    // Casts with no ignored collider and no depth limit. Tests of those two filters call
    // PhysicsQuery2D directly.
    static int32_t Ray(Vector2f origin, Vector2f direction, RaycastHit2D* hits, int32_t max, float distance,
                       uint32_t flags = 0, uint32_t mask = kAllLayers)
    {
        return PhysicsQuery2D::Raycast(origin, direction, mask, nullptr, flags, hits, max, distance, -kQueryTestInfinity, kQueryTestInfinity);
    }
    // The limit of four hits is fixed here, so callers must pass an array with room for at least
    // four.
    static int32_t Circle(Vector2f origin, Vector2f direction, float radius, RaycastHit2D* hits, float distance)
    {
        return PhysicsQuery2D::CircleCast(origin, direction, kAllLayers, nullptr, 0, hits, 4, radius, distance, -kQueryTestInfinity,
                                          kQueryTestInfinity);
    }
};
}

TEST_F(PhysicsQuery2DTest, ZeroLengthRayReportsTheBoxItStartsInOnly)
{
    BoxCollider2D& box = Box("Box", Vector3f(0, 0, 0));
    RaycastHit2D hits[2];
    // With a distance of 0 the ray shrinks to a point test. There is no travel to take a normal
    // from, so the normal is zero and the hit point is the origin itself.
    ASSERT_EQ(1, Ray(Vector2f(0.1f, 0.1f), Vector2f(1, 0), hits, 2, 0.0f));
    EXPECT_EQ(&box, hits[0].collider);
    EXPECT_EQ(0.0f, hits[0].fraction);
    EXPECT_EQ(0.0f, hits[0].distance);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), hits[0].normal);
    EXPECT_EQ(Vector2f(0.1f, 0.1f), hits[0].point);
    EXPECT_EQ(0, Ray(Vector2f(3.0f, 0.0f), Vector2f(1, 0), hits, 2, 0.0f));
    // The start is inside the box, but a capacity of 0 still gives 0 hits.
    EXPECT_EQ(0, Ray(Vector2f(0.1f, 0.1f), Vector2f(1, 0), hits, 0, 0.0f));
}

TEST_F(PhysicsQuery2DTest, StartInsideFollowsTheSettingOrFlagBitZero)
{
    BoxCollider2D& box = Box("Box", Vector3f(0, 0, 0));
    RaycastHit2D hits[2];
    m_Settings.m_QueriesStartInColliders = false;
    EXPECT_EQ(0, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 2, 5.0f));
    // Bit 0 of the flags turns start-inside hits on for this one call, although the setting is
    // off.
    ASSERT_EQ(1, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 2, 5.0f, 1u));
    EXPECT_EQ(&box, hits[0].collider);
    // The normal runs from the end back to the origin.
    EXPECT_EQ(Vector2f(-1.0f, 0.0f), hits[0].normal);
    m_Settings.m_QueriesStartInColliders = true;
    EXPECT_EQ(1, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 2, 5.0f));
}

TEST_F(PhysicsQuery2DTest, TriggersAreHiddenFromEveryQueryWhenQueriesDoNotHitThem)
{
    BoxCollider2D& box = Box("Trigger", Vector3f(3, 0, 0));
    box.SetIsTrigger(true);
    RaycastHit2D hits[4];
    dynamic_array<RaycastHit2D> intersections(kMemTempAlloc);
    // The same trigger is queried with the setting off and then on, so the setting alone accounts
    // for the change in each result.
    for (bool hitTriggers : {false, true})
    {
        m_Settings.m_QueriesHitTriggers = hitTriggers;
        const int32_t expected = hitTriggers ? 1 : 0;
        EXPECT_EQ(expected, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 4, 10.0f));
        EXPECT_EQ(expected, Circle(Vector2f(0, 0), Vector2f(1, 0), 0.25f, hits, 10.0f));
        EXPECT_EQ(hitTriggers ? &box : nullptr, PhysicsQuery2D::OverlapPoint(Vector2f(3, 0), kAllLayers, nullptr, -kQueryTestInfinity, kQueryTestInfinity));
        EXPECT_EQ(expected, PhysicsQuery2D::GetRayIntersection(Vector3f(3, 0, -1), Vector3f(0, 0, 1), kAllLayers, nullptr, intersections, 10.0f));
    }
}

TEST_F(PhysicsQuery2DTest, TwoFixturesOfOneColliderGiveOneHitTheNearer)
{
    BoxCollider2D& box = Box("Box", Vector3f(6, 0, 0));
    // A second fixture of the same collider, nearer along the ray.
    b2PolygonShape shape;
    // The offset is in the body's space. This body lies at the world origin, not at the box's x of
    // 6, so the extra fixture spans x 2.5 to 3.5 and its face gives the expected 2.5.
    shape.SetAsBox(0.5f, 0.5f, b2Vec2(3.0f, 0.0f), 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    // The user data names the same collider as the original fixture, which is what makes the two
    // count as one hit.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&box);
    b2Fixture* extra = box.GetBody()->CreateFixture(&def);
    RaycastHit2D hits[4];
    const int32_t count = Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 4, 10.0f);
    // The fixture is removed before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would leave the fixture behind on the body.
    box.GetBody()->DestroyFixture(extra);
    ASSERT_EQ(1, count);
    EXPECT_NEAR(2.5f, hits[0].distance, 1e-4f);
    // The fraction is the distance over the ray's length: 2.5 / 10.
    EXPECT_NEAR(0.25f, hits[0].fraction, 1e-5f);
    EXPECT_EQ(Vector2f(-1.0f, 0.0f), hits[0].normal);
}

TEST_F(PhysicsQuery2DTest, HitsAreSortedByFractionAndFilteredByLayerAndDepth)
{
    BoxCollider2D& far = Box("Far", Vector3f(8, 0, 5));
    BoxCollider2D& near = Box("Near", Vector3f(3, 0, -5));
    far.GetGameObject().SetLayer(4);
    RaycastHit2D hits[4];
    // The far box was made first, so creation order cannot pass for sorting. The direction has
    // length 2, yet the far hit is at 8 - 0.5 = 7.5, so distances are in world units whatever the
    // length of the direction.
    ASSERT_EQ(2, Ray(Vector2f(0, 0), Vector2f(2, 0), hits, 4, 20.0f));
    EXPECT_EQ(&near, hits[0].collider);
    EXPECT_EQ(&far, hits[1].collider);
    EXPECT_NEAR(7.5f, hits[1].distance, 1e-4f);
    // With room for one hit the nearest is kept, not the first one found.
    ASSERT_EQ(1, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 1, 20.0f));
    EXPECT_EQ(&near, hits[0].collider);
    ASSERT_EQ(1, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 4, 20.0f, 0, 1u << 4));
    EXPECT_EQ(&far, hits[0].collider);
    // Depths given the wrong way round are swapped.
    ASSERT_EQ(1, PhysicsQuery2D::Raycast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, 0, hits, 4, 20.0f, 6.0f, 0.0f));
    EXPECT_EQ(&far, hits[0].collider);
    // The collider passed after the mask is left out of the results.
    ASSERT_EQ(1, PhysicsQuery2D::Raycast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, &near, 0, hits, 4, 20.0f, -kQueryTestInfinity, kQueryTestInfinity));
    EXPECT_EQ(&far, hits[0].collider);
}

TEST_F(PhysicsQuery2DTest, AnInfiniteRayScalesTheFractionBack)
{
    Box("Box", Vector3f(5.5f, 0, 0));
    RaycastHit2D hits[1];
    ASSERT_EQ(1, Ray(Vector2f(0, 0), Vector2f(1, 0), hits, 1, kQueryTestInfinity));
    // A fraction of an infinite length would be useless, so here it equals the distance, 5.5 - 0.5
    // = 5. Code that reads it must not assume a range of 0 to 1.
    EXPECT_NEAR(5.0f, hits[0].fraction, 1e-3f);
    EXPECT_NEAR(5.0f, hits[0].distance, 1e-3f);
    EXPECT_NEAR(5.0f, hits[0].point.x, 1e-3f);
}

TEST_F(PhysicsQuery2DTest, TheThreeDimensionalRayMeetsTheLayersNearestFirst)
{
    BoxCollider2D& layer = Box("Layer", Vector3f(0, 0, 10), Vector2f(2, 2));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    ASSERT_EQ(1, PhysicsQuery2D::GetRayIntersection(Vector3f(0.2f, 0.3f, 0), Vector3f(0, 0, 1), kAllLayers, nullptr, hits, 100.0f));
    EXPECT_EQ(&layer, hits[0].collider);
    EXPECT_EQ(Vector2f(0.2f, 0.3f), hits[0].point);
    // The layer at z 10 is met after 10 of the 100 units, and for this finite ray both fields hold
    // that ratio, 0.1.
    EXPECT_FLOAT_EQ(0.1f, hits[0].distance);
    EXPECT_FLOAT_EQ(0.1f, hits[0].fraction);
    EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersection(Vector3f(0, 0, 0), Vector3f(1, 0, 0), kAllLayers, nullptr, hits, 100.0f));
    // The hit from the earlier query is gone: a query that finds nothing empties the list.
    EXPECT_TRUE(hits.empty());
    // Behind the origin, or beyond the distance, is not met.
    EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersection(Vector3f(0, 0, 20), Vector3f(0, 0, 1), kAllLayers, nullptr, hits, 100.0f));
    EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersection(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kAllLayers, nullptr, hits, 5.0f));

    // A slanted ray down through two layers: each is met where the ray crosses its z.
    BoxCollider2D& upper = Box("Upper", Vector3f(6, 0, 4), Vector2f(2, 2));
    const Vector3f down(1, 0, -1);
    // The ray drops one unit of z for each unit of x. From z 12 to 10 it moves x from -2 to 0, a
    // path of 2 * sqrt(2); down to z 4 it moves x by 8, to 6. Both points are the centres of their
    // boxes.
    ASSERT_EQ(2, PhysicsQuery2D::GetRayIntersection(Vector3f(-2, 0, 12), down, kAllLayers, nullptr, hits, kQueryTestInfinity));
    EXPECT_EQ(&layer, hits[0].collider);
    EXPECT_EQ(&upper, hits[1].collider);
    EXPECT_NEAR(0.0f, hits[0].point.x, 1e-4f);
    EXPECT_NEAR(2.0f * std::sqrt(2.0f), hits[0].distance, 1e-4f);
    EXPECT_NEAR(6.0f, hits[1].point.x, 1e-4f);
    EXPECT_EQ(1, PhysicsQuery2D::GetRayIntersection(Vector3f(-2, 0, 12), down, kAllLayers, &layer, hits, kQueryTestInfinity));
}

TEST_F(PhysicsQuery2DTest, CircleCastsMeetTheFaceAndFollowTheStartInsideSetting)
{
    BoxCollider2D& box = Box("Box", Vector3f(5, 0, 0));
    RaycastHit2D hits[4];
    // The box is straight ahead, but a radius as small as this gives no hit at all.
    EXPECT_EQ(0, Circle(Vector2f(0, 0), Vector2f(1, 0), 0.0001f, hits, 10.0f));
    // The face is at 4.5 and the radius is 0.5, so the centre stops at 4.0, a fraction of 4 / 10.
    // The centroid is where the centre stops, while the point lies on the face.
    ASSERT_EQ(1, Circle(Vector2f(0, 0), Vector2f(1, 0), 0.5f, hits, 10.0f));
    EXPECT_EQ(&box, hits[0].collider);
    EXPECT_NEAR(0.4f, hits[0].fraction, 0.01f);
    EXPECT_NEAR(4.0f, hits[0].distance, 0.05f);
    EXPECT_NEAR(4.0f, hits[0].centroid.x, 0.05f);
    EXPECT_NEAR(4.5f, hits[0].point.x, 0.05f);
    EXPECT_NEAR(0.0f, hits[0].point.y, 1e-4f);
    EXPECT_NEAR(-1.0f, hits[0].normal.x, 1e-4f);
    ASSERT_EQ(1, Circle(Vector2f(0, 0), Vector2f(1, 0), 0.5f, hits, kQueryTestInfinity));
    // As with an infinite ray, the fraction becomes the distance travelled.
    EXPECT_NEAR(4.0f, hits[0].fraction, 0.05f);
    EXPECT_EQ(0, Circle(Vector2f(0, 0), Vector2f(-1, 0), 0.5f, hits, 10.0f));

    for (bool startIn : {true, false})
    {
        m_Settings.m_QueriesStartInColliders = startIn;
        // At x 5 the centre is inside the box. At 4.3 it is outside, but the circle reaches 4.8,
        // past the face at 4.5. Both count as starting inside, so with the setting off neither
        // reports the box.
        for (const Vector2f start : {Vector2f(5, 0), Vector2f(4.3f, 0)})
        {
            const int32_t count = Circle(start, Vector2f(0, 1), 0.5f, hits, 3.0f);
            ASSERT_EQ(startIn ? 1 : 0, count) << start.x;
            if (count == 1)
            {
                EXPECT_EQ(0.0f, hits[0].fraction);
            }
        }
    }
}

TEST_F(PhysicsQuery2DTest, OverlapPointOrdersByDepth)
{
    // The boxes are made in the order z 2, -1, 0, so neither creation order nor its reverse
    // matches the expected order of rising z.
    BoxCollider2D& top = Box("Top", Vector3f(0, 0, 2));
    BoxCollider2D& bottom = Box("Bottom", Vector3f(0, 0, -1));
    BoxCollider2D& middle = Box("Middle", Vector3f(0, 0, 0));
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    ASSERT_EQ(3, PhysicsQuery2D::OverlapPointAll(Vector2f(0.1f, 0), kAllLayers, nullptr, found, -kQueryTestInfinity, kQueryTestInfinity));
    EXPECT_EQ(&bottom, found[0]);
    EXPECT_EQ(&middle, found[1]);
    EXPECT_EQ(&top, found[2]);
    EXPECT_EQ(&bottom, PhysicsQuery2D::OverlapPoint(Vector2f(0.1f, 0), kAllLayers, nullptr, -kQueryTestInfinity, kQueryTestInfinity));
    // A minimum depth of -0.5 shuts out the bottom box at -1, so the next lowest is returned.
    EXPECT_EQ(&middle, PhysicsQuery2D::OverlapPoint(Vector2f(0.1f, 0), kAllLayers, nullptr, -0.5f, kQueryTestInfinity));
    EXPECT_EQ(nullptr, PhysicsQuery2D::OverlapPoint(Vector2f(3, 0), kAllLayers, nullptr, -kQueryTestInfinity, kQueryTestInfinity));
}
