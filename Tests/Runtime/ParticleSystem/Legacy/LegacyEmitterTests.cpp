/*
 * Drives EllipsoidParticleEmitter through UpdateEmitter with chosen step lengths and checks how
 * many particles appear and with what position, velocity, size and life. Emission, shape and
 * animator have separate shared generators; SetUp reseeds them, and the draw test replays the
 * shape sequence with a generator of its own. Emitters come from Make, which records them so that
 * TearDown can destroy them even when a test creates several. Fractions of a particle carry over
 * between steps as a remainder, so a result can depend on the updates made before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

namespace
{
class LegacyEmitterTest : public testing::Test
{
protected:
    void SetUp() override { ReseedLegacyGenerators(); }
    void TearDown() override
    {
        for (EllipsoidParticleEmitter* emitter : m_Made)
            DestroyLegacyObject(*emitter);
    }

    EllipsoidParticleEmitter& Make(bool withAnimator = false)
    {
        EllipsoidParticleEmitter& emitter = MakeLegacyEmitter("Legacy", withAnimator);
        m_Made.push_back(&emitter);
        return emitter;
    }

    std::vector<EllipsoidParticleEmitter*> m_Made;
};

TEST(LegacyParticleRecordsTest, GeneratorMatchesTheParticleSystemsAndReplaysAfterASceneLoad)
{
    ParticleRandom fresh(kLegacyEmissionSeed);
    EXPECT_EQ(fresh.Next(), 0x86D46DA7u);

    // Seeded by hand because this test has no fixture to do it. The generators are then advanced
    // by different numbers of draws, so the reseeding has to return each to the start of its own
    // sequence.
    LegacyEmissionRandom().Seed(kLegacyEmissionSeed);
    const uint32_t first = LegacyEmissionRandom().Next();
    LegacyEmissionRandom().Next();
    LegacyShapeRandom().Next();
    LegacyAnimatorRandom().Next();
    ReseedLegacyGenerators();
    EXPECT_EQ(LegacyEmissionRandom().Next(), first);
    EXPECT_EQ(LegacyShapeRandom().Next(), ParticleRandom(kLegacyShapeSeed).Next());
    EXPECT_EQ(LegacyAnimatorRandom().Next(), ParticleRandom(kLegacyAnimatorSeed).Next());
}

TEST(LegacyParticleRecordsTest, RandomBetweenGivesTheSecondBoundForZero)
{
    // A generator seeded 0 has four zero words, so its first output is 0.
    ParticleRandom zero(0);
    // Shifts and exclusive ors of zero words give zero again, so the fraction drawn is exactly 0.
    zero.x0 = zero.x1 = zero.x2 = zero.x3 = 0;
    EXPECT_EQ(LegacyRandomBetween(zero, 2.0f, 7.0f), 7.0f);
}

TEST_F(LegacyEmitterTest, ReserveCountsFollowTheEmissionSettings)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A continuous emitter reserves the whole part of emission × energy plus one: 50 × 3 gives 151
    // and 2.5 × 1 gives 3. A one-shot reserves its emission without the extra one. The count is
    // held to 16250 before the one is added, hence 16251. Two negative settings give 0 although
    // their product is +150, so a check of the product's sign alone would not do.
    struct Case
    {
        bool oneShot;
        float maxEmission;
        float maxEnergy;
        size_t reserve;
    } const cases[] = {
        {false, 50.0f, 3.0f, 151},   {false, 2.5f, 1.0f, 3},      {false, 20000.0f, 1.0f, 16251}, {true, 20000.0f, 1.0f, 16250},
        {true, 7.0f, 1.0f, 7},       {false, nan, 3.0f, 0},       {false, 50.0f, nan, 0},         {false, -50.0f, -3.0f, 0},
        {true, -4.0f, 1.0f, 0},      {false, 50.0f, -3.0f, 0},
    };
    EllipsoidParticleEmitter& emitter = Make();
    for (const Case& c : cases)
    {
        emitter.m_OneShot = c.oneShot;
        emitter.m_MaxEmission = c.maxEmission;
        emitter.m_MaxEnergy = c.maxEnergy;
        EXPECT_EQ(emitter.ComputeReserveCount(), c.reserve) << c.maxEmission << " x " << c.maxEnergy << " one-shot " << c.oneShot;
    }
}

TEST_F(LegacyEmitterTest, TenPerSecondAtSixteenMillisecondsFirstEmitsInTheSeventhStep)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    for (int step = 1; step <= 7; ++step)
    {
        // Each step adds 10 × 0.016 = 0.16 of a particle: 0.96 after six steps, 1.12 after seven,
        // which emits one and leaves 0.12.
        emitter.UpdateEmitter(0.016f);
        EXPECT_EQ(emitter.GetParticles().size(), step < 7 ? 0u : 1u) << "step " << step;
    }
    EXPECT_NEAR(emitter.GetEmissionRemainder(), 0.12f, 1e-5f);
}

TEST_F(LegacyEmitterTest, NaNOrNegativeEmissionEmitsNothingAndKeepsNoRemainder)
{
    EllipsoidParticleEmitter& emitter = Make();
    // The same emitter serves both rates, so a NaN left in the remainder would spoil the next
    // pass, and −20 × 0.5 must not leave a debt of −10 particles.
    for (float emission : {std::numeric_limits<float>::quiet_NaN(), -20.0f})
    {
        emitter.m_MinEmission = emitter.m_MaxEmission = emission;
        emitter.UpdateEmitter(0.5f);
        EXPECT_TRUE(emitter.GetParticles().empty());
        EXPECT_EQ(emitter.GetEmissionRemainder(), 0.0f);
    }
}

TEST_F(LegacyEmitterTest, OneShotFiresOnlyIntoAnEmptyArray)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_OneShot = true;
    // For a one-shot the emission is a count, not a rate: 12 particles appear although the step is
    // 0.02 s.
    emitter.m_MinEmission = emitter.m_MaxEmission = 12.0f;
    emitter.UpdateEmitter(0.02f);
    EXPECT_EQ(emitter.GetParticles().size(), 12u);
    emitter.UpdateEmitter(0.02f);
    EXPECT_EQ(emitter.GetParticles().size(), 12u);
    // Loading empties the array, which is what lets the one-shot fire again.
    emitter.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_TRUE(emitter.GetParticles().empty());
    emitter.UpdateEmitter(0.02f);
    EXPECT_EQ(emitter.GetParticles().size(), 12u);
}

TEST_F(LegacyEmitterTest, EmissionAboveTheLimitHoldsAtMostTheLimit)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_MinEmission = emitter.m_MaxEmission = 1e6f;
    emitter.m_MaxEnergy = emitter.m_MinEnergy = 1.0f;
    // A million particles are asked for in each step, and the later steps repeat this after the
    // array has already been filled.
    for (int i = 0; i < 3; ++i)
        emitter.UpdateEmitter(1.0f);
    EXPECT_EQ(emitter.GetParticles().size(), ParticleEmitter::kMaxParticles);
}

TEST_F(LegacyEmitterTest, ZeroEllipsoidPutsParticlesOnThePathWithoutTangentialVelocity)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_UseWorldSpace = false;
    // A zero offset has no direction to normalise; the exact zero velocities below show that no
    // NaN comes out of it.
    emitter.m_Ellipsoid = Vector3f(0.0f, 0.0f, 0.0f);
    emitter.m_TangentVelocity = Vector3f(3.0f, 4.0f, 5.0f);
    emitter.UpdateEmitter(0.1f);
    ASSERT_EQ(emitter.GetParticles().size(), 5u);
    for (const EmittedParticle& p : emitter.GetParticles())
    {
        EXPECT_EQ(p.position, Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(p.velocity, Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(p.color, 0xFFFFFFFFu);
        // No frame time: energy is the start energy plus 0.001 s.
        EXPECT_FLOAT_EQ(p.energy, p.startEnergy + 0.001f);
    }
}

TEST_F(LegacyEmitterTest, TangentDirectionsAreRadialAroundTheYAxisAndAsWritten)
{
    struct Case
    {
        Vector3f tangent;
        // Expected direction from the local offset o.
        Vector3f (*direction)(const Vector3f& o);
    } const cases[] = {
        {Vector3f(0.0f, 0.0f, 2.0f), [](const Vector3f& o) { return Normalize(o); }},
        {Vector3f(2.0f, 0.0f, 0.0f), [](const Vector3f& o) { return Vector3f(o.z, 0.0f, -o.x) / std::sqrt(o.x * o.x + o.z * o.z); }},
        {Vector3f(0.0f, 2.0f, 0.0f), [](const Vector3f& o) { return Vector3f(o.x, 0.0f, -o.y) / std::sqrt(o.x * o.x + o.y * o.y); }},
    };
    for (const Case& c : cases)
    {
        EllipsoidParticleEmitter& emitter = Make();
        emitter.m_UseWorldSpace = false;
        // The minimum range of 1 puts the particles on the surface, at distance 1. In local space
        // the position is the offset itself, so the expected direction can be computed from it.
        emitter.m_MinEmitterRange = 1.0f;
        emitter.m_TangentVelocity = c.tangent;
        emitter.UpdateEmitter(0.1f);
        ASSERT_FALSE(emitter.GetParticles().empty());
        for (const EmittedParticle& p : emitter.GetParticles())
        {
            EXPECT_NEAR(Magnitude(p.position), 1.0f, 1e-5f);
            // Scaled by the tangent setting's length of 2. For the x setting an offset of (0.6, 0,
            // 0.8) gives (0.8, 0, −0.6) × 2 = (1.6, 0, −1.2).
            const Vector3f expected = c.direction(p.position) * 2.0f;
            EXPECT_NEAR(p.velocity.x, expected.x, 1e-5f);
            EXPECT_NEAR(p.velocity.y, expected.y, 1e-5f);
            EXPECT_NEAR(p.velocity.z, expected.z, 1e-5f);
        }
    }
}

TEST_F(LegacyEmitterTest, RandomRotationTakesOneDrawAndShiftsTheSize)
{
    for (bool rndRotation : {false, true})
    {
        // Both passes must start from the same sequence, or their draw numbers could not be
        // compared.
        ReseedLegacyGenerators();
        EllipsoidParticleEmitter& emitter = Make();
        emitter.m_RndRotation = rndRotation;
        emitter.m_MinSize = 0.0f;
        emitter.m_MaxSize = 1.0f;
        emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
        emitter.UpdateEmitter(0.1f);
        ASSERT_EQ(emitter.GetParticles().size(), 1u);
        const EmittedParticle& p = emitter.GetParticles()[0];

        ParticleRandom reference(kLegacyShapeSeed);
        float draws[12];
        for (float& draw : draws)
            draw = reference.NextFraction();
        // When rotation is on it takes draw 9, one further draw sits between it and the size, and
        // the size therefore moves from draw 10 to draw 11. Size bounds of 0 and 1 make the
        // expected size simply 1 − draw.
        const int sizeDraw = rndRotation ? 11 : 10;
        EXPECT_EQ(p.size, 1.0f - draws[sizeDraw]);
        EXPECT_EQ(p.rotation, rndRotation ? (1.0f - draws[9]) * 6.2831855f : 0.0f);
        // Life is the first draw: between 3 and 3.
        EXPECT_EQ(p.startEnergy, 3.0f);
    }
}

TEST_F(LegacyEmitterTest, NegativeMinimumRangeKeepsPositionsFinite)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_MinEmitterRange = -8.0f;
    emitter.UpdateEmitter(1.0f);
    ASSERT_FALSE(emitter.GetParticles().empty());
    for (const EmittedParticle& p : emitter.GetParticles())
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
}

TEST_F(LegacyEmitterTest, WorldSpaceEmitterPassesAShareOfItsMotion)
{
    EllipsoidParticleEmitter& emitter = Make();
    emitter.m_Ellipsoid = Vector3f(0.0f, 0.0f, 0.0f);
    emitter.m_EmitterVelocityScale = 0.5f;
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    Transform& transform = *emitter.GetGameObject().GetTransform<Transform>();
    // The first update gives the emitter a position from which the second can measure its motion.
    // At 10 per second each update emits one particle, so index 1 is the one emitted after the
    // move.
    emitter.UpdateEmitter(0.1f);
    transform.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    emitter.UpdateEmitter(0.1f);
    ASSERT_EQ(emitter.GetParticles().size(), 2u);
    // Moved 1 unit in 0.1 s: 10 units per second, half of it given.
    EXPECT_NEAR(emitter.GetParticles()[1].velocity.x, 5.0f, 1e-4f);
    EXPECT_EQ(emitter.GetCurrentEmitterPosition(), Vector3f(1.0f, 0.0f, 0.0f));
}
}
