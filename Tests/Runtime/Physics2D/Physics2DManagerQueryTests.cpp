// The 2D manager's services for the camera pick and particles: the nearest layer hit and its
// game object, the batch circle cast with its limit, colliders from instance IDs and the
// particle trigger test.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <limits>

#include "Runtime/Math/Ray.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
class Physics2DManagerQueryTest : public Physics2DTest
{
protected:
    BoxCollider2D& Box(GameObject& go)
    {
        BoxCollider2D& box = Add<BoxCollider2D>(go);
        box.SetSize(Vector2f(1.0f, 1.0f));
        return box;
    }
};

// The ray runs from x 0 to x 10 at a fixed height, with z going from 0 to endZ. The last value is
// the circle's radius, the same 0.25 that the direct cast below uses for comparison.
Particle2DCastRay Manager2DRay(int32_t index, float y, float endZ)
{
    return Particle2DCastRay{index, {0.0f, y, 0.0f}, {10.0f, y, endZ}, 0.25f};
}
}

TEST_F(Physics2DManagerQueryTest, TheCameraPickFindsTheNearestLayerAndTheBodysGameObject)
{
    GameObject& parent = Make("Body", Vector3f(0, 0, 5));
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    body.SetIsKinematic(true);
    // The box sits on a child without a body of its own, so that the collider's object and the
    // body's object differ.
    GameObject& child = Make("Child", Vector3f(0, 0, 0), &parent);
    Box(child);
    BoxCollider2D& plain = Box(Make("Plain", Vector3f(0, 0, 2)));
    plain.GetGameObject().SetLayer(3);
    RaycastHit2D hit;
    ASSERT_TRUE(Manager().GetRayIntersection(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), hit, 0xFFFFFFFFu, 100.0f));
    EXPECT_EQ(&plain, hit.collider);
    EXPECT_EQ(&plain.GetGameObject(), Manager().GetHitGameObject(hit));
    // With the plain box's layer masked out, the child's box is hit, and the reported object is
    // the parent that carries the body, not the child.
    ASSERT_TRUE(Manager().GetRayIntersection(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), hit, ~plain.GetGameObject().GetLayerMask(), 100.0f));
    EXPECT_EQ(&parent, Manager().GetHitGameObject(hit));
    // A ray along x never changes z, so it crosses no layer plane and meets nothing.
    EXPECT_FALSE(Manager().GetRayIntersection(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), hit, 0xFFFFFFFFu, 100.0f));
    EXPECT_EQ(nullptr, Manager().GetHitGameObject(RaycastHit2D()));
}

TEST_F(Physics2DManagerQueryTest, TheBatchCircleCastWritesHitsInRayOrderUpToTheLimit)
{
    GameObject& wall = Make("Wall", Vector3f(5, 0, 0));
    BoxCollider2D& box = Add<BoxCollider2D>(wall);
    box.SetSize(Vector2f(1.0f, 4.0f));
    // The wall spans y -2 to 2, so particles 7 and 9 hit it, while particle 8 at y 20 passes far
    // above.
    const Particle2DCastRay rays[] = {Manager2DRay(7, 0.0f, 3.0f), Manager2DRay(8, 20.0f, 0.0f), Manager2DRay(9, 1.0f, -2.0f)};
    ParticleSweepHit results[3] = {};
    // A limit of 0 still lets one hit through. The second result keeps the zero it was initialised
    // with, which shows that nothing was written past the first.
    EXPECT_EQ(1, Manager().BatchCircleCast(rays, 3, results, 0xFFFFFFFFu, 0));
    EXPECT_EQ(0, results[1].particleIndex);

    // Hits are packed without gaps: particle 8 missed, so particle 9 takes the second place.
    ASSERT_EQ(2, Manager().BatchCircleCast(rays, 3, results, 0xFFFFFFFFu, 5));
    EXPECT_EQ(7, results[0].particleIndex);
    EXPECT_EQ(9, results[1].particleIndex);
    // The hit point pushed off the face along the normal by the contact offset, at the end z.
    RaycastHit2D direct;
    ASSERT_EQ(1, PhysicsQuery2D::CircleCast(Vector2f(0, 0), Vector2f(1, 0), 0xFFFFFFFFu, nullptr, 0, &direct, 1, 0.25f, 10.0f,
                                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()));
    // The near face of the wall is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(4.5f, direct.point.x, 0.02f);
    EXPECT_FLOAT_EQ(direct.point.x - m_Settings.m_MinPenetrationForPenalty, results[0].point[0]);
    EXPECT_NEAR(0.0f, results[0].point[1], 1e-4f);
    // The hit lies less than halfway along the ray, yet z is the ray's end value of 3, not an
    // interpolated depth.
    EXPECT_EQ(3.0f, results[0].point[2]);
    EXPECT_EQ(-2.0f, results[1].point[2]);
    EXPECT_NEAR(-1.0f, results[0].normal[0], 1e-4f);
    EXPECT_EQ(0.0f, results[0].normal[2]);
    EXPECT_EQ(box.GetInstanceID(), results[0].colliderInstanceID);
    // Without a Rigidbody2D the body ID falls back to the collider's own ID; once a body is added
    // below, its ID is reported instead.
    EXPECT_EQ(box.GetInstanceID(), results[0].bodyInstanceID);

    Rigidbody2D& body = Add<Rigidbody2D>(wall);
    body.SetIsKinematic(true);
    ASSERT_EQ(1, Manager().BatchCircleCast(rays, 1, results, 0xFFFFFFFFu, 5));
    EXPECT_EQ(body.GetInstanceID(), results[0].bodyInstanceID);
    EXPECT_EQ(0, Manager().BatchCircleCast(rays, 1, results, ~wall.GetLayerMask(), 5));
}

TEST_F(Physics2DManagerQueryTest, CollidersComeFromLoadedObjectsGameObjects)
{
    GameObject& withBox = Make("WithBox");
    BoxCollider2D& box = Box(withBox);
    GameObject& bare = Make("Bare");
    // The collider itself and the transform beside it both lead to the same box. The transform of
    // the bare object and the last ID yield nothing.
    const int32_t ids[] = {box.GetInstanceID(), withBox.GetTransform<Transform>()->GetInstanceID(),
                           bare.GetTransform<Transform>()->GetInstanceID(), 0x7FFFFFF0};
    // The list starts with one entry to show that results are appended, not written over it: 1 + 2
    // makes 3. The box appears twice, so duplicates are kept.
    std::vector<Collider2D*> colliders{nullptr};
    EXPECT_EQ(2, Manager().GetCollidersFromInstanceIDs(ids, 4, colliders));
    ASSERT_EQ(3u, colliders.size());
    EXPECT_EQ(&box, colliders[1]);
    EXPECT_EQ(&box, colliders[2]);
}

TEST_F(Physics2DManagerQueryTest, ParticlesAreMarkedInsideFromThePreviousPositionOrTheMove)
{
    // The null entry checks that gaps in the collider list are skipped. The box covers -0.5 to 0.5
    // on both axes.
    Collider2D* colliders[] = {nullptr, &Box(Make("Box", Vector3f(0, 0, 0)))};
    struct Case
    {
        Vector2f previous;
        Vector2f current;
        uint8_t before;
        uint8_t after;
    };
    // In order: starting inside, passing right through, stopping at x -1 short of the face at
    // -0.5, the same miss with the mark already set, and ending inside. The fourth case shows that
    // a miss does not clear an earlier mark.
    const Case cases[] = {
        {{0.1f, 0.1f}, {5.0f, 5.0f}, 0, 1},
        {{-3.0f, 0.0f}, {3.0f, 0.0f}, 0, 1},
        {{-3.0f, 0.0f}, {-1.0f, 0.0f}, 0, 0},
        {{-3.0f, 0.0f}, {-1.0f, 0.0f}, 1, 1},
        {{3.0f, 3.0f}, {0.0f, 0.0f}, 0, 1},
    };
    for (const Case& c : cases)
    {
        Particle2DTriggerRecord particle{0, {c.previous.x, c.previous.y, 4.0f}, {c.current.x, c.current.y, -4.0f}, 0.0f, c.before};
        Manager().MarkParticlesInColliders(&particle, 1, colliders, 2);
        EXPECT_EQ(c.after, particle.inside) << c.previous.x << " " << c.current.x;
    }
}
