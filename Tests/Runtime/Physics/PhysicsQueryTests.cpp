// Scene ray casts: infinite distances, rays starting inside a shape, trigger modes against the
// setting, layer masks, bodies without collision detection, all hits through 200 colliders, and
// the ray-cast service's hit game object.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cmath>
#include <set>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

namespace
{
// All 32 bits are set, so no layer is filtered out.
constexpr int32_t kQueryAllLayers = -1;
const Vector3f kQueryUp(0, 1, 0);

class PhysicsQueryTest : public PhysicsObjectsTest
{
protected:
    // The collider has no Rigidbody and keeps its default size of one unit, so its faces lie half
    // a unit from the given position.
    BoxCollider& Box(const char* name, Vector3f position)
    {
        return Add<BoxCollider>(Make(name, nullptr, position));
    }
};
}

TEST_F(PhysicsQueryTest, TheClosestHitAndTheAnyHitTest)
{
    Box("near", Vector3f(0, 5, 0));
    BoxCollider& far = Box("far", Vector3f(0, 1e6f, 0));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(0, 0, 0), kQueryUp, hit, kQueryAllLayers, 0, INFINITY));
    // The box is centred at 5 and its lower face is at 4.5. That is also why the limit of 10 below
    // finds it and the limit of 4 doesn't.
    EXPECT_FLOAT_EQ(4.5f, hit.distance);
    EXPECT_EQ(Vector3f(0, -1, 0), hit.normal);
    EXPECT_EQ(-1, hit.faceID);
    EXPECT_TRUE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, 0, 10.0f));
    EXPECT_FALSE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, 0, 4.0f));
    // +infinity reaches as far as the largest float.
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(0, 10, 0), kQueryUp, hit, kQueryAllLayers, 0, INFINITY));
    // The ray starts at 10, above the near box's top at 5.5, so the far box is the one left to
    // hit.
    EXPECT_EQ(&far, hit.collider);
    // Starting inside the near box reports the far one only; without a hit the record stays.
    ASSERT_TRUE(m_Manager.Raycast(Vector3f(0, 5, 0), kQueryUp, hit, kQueryAllLayers, 0, INFINITY));
    EXPECT_EQ(&far, hit.collider);
    // No cast gives a negative distance, so this value shows whether a miss wrote to the record.
    hit.distance = -7.0f;
    EXPECT_FALSE(m_Manager.Raycast(Vector3f(0, 0, 0), Vector3f(0, -1, 0), hit, kQueryAllLayers, 0, INFINITY));
    EXPECT_EQ(-7.0f, hit.distance);
}

TEST_F(PhysicsQueryTest, FiltersByTriggerModeLayerAndDetectCollisions)
{
    BoxCollider& trigger = Box("trigger", Vector3f(0, 5, 0));
    trigger.SetIsTrigger(true);
    struct Case
    {
        bool setting;
        // Mode 0 follows the manager's setting, 1 leaves triggers out even when the setting is on,
        // and 2 hits them even when it is off. An unlisted value such as 7 behaves like 0.
        int32_t mode;
        bool hit;
    };
    for (const Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{true, 2, true}, Case{false, 0, false}, Case{false, 2, true},
                         Case{false, 7, false}, Case{true, 7, true}})
    {
        m_Manager.m_QueriesHitTriggers = c.setting;
        EXPECT_EQ(c.hit, m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, c.mode, 10.0f)) << c.setting << " " << c.mode;
    }
    // The collider is made solid again so that the layer and body checks below don't depend on
    // trigger rules.
    m_Manager.m_QueriesHitTriggers = true;
    trigger.SetIsTrigger(false);

    trigger.GetGameObject().SetLayer(8);
    // The first mask holds all layers but 8 and the second holds layer 8 alone, so the collider's
    // own layer decides both results.
    EXPECT_FALSE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, ~(1 << 8), 0, 10.0f));
    EXPECT_TRUE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, 1 << 8, 0, 10.0f));

    Rigidbody& body = Add<Rigidbody>(trigger.GetGameObject());
    // The body alone must not hide the collider, which ties the miss below to switching collision
    // detection off.
    EXPECT_TRUE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, 0, 10.0f));
    body.SetDetectCollisions(false);
    EXPECT_FALSE(m_Manager.RaycastTest(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, 0, 10.0f));
}

TEST_F(PhysicsQueryTest, AllHitsThroughTwoHundredCollidersComeInBatches)
{
    // The hits are compared as a set, so the test doesn't rely on their order. The size check of
    // 200 together with equal sets also rules out a box reported twice.
    std::set<const Collider*> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.insert(&Box("box", Vector3f(0, 2.0f * float(i + 1), 0)));
    const dynamic_array<RaycastHit>& hits = m_Manager.RaycastAll(Vector3f(0, 0, 0), kQueryUp, kQueryAllLayers, 0, INFINITY);
    ASSERT_EQ(200u, hits.size());
    std::set<const Collider*> seen;
    for (const RaycastHit& hit : hits)
        seen.insert(hit.collider);
    EXPECT_EQ(boxes, seen);

    // The service copies them and names the hit object: the body's, else the collider's.
    IRaycast* service = GetRaycastInterface();
    ASSERT_NE(nullptr, service);
    std::vector<RaycastHit> copied;
    // Boxes sit at heights 2, 4, 6 and so on. Within a range of 5 the ray meets the lower faces at
    // 1.5 and 3.5, but not the third at 5.5.
    service->RaycastAll(Vector3f(0, 0, 0), kQueryUp, 5.0f, kQueryAllLayers, 0, copied);
    ASSERT_EQ(2u, copied.size());
    GameObject& parent = Make("parent");
    Rigidbody& body = Add<Rigidbody>(parent);
    body.SetUseGravity(false);
    // The child stands five units beside the column of boxes, so the next ray can meet nothing but
    // its sphere. The body is on the parent, which makes the hit object differ from the collider's
    // own.
    GameObject& child = Make("child", &parent, Vector3f(5, 0, 0));
    SphereCollider& sphere = Add<SphereCollider>(child);
    RaycastHit hit;
    ASSERT_TRUE(service->Raycast(Vector3f(5, -3, 0), kQueryUp, 10.0f, kQueryAllLayers, 0, hit));
    EXPECT_EQ(&sphere, hit.collider);
    EXPECT_EQ(&parent, service->GetHitGameObject(hit));
    EXPECT_EQ(&copied[0].collider->GetGameObject(), service->GetHitGameObject(copied[0]));
    EXPECT_EQ(nullptr, service->GetHitGameObject(RaycastHit()));
}

TEST_F(PhysicsQueryTest, ParticleSweepsFindTheFirstSolidColliderAndPushStartInsideParticlesOut)
{
    BoxCollider& box = Box("box", Vector3f(0, 0, 0));
    // The trigger spans heights 1.5 to 2.5, across the path of the first case, whose expected hit
    // is still the box's top at 0.5. A sweep must therefore pass through triggers.
    BoxCollider& trigger = Box("trigger", Vector3f(0, 2, 0));
    trigger.SetIsTrigger(true);
    IRaycast& service = *GetRaycastInterface();
    struct Case
    {
        const char* name;
        ParticleSegment particle;
        bool sweepMode;
        bool hit;
        Vector3f point;
        Vector3f normal;
    };
    // A particle holds a start, an end and a radius. For a start inside or overlapping the box,
    // the expected point is the start moved against the normal by the radius: 0.6 - 0.2 = 0.4 on
    // the top and side, and 0 - 0.1 = -0.1 from the centre, where the normal is up. Without sweep
    // mode the same overlap gives no hit.
    const Case cases[] = {
        {"falls onto the top face", {{0, 3, 0}, {0, -1, 0}, 0.1f}, false, true, Vector3f(0, 0.5f, 0), Vector3f(0, 1, 0)},
        {"misses beside", {{3, 3, 0}, {3, -1, 0}, 0.1f}, false, false, Vector3f(), Vector3f()},
        {"starts overlapping the top", {{0, 0.6f, 0}, {0, 0, 0}, 0.2f}, true, true, Vector3f(0, 0.4f, 0), Vector3f(0, 1, 0)},
        {"starts overlapping the side", {{0.6f, 0, 0}, {0.6f, 1, 0}, 0.2f}, true, true, Vector3f(0.4f, 0, 0), Vector3f(1, 0, 0)},
        {"starts at the centre", {{0, 0, 0}, {0, 1, 0}, 0.1f}, true, true, Vector3f(0, -0.1f, 0), Vector3f(0, 1, 0)},
        {"overlap without sweep mode", {{0, 0.6f, 0}, {0, 0, 0}, 0.2f}, false, false, Vector3f(), Vector3f()},
    };
    for (const Case& c : cases)
    {
        ParticleSweepHit hit = {};
        const int32_t count = service.SweepParticles(&c.particle, 1, &hit, kQueryAllLayers, 2, 16, true, c.sweepMode);
        // The count is asserted first, because the hit is compared only for cases that expect one.
        ASSERT_EQ(c.hit ? 1 : 0, count) << c.name;
        if (!c.hit)
            continue;
        EXPECT_EQ(0, hit.particleIndex) << c.name;
        EXPECT_NEAR(c.point.x, hit.point[0], 1e-4f) << c.name;
        EXPECT_NEAR(c.point.y, hit.point[1], 1e-4f) << c.name;
        EXPECT_NEAR(c.normal.x, hit.normal[0], 1e-4f) << c.name;
        EXPECT_NEAR(c.normal.y, hit.normal[1], 1e-4f) << c.name;
        EXPECT_EQ(box.GetInstanceID(), hit.colliderInstanceID) << c.name;
        EXPECT_EQ(box.GetInstanceID(), hit.bodyInstanceID) << c.name << ": a static collider names itself";
    }
    ParticleSweepHit unused = {};
    EXPECT_EQ(0, service.SweepParticles(&cases[0].particle, 1, &unused, kQueryAllLayers, 0, 0, true, false)) << "no collider room";

    // Overlap tests against given colliders, the trigger included.
    const ParticleSegment particles[] = {{{0, 2, 0}, {0, 2, 0}, 0.1f}, {{5, 5, 5}, {5, 5, 5}, 0.1f}, {{0, 0.55f, 0}, {0, 0.55f, 0}, 0.1f}};
    // The results start at 7, neither of the expected values, so an entry left unwritten would
    // fail.
    uint8_t results[3] = {7, 7, 7};
    Collider* colliders[] = {&box, &trigger};
    service.TestParticlesInColliders(particles, results, 3, colliders, 2);
    // The first particle lies inside the trigger, which counts here although sweeps pass through
    // it.
    EXPECT_EQ(1, results[0]);
    EXPECT_EQ(0, results[1]);
    // The centre at 0.55 is above the box's top at 0.5, but the radius of 0.1 reaches down to
    // 0.45, so it overlaps.
    EXPECT_EQ(1, results[2]);
}
