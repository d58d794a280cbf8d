/*
 * Checks how particle systems advance in time, both one system at a time and as a whole frame. The
 * plain tests call UpdateJob, Integrate or a bounds calculation directly and read the state
 * straight afterwards. The fixture tests go through BeginUpdateAllWithDelta, which may leave work
 * on worker threads, so a deferred system's state is read only after EndUpdateAll or SyncAll. The
 * list of active systems is shared by all tests, and some of them check its size, so each test
 * destroys the systems it made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ActiveParticleSystems.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// A playing system with a fixed seed, started at emitter time 0.
ParticleSystem& MakePlayingSystem(const char* name, float rate = 10.0f)
{
    ParticleSystem& system = MakeParticleSystem(name);
    // The fixed seed has to be in place before ResetModuleSeeds, and that call comes before Play.
    // Two systems made here with the same settings can then be compared particle by particle.
    system.GetSettings().autoRandomSeed = false;
    system.GetSettings().randomSeed = 1234;
    system.GetEmissionModule().m_Rate.SetScalar(rate);
    system.ResetModuleSeeds();
    system.Play(false);
    return system;
}

// Runs the frame update with real worker jobs.
class ParticleFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Jobs.Acquire();
    }
    void TearDown() override
    {
        // Finishes outstanding jobs before the job system is released. This also covers a test
        // that an ASSERT ended early, between its begin and its sync.
        ParticlesModule::SyncAll(true);
        m_Jobs.Release();
    }
    MainJobSystemForTests m_Jobs;
};
}

// The step is the delta divided by the smallest whole number of parts that keeps each at or below
// 0.03 s. For 0.1 that is 4 parts of 0.025, for 0.2 it is 7 parts. Exactly 0.03 stays one step,
// and zero gives zero instead of a division by zero.
TEST(ParticleUpdate, SubStepsAreEqualAndAtMostThirtyMilliseconds)
{
    struct Row
    {
        float scaledDt;
        float step;
    };
    const Row rows[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.016f, 0.016f}, {0.0f, 0.0f}, {0.2f, 0.2f / 7.0f}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ParticleSystem::GetSubStepLength(false, row.scaledDt), row.step) << row.scaledDt;
}

TEST(ParticleUpdate, ZeroSpeedLeavesTheSystemUntouched)
{
    ParticleSystem& system = MakePlayingSystem("still");
    system.UpdateJob(false, false, 0, 0.5f);
    const size_t count = system.GetParticles().GetParticleCount();
    ASSERT_GT(count, 0u);
    const float x = system.GetParticles().position[2][0];
    // A marker no update would produce here: if the zero-speed update recalculated the bounds, 42
    // would be overwritten.
    system.GetState().boundsMax = Vector3f(42.0f, 42.0f, 42.0f);
    system.GetSettings().speed = 0.0f;
    system.UpdateJob(false, false, 0, 0.5f);
    EXPECT_EQ(system.GetParticles().GetParticleCount(), count);
    // Exact comparison on purpose, since an untouched particle keeps the very same bits.
    EXPECT_EQ(system.GetParticles().position[2][0], x);
    EXPECT_EQ(system.GetState().boundsMax.x, 42.0f);
    DestroySystem(system);
}

TEST(ParticleUpdate, StartDelaySwallowsTheFirstFrames)
{
    ParticleSystem& system = MakePlayingSystem("delay");
    system.GetSettings().startDelay.SetScalar(0.6f);
    // The helper already called Play before the delay was set, so the system is started again with
    // the delay in its settings.
    system.Play(false);
    PlaybackState& state = system.GetState();
    system.UpdateJob(false, false, 0, 0.25f);
    EXPECT_EQ(state.emitterTime, 0.0f);
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);
    system.UpdateJob(false, false, 0, 0.25f);
    EXPECT_EQ(state.emitterTime, 0.0f);
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);
    // The frames add up to 0.25, 0.5 and 0.75 s, so this third one is the first to pass the 0.6 s
    // delay.
    system.UpdateJob(false, false, 0, 0.25f);
    // 0.15 s left after the delay: five whole sub-steps of 0.25 / 9 s, the rest carried.
    EXPECT_NEAR(state.emitterTime, 5.0f * 0.25f / 9.0f, 1e-5f);
    EXPECT_NEAR(state.emitterTime + state.timeAccumulator, 0.15f, 1e-5f);
    // The five steps cover about 0.139 s, which at 10 particles per second makes 1.39, so one
    // whole particle is out.
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 1u);
    EXPECT_EQ(state.startDelayRemaining, 0.0f);
    DestroySystem(system);
}

TEST(ParticleUpdate, FarBehindCatchesUpInCoarsePassesWithinTheLoop)
{
    ParticleSystem& system = MakePlayingSystem("behind");
    system.GetSettings().lengthInSec = 5.0f;
    // Twelve seconds in a 5 s loop wrap at 5 and at 10, giving a loop count of 2 with 2 s left
    // over.
    system.UpdateJob(false, false, 0, 12.0f);
    const PlaybackState& state = system.GetState();
    EXPECT_EQ(state.loopCount, 2);
    // The tolerance leaves room for the remainder shorter than one sub-step, at most 0.03 s, that
    // waits in timeAccumulator.
    EXPECT_NEAR(state.emitterTime, 2.0f, 0.05f);
    EXPECT_LT(state.timeAccumulator, ParticleSystem::GetSubStepLength(false, 12.0f));
    // Lifetime 5 s: only the last five seconds' particles live, at most the rate's 50.
    EXPECT_LE(system.GetParticles().GetParticleCount(), 51u);
    EXPECT_GT(system.GetParticles().GetParticleCount(), 40u);
    DestroySystem(system);
}

TEST(ParticleUpdate, NonLoopingSystemStopsAtItsEndAndParticlesLiveOn)
{
    ParticleSystem& system = MakePlayingSystem("once");
    PlaybackSettings& settings = system.GetSettings();
    settings.looping = false;
    settings.lengthInSec = 1.0f;
    system.GetInitialModule().m_StartLifetime.SetScalar(1.0f);
    system.UpdateJob(false, false, 0, 0.5f);
    EXPECT_FALSE(system.GetState().stopped);
    system.UpdateJob(false, false, 0, 0.5f);
    EXPECT_TRUE(system.GetState().stopped);
    // Exact on purpose: emitter time has to rest on lengthInSec itself, not a rounding error or
    // part of a step beside it.
    EXPECT_EQ(system.GetState().emitterTime, 1.0f);
    const size_t alive = system.GetParticles().GetParticleCount();
    EXPECT_GT(alive, 0u);
    system.UpdateJob(false, false, 0, 0.5f);
    // At 1.5 s, particles born in the first half second have outlived their 1 s lifetime, while
    // later ones remain and nothing new is emitted.
    EXPECT_LT(system.GetParticles().GetParticleCount(), alive);
    system.UpdateJob(false, false, 0, 0.6f);
    // Now 1.1 s past the end of emission, so even the last particle born is older than its
    // lifetime.
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);
    DestroySystem(system);
}

TEST(ParticleUpdate, DeathOnlyAboveOneHundredPercent)
{
    ParticleSystem& system = MakeParticleSystem("age");
    ParticleArrays& particles = system.GetParticles();
    particles.Reserve(3);
    particles.Resize(3);
    const float ages[3] = {50.0f, 100.0f, 99.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        particles.agePercent[i] = ages[i];
        particles.invStartLifetime[i] = 1.0f;
        // The x position serves as a label, so the survivor can be recognised after removal has
        // moved entries around.
        particles.position[0][i] = float(i);
        for (int axis = 0; axis < 3; ++axis)
            particles.velocity[axis][i] = particles.animatedVelocity[axis][i] = 0.0f;
    }
    int32_t counter = 3;
    // A zero step ages nothing, so the particle at exactly 100 % has to survive: the limit itself
    // is still alive.
    system.Integrate(0, 0.0f, &counter);
    EXPECT_EQ(particles.GetParticleCount(), 3u);
    // 0.02 s at 1/s adds 2 %: 100 and 99 pass 100, the last copied over the first dead one.
    system.Integrate(0, 0.02f, &counter);
    ASSERT_EQ(particles.GetParticleCount(), 1u);
    EXPECT_EQ(particles.position[0][0], 0.0f);
    // The counter passed in drops with each death, from 3 to 1, in step with the array's own
    // count.
    EXPECT_EQ(counter, 1);
    DestroySystem(system);
}

TEST(ParticleUpdate, GravityPullsParticlesDownInTheirSteps)
{
    ParticleSystem& system = MakePlayingSystem("fall");
    system.GetSettings().moveWithTransform = false;
    system.GetInitialModule().m_GravityModifier = 1.0f;
    // With no start speed and no shape, gravity is the only thing left to move a particle, so the
    // signs checked below can come from nothing else.
    system.GetInitialModule().m_StartSpeed.SetScalar(0.0f);
    system.GetShapeModule().m_Enabled = false;
    system.UpdateJob(false, false, 0, 0.5f);
    const ParticleArrays& particles = system.GetParticles();
    ASSERT_GT(particles.GetParticleCount(), 0u);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        EXPECT_LT(particles.velocity[1][i], 0.0f);
        EXPECT_LE(particles.position[1][i], 0.0f);
        EXPECT_GE(particles.position[1][i], system.GetState().boundsMin.y);
    }
    DestroySystem(system);
}

// Within one frame, a system with collision enabled is complete when the begin call returns, while
// the other stays with the workers until the sync.
TEST_F(ParticleFrameTest, ImmediateGroupEndsInBeginAndDeferredInSync)
{
    ParticleSystem& deferred = MakePlayingSystem("deferred");
    ParticleSystem& immediate = MakePlayingSystem("immediate");
    immediate.GetCollisionModule().m_Enabled = true;
    ParticleSystem::BeginUpdateAllWithDelta(0.1f);
    // Read without a sync, which is allowed only because this system belongs to the immediate
    // group. The deferred one may still be being written at this point, so its checks come after
    // SyncAll.
    EXPECT_NEAR(immediate.GetState().emitterTime, 0.1f, 1e-5f);
    EXPECT_TRUE(GetActiveParticleSystems()->jobsInFlight);
    ParticlesModule::SyncAll(true);
    EXPECT_FALSE(GetActiveParticleSystems()->jobsInFlight);
    EXPECT_NEAR(deferred.GetState().emitterTime, 0.1f, 1e-5f);
    // 0.1 s at 10 particles per second gives exactly one.
    EXPECT_EQ(deferred.GetParticles().GetParticleCount(), 1u);
    // A zero delta does nothing.
    ParticleSystem::BeginUpdateAllWithDelta(0.0f);
    EXPECT_FALSE(GetActiveParticleSystems()->jobsInFlight);
    EXPECT_NEAR(deferred.GetState().emitterTime, 0.1f, 1e-5f);
    DestroySystem(deferred);
    DestroySystem(immediate);
}

// A list of few particles is updated in place during the frame's start, a longer one by the
// workers: the same system comes out of either with the same particles, bit for bit.
TEST_F(ParticleFrameTest, InPlaceAndWorkerUpdatesGiveTheSameParticles)
{
    // Copies position and velocity for each axis, then the ages, so seven floats per particle.
    // Being a copy, the result outlives the system, which is destroyed before the comparison.
    const auto particlesOf = [](ParticleSystem& system) {
        const ParticleArrays& arrays = system.GetParticles();
        std::vector<float> values;
        for (size_t i = 0; i < arrays.GetParticleCount(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                values.insert(values.end(), {arrays.position[axis][i], arrays.velocity[axis][i]});
        values.insert(values.end(), arrays.agePercent.begin(), arrays.agePercent.begin() + std::ptrdiff_t(arrays.GetParticleCount()));
        return values;
    };
    ParticleSystem& alone = MakePlayingSystem("alone", 200.0f);
    for (int frame = 0; frame < 4; ++frame)
    {
        ParticleSystem::BeginUpdateAllWithDelta(0.05f);
        // Checked between begin and end: the time has already moved on, which shows that the
        // update did not wait for EndUpdateAll.
        EXPECT_NEAR(alone.GetState().emitterTime, 0.05f * float(frame + 1), 1e-5f) << "updated in place";
        ParticleSystem::EndUpdateAll();
    }
    const std::vector<float> inPlace = particlesOf(alone);
    ASSERT_GT(inPlace.size(), 0u);
    // Has to go before the second half, or it would still be in the update list beside the other
    // two.
    DestroySystem(alone);

    ParticleSystem& again = MakePlayingSystem("again", 200.0f);
    ParticleSystem& large = MakePlayingSystem("large", 200.0f);
    // The higher particle limit and the second system make the list big enough for the workers.
    // The compared system keeps the same seed, rate and frame deltas as the first run.
    large.GetInitialModule().m_MaxNumParticles = 5000;
    for (int frame = 0; frame < 4; ++frame)
    {
        ParticleSystem::BeginUpdateAllWithDelta(0.05f);
        ParticleSystem::EndUpdateAll();
    }
    const std::vector<float> byWorkers = particlesOf(again);
    // Has to hold before memcmp, which reads the same number of bytes from both vectors.
    ASSERT_EQ(inPlace.size(), byWorkers.size());
    // Compares bits, which is stricter than float equality: 0.0 and -0.0 would count as different.
    EXPECT_EQ(0, std::memcmp(inPlace.data(), byWorkers.data(), inPlace.size() * sizeof(float)));
    DestroySystem(again);
    DestroySystem(large);
}

TEST_F(ParticleFrameTest, InactiveSystemsLeaveAndTheOthersArePrepared)
{
    ParticleSystem* systems[4] = {&MakePlayingSystem("s0"), &MakePlayingSystem("s1"), &MakePlayingSystem("s2"),
                                  &MakePlayingSystem("s3")};
    systems[0]->GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    systems[2]->GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    // Deactivation already takes them out; put them back as a stale list would hold them.
    systems[0]->AddToUpdateList();
    systems[2]->AddToUpdateList();
    ParticleSystem::BeginUpdateAllWithDelta(0.05f);
    ParticleSystem::EndUpdateAll();
    // An index of -1 means the system is not in the update list.
    EXPECT_EQ(systems[0]->GetUpdateListIndex(), -1);
    EXPECT_EQ(systems[2]->GetUpdateListIndex(), -1);
    // The active systems must not be passed over while others are taken out of the same list; one
    // that was skipped would still be at time 0.
    EXPECT_NEAR(systems[1]->GetState().emitterTime, 0.05f, 1e-5f);
    EXPECT_NEAR(systems[3]->GetState().emitterTime, 0.05f, 1e-5f);
    EXPECT_EQ(GetActiveParticleSystems()->systems.size(), 2u);
    for (ParticleSystem* system : systems)
        DestroySystem(*system);
}

TEST_F(ParticleFrameTest, StoppedEmptySystemsRetireAtTheEnd)
{
    ParticleSystem& system = MakePlayingSystem("retire");
    system.UpdateJob(false, false, 0, 0.2f);
    system.Stop();
    ASSERT_GT(system.GetParticles().GetParticleCount(), 0u);
    ParticleSystem::BeginUpdateAllWithDelta(0.1f);
    ParticleSystem::EndUpdateAll();
    // Stopped, but with live particles left to simulate, so it keeps its place in the list.
    EXPECT_GE(system.GetUpdateListIndex(), 0);
    system.GetInitialModule().m_StartLifetime.SetScalar(0.05f);
    // Empties the system by hand instead of waiting for the particles to age out. Stopped and
    // empty together are what let it leave on the next frame.
    system.GetParticles().Resize(0);
    ParticleSystem::BeginUpdateAllWithDelta(0.1f);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(system.GetUpdateListIndex(), -1);
    EXPECT_FALSE(system.GetState().playing);
    DestroySystem(system);
}

TEST_F(ParticleFrameTest, DestroyingASystemWhileItsDeferredJobRuns)
{
    ParticleSystem& survivor = MakePlayingSystem("survivor", 1000.0f);
    ParticleSystem& doomed = MakePlayingSystem("doomed", 5000.0f);
    doomed.GetInitialModule().m_MaxNumParticles = 50000;
    ParticleSystem::BeginUpdateAllWithDelta(1.0f);
    // Destroyed between begin and sync, when a worker may still be writing its particles. The high
    // rate and the full second of delta give that job enough work to make the overlap likely.
    DestroySystem(doomed);
    ParticlesModule::SyncAll(true);
    EXPECT_GT(survivor.GetParticles().GetParticleCount(), 0u);
    // The destroyed system has left the list and the survivor's entry is intact.
    EXPECT_EQ(GetActiveParticleSystems()->systems.size(), 1u);
    DestroySystem(survivor);
}

// A procedural system's box is predicted for a whole lifetime: every particle that shape, start
// speed, gravity, velocity and force move stays inside it while the system plays.
TEST(ParticleUpdate, APredictedBoxHoldsEveryParticleOfALifetime)
{
    ParticleSystem& system = MakePlayingSystem("predicted", 40.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.m_StartLifetime.SetScalar(2.0f);
    initial.m_StartSpeed.SetScalar(3.0f);
    initial.m_GravityModifier = 0.5f;
    ShapeModule& shape = system.GetShapeModule();
    shape.m_Type = kParticleShapeConeVolume;
    shape.m_Radius = 0.5f;
    shape.m_Length = 1.0f;
    shape.m_Angle = 40.0f;
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.m_Enabled = true;
    velocity.m_X.SetScalar(1.5f);
    ForceModule& force = system.GetForceModule();
    force.m_Enabled = true;
    force.m_Y.SetScalar(2.0f);
    force.m_Z.SetScalar(-1.0f);
    // The system was already playing when the modules were changed, so it is stopped, cleared and
    // started again to get a box that matches the new settings.
    system.Stop();
    system.Clear(kParticleClearUpdateBounds);
    system.Play(false);
    // Without this the loop below could pass on a box measured from the live particles, which
    // would say nothing about the prediction.
    ASSERT_TRUE(system.IsProceduralAndCullable());
    const PlaybackState& state = system.GetState();
    const ParticleArrays& particles = system.GetParticles();
    size_t checked = 0;
    // 150 frames at 1/30 s are 5 s, two and a half lifetimes, so the check covers the fill-up as
    // well as the steady state of about 80 particles.
    for (int frame = 0; frame < 150; ++frame)
    {
        system.UpdateJob(false, false, 0, 1.0f / 30.0f);
        for (size_t i = 0; i < particles.GetParticleCount(); ++i, ++checked)
            for (int axis = 0; axis < 3; ++axis)
            {
                ASSERT_GE(particles.position[axis][i], state.boundsMin[axis]) << "frame " << frame << " axis " << axis;
                ASSERT_LE(particles.position[axis][i], state.boundsMax[axis]) << "frame " << frame << " axis " << axis;
            }
    }
    // Guards against an empty run, in which the loop would have compared nothing and passed.
    EXPECT_GT(checked, 1000u);
    // Gravity pulls it down by up to 0.5 × 2² × 9.81 × 0.5, and the force up by 0.5 × 2² × 2.
    EXPECT_LT(state.boundsMin.y, -9.0f);
    EXPECT_GT(state.boundsMax.y, 4.0f);
    DestroySystem(system);
}

// The scale applies to the shape but not to the travel distance: the sphere reaches 1 × 2 + 3 = 5
// along z. The plain box travels along +z only, from -6 to 6 + 3 = 9, while random directions add
// 3 on every side. The hemisphere stops at z = 0, and the edge travels up y to 3 + 0.1.
TEST(ParticleUpdate, TheShapeBoxFollowsTheShapeAndItsDirections)
{
    struct Row
    {
        const char* name;
        int32_t type;
        bool randomDirection;
        Vector3f min;
        Vector3f max;
    };
    // Radius 1, box 2 × 4 × 6, travel from 1 to 3, scale (1, 1, 2).
    const Row rows[] = {
        {"sphere", kParticleShapeSphere, false, {-4.0f, -4.0f, -5.0f}, {4.0f, 4.0f, 5.0f}},
        {"hemisphere", kParticleShapeHemiSphere, false, {-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 5.0f}},
        {"box", kParticleShapeBox, false, {-1.0f, -2.0f, -6.0f}, {1.0f, 2.0f, 9.0f}},
        {"edge", kParticleShapeSingleSidedEdge, false, {-1.0f, -0.1f, -0.2f}, {1.0f, 3.1f, 0.2f}},
        {"random box", kParticleShapeBox, true, {-4.0f, -5.0f, -9.0f}, {4.0f, 5.0f, 9.0f}},
    };
    ParticleSystem& system = MakeParticleSystem("shapes");
    ShapeModule& shape = system.GetShapeModule();
    shape.m_Radius = 1.0f;
    shape.m_BoxX = 2.0f;
    shape.m_BoxY = 4.0f;
    shape.m_BoxZ = 6.0f;
    for (const Row& row : rows)
    {
        shape.m_Type = row.type;
        shape.m_RandomDirection = row.randomDirection;
        // Both corners start at 9 so that stale values show: a calculation that only grew the
        // given box would leave the upper corner at 9.
        Vector3f lo(9.0f, 9.0f, 9.0f);
        Vector3f hi(9.0f, 9.0f, 9.0f);
        shape.CalculateBounds(lo, hi, Vector3f(1.0f, 1.0f, 2.0f), 1.0f, 3.0f);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(row.min[axis], lo[axis], 1e-5f) << row.name << " axis " << axis;
            EXPECT_NEAR(row.max[axis], hi[axis], 1e-5f) << row.name << " axis " << axis;
        }
    }
    DestroySystem(system);
}
