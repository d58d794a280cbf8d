/*
 * Drives the collision module over hand-placed particles and planes, then covers the shared budget
 * for world collisions and the sorting of events. Most plane tests use PlaneFixture: set the
 * module's fields, add particles, call Update once and read the arrays back. The positions given
 * are those after the particle has moved, so Update works out the contact backwards along the
 * velocity. Tests that need integration or the budget build whole particle systems, and they
 * destroy those themselves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleMessages.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// World-space particles of size 0.2 (radius 0.1) over the ground plane y = 0.
struct PlaneFixture
{
    ParticleArrays particles;
    PlaybackSettings settings;
    PlaybackState state;
    CollisionModule collision;

    PlaneFixture()
    {
        // Particles are simulated in world space, so plane and particle coordinates are compared
        // as they stand.
        settings.moveWithTransform = false;
        state.localToWorld.SetIdentity();
        state.worldToLocal.SetIdentity();
        collision.m_Enabled = true;
        AddPlane(Vector3f(0.0f, 1.0f, 0.0f), 0.0f, 501);
    }
    // A plane is the set of points where dot(normal, p) + distance = 0. One at x = 0.05 facing -x
    // therefore has distance 0.05, since -1 * 0.05 + 0.05 = 0.
    void AddPlane(const Vector3f& normal, float distance, int32_t id) { state.collisionPlanes.push_back(CollisionPlane{normal, distance, id}); }
    size_t Add(const Vector3f& position, const Vector3f& velocity) { return AddParticleForTests(particles, position, velocity); }
    Vector3f Position(size_t i) const { return Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]); }
    Vector3f Velocity(size_t i) const { return Vector3f(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]); }
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
}

TEST(ParticleCollision, PlaneResponseMirrorsKeepsTangentOrCollapses)
{
    struct Row
    {
        const char* name;
        float bounce;
        float dampen;
        Vector3f position;
        Vector3f velocity;
    };
    // Arriving at (0, 0.05, 0) with (1, -2, 0): the sphere touched the plane at (-0.025, 0.1, 0).
    const Row rows[] = {
        {"bounce 1 mirrors the normal part", 1.0f, 0.0f, Vector3f(0.0f, 0.15f, 0.0f), Vector3f(1.0f, 2.0f, 0.0f)},
        {"bounce 0 keeps the tangent", 0.0f, 0.0f, Vector3f(0.0f, 0.1f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)},
        {"dampen 1 collapses", 1.0f, 1.0f, Vector3f(-0.025f, 0.1f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const Row& row : rows)
    {
        PlaneFixture fixture;
        fixture.collision.m_Bounce.SetScalar(row.bounce);
        fixture.collision.m_Dampen.SetScalar(row.dampen);
        // The limit is compared as a square, so -1 acts like 1. The arrival speed of about 2.24
        // lies above it, which keeps even the row that ends at rest alive.
        fixture.collision.m_MinKillSpeed = -1.0f;
        // The contact lies 0.025 s back along the velocity, and that time is replayed with the new
        // one. Bounce 1 gives (-0.025, 0.1) + 0.025 * (1, 2) = (0, 0.15), and bounce 0 gives
        // (-0.025, 0.1) + 0.025 * (1, 0) = (0, 0.1). Dampen 1 leaves no velocity, so the particle
        // stays at the contact.
        fixture.Add(Vector3f(0.0f, 0.05f, 0.0f), Vector3f(1.0f, -2.0f, 0.0f));
        fixture.collision.Update(fixture.settings, fixture.state, fixture.particles, 0, 0.02f);
        ASSERT_EQ(fixture.particles.GetParticleCount(), 1u) << row.name;
        ExpectNear(fixture.Position(0), row.position, row.name);
        ExpectNear(fixture.Velocity(0), row.velocity, row.name);
    }
}

TEST(ParticleCollision, PlaneTouchedAtExactlyTheRadiusAndOnlyTheFirstPlane)
{
    PlaneFixture fixture;
    // A second plane x = 0.05 facing -x, also touched, comes later in slot order.
    fixture.AddPlane(Vector3f(-1.0f, 0.0f, 0.0f), 0.05f, 502);
    fixture.collision.m_CollisionMessages = true;
    // The centre is exactly one radius above the ground, which counts as touching. It is also only
    // 0.05 from the second plane and moving towards it, yet its x velocity must stay 0.5.
    fixture.Add(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.5f, -1.0f, 0.0f));
    // Misses the ground by 0.0001. It also lies 2.95 behind the second plane, which must not count
    // as a hit either.
    fixture.Add(Vector3f(3.0f, 0.1001f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    fixture.collision.Update(fixture.settings, fixture.state, fixture.particles, 0, 0.02f);
    ExpectNear(fixture.Velocity(0), Vector3f(0.5f, 1.0f, 0.0f), "reflected by the ground only");
    ExpectNear(fixture.Velocity(1), Vector3f(0.0f, -1.0f, 0.0f), "just above the radius");
    // One event for the particle although it touched two planes. For a plane both IDs carry the ID
    // of its transform.
    ASSERT_EQ(fixture.particles.collisionEvents.size(), 1u);
    EXPECT_EQ(fixture.particles.collisionEvents[0].otherID, 501);
    EXPECT_EQ(fixture.particles.collisionEvents[0].colliderID, 501);
}

TEST(ParticleCollision, KillSpeedUsesTheArrivalSpeed)
{
    struct Row
    {
        // An upper limit of 10000 is out of reach, so those rows test the lower limit alone. A
        // lower limit of -5 is compared as 25: speed 2 gives 4 and dies, speed 6 gives 36 and
        // lives.
        float minKill;
        float maxKill;
        float dampen;
        Vector3f velocity;
        bool survives;
    };
    const Row rows[] = {
        {1.0f, 10000.0f, 0.9f, Vector3f(0.0f, -5.0f, 0.0f), true},  // leaves at 0.5, arrived at 5
        {6.0f, 10000.0f, 0.0f, Vector3f(0.0f, -5.0f, 0.0f), false},
        {0.0f, 4.0f, 0.0f, Vector3f(0.0f, -5.0f, 0.0f), false},
        {-5.0f, 10000.0f, 0.0f, Vector3f(0.0f, -2.0f, 0.0f), false},  // squares: slower than 5 dies
        {-5.0f, 10000.0f, 0.0f, Vector3f(0.0f, -6.0f, 0.0f), true},
    };
    for (const Row& row : rows)
    {
        PlaneFixture fixture;
        fixture.collision.m_MinKillSpeed = row.minKill;
        fixture.collision.m_MaxKillSpeed = row.maxKill;
        fixture.collision.m_Dampen.SetScalar(row.dampen);
        fixture.Add(Vector3f(0.0f, 0.05f, 0.0f), row.velocity);
        fixture.collision.Update(fixture.settings, fixture.state, fixture.particles, 0, 0.02f);
        // A killed particle is removed within Update itself, so the count tells the outcome at
        // once.
        EXPECT_EQ(fixture.particles.GetParticleCount(), row.survives ? 1u : 0u) << row.minKill << " " << row.velocity.y;
    }
}

TEST(ParticleCollision, AParticleMovedIntoAFreedSlotIsTestedInTheSameStep)
{
    PlaneFixture fixture;
    // Only the first particle, arriving at 5, is over the limit. The last one is then moved into
    // slot 0, so the loop has to look at slot 0 again; stepping on to slot 1 would let the moved
    // particle pass without a bounce.
    fixture.collision.m_MaxKillSpeed = 4.0f;
    fixture.Add(Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
    fixture.Add(Vector3f(1.0f, 0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    fixture.collision.Update(fixture.settings, fixture.state, fixture.particles, 0, 0.02f);
    ASSERT_EQ(fixture.particles.GetParticleCount(), 1u);
    ExpectNear(fixture.Velocity(0), Vector3f(0.0f, 1.0f, 0.0f), "the moved particle bounced");
}

TEST(ParticleCollision, FullEnergyLossLeavesOneHundredForTheNextIntegration)
{
    ParticleSystem& system = MakeParticleSystem("energy");
    system.GetSettings().moveWithTransform = false;
    CollisionModule& collision = system.GetCollisionModule();
    collision.m_Enabled = true;
    // A loss of 1 costs the whole lifetime: the age goes from 0 to 100 percent.
    collision.m_EnergyLossOnCollision.SetScalar(1.0f);
    PlaybackState& state = system.GetState();
    state.collisionPlanes.push_back(CollisionPlane{Vector3f(0.0f, 1.0f, 0.0f), 0.0f, 501});
    ParticleArrays& particles = system.GetParticles();
    AddParticleForTests(particles, Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    collision.Update(system.GetSettings(), state, particles, 0, 0.02f);
    ASSERT_EQ(particles.GetParticleCount(), 1u);
    EXPECT_EQ(particles.agePercent[0], 100.0f);
    // The collision only ages the particle and leaves it in the arrays. The next integration
    // removes it, however short its step.
    system.Integrate(0, 0.001f, nullptr);
    EXPECT_EQ(particles.GetParticleCount(), 0u);
    state.collisionPlanes.clear();
    DestroySystem(system);
}

TEST(ParticleCollision, LocalSpaceEventsAreReportedInWorldSpace)
{
    PlaneFixture fixture;
    // Particles now live in the emitter's space, so planes have to be brought into it and events
    // back out.
    fixture.settings.moveWithTransform = true;
    // The emitter sits at (10, 0, 0), unrotated: the local ground is the world's.
    fixture.state.localToWorld.Get(0, 3) = 10.0f;
    // The two matrices must stay inverses of each other, so changing one means recomputing the
    // other.
    fixture.state.localToWorld.Invert(fixture.state.worldToLocal);
    fixture.collision.m_CollisionMessages = true;
    fixture.Add(Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f));
    fixture.collision.Update(fixture.settings, fixture.state, fixture.particles, 0, 0.02f);
    ASSERT_EQ(fixture.particles.collisionEvents.size(), 1u);
    const ParticleCollisionEvent& event = fixture.particles.collisionEvents[0];
    // The position is the centre of the sphere at the moment of touch, one radius above the plane,
    // moved by the emitter's 10. The normal and velocity are directions and take no translation.
    ExpectNear(event.position, Vector3f(10.0f, 0.1f, 0.0f), "contact");
    ExpectNear(event.normal, Vector3f(0.0f, 1.0f, 0.0f), "normal");
    // The velocity is the one before the bounce, -2 and not the reflected +2.
    ExpectNear(event.velocity, Vector3f(0.0f, -2.0f, 0.0f), "arrival velocity");
}

TEST(ParticleCollision, PlanesComeFromTheResolvingSlotsInOrder)
{
    Transform& low = MakeTransformOnly("low");
    Transform& high = MakeTransformOnly("high");
    low.SetPosition(Vector3f(0.0f, -1.0f, 0.0f));
    high.SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    CollisionModule collision;
    // Slot order decides, not creation order: high in slot 1 comes before low in slot 4. The empty
    // slots and the ID in slot 5, which resolves to nothing, are skipped without leaving a hole.
    collision.m_Planes[1] = PPtr<Object>(high.GetInstanceID());
    collision.m_Planes[4] = PPtr<Object>(low.GetInstanceID());
    collision.m_Planes[5] = PPtr<Object>(987654);
    PlaybackState state;
    collision.PrepareCollisionPlanes(state);
    ASSERT_EQ(state.collisionPlanes.size(), 2u);
    EXPECT_EQ(state.collisionPlanes[0].transformID, high.GetInstanceID());
    // The distance is -dot(normal, position): height 2 gives -2 and height -1 gives 1.
    EXPECT_FLOAT_EQ(state.collisionPlanes[0].distance, -2.0f);
    EXPECT_FLOAT_EQ(state.collisionPlanes[1].distance, 1.0f);
    ExpectNear(state.collisionPlanes[1].normal, Vector3f(0.0f, 1.0f, 0.0f), "up");
    // The plane list belongs to the playback state and not to the module, so it is emptied through
    // the state.
    CollisionModule::FreeCollisionPlanes(state);
    EXPECT_TRUE(state.collisionPlanes.empty());
    DestroyParticleTree(low);
    DestroyParticleTree(high);
}

TEST(ParticleCollision, ConsistencyRaisesADegenerateVoxelSize)
{
    // NaN fails every ordered comparison, so a plain "less than the minimum" test would let it
    // through. A valid 0.25 has to come back unchanged.
    const float rows[][2] = {{0.0f, 0.01f}, {-1.0f, 0.01f}, {std::numeric_limits<float>::quiet_NaN(), 0.01f}, {0.25f, 0.25f}};
    for (const auto& row : rows)
    {
        CollisionModule collision;
        collision.m_VoxelSize = row[0];
        collision.CheckConsistency();
        EXPECT_EQ(collision.m_VoxelSize, row[1]) << row[0];
    }
}

TEST(ParticleCollision, BudgetSharesAndLowQualityFrames)
{
    ParticleSystem& a = MakeParticleSystem("a");
    ParticleSystem& b = MakeParticleSystem("b");
    for (auto [system, count] : {std::pair<ParticleSystem*, size_t>{&a, 30}, {&b, 500}})
    {
        system->GetCollisionModule().m_Enabled = true;
        system->GetCollisionModule().m_Type = kParticleCollisionWorld;
        system->GetCollisionModule().m_Quality = 1;
        system->GetParticles().Reserve(count);
        // Only the particle counts matter to the budget, so the arrays are left unwritten.
        system->GetParticles().Resize(count);
    }
    ParticleSystem* systems[] = {&a, &b};
    // a has just 30 particles to test, so what it does not need goes to b: 30 + 70 = 100.
    ParticleSystem::DistributeCollisionBudget(systems, 2, 100);
    EXPECT_EQ(a.GetCollisionBudget(), 30);
    EXPECT_EQ(b.GetCollisionBudget(), 70);

    // High takes its whole count; Low gets a share on the 5th, 10th and 15th frame only.
    a.GetCollisionModule().m_Quality = 0;
    b.GetCollisionModule().m_Quality = 2;
    std::vector<int> lowFrames;
    for (int frame = 1; frame <= 15; ++frame)
    {
        // Each call stands for one frame. The call made above at quality 1 does not count towards
        // b's five frames.
        ParticleSystem::DistributeCollisionBudget(systems, 2, 100);
        EXPECT_EQ(a.GetCollisionBudget(), 30);
        if (b.GetCollisionBudget() > 0)
        {
            // b gets the full 100 and not 70, so the 30 that a takes at High are not charged to
            // the shared budget.
            EXPECT_EQ(b.GetCollisionBudget(), 100);
            lowFrames.push_back(frame);
        }
    }
    EXPECT_EQ(lowFrames, (std::vector<int>{5, 10, 15}));
    DestroySystem(a);
    DestroySystem(b);
}

TEST(ParticleCollision, EventsSortByTheOtherID)
{
    dynamic_array<ParticleCollisionEvent> events;
    // The ID fills the last field, otherID; the 1 before it is the same in all events and cannot
    // affect the order.
    for (int32_t id : {7, 3, 7, -2})
        events.push_back(ParticleCollisionEvent{Vector3f(), Vector3f(), Vector3f(), 1, id});
    // IDs compare as signed numbers, so -2 comes first, and equal IDs end up side by side.
    SortCollisionEvents(events);
    std::vector<int32_t> order;
    for (const ParticleCollisionEvent& event : events)
        order.push_back(event.otherID);
    EXPECT_EQ(order, (std::vector<int32_t>{-2, 3, 7, 7}));
}
