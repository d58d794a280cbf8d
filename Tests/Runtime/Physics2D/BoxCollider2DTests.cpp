// BoxCollider2D and the collider base: stored clamps and the version-1 centre, the polygon test,
// degenerate and rotated boxes, the body a collider lands on, and what rebuilds its fixtures.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Plays the part of stored data: it writes its fields under the names of the chosen version so
// that a real BoxCollider2D can read them back. Its defaults hold one good vector and one with a
// zero width, which lets a single read check both the renamed key and the size clamp.
struct StoredBoxCollider2D
{
    int32_t version = 1;
    Vector2f centre = Vector2f(2.0f, 3.0f);
    Vector2f size = Vector2f(0.0f, 5.0f);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        // At version 1 the vector is written as "m_Center", at others as "m_Offset". The test
        // below expects it in m_Offset, so the collider's reader must still map the older key.
        transfer.Transfer(centre, version == 1 ? "m_Center" : "m_Offset");
        transfer.Transfer(size, "m_Size");
    }
};

// Needs a collider with at least one fixture whose shape is a polygon, since neither is checked
// here. The reference points into the fixture's own shape, so fetch it again after anything that
// may rebuild the collider.
const b2PolygonShape& Box2DPolygon(const BoxCollider2D& box)
{
    return *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
}
}

TEST_F(Physics2DTest, BoxConsistencyAndTheVersionOneCentre)
{
    GameObject& go = Make("Box");
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    StoredBoxCollider2D stored;
    StoreAndSafeRead(stored, "BoxCollider2D", box);
    box.CheckConsistency();
    EXPECT_EQ(Vector2f(2.0f, 3.0f), box.m_Offset);
    // Only the component that is too small is raised: the stored width of 0 becomes 1e-4 while the
    // height of 5 is kept.
    EXPECT_EQ(Vector2f(1e-4f, 5.0f), box.m_Size);

    // One NaN component resets the whole vector, not just itself: size (NaN, 5) becomes (1, 1) and
    // offset (NaN, 2) becomes (0, 0). A negative density is clamped to 0.
    box.m_Size = Vector2f(std::nanf(""), 5.0f);
    box.m_Offset = Vector2f(std::nanf(""), 2.0f);
    box.m_Density = -3.0f;
    box.CheckConsistency();
    EXPECT_EQ(Vector2f(1.0f, 1.0f), box.m_Size);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), box.m_Offset);
    EXPECT_EQ(0.0f, box.m_Density);
}

TEST_F(Physics2DTest, PolygonTestRejectsWhatTheLibraryWouldRefuse)
{
    struct Case
    {
        std::vector<Vector2f> points;
        bool valid;
    };
    // In order: a plain square; too few points; a square whose corners lie so close that Box2D
    // welds them into one; three collinear points with no area; a triangle with an inner point,
    // which the hull drops; and nine points, over Box2D's default limit of eight even though their
    // hull needs only four.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {{{0, 0}, {1, 0}}, false},
        {{{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}, false},
        {{{0, 0}, {1, 0}, {2, 0}}, false},
        {{{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 0.3f}}, true},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, BoxCollider2D::IsValidPolygon(c.points.data(), int32_t(c.points.size()))) << c.points.size();
}

TEST_F(Physics2DTest, DegenerateBoxesMakeNoFixture)
{
    GameObject& tiny = Make("Tiny");
    BoxCollider2D& small = Add<BoxCollider2D>(tiny);
    // The same extent as the tiny square that the polygon test refuses, so the collider ends up
    // without a fixture.
    small.SetSize(Vector2f(0.001f, 0.001f));
    EXPECT_FALSE(small.HasFixtures());

    GameObject& flat = Make("Flat");
    // Set before the collider is added, so its first build already sees a width of zero.
    flat.GetTransform<Transform>()->SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    BoxCollider2D& flattened = Add<BoxCollider2D>(flat);
    EXPECT_FALSE(flattened.HasFixtures());
}

TEST_F(Physics2DTest, CollidersWithoutABodyLiveOnTheGroundWithTheirWorldMatrix)
{
    GameObject& go = Make("Box", Vector3f(4, 5, 0));
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    ASSERT_TRUE(box.HasFixtures());
    EXPECT_EQ(GetPhysics2DGroundBody(), box.GetBody());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody(true));
    // The polygon is stored in the ground body's frame, so its centroid carries the object's
    // position (4, 5) and not (0, 0).
    EXPECT_NEAR(4.0f, Box2DPolygon(box).m_centroid.x, 1e-5f);
    EXPECT_NEAR(5.0f, Box2DPolygon(box).m_centroid.y, 1e-5f);
    // The default box is 1 x 1, so its right edge is at 4 + 0.5 = 4.5: x = 4.45 is inside and 4.55
    // is outside.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(4.45f, 5.45f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(4.55f, 5.0f)));
    EXPECT_FLOAT_EQ(Collider2D::kDefaultFriction, box.GetFixtures()[0]->GetFriction());
    EXPECT_EQ(Collider2D::kDefaultBounciness, box.GetFixtures()[0]->GetRestitution());
    // Without auto mass every fixture has density 1.
    EXPECT_EQ(1.0f, box.GetFixtures()[0]->GetDensity());
}

TEST_F(Physics2DTest, ABoxOnARotatedChildIsRotatedInTheBodysFrame)
{
    GameObject& root = Make("Root", Vector3f(1, 1, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(root);
    GameObject& child = Make("Child", Vector3f(2, 0, 0), &root);
    // A quaternion holds the sine and cosine of half the angle, so 45 degrees here gives a turn of
    // 90 about z.
    const float half = 45.0f * 0.017453292f;
    child.GetTransform<Transform>()->SetLocalRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    box.SetSize(Vector2f(2.0f, 1.0f));
    ASSERT_EQ(body.GetBody(), box.GetBody());
    // The first corner (-1, -0.5) turned by 90 degrees lands at (0.5, -1) around the child's (2, 0).
    b2Vec2 lowest = Box2DPolygon(box).m_vertices[0];
    // Box2D may reorder the vertices when it builds the hull, so the corner is found by position:
    // lowest y, then smallest x. Two corners share y = -1, at x = 2.5 and x = 1.5, and the second
    // wins. The tolerance keeps rounding in y from deciding that tie.
    for (int i = 1; i < Box2DPolygon(box).m_count; ++i)
        if (Box2DPolygon(box).m_vertices[i].y < lowest.y - 1e-5f ||
            (std::fabs(Box2DPolygon(box).m_vertices[i].y - lowest.y) <= 1e-5f && Box2DPolygon(box).m_vertices[i].x < lowest.x))
            lowest = Box2DPolygon(box).m_vertices[i];
    EXPECT_NEAR(1.5f, lowest.x, 1e-5f);
    EXPECT_NEAR(-1.0f, lowest.y, 1e-5f);
}

TEST_F(Physics2DTest, MovingTheBodyLeavesItsOwnCollidersAloneAndSmallChangesRebuildNothing)
{
    GameObject& go = Make("Body");
    Add<Rigidbody2D>(go);
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    const b2Fixture* fixture = box.GetFixtures()[0];
    go.GetTransform<Transform>()->SetPosition(Vector3f(3, 2, 0));
    EXPECT_EQ(fixture, box.GetFixtures()[0]);
    // A millionth in size or offset, or a trigger flag that already has this value, must not
    // rebuild the fixture.
    box.SetSize(Vector2f(1.000001f, 1.0f));
    box.SetOffset(Vector2f(0.000001f, 0.0f));
    box.SetIsTrigger(false);
    EXPECT_EQ(fixture, box.GetFixtures()[0]);
    // The library reuses freed fixture memory, so the rebuild shows in the polygon.
    EXPECT_NEAR(0.5f, std::fabs(Box2DPolygon(box).m_vertices[0].x), 1e-5f);
    // Doubling the scale moves the half width from 0.5 to 1. Every corner has the same absolute x,
    // so it doesn't matter which vertex comes first.
    go.GetTransform<Transform>()->SetLocalScale(Vector3f(2, 2, 1));
    EXPECT_NEAR(1.0f, std::fabs(Box2DPolygon(box).m_vertices[0].x), 1e-5f);
}

TEST_F(Physics2DTest, PolygonPathsSetTheBoxToTheirBounds)
{
    GameObject& go = Make("Box");
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    dynamic_array<dynamic_array<Vector2f>> paths(kMemTempAlloc);
    paths.resize(2, dynamic_array<Vector2f>(kMemTempAlloc));
    paths[0].push_back(Vector2f(-1, 0));
    paths[0].push_back(Vector2f(3, 2));
    paths[1].push_back(Vector2f(1, -2));
    // The bounds span all paths together: x runs from -1 to 3 and y from -2 to 2, where -2 comes
    // from the second path alone. That gives centre (1, 0) and size (4, 4).
    box.SetPolygonPaths(paths);
    EXPECT_EQ(Vector2f(1.0f, 0.0f), box.m_Offset);
    EXPECT_EQ(Vector2f(4.0f, 4.0f), box.m_Size);
}

TEST_F(Physics2DTest, ABodyCreatedLaterTakesTheCollidersOnItsNextRebuild)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", Vector3f(0, 1, 0), &root);
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    EXPECT_EQ(GetPhysics2DGroundBody(), box.GetBody());
    Rigidbody2D& body = Add<Rigidbody2D>(root);
    // Forces the rebuild during which the box looks up its body again and leaves the ground body
    // for the one on its parent.
    box.Recreate(true, nullptr);
    EXPECT_EQ(body.GetBody(), box.GetBody());
    EXPECT_EQ(&body, box.GetAttachedRigidbody(false));
}
