/*
 * Checks how many particles a step emits, how room is made for them and how their start values are
 * drawn. ComputeEmission keeps the unspent fraction of the rate in EmissionState, so a test that
 * walks through time must pass the same state to each call. Random draws are counted by running a
 * second generator from the same seed: if the next outputs agree, the module took exactly the
 * expected number of steps. ReserveForEmission and CompactAfterEmission form a pair around the
 * writing of new particles.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

TEST(ParticleEmission, RateSpreadsOverStepsAndCarriesTheFraction)
{
    EmissionModule emission;
    emission.m_Rate.SetScalar(10.0f);
    EmissionState state;
    uint32_t rateCount = 0;
    int firstStep = -1;
    for (int step = 1; step <= 10 && firstStep < 0; ++step)
    {
        const float t0 = 0.016f * float(step - 1);
        // Each step adds 10 * 0.016 = 0.16 particles. Six steps reach 0.96 and emit nothing; the
        // seventh reaches 1.12 and emits the first particle.
        const int32_t count = emission.ComputeEmission(state, rateCount, Vector3f(0, 0, 0), t0, t0 + 0.016f, 0.016f, 5.0f);
        // This is 1 / 0.16, taken from the amount of this step alone and not from the carried
        // total, so it is the same on every step.
        EXPECT_FLOAT_EQ(state.inverseAmount, 6.25f);
        if (count > 0)
        {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(rateCount, 1u);
            firstStep = step;
        }
    }
    EXPECT_EQ(firstStep, 7);
}

TEST(ParticleEmission, EachCallTakesOneGeneratorStep)
{
    EmissionModule emission;
    emission.Reseed(5);
    XorShift128 reference(5);
    EmissionState state;
    uint32_t rateCount = 0;
    emission.ComputeEmission(state, rateCount, Vector3f(0, 0, 0), 0.0f, 0.1f, 0.1f, 5.0f);
    // One step for the whole call, whatever the number of particles emitted.
    reference.Next();
    EXPECT_EQ(emission.m_Random.Next(), reference.Next());
}

TEST(ParticleEmission, BurstsDrawBelowTheirMaximumAndFireAtTheLoopEnd)
{
    EmissionModule emission;
    emission.m_Rate.SetScalar(0.0f);
    emission.m_BurstCount = 1;
    emission.m_BurstTime[0] = 0.5f;
    emission.m_BurstMinCount[0] = 10;
    emission.m_BurstMaxCount[0] = 12;
    bool seen[13] = {};
    // The maximum is exclusive: bounds of 10 and 12 give 10 or 11. Many seeds are tried so that
    // both values turn up.
    for (uint32_t seed = 0; seed < 64; ++seed)
    {
        emission.Reseed(seed);
        const int32_t count = emission.CountBursts(0.0f, 1.0f);
        ASSERT_GE(count, 10);
        ASSERT_LT(count, 12);
        seen[count] = true;
    }
    EXPECT_TRUE(seen[10] && seen[11]);

    // Equal bounds take no generator step; a burst exactly at the loop end fires on the wrap.
    emission.m_BurstMinCount[0] = emission.m_BurstMaxCount[0] = 4;
    emission.m_BurstTime[0] = 5.0f;
    emission.Reseed(9);
    XorShift128 reference(9);
    EmissionState state;
    uint32_t rateCount = 0;
    // An end time below the start time means the loop wrapped: the step covers 4.9 to 5.0 and then
    // 0.0 to 0.1. The burst at 5.0 belongs to the first part and must fire once.
    EXPECT_EQ(emission.ComputeEmission(state, rateCount, Vector3f(0, 0, 0), 4.9f, 0.1f, 0.2f, 5.0f), 4);
    // rateCount holds only what the rate emitted; the four burst particles are in the returned
    // total alone.
    EXPECT_EQ(rateCount, 0u);
    reference.Next();
    EXPECT_EQ(emission.m_Random.Next(), reference.Next());
}

TEST(ParticleEmission, AmountsBeyondTheIntegerRangeSaturate)
{
    EmissionModule emission;
    emission.m_Rate.SetScalar(1e30f);
    emission.m_BurstCount = 1;
    emission.m_BurstTime[0] = 0.0f;
    emission.m_BurstMinCount[0] = emission.m_BurstMaxCount[0] = 1000;
    EmissionState state;
    uint32_t rateCount = 0;
    // Converting a float beyond the integer range is undefined in C++, so the amount has to be
    // clamped first. The burst's 1000 then has to be added without overflowing the maximum.
    const int32_t count = emission.ComputeEmission(state, rateCount, Vector3f(0, 0, 0), 0.0f, 1.0f, 1.0f, 5.0f);
    EXPECT_EQ(count, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(rateCount, uint32_t(std::numeric_limits<int32_t>::max()));
}

TEST(ParticleEmission, ReserveStartsAtMultiplesOfFourAndCutsAtTheLimit)
{
    struct Row
    {
        // With 10 alive, the first new slot is 10 rounded up to 12. With 98 alive and a limit of
        // 100 only two of five fit, because the limit counts particles and not the skipped slots.
        size_t alive;
        int32_t limit;
        int32_t requested;
        size_t first;
        int32_t emitted;
    };
    const Row rows[] = {
        {10, 1000, 3, 12, 3},
        {98, 100, 5, 100, 2},
        {120, 100, 5, 120, 0},  // above the limit: nothing, not a negative count
        {0, 1000, 1, 0, 1},
    };
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeParticleSystem("reserve");
        system.GetInitialModule().m_MaxNumParticles = row.limit;
        ParticleArrays& particles = system.GetParticles();
        particles.Reserve(row.alive);
        particles.Resize(row.alive);
        for (size_t i = 0; i < row.alive; ++i)
            particles.position[0][i] = float(i);
        int32_t count = row.requested;
        size_t previous = 0;
        // Both arguments are written: count is cut to what fits, and previous receives the number
        // alive before.
        const size_t first = system.ReserveForEmission(count, previous);
        EXPECT_EQ(first, row.first) << row.alive;
        EXPECT_EQ(count, row.emitted) << row.alive;
        EXPECT_EQ(previous, row.alive);
        if (count > 0)
        {
            // For now the count includes the gap and the padding. With 10 alive, three new ones
            // from slot 12 need 15 slots, which are rounded up to a multiple of four; compaction
            // then cuts the count to 13.
            EXPECT_EQ(particles.GetParticleCount() % 4, 0u);
            for (int32_t k = 0; k < count; ++k)
                particles.position[0][first + size_t(k)] = 1000.0f + float(k);
            ParticleSystem::CompactAfterEmission(particles, first, previous, size_t(count));
            EXPECT_EQ(particles.GetParticleCount(), row.alive + size_t(count));
        }
        if (row.alive == 10)
        {
            // 12 stays, 13 and 14 fill the gap at 10 and 11.
            EXPECT_EQ(particles.position[0][10], 1001.0f);
            EXPECT_EQ(particles.position[0][11], 1002.0f);
            EXPECT_EQ(particles.position[0][12], 1000.0f);
            EXPECT_EQ(particles.position[0][9], 9.0f);
        }
        DestroySystem(system);
    }
}

TEST(ParticleEmission, TenParticlesTakeFiftyGeneratorSteps)
{
    ParticleSystem& system = MakeParticleSystem("initial");
    InitialModule& initial = system.GetInitialModule();
    initial.Reseed(77);
    ParticleArrays& particles = system.GetParticles();
    particles.Reserve(10);
    particles.Resize(10);
    Matrix4x4f identity;
    identity.SetIdentity();
    initial.InitializeParticles(system.GetSettings(), particles, identity, 0, 0.0f);
    XorShift128 reference(77);
    for (int i = 0; i < 5; ++i)
        reference.Next();
    // The fifth output is the first particle's seed.
    XorShift128 check(77);
    for (int i = 0; i < 4; ++i)
        check.Next();
    EXPECT_EQ(particles.randomSeed[0], check.Next());
    // These 45 steps and the five above make 50, five for each of the ten particles.
    for (int i = 5; i < 50; ++i)
        reference.Next();
    EXPECT_EQ(initial.m_Random.Next(), reference.Next());
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(particles.velocity[2][i], 1.0f);
        EXPECT_EQ(particles.agePercent[i], 0.0f);
        // The array stores the inverse, so 0.2 stands for a start lifetime of 5 seconds.
        EXPECT_FLOAT_EQ(particles.invStartLifetime[i], 0.2f);
        EXPECT_EQ(particles.size[0][i], 1.0f);
    }
    DestroySystem(system);
}

TEST(ParticleEmission, GravityWithoutAPhysicsModuleWarnsOnce)
{
    ParticleSystem& system = MakeParticleSystem("gravity");
    InitialModule& initial = system.GetInitialModule();
    PlaybackSettings& settings = system.GetSettings();
    // In world space gravity needs no turning into the emitter's frame, so it can be checked on y
    // alone.
    settings.moveWithTransform = false;
    EXPECT_EQ(initial.GetGravity(settings, system.GetState()).y, 0.0f);
    initial.m_GravityModifier = 2.0f;
    ParticleLogRecorder log;
    // The modifier scales the standard pull: 2 * -9.81 = -19.62, available even without a physics
    // module.
    EXPECT_FLOAT_EQ(initial.GetGravity(settings, system.GetState()).y, -19.62f);
    // The second call would add another message if the warning were not limited to one.
    initial.GetGravity(settings, system.GetState());
    // Once per process: another test may have logged it already.
    EXPECT_LE(log.Messages().size(), 1u);
    DestroySystem(system);
}
