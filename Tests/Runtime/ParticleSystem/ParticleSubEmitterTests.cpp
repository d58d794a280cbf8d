#include <gtest/gtest.h>

#include <limits>

#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// A world-space system with a fixed seed that emits only through its bursts.
ParticleSystem& MakeQuietSystem(const char* name, uint32_t seed = 77)
{
    ParticleSystem& system = MakeParticleSystem(name);
    system.GetSettings().autoRandomSeed = false;
    system.GetSettings().randomSeed = seed;
    system.GetSettings().moveWithTransform = false;
    system.GetEmissionModule().m_Rate.SetScalar(0.0f);
    system.GetShapeModule().m_Enabled = false;
    system.ResetModuleSeeds();
    return system;
}

void SetBurst(ParticleSystem& system, int32_t min, int32_t max)
{
    EmissionModule& emission = system.GetEmissionModule();
    emission.m_BurstCount = 1;
    emission.m_BurstTime[0] = 0.0f;
    emission.m_BurstMinCount[0] = min;
    emission.m_BurstMaxCount[0] = max;
}

// One particle of the given age (seconds) and lifetime at (1, 2, 3) moving along +x.
void AddParticle(ParticleArrays& particles, float age, float lifetime)
{
    const size_t i = AddParticleForTests(particles, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 0.0f, 0.0f), 1.0f / lifetime);
    particles.agePercent[i] = age * 100.0f / lifetime;
}
}

TEST(ParticleSubEmitters, DeathRequestsDrawFromTheFirstBurst)
{
    ParticleSystem& sub = MakeQuietSystem("sub");
    PlaybackSettings settings;
    settings.moveWithTransform = false;
    PlaybackState state;
    state.subEmitterFrame.tables[kSubEmitterDeath].resize(1);
    SubEmitterEntry& entry = state.subEmitterFrame.tables[kSubEmitterDeath][0];
    ParticleArrays particles;
    AddParticle(particles, 0.0f, 1.0f);

    // No burst in use: nothing is queued.
    entry.Fill(sub);
    state.subEmitterFrame.requestCapacity = 1;
    QueueDeathRequests(settings, state, particles, 0);
    EXPECT_TRUE(state.subEmitterFrame.requests.empty());

    SetBurst(sub, 3, 6);
    entry.Fill(sub);
    bool seen[7] = {};
    state.subEmitterFrame.requestCapacity = 64;
    for (int k = 0; k < 64; ++k)
        QueueDeathRequests(settings, state, particles, 0);
    ASSERT_EQ(state.subEmitterFrame.requests.size(), 64u);
    for (const SubEmitterEmitRequest& request : state.subEmitterFrame.requests)
    {
        ASSERT_GE(request.count, 3);
        ASSERT_LE(request.count, 5);
        seen[request.count] = true;
        EXPECT_EQ(request.kind, kSubEmitterDeath);
        EXPECT_EQ(request.rateCount, 0);
        EXPECT_EQ(request.position, Vector3f(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(request.velocity, Vector3f(4.0f, 0.0f, 0.0f));
    }
    EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
    DestroySystem(sub);
}

TEST(ParticleSubEmitters, AFullBufferDropsTheSecondRequestButTheParticleDies)
{
    ParticleSystem& a = MakeQuietSystem("a");
    ParticleSystem& b = MakeQuietSystem("b");
    SetBurst(a, 2, 2);
    SetBurst(b, 3, 3);
    PlaybackSettings settings;
    settings.moveWithTransform = false;
    PlaybackState state;
    state.subEmitterFrame.tables[kSubEmitterDeath].resize(2);
    state.subEmitterFrame.tables[kSubEmitterDeath][0].Fill(a);
    state.subEmitterFrame.tables[kSubEmitterDeath][1].Fill(b);
    state.subEmitterFrame.requestCapacity = 1;
    ParticleArrays particles;
    AddParticle(particles, 0.0f, 1.0f);
    AddParticle(particles, 0.5f, 1.0f);
    size_t count = particles.GetParticleCount();
    KillParticle(settings, state, particles, 0, count);
    EXPECT_EQ(count, 1u);
    EXPECT_FLOAT_EQ(particles.agePercent[0], 50.0f);
    ASSERT_EQ(state.subEmitterFrame.requests.size(), 1u);
    EXPECT_EQ(state.subEmitterFrame.requests[0].subEmitterIndex, 0);
    EXPECT_EQ(state.subEmitterFrame.requests[0].count, 2);
    DestroySystem(a);
    DestroySystem(b);
}

TEST(ParticleSubEmitters, LocalSpaceRequestsCarryWorldPositionAndVelocity)
{
    ParticleSystem& sub = MakeQuietSystem("sub");
    SetBurst(sub, 1, 1);
    PlaybackSettings settings;
    settings.moveWithTransform = true;
    PlaybackState state;
    // Local x is world y; the emitter sits at (10, 0, 0).
    state.localToWorld.SetIdentity();
    state.localToWorld.Get(0, 0) = 0.0f;
    state.localToWorld.Get(1, 0) = 1.0f;
    state.localToWorld.Get(0, 1) = -1.0f;
    state.localToWorld.Get(1, 1) = 0.0f;
    state.localToWorld.Get(0, 3) = 10.0f;
    state.subEmitterFrame.tables[kSubEmitterDeath].resize(1);
    state.subEmitterFrame.tables[kSubEmitterDeath][0].Fill(sub);
    state.subEmitterFrame.requestCapacity = 1;
    ParticleArrays particles;
    AddParticle(particles, 0.0f, 1.0f);
    QueueDeathRequests(settings, state, particles, 0);
    ASSERT_EQ(state.subEmitterFrame.requests.size(), 1u);
    EXPECT_EQ(state.subEmitterFrame.requests[0].position, Vector3f(8.0f, 1.0f, 3.0f));
    EXPECT_EQ(state.subEmitterFrame.requests[0].velocity, Vector3f(0.0f, 4.0f, 0.0f));
    DestroySystem(sub);
}

TEST(ParticleSubEmitters, BirthEmitsInsideTheSubSystemsDelayAndDuration)
{
    struct Row
    {
        float age;
        float startDelay;
        bool looping;
        bool emits;
    };
    // The sub-system is 2 s long; looping makes its window unbounded.
    const Row rows[] = {{0.2f, 0.5f, false, false}, {1.0f, 0.5f, false, true}, {2.5f, 0.0f, false, false},
                        {2.5f, 0.0f, true, true},   {2.5f, 1.0f, false, true}};
    for (const Row& row : rows)
    {
        ParticleSystem& parent = MakeQuietSystem("parent");
        ParticleSystem& sub = MakeQuietSystem("sub");
        sub.GetSettings().lengthInSec = 2.0f;
        sub.GetSettings().looping = row.looping;
        sub.GetSettings().startDelay.SetScalar(row.startDelay);
        sub.GetEmissionModule().m_Rate.SetScalar(100.0f);
        parent.GetSubModule().m_Enabled = true;
        parent.GetSubModule().m_SubEmitters[1] = PPtr<Object>(sub.GetInstanceID());
        ASSERT_EQ(parent.GatherSubEmitters(), 1);
        PlaybackState& state = parent.GetState();
        const SubEmitterEntry& entry = state.subEmitterFrame.tables[kSubEmitterBirth][0];
        EXPECT_EQ(entry.system, &sub);
        EXPECT_EQ(entry.duration, row.looping ? std::numeric_limits<float>::max() : 2.0f);
        EXPECT_TRUE(sub.GetState().isSubEmitter && sub.GetState().stopped);

        ParticleArrays& particles = parent.GetParticles();
        AddParticle(particles, row.age, 10.0f);
        particles.SetEmitAccumulatorCount(1);
        particles.emitAccumulator[0][0] = 0.25f;
        state.subEmitterFrame.requestCapacity = 4;
        SubModule::Update(parent.GetSettings(), state, particles, 0, 1, 0.1f);
        ASSERT_EQ(state.subEmitterFrame.requests.size(), row.emits ? 1u : 0u) << row.age << " " << row.startDelay;
        if (row.emits)
        {
            const SubEmitterEmitRequest& request = state.subEmitterFrame.requests[0];
            EXPECT_EQ(request.kind, kSubEmitterBirth);
            EXPECT_EQ(request.count, 10);
            EXPECT_EQ(request.rateCount, 10);
            EXPECT_NEAR(request.time, row.age - row.startDelay, 1e-5f);
            EXPECT_NEAR(particles.emitAccumulator[0][0], 0.25f, 1e-4f);
        }
        else
            EXPECT_EQ(particles.emitAccumulator[0][0], 0.25f);
        state.subEmitterFrame.Release();
        DestroySystem(parent);
        DestroySystem(sub);
    }
}

TEST(ParticleSubEmitters, RequestCapacityEstimateIsCappedAt1024)
{
    struct Row
    {
        int32_t entries;
        size_t particles;
        int32_t capacity;
    };
    // One entry without particles or emission still gets room for 5; ten entries over 200 live
    // particles hit the cap.
    const Row rows[] = {{1, 0, 5}, {1, 3, 3 + 4 * 3 + 5}, {10, 200, 1024}};
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeQuietSystem("estimate");
        system.GetParticles().Reserve(row.particles);
        system.GetParticles().Resize(row.particles);
        EXPECT_EQ(system.CountSubEmitterWork(false, row.entries, 0.1f), row.capacity) << row.entries << " " << row.particles;
        DestroySystem(system);
    }
}

TEST(ParticleSubEmitters, RequestFrameLooksAlongTheParentVelocity)
{
    struct Row
    {
        Vector3f velocity;
        Vector3f direction;
    };
    // A zero velocity makes the look fail: the identity frame emits along +z.
    const Row rows[] = {{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)},
                        {Vector3f(3.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)},
                        {Vector3f(0.0f, -2.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)}};
    for (const Row& row : rows)
    {
        ParticleSystem& sub = MakeQuietSystem("sub");
        sub.GetInitialModule().m_StartSpeed.SetScalar(1.0f);
        sub.GetInitialModule().m_GravityModifier = 0.0f;
        SubEmitterEmitRequest request{0.0f, 0.0f, Vector3f(5.0f, 6.0f, 7.0f), row.velocity, kSubEmitterDeath, 0, 3, 0, 0.0001f,
                                      0.0001f, 0.0f};
        sub.EmitFromSubEmitterRequest(request);
        const ParticleArrays& particles = sub.GetParticles();
        ASSERT_EQ(particles.GetParticleCount(), 3u);
        EXPECT_TRUE(sub.GetState().playing && sub.GetState().stopped);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(particles.position[0][i], 5.0f, 1e-3f);
            EXPECT_NEAR(particles.position[1][i], 6.0f, 1e-3f);
            EXPECT_NEAR(particles.position[2][i], 7.0f, 1e-3f);
            EXPECT_NEAR(particles.velocity[0][i], row.direction.x, 1e-5f);
            EXPECT_NEAR(particles.velocity[1][i], row.direction.y, 1e-5f);
            EXPECT_NEAR(particles.velocity[2][i], row.direction.z, 1e-5f);
        }
        DestroySystem(sub);
    }
}

TEST(ParticleSubEmitters, DyingParticlesFeedTheSecondDeathSlotAsIndexZero)
{
    ParticleSystem& parent = MakeQuietSystem("parent", 5);
    ParticleSystem& sub = MakeQuietSystem("sub", 9);
    SetBurst(parent, 4, 4);
    SetBurst(sub, 3, 3);
    parent.GetInitialModule().m_StartLifetime.SetScalar(0.05f);
    parent.GetSubModule().m_Enabled = true;
    parent.GetSubModule().m_SubEmitters[5] = PPtr<Object>(sub.GetInstanceID());
    parent.Play(false);
    parent.SimulateNow(false, false, 0.1f);
    EXPECT_EQ(parent.GetParticles().GetParticleCount(), 0u);
    EXPECT_EQ(sub.GetParticles().GetParticleCount(), 12u);
    EXPECT_TRUE(sub.GetState().isSubEmitter);
    EXPECT_GE(sub.GetUpdateListIndex(), 0);
    // The frame's tables and requests are gone after the update.
    EXPECT_TRUE(parent.GetState().subEmitterFrame.requests.empty());
    EXPECT_TRUE(parent.GetState().subEmitterFrame.tables[kSubEmitterDeath].empty());
    DestroySystem(parent);
    DestroySystem(sub);
}

TEST(ParticleSubEmitters, NewParticlesFeedTheirBirthSubEmittersForThePartOfTheStepTheyLived)
{
    ParticleSystem& parent = MakeQuietSystem("parent", 5);
    ParticleSystem& sub = MakeQuietSystem("sub", 9);
    parent.GetEmissionModule().m_Rate.SetScalar(100.0f);
    sub.GetEmissionModule().m_Rate.SetScalar(1000.0f);
    parent.GetSubModule().m_Enabled = true;
    parent.GetSubModule().m_SubEmitters[0] = PPtr<Object>(sub.GetInstanceID());
    parent.Play(false);
    // One step of 0.02 s: the parent's two particles are born 0.01 s and 0 s before its end,
    // after the step's own sub-emitter pass, so only their start feeds the sub-system.
    parent.SimulateNow(false, false, 0.02f);
    ASSERT_EQ(parent.GetParticles().GetParticleCount(), 2u);
    EXPECT_EQ(sub.GetParticles().GetParticleCount(), 10u);
    DestroySystem(parent);
    DestroySystem(sub);
}

TEST(ParticleSubEmitters, ParentsDrawFromACopyOfTheSubSystemsGeneratorAndHandItBack)
{
    // One parent with the same sub-system in both death slots: over two frames its four draws
    // follow one another as if taken from the sub-system's own generator.
    ParticleSystem& parent = MakeQuietSystem("parent", 5);
    ParticleSystem& sub = MakeQuietSystem("sub", 9);
    SetBurst(sub, 1, 50);
    parent.GetSubModule().m_Enabled = true;
    parent.GetSubModule().m_SubEmitters[4] = PPtr<Object>(sub.GetInstanceID());
    parent.GetSubModule().m_SubEmitters[5] = PPtr<Object>(sub.GetInstanceID());
    XorShift128 expected = sub.GetEmissionModule().m_Random;
    size_t total = 0;
    for (int frame = 0; frame < 2; ++frame)
    {
        AddParticle(parent.GetParticles(), 0.99f, 1.0f);
        parent.SimulateNow(false, false, 0.02f);
        ASSERT_EQ(parent.GetParticles().GetParticleCount(), 0u);
        total += static_cast<size_t>(sub.GetEmissionModule().DrawBurstCount(0, expected));
        total += static_cast<size_t>(sub.GetEmissionModule().DrawBurstCount(0, expected));
    }
    EXPECT_EQ(sub.GetParticles().GetParticleCount(), total);
    EXPECT_EQ(sub.GetEmissionModule().m_Random.Next(), expected.Next()) << "the generator was handed back";
    DestroySystem(parent);
    DestroySystem(sub);
}

TEST(ParticleSubEmitters, TwoParentsShareOneSubSystemFromConcurrentJobs)
{
    MainJobSystemForTests jobs;
    jobs.Acquire();
    ParticleSystem& sub = MakeQuietSystem("sparks", 9);
    SetBurst(sub, 1, 3);
    ParticleSystem* parents[] = {&MakeQuietSystem("left", 5), &MakeQuietSystem("right", 6)};
    for (ParticleSystem* parent : parents)
    {
        parent->GetSubModule().m_Enabled = true;
        parent->GetSubModule().m_SubEmitters[4] = PPtr<Object>(sub.GetInstanceID());
        parent->Play(false);
        for (int i = 0; i < 100; ++i)
            AddParticle(parent->GetParticles(), 0.99f, 1.0f);
    }
    ParticleSystem::BeginUpdateAllWithDelta(0.02f);
    ParticleSystem::EndUpdateAll();
    // Every death of either parent burst once or twice.
    const size_t count = sub.GetParticles().GetParticleCount();
    EXPECT_GE(count, 200u);
    EXPECT_LE(count, 400u);
    for (ParticleSystem* parent : parents)
    {
        EXPECT_EQ(parent->GetParticles().GetParticleCount(), 0u);
        DestroySystem(*parent);
    }
    DestroySystem(sub);
    jobs.Release();
}
