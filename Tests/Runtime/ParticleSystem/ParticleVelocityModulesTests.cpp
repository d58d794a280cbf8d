/*
 * Runs the velocity, force, clamp, inherit-velocity and rotation modules over hand-set particles
 * and checks the arrays they leave behind. Forces and clamping change the stored velocity, while
 * the velocity and inherit modules write to animatedVelocity, which the clamp and by-speed tests
 * count as part of a particle's speed. Each test sets a module's curves and flags, calls Update on
 * a half-open index range and reads the arrays back. Results that two code paths must share are
 * compared exactly, and rotated or square-rooted ones within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"

namespace
{
// Four particles at rest with distinct seeds, in a local system whose emitter is unrotated
// or turned 90 degrees about z.
struct VelocityFixture
{
    ParticleArrays particles;
    PlaybackSettings settings;
    PlaybackState state;

    explicit VelocityFixture(bool turnedAboutZ = false)
    {
        particles.Reserve(4);
        particles.Resize(4);
        for (size_t i = 0; i < 4; ++i)
        {
            // Both velocities start at zero, so what a module adds can be read back as the whole
            // value.
            for (int axis = 0; axis < 3; ++axis)
                particles.velocity[axis][i] = particles.animatedVelocity[axis][i] = 0.0f;
            // Ages of 0, 25, 50 and 75 percent make a curve over lifetime read at four different
            // points.
            particles.agePercent[i] = 25.0f * float(i);
            particles.randomSeed[i] = 1000u + uint32_t(i);
        }
        SetEmitterMatricesForTests(state, turnedAboutZ);
    }
    // Sets only the stored velocity; animatedVelocity keeps its value, and tests that need one
    // write it directly.
    void SetVelocity(size_t i, float x, float y, float z)
    {
        particles.velocity[0][i] = x;
        particles.velocity[1][i] = y;
        particles.velocity[2][i] = z;
    }
};
}

// The second row shows that a local force ignores the emitter's turn: it stays on y although the
// system is rotated. Only with m_InWorldSpace set does the force pass through the inverse
// rotation, which takes (0, -9.81) to (-9.81, 0).
TEST(ParticleForce, ConstantForceInSimulationAndWorldSpace)
{
    struct Row
    {
        bool turned;
        bool inWorldSpace;
        float expectX;
        float expectY;
    };
    // (0, -9.81, 0) at dt 0.02 changes the velocity by 0.1962; a world-space force reaches a
    // local system turned about z along its +x axis.
    const Row rows[] = {{false, false, 0.0f, -0.1962f}, {true, false, 0.0f, -0.1962f}, {true, true, -0.1962f, 0.0f}};
    for (const Row& row : rows)
    {
        VelocityFixture fixture(row.turned);
        ForceModule force;
        force.m_Y.SetScalar(-9.81f);
        force.m_InWorldSpace = row.inWorldSpace;
        force.Update(fixture.settings, fixture.state, fixture.particles, 0, 4, 0.02f);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(fixture.particles.velocity[0][i], row.expectX, 1e-6f);
            EXPECT_NEAR(fixture.particles.velocity[1][i], row.expectY, 1e-6f);
        }
    }
}

// With a scalar of 1 and a time step of 1, the velocity gained on x is the random factor itself,
// so the test can compare it with the generator's own output.
TEST(ParticleForce, RandomizePerFrameDrawsThreeFactorsPerParticle)
{
    for (bool perFrame : {false, true})
    {
        VelocityFixture fixture;
        ForceModule force;
        // Random between the constants 0 and 1: the factor itself.
        const Keyframe zero(0.0f, 0.0f);
        // Each curve is a single key, handed over as the pointer range from the key to one past
        // it.
        const Keyframe one(0.0f, 1.0f);
        force.m_X.GetMinCurve().Assign(&zero, &zero + 1);
        force.m_X.GetMaxCurve().Assign(&one, &one + 1);
        force.m_X.SetScalar(1.0f);
        force.m_X.SetMode(kMinMaxCurveRandomBetweenConstants);
        force.m_RandomizePerFrame = perFrame;
        force.Update(fixture.settings, fixture.state, fixture.particles, 0, 4, 1.0f);
        // Mirrors the module's own generator, which starts from seed 0; the last check of this
        // test confirms that start for the case where nothing is drawn.
        XorShift128 perStep(0);
        for (size_t i = 0; i < 4; ++i)
        {
            float expected;
            if (perFrame)
            {
                // Factors are drawn for x, y and z in turn, even though only x is set here. The
                // two extra draws below skip y and z, so particle i compares with draw 3i: 0, 3, 6
                // and 9.
                expected = perStep.NextFraction();
                perStep.Next();
                perStep.Next();
            }
            else
                expected = XorShift128(fixture.particles.randomSeed[i] + 306581307u).NextFraction();
            // Without per-frame randomness the factor comes from the particle's seed plus a fixed
            // offset, so it depends on the particle and not on how many were updated before it.
            EXPECT_FLOAT_EQ(fixture.particles.velocity[0][i], expected) << perFrame;
        }
        // Drawing one more number compares the generators' positions. Per frame, four particles
        // use twelve draws, so the thirteenth must match; otherwise the module's generator must
        // not have moved.
        if (perFrame)
            EXPECT_EQ(force.m_Random.Next(), perStep.Next());
        else
            EXPECT_EQ(force.m_Random.Next(), XorShift128(0).Next());
    }
}

// The two updates share a fixture that is not reset between them, so the second check reads x,
// which the first update left at 0. The value is 2 and not 0.2: an animated velocity is not scaled
// by the time step.
TEST(ParticleVelocity, AnimatedVelocityInTheRightSpace)
{
    VelocityFixture fixture(true);
    VelocityModule velocity;
    velocity.m_Y.SetScalar(2.0f);
    velocity.Update(fixture.settings, fixture.state, fixture.particles, 0, 4, 0.1f);
    EXPECT_FLOAT_EQ(fixture.particles.animatedVelocity[1][0], 2.0f);
    velocity.m_InWorldSpace = true;
    velocity.Update(fixture.settings, fixture.state, fixture.particles, 0, 4, 0.1f);
    // World (0, 2, 0) in the turned local frame is (2, 0, 0).
    EXPECT_NEAR(fixture.particles.animatedVelocity[0][0], 2.0f, 1e-6f);
    // The module must leave the stored velocity alone, or its share would build up from step to
    // step.
    EXPECT_FLOAT_EQ(fixture.particles.velocity[0][0], 0.0f);
}

// Constant curves give every particle one vector, added over the range at once; it must add
// exactly what flat curves evaluated per particle add, in either space.
TEST(ParticleVelocityAndForce, ConstantCurvesAddAsFlatCurves)
{
    for (const bool inWorldSpace : {false, true})
    {
        VelocityFixture constant(true);
        VelocityFixture curve(true);
        for (size_t i = 0; i < 4; ++i)
            for (VelocityFixture* fixture : {&constant, &curve})
            {
                // Uneven, nonzero start values make the additions round, so a path that summed in
                // another order could show up in the exact comparison.
                fixture->SetVelocity(i, 0.3f * float(i), -1.7f, 2.9f + float(i));
                fixture->particles.animatedVelocity[2][i] = 0.1f * float(i);
            }
        VelocityModule velocities[2];
        ForceModule forces[2];
        // Index 0 stays in constant mode and index 1 switches to curve mode with the same scalars.
        // No keys are assigned, so the test relies on a new MinMaxCurve being flat.
        for (int flat = 0; flat < 2; ++flat)
        {
            velocities[flat].m_X.SetScalar(1.3f);
            velocities[flat].m_Y.SetScalar(-2.7f);
            velocities[flat].m_Z.SetScalar(0.35f);
            forces[flat].m_X.SetScalar(-9.81f);
            forces[flat].m_Y.SetScalar(0.7f);
            forces[flat].m_Z.SetScalar(3.1f);
            velocities[flat].m_InWorldSpace = forces[flat].m_InWorldSpace = inWorldSpace;
            if (flat == 1)
                for (MinMaxCurve* c : {&velocities[1].m_X, &velocities[1].m_Y, &velocities[1].m_Z, &forces[1].m_X, &forces[1].m_Y, &forces[1].m_Z})
                    c->SetMode(kMinMaxCurveCurve);
        }
        // If both modules took the same path, the comparison below would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(velocities[0].IsConstant() && forces[0].IsConstant());
        ASSERT_FALSE(velocities[1].IsConstant() || forces[1].IsConstant());
        // The range starts at 1, which leaves particle 0 as a witness that nothing outside it is
        // written.
        velocities[0].Update(constant.settings, constant.state, constant.particles, 1, 4, 0.02f);
        forces[0].Update(constant.settings, constant.state, constant.particles, 1, 4, 0.02f);
        velocities[1].Update(curve.settings, curve.state, curve.particles, 1, 4, 0.02f);
        forces[1].Update(curve.settings, curve.state, curve.particles, 1, 4, 0.02f);
        for (size_t i = 0; i < 4; ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_EQ(constant.particles.velocity[axis][i], curve.particles.velocity[axis][i]) << inWorldSpace << " " << i << " " << axis;
                EXPECT_EQ(constant.particles.animatedVelocity[axis][i], curve.particles.animatedVelocity[axis][i])
                    << inWorldSpace << " " << i << " " << axis;
            }
        EXPECT_EQ(constant.particles.velocity[1][0], -1.7f) << "outside the range";
        // Guards against two modules that agree by doing nothing. The y velocity moves in both
        // spaces: by 0.7 * 0.02 = 0.014 locally, and by 9.81 * 0.02 = 0.1962 when the world force
        // is turned into the local frame.
        EXPECT_NE(constant.particles.velocity[1][1], -1.7f);
    }
}

// The new speed is 5 - 4k. With dampen 0.5, a step of 1/30 gives k = 0.5 and speed 3, while 1/60
// gives k of about 0.293 and speed of about 3.83. Two steps of 1/60 leave the same excess as one
// of 1/30, which keeps damping independent of the frame rate. The limit is not set here, so the
// rows rely on the module's default of 1.
TEST(ParticleClampVelocity, DampenTowardsTheLimit)
{
    struct Row
    {
        float dampen;
        float dt;
        float expectedSpeed;
    };
    // Speed 5 against a limit of 1: k = 1 - (1 - dampen)^(dt * 30).
    const Row rows[] = {
        {1.0f, 1.0f / 30.0f, 1.0f},
        {1.0f, 1.0f / 60.0f, 1.0f},
        {0.5f, 1.0f / 30.0f, 3.0f},
        {0.5f, 1.0f / 60.0f, 1.0f * (1.0f - std::sqrt(0.5f)) + std::sqrt(0.5f) * 5.0f},
        {0.0f, 1.0f / 30.0f, 5.0f},
    };
    for (const Row& row : rows)
    {
        VelocityFixture fixture;
        ClampVelocityModule clamp;
        clamp.m_Dampen = row.dampen;
        fixture.SetVelocity(0, 3.0f, 4.0f, 0.0f);
        clamp.Update(fixture.settings, fixture.state, fixture.particles, 0, 1, row.dt);
        const float x = fixture.particles.velocity[0][0];
        const float y = fixture.particles.velocity[1][0];
        EXPECT_NEAR(std::sqrt(x * x + y * y), row.expectedSpeed, 1e-5f) << row.dampen << " " << row.dt;
        // Clamping by magnitude scales the vector and must keep its direction: 3 / 4 stays 0.75.
        EXPECT_NEAR(x / y, 0.75f, 1e-5f);
    }
}

// A constant limit, read once for the whole range, clamps exactly as the same limit drawn from
// a flat curve evaluated per particle.
TEST(ParticleClampVelocity, ConstantLimitClampsAsAFlatCurve)
{
    VelocityFixture constant;
    VelocityFixture curve;
    // Two particles above the limit of 2.5, with speeds 5 and about 7.3, one well below it and one
    // at rest. The animated y added in the loop, up to 0.75, lifts neither slow particle over the
    // limit.
    const float speeds[4][3] = {{3.0f, 4.0f, 0.0f}, {0.5f, 0.2f, 0.1f}, {-7.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        constant.SetVelocity(i, speeds[i][0], speeds[i][1], speeds[i][2]);
        curve.SetVelocity(i, speeds[i][0], speeds[i][1], speeds[i][2]);
        constant.particles.animatedVelocity[1][i] = curve.particles.animatedVelocity[1][i] = 0.25f * float(i);
    }
    ClampVelocityModule byConstant;
    byConstant.m_Dampen = 0.5f;
    byConstant.m_Magnitude.SetScalar(2.5f);
    ClampVelocityModule byCurve;
    byCurve.m_Dampen = 0.5f;
    byCurve.m_Magnitude.SetScalar(2.5f);
    byCurve.m_Magnitude.SetMode(kMinMaxCurveCurve);
    ASSERT_EQ(byConstant.m_Magnitude.GetMode(), kMinMaxCurveConstant);
    // A step of 1/60 with dampen 0.5 slows only part of the way, so the damping factor takes part
    // in the comparison as well as the limit.
    byConstant.Update(constant.settings, constant.state, constant.particles, 0, 4, 1.0f / 60.0f);
    byCurve.Update(curve.settings, curve.state, curve.particles, 0, 4, 1.0f / 60.0f);
    for (size_t i = 0; i < 4; ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(constant.particles.velocity[axis][i], curve.particles.velocity[axis][i]) << i << " " << axis;
    // The fast particle was slowed, the slow one left alone.
    EXPECT_LT(std::fabs(constant.particles.velocity[0][2]), 7.0f);
    // Exact on purpose: a particle under its limit must not pick up even a rounding error.
    EXPECT_EQ(constant.particles.velocity[0][1], 0.5f);
}

// The limits and the dampening are the module's defaults. Clamping an axis keeps its sign, so -2
// becomes -1, and -0.5 is already within the limit.
TEST(ParticleClampVelocity, SeparateAxesAndAnimatedVelocity)
{
    VelocityFixture fixture;
    ClampVelocityModule clamp;
    clamp.m_SeparateAxis = true;
    // Each axis limited to 1 and fully dampened: (3, -0.5, -2) becomes (1, -0.5, -1).
    fixture.SetVelocity(0, 3.0f, -0.5f, -2.0f);
    // An animated (0, 2, 0) counts towards the limit but stays out of the stored velocity.
    fixture.SetVelocity(1, 0.0f, 0.0f, 0.0f);
    fixture.particles.animatedVelocity[1][1] = 2.0f;
    clamp.Update(fixture.settings, fixture.state, fixture.particles, 0, 2, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(fixture.particles.velocity[0][0], 1.0f);
    EXPECT_FLOAT_EQ(fixture.particles.velocity[1][0], -0.5f);
    EXPECT_FLOAT_EQ(fixture.particles.velocity[2][0], -1.0f);
    // The sum on y is 0 + 2, clamped to 1; taking the animated 2 back out leaves 1 - 2 = -1 as the
    // stored velocity.
    EXPECT_FLOAT_EQ(fixture.particles.velocity[1][1], -1.0f);

    // By magnitude a standing particle stays exactly still.
    clamp.m_SeparateAxis = false;
    fixture.particles.animatedVelocity[1][2] = 0.0f;
    fixture.SetVelocity(2, 0.0f, 0.0f, 0.0f);
    clamp.Update(fixture.settings, fixture.state, fixture.particles, 2, 3, 1.0f / 30.0f);
    // Scaling by limit over speed would divide by zero here, and a resulting NaN would fail this
    // equality.
    EXPECT_EQ(fixture.particles.velocity[0][2], 0.0f);
}

TEST(ParticleInheritVelocity, CurrentEmitterVelocityForWorldSystemsOnly)
{
    for (bool world : {true, false})
    {
        VelocityFixture fixture;
        // A system that does not move with its transform simulates in world space, and only there
        // is the emitter's velocity inherited: 4 * 0.5 = 2.
        fixture.settings.moveWithTransform = !world;
        fixture.state.emitterVelocity = Vector3f(4.0f, 0.0f, 0.0f);
        InheritVelocityModule inherit;
        inherit.m_Mode = kInheritVelocityCurrent;
        inherit.m_Curve.SetScalar(0.5f);
        inherit.Update(fixture.settings, fixture.state, fixture.particles, 0, 4);
        // Reading the last particle also shows that the update reached the end of the range.
        EXPECT_FLOAT_EQ(fixture.particles.animatedVelocity[0][3], world ? 2.0f : 0.0f);
        // A constant birth share is added at birth, not per step.
        inherit.m_Mode = kInheritVelocityInitial;
        // The animated velocity is not cleared after the first update, so a share wrongly added
        // here would show as 4 instead of 2.
        inherit.Update(fixture.settings, fixture.state, fixture.particles, 0, 4);
        EXPECT_FLOAT_EQ(fixture.particles.animatedVelocity[0][3], world ? 2.0f : 0.0f);
    }
}

TEST(ParticleRotation, AngularVelocityWithTheStartRotationsSign)
{
    struct Row
    {
        // Shares of 0 and 1 make the sign the same for every particle, whatever its seed, so one
        // expected value serves all four.
        float randomizeRotationDirection;
        float expected;
    };
    // The default π/4 about z; a direction share of 1 turns every particle the other way.
    const Row rows[] = {{0.0f, 0.7853982f}, {1.0f, -0.7853982f}};
    for (const Row& row : rows)
    {
        VelocityFixture fixture;
        // Angular velocity has to be enabled before the update, which writes its result there.
        fixture.particles.EnableAngularVelocity();
        RotationModule rotation;
        rotation.Update(fixture.particles, 0, 4, row.randomizeRotationDirection);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(fixture.particles.angularVelocity[2][i], row.expected);
    }
}

TEST(ParticleRotation, BySpeedWithinItsRange)
{
    VelocityFixture fixture;
    fixture.particles.EnableAngularVelocity();
    RotationBySpeedModule bySpeed;
    // A curve rising from 0 to 1 over the range (0, 10): speed 5 reads the middle.
    Keyframe ramp[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    // A slope of 1 at both ends of the only segment makes the cubic a straight line, so the
    // curve's value equals its time.
    ramp[0].outSlope = ramp[1].inSlope = 1.0f;
    bySpeed.m_Curve.GetMaxCurve().Assign(ramp, ramp + 2);
    bySpeed.m_Curve.SetScalar(1.0f);
    bySpeed.m_Curve.SetMode(kMinMaxCurveCurve);
    bySpeed.m_Range = Vector2f(0.0f, 10.0f);
    fixture.SetVelocity(0, 3.0f, 0.0f, 0.0f);
    // Speed is the length of stored and animated velocity together: (3, 4, 0) gives 5, which is
    // 0.5 of the range. The stored part alone would read 0.3.
    fixture.particles.animatedVelocity[1][0] = 4.0f;
    // Speed 20 lies beyond the range and is held at its end, where the curve reads 1.
    fixture.SetVelocity(1, 20.0f, 0.0f, 0.0f);
    bySpeed.Update(fixture.particles, 0, 2, 0.0f);
    EXPECT_NEAR(fixture.particles.angularVelocity[2][0], 0.5f, 1e-5f);
    EXPECT_NEAR(fixture.particles.angularVelocity[2][1], 1.0f, 1e-5f);
}
