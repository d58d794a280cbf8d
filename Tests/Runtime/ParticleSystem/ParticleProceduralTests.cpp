/*
 * Checks closed formulas for particle motion against hand-worked integrals, and then against the
 * same motion simulated in small steps. The first group runs modules directly on three particles,
 * with tables that pair a setup with the expected result as a function of normalised age. Other
 * tests follow whole systems: emission is queued as records, and particles are created from them
 * later at the age they would have reached. A non-empty record queue is the sign by which the
 * tests tell that the closed route was taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
Keyframe RampKey(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// value · t, as one cached two-key line or as a piecewise four-key one.
void SetLinearRamp(MinMaxCurve& curve, float value, bool piecewise)
{
    // The slope equals the rise over the unit range, so value 2 gives 1 at age 0.5 in both forms.
    // The two extra keys lie on the same line, which lets both forms share one expected result.
    std::vector<Keyframe> keys = {RampKey(0.0f, 0.0f, value), RampKey(1.0f, value, value)};
    if (piecewise)
        keys = {RampKey(0.0f, 0.0f, value), RampKey(0.25f, 0.25f * value, value), RampKey(0.5f, 0.5f * value, value), RampKey(1.0f, value, value)};
    curve.GetMaxCurve().Assign(keys.data(), keys.data() + keys.size());
    // The keys already carry the full height, so the scalar stays 1. A caller that wants a
    // constant must set scalar and mode after this call.
    curve.SetScalar(1.0f);
    curve.SetMode(kMinMaxCurveCurve);
}

// Three particles of one lifetime at the origin, at rest, aged 0, 50 and 100 percent, in a
// local system whose emitter is unrotated or turned 90 degrees about z (x goes to y).
struct ClosedFormFixture
{
    // Age 0 shows what happens before any time has passed, 50 tells a linear result from a
    // quadratic one, and 100 gives the whole integral.
    static constexpr float kAges[3] = {0.0f, 50.0f, 100.0f};
    ParticleArrays particles;
    PlaybackSettings settings;
    PlaybackState state;

    ClosedFormFixture(float lifetime, bool turnedAboutZ)
    {
        particles.Reserve(3);
        particles.Resize(3);
        // All three rotation arrays are written in the loop below, so the extra axes must be
        // enabled first.
        particles.Enable3DRotation();
        for (size_t i = 0; i < 3; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
                particles.position[axis][i] = particles.velocity[axis][i] = particles.animatedVelocity[axis][i] =
                    particles.rotation[axis][i] = 0.0f;
            particles.agePercent[i] = kAges[i];
            // Ages are percentages of the lifetime, so seconds are agePercent × 0.01 /
            // invStartLifetime: 50 percent at 1/4 is 2 s.
            particles.invStartLifetime[i] = 1.0f / lifetime;
            particles.randomSeed[i] = 500u + uint32_t(i);
        }
        SetEmitterMatricesForTests(state, turnedAboutZ);
    }
    Vector3f Of(const dynamic_array<float> (&arrays)[3], size_t i) const
    {
        return Vector3f(arrays[0][i], arrays[1][i], arrays[2][i]);
    }
};

void ExpectClosedFormNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const std::string& what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(expected[axis], actual[axis], tolerance) << what << " axis " << axis;
}

// Fixed steps of 0.02 s from the time manager.
class ParticleProceduralTest : public ParticleFixedStepTest
{
};

// A looping procedural system restarted with a fixed seed: rate 50, lifetime 2 s, speed 3,
// gravity, and a constant rotation, velocity and force; no shape, so every particle starts on z.
ParticleSystem& MakeProceduralSystem(const char* name)
{
    ParticleSystem& system = MakeParticleSystem(name);
    PlaybackSettings& settings = system.GetSettings();
    settings.autoRandomSeed = false;
    settings.randomSeed = 4321;
    settings.lengthInSec = 1.5f;
    system.GetEmissionModule().m_Rate.SetScalar(50.0f);
    InitialModule& initial = system.GetInitialModule();
    initial.m_StartLifetime.SetScalar(2.0f);
    initial.m_StartSpeed.SetScalar(3.0f);
    // Half of 9.81 gives the downward pull of 4.905 used in the fall check below; the force of 2
    // on y works against it.
    initial.m_GravityModifier = 0.5f;
    system.GetShapeModule().m_Enabled = false;
    system.GetRotationModule().m_Enabled = true;
    system.GetRotationModule().m_Curve.SetScalar(1.5f);
    system.GetVelocityModule().m_Enabled = true;
    system.GetVelocityModule().m_X.SetScalar(1.0f);
    system.GetForceModule().m_Enabled = true;
    system.GetForceModule().m_Y.SetScalar(2.0f);
    system.Stop();
    system.Clear(kParticleClearUpdateBounds);
    system.Play(false);
    return system;
}

// Particle indices from the youngest to the oldest.
std::vector<size_t> ParticlesByAge(const ParticleArrays& particles)
{
    // Sorts indices and leaves the particle arrays alone. Two systems may store matching particles
    // in different orders, so they are paired by rank in age.
    std::vector<size_t> order(particles.GetParticleCount());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return particles.agePercent[a] < particles.agePercent[b]; });
    return order;
}
}

TEST(ParticleClosedForms, RotationIntegratesItsCurvesOverTheAge)
{
    struct Row
    {
        const char* name;
        void (*configure)(RotationModule&);
        float randomizeRotationDirection;
        // Expected rotation about z and x at normalised age t, for a lifetime of 4 s.
        float (*z)(float t);
        float (*x)(float t);
    };
    // A constant turns by speed × 4 s × t: 1.5 gives 6t, which is 3 at half age and 6 at the end.
    const Row rows[] = {
        // ω at 50 % of 4 s has turned by 2ω.
        {"constant", [](RotationModule& m) { m.m_Curve.SetScalar(1.5f); }, 0.0f, [](float t) { return 6.0f * t; }, [](float) { return 0.0f; }},
        {"the other way", [](RotationModule& m) { m.m_Curve.SetScalar(1.5f); }, 1.0f, [](float t) { return -6.0f * t; },
         [](float) { return 0.0f; }},
        // A constant ignores the curve it keeps from an earlier mode.
        {"constant over a stored ramp",
         [](RotationModule& m) {
             // The ramp helper sets scalar and mode itself, so the constant has to come after it.
             // Were the stored ramp still read, the end value would be 1.5 × 4 × 1/2 = 3, not 6.
             SetLinearRamp(m.m_Curve, 1.0f, false);
             m.m_Curve.SetScalar(1.5f);
             m.m_Curve.SetMode(kMinMaxCurveConstant);
         },
         0.0f, [](float t) { return 6.0f * t; }, [](float) { return 0.0f; }},
        // ∫ 2s ds = t², over 4 s.
        {"cached ramp", [](RotationModule& m) { SetLinearRamp(m.m_Curve, 2.0f, false); }, 0.0f, [](float t) { return 4.0f * t * t; },
         [](float) { return 0.0f; }},
        {"piecewise ramp", [](RotationModule& m) { SetLinearRamp(m.m_Curve, 2.0f, true); }, 0.0f, [](float t) { return 4.0f * t * t; },
         [](float) { return 0.0f; }},
        {"separate axes",
         [](RotationModule& m) {
             // m_Curve is untouched here, so z follows the value the module is constructed with:
             // 0.7853982 per second, about 1.57 at half of 4 s. The x value of −1 gives −2 at the
             // same age.
             m.m_SeparateAxes = true;
             m.m_X.SetScalar(-1.0f);
         },
         0.0f, [](float t) { return 0.7853982f * 4.0f * t; }, [](float t) { return -4.0f * t; }},
        // Without separate axes x is left alone.
        {"x without separate axes", [](RotationModule& m) { m.m_X.SetScalar(-1.0f); }, 0.0f,
         [](float t) { return 0.7853982f * 4.0f * t; }, [](float) { return 0.0f; }},
    };
    for (const Row& row : rows)
    {
        ClosedFormFixture fixture(4.0f, false);
        RotationModule rotation;
        row.configure(rotation);
        if (std::string(row.name) == "piecewise ramp")
        {
            // If the four-key curve counted as optimized, this row would just repeat the cached
            // one.
            ASSERT_FALSE(rotation.m_Curve.IsOptimized());
        }
        rotation.UpdateProcedural(fixture.particles, row.randomizeRotationDirection);
        for (size_t i = 0; i < 3; ++i)
        {
            const float t = ClosedFormFixture::kAges[i] * 0.01f;
            EXPECT_NEAR(row.z(t), fixture.particles.rotation[2][i], 1e-4f) << row.name << " t " << t;
            EXPECT_NEAR(row.x(t), fixture.particles.rotation[0][i], 1e-4f) << row.name << " t " << t;
        }
    }
}

// The constant modes integrate their constants, not the curves they keep from another mode.
TEST(ParticleClosedForms, ConstantModesIntegrateTheirConstants)
{
    MinMaxCurve constant;
    SetLinearRamp(constant, 1.0f, false);
    // Over normalised age 0 to 1 the constant 2 integrates to 2, and integrated twice to 2/2 = 1.
    // The stored ramp would give 1 and 1/3 instead.
    constant.SetScalar(2.0f);
    constant.SetMode(kMinMaxCurveConstant);
    EXPECT_NEAR(2.0f, constant.GetIntegralRange().second, 1e-5f);
    EXPECT_NEAR(1.0f, constant.GetDoubleIntegralRange().second, 1e-5f);
    EXPECT_NEAR(1.0f, MinMaxCurveIntegral(constant, false).Evaluate(0.5f, 0.3f), 1e-6f);

    // Between the first keys' −1 and 3, whatever follows them.
    MinMaxCurve between;
    // The last keys, 5 and −4, lie outside the range of the first keys, so a result that read them
    // would miss the expected bounds.
    const Keyframe low[2] = {RampKey(0.0f, -1.0f, 0.0f), RampKey(1.0f, 5.0f, 0.0f)};
    const Keyframe high[2] = {RampKey(0.0f, 3.0f, 0.0f), RampKey(1.0f, -4.0f, 0.0f)};
    between.GetMinCurve().Assign(low, low + 2);
    between.GetMaxCurve().Assign(high, high + 2);
    between.SetScalar(1.0f);
    between.SetMode(kMinMaxCurveRandomBetweenConstants);
    const auto integral = between.GetIntegralRange();
    EXPECT_NEAR(-1.0f, integral.first, 1e-5f);
    EXPECT_NEAR(3.0f, integral.second, 1e-5f);
    const auto doubleIntegral = between.GetDoubleIntegralRange();
    // Integrating a constant c twice over the unit age gives c/2, so −1 and 3 become −0.5 and 1.5.
    EXPECT_NEAR(-0.5f, doubleIntegral.first, 1e-5f);
    EXPECT_NEAR(1.5f, doubleIntegral.second, 1e-5f);
    // r = 0.25 between −1 and 3 is 0, r = 0.75 is 2, over half the age.
    EXPECT_NEAR(0.0f, MinMaxCurveIntegral(between, false).Evaluate(0.5f, 0.25f), 1e-6f);
    EXPECT_NEAR(1.0f, MinMaxCurveIntegral(between, false).Evaluate(0.5f, 0.75f), 1e-6f);
}

TEST(ParticleClosedForms, VelocityMovesByItsIntegralAndAddsItsValue)
{
    struct Row
    {
        const char* name;
        void (*configure)(VelocityModule&);
        bool turned;
        // Expected displacement and animated velocity at normalised age t, for a lifetime of 4 s.
        Vector3f (*displacement)(float t);
        Vector3f (*velocity)(float t);
    };
    // With a 4 s lifetime a constant 2 moves a particle by 8t: 4 at half age, 8 at the end. The
    // ramp 2s integrates to t², which times 4 s is 4t².
    const Row rows[] = {
        // At age 0 only the velocity is added.
        {"constant x", [](VelocityModule& m) { m.m_X.SetScalar(2.0f); }, false, [](float t) { return Vector3f(8.0f * t, 0.0f, 0.0f); },
         [](float) { return Vector3f(2.0f, 0.0f, 0.0f); }},
        // World (0, 2, 0) is local (2, 0, 0) in the turned system.
        {"world space, turned",
         [](VelocityModule& m) {
             // The emitter's quarter turn takes local x to world y, so a world y is brought back
             // to local x. Without the world-space flag the same value stays on y, as the next row
             // shows.
             m.m_Y.SetScalar(2.0f);
             m.m_InWorldSpace = true;
         },
         true, [](float t) { return Vector3f(8.0f * t, 0.0f, 0.0f); }, [](float) { return Vector3f(2.0f, 0.0f, 0.0f); }},
        {"local space, turned", [](VelocityModule& m) { m.m_Y.SetScalar(2.0f); }, true,
         [](float t) { return Vector3f(0.0f, 8.0f * t, 0.0f); }, [](float) { return Vector3f(0.0f, 2.0f, 0.0f); }},
        {"piecewise ramp on z", [](VelocityModule& m) { SetLinearRamp(m.m_Z, 2.0f, true); }, false,
         [](float t) { return Vector3f(0.0f, 0.0f, 4.0f * t * t); }, [](float t) { return Vector3f(0.0f, 0.0f, 2.0f * t); }},
    };
    for (const Row& row : rows)
    {
        ClosedFormFixture fixture(4.0f, row.turned);
        VelocityModule velocity;
        row.configure(velocity);
        // The displacement goes into position and the curve's present value into animatedVelocity.
        // The particle's own velocity must stay 0, or the same speed would be counted twice.
        velocity.UpdateProcedural(fixture.settings, fixture.state, fixture.particles);
        for (size_t i = 0; i < 3; ++i)
        {
            const float t = ClosedFormFixture::kAges[i] * 0.01f;
            const std::string what = std::string(row.name) + " t " + std::to_string(t);
            ExpectClosedFormNear(row.displacement(t), fixture.Of(fixture.particles.position, i), 1e-4f, what + " position");
            ExpectClosedFormNear(row.velocity(t), fixture.Of(fixture.particles.animatedVelocity, i), 1e-4f, what + " velocity");
            ExpectClosedFormNear(Vector3f(0.0f, 0.0f, 0.0f), fixture.Of(fixture.particles.velocity, i), 0.0f, what + " own velocity");
        }
    }
}

// Force needs two integrals: the first times the lifetime gives velocity, the second times its
// square gives displacement. With 3 s the ramp gives 3 × t² and 9 × t³/3 = 3t³.
TEST(ParticleClosedForms, ForceAcceleratesByItsIntegrals)
{
    struct Row
    {
        const char* name;
        void (*configure)(ForceModule&);
        bool turned;
        // Expected velocity and displacement at normalised age t, for a lifetime of 3 s.
        Vector3f (*velocity)(float t);
        Vector3f (*displacement)(float t);
    };
    const Row rows[] = {
        // (0, 2, 0) over a whole 3 s lifetime: 6 faster and 9 further.
        {"constant y", [](ForceModule& m) { m.m_Y.SetScalar(2.0f); }, false, [](float t) { return Vector3f(0.0f, 6.0f * t, 0.0f); },
         [](float t) { return Vector3f(0.0f, 9.0f * t * t, 0.0f); }},
        {"world space, turned",
         [](ForceModule& m) {
             m.m_Y.SetScalar(2.0f);
             m.m_InWorldSpace = true;
         },
         true, [](float t) { return Vector3f(6.0f * t, 0.0f, 0.0f); }, [](float t) { return Vector3f(9.0f * t * t, 0.0f, 0.0f); }},
        // 2s integrates to t² and t³ / 3.
        {"cached ramp on y", [](ForceModule& m) { SetLinearRamp(m.m_Y, 2.0f, false); }, false,
         [](float t) { return Vector3f(0.0f, 3.0f * t * t, 0.0f); }, [](float t) { return Vector3f(0.0f, 3.0f * t * t * t, 0.0f); }},
        {"piecewise ramp on y", [](ForceModule& m) { SetLinearRamp(m.m_Y, 2.0f, true); }, false,
         [](float t) { return Vector3f(0.0f, 3.0f * t * t, 0.0f); }, [](float t) { return Vector3f(0.0f, 3.0f * t * t * t, 0.0f); }},
    };
    for (const Row& row : rows)
    {
        // With a 1 s lifetime a missing lifetime factor would go unnoticed; 3 s makes the factors
        // 3 and 9.
        ClosedFormFixture fixture(3.0f, row.turned);
        ForceModule force;
        row.configure(force);
        force.ApplyProcedural(fixture.settings, fixture.state, fixture.particles);
        for (size_t i = 0; i < 3; ++i)
        {
            const float t = ClosedFormFixture::kAges[i] * 0.01f;
            const std::string what = std::string(row.name) + " t " + std::to_string(t);
            ExpectClosedFormNear(row.velocity(t), fixture.Of(fixture.particles.velocity, i), 1e-4f, what + " velocity");
            ExpectClosedFormNear(row.displacement(t), fixture.Of(fixture.particles.position, i), 1e-4f, what + " position");
        }
    }
}

// A record stands for particles that were emitted but not yet created. They are created later at
// the age they would have by then, and those past their lifetime are left out, while the random
// sequence still moves on for them.
TEST(ParticleClosedForms, DeferredRecordsStartOnlyTheirLiveParticles)
{
    struct Row
    {
        const char* name;
        float lifetime;
        DeferredEmission record;
        // Expected ages in seconds of the created particles, in order.
        std::vector<float> ages;
    };
    // In the third row the ages are 0.8 + (j + 0.5) × 0.1, that is 0.85, 0.95, 1.05 and 1.15, and
    // the last two are past the 1 s lifetime. In the second row one of three is a rate particle,
    // so the others keep the plain 0.5.
    const Row rows[] = {
        // Rate particles are spread by (j + fraction) · spacing beyond the elapsed time.
        {"all alive", 2.0f, {0.5f, 0.5f, 0.5f, 0.1f, 3, 3}, {0.55f, 0.65f, 0.75f}},
        {"bursts are not spread", 2.0f, {0.5f, 0.5f, 0.5f, 0.1f, 3, 1}, {0.55f, 0.5f, 0.5f}},
        {"the oldest died", 1.0f, {0.5f, 0.8f, 0.5f, 0.1f, 4, 4}, {0.85f, 0.95f}},
        {"all dead", 1.0f, {0.5f, 2.0f, 0.5f, 0.1f, 3, 3}, {}},
    };
    for (const Row& row : rows)
    {
        PlaybackSettings settings;
        settings.lengthInSec = 2.0f;
        PlaybackState state;
        ParticleArrays particles;
        particles.Reserve(8);
        InitialModule initial;
        initial.m_StartLifetime.SetScalar(row.lifetime);
        initial.Reseed(99);
        initial.InitializeDeferred(settings, state, particles, row.record);
        ASSERT_EQ(row.ages.size(), particles.GetParticleCount()) << row.name;
        for (size_t i = 0; i < row.ages.size(); ++i)
        {
            EXPECT_NEAR(row.ages[i] / row.lifetime * 100.0f, particles.agePercent[i], 1e-3f) << row.name << " particle " << i;
            EXPECT_FLOAT_EQ(1.0f / row.lifetime, particles.invStartLifetime[i]) << row.name;
            ExpectClosedFormNear(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]),
                             0.0f, row.name);
        }
        // Four draws per particle of the record, and the seed draw for each one created.
        XorShift128 expected(99);
        // Three particles all alive use 3 × 4 + 3 = 15 draws, four with two dead 4 × 4 + 2 = 18,
        // and three dead 12.
        for (size_t k = 0; k < size_t(row.record.count) * 4 + row.ages.size(); ++k)
            expected.Next();
        // Equal next values show that both generators stand at the same place; one draw too many
        // or too few would shift what later particles get.
        EXPECT_EQ(expected.Next(), initial.m_Random.Next()) << row.name;
    }
}

TEST_F(ParticleProceduralTest, TheQueueIsCutAtTheParticleLimit)
{
    ParticleSystem& system = MakeParticleSystem("queue");
    system.GetInitialModule().m_MaxNumParticles = 10;
    PlaybackState& state = system.GetState();
    // A queued record takes its fraction from this state, and its spacing is the step times
    // inverseAmount: 0.02 × 0.5 = 0.01.
    state.emissionState.fraction = 0.25f;
    state.emissionState.inverseAmount = 0.5f;
    struct Row
    {
        int32_t count;
        size_t queueLength;
        int32_t lastCount;
    };
    // The rows share one queue, so their order matters. Two records of 4 leave room for 2 of the
    // 10, so the third is cut; the fourth finds no room and the fifth asks for nothing, and
    // neither adds a record.
    const Row rows[] = {{4, 1, 4}, {4, 2, 4}, {4, 3, 2}, {4, 3, 2}, {0, 3, 2}};
    for (const Row& row : rows)
    {
        system.QueueDeferredEmission(3u, row.count, 0.7f, 0.02f);
        ASSERT_EQ(row.queueLength, state.deferredEmissions.size());
        const DeferredEmission& last = state.deferredEmissions.back();
        EXPECT_EQ(row.lastCount, last.count);
        EXPECT_FLOAT_EQ(0.7f, last.emitterTime);
        EXPECT_EQ(0.0f, last.elapsed);
        EXPECT_FLOAT_EQ(0.25f, last.fraction);
        EXPECT_FLOAT_EQ(0.01f, last.spacing);
        // The rate count stays 3 even in the record cut to 2 particles.
        EXPECT_EQ(3u, last.rateCount);
    }
    // Records hold particles still to be created, so a clear has to drop them too, or they could
    // appear later.
    system.Clear(0);
    EXPECT_TRUE(state.deferredEmissions.empty());
    DestroySystem(system);
}

// The closed form gives the particles that stepping gives: the same ages, and the places,
// speeds and turns that start speed, gravity, rotation, velocity and force lead to (stepping
// differs by the first-order error of its 0.02 s steps).
TEST_F(ParticleProceduralTest, AClosedFormFastForwardMatchesASteppedOne)
{
    ParticleSystem& closed = MakeProceduralSystem("closed");
    ParticleSystem& stepped = MakeProceduralSystem("stepped");
    ASSERT_TRUE(closed.IsProceduralAndCullable());
    // Longer than a lifetime, so the first records have died.
    closed.SimulateNow(true, true, 2.5f);
    stepped.SimulateNow(true, false, 2.5f);
    // Confirms that each system took its own route; two stepped runs would agree and prove
    // nothing.
    EXPECT_FALSE(closed.GetState().deferredEmissions.empty());
    EXPECT_TRUE(stepped.GetState().deferredEmissions.empty());
    const ParticleArrays& a = closed.GetParticles();
    const ParticleArrays& b = stepped.GetParticles();
    ASSERT_GT(a.GetParticleCount(), 90u);
    ASSERT_NEAR(double(a.GetParticleCount()), double(b.GetParticleCount()), 1.0);
    const std::vector<size_t> youngFirstA = ParticlesByAge(a);
    const std::vector<size_t> youngFirstB = ParticlesByAge(b);
    // The counts may differ by one where a particle is just at the end of its life. Ranking from
    // the youngest leaves such a particle out at the tail instead of shifting the pairs.
    const size_t n = std::min(a.GetParticleCount(), b.GetParticleCount());
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = youngFirstA[k];
        const size_t j = youngFirstB[k];
        EXPECT_NEAR(a.agePercent[i], b.agePercent[j], 0.01f) << k;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The net pull is 4.905 − 2 = 2.905, and stepping 2 s by 0.02 s is off by about 2.905
            // × 2 × 0.02 / 2 = 0.06, inside this tolerance.
            EXPECT_NEAR(a.position[axis][i], b.position[axis][j], 0.15f) << k << " axis " << axis;
            // The sum is compared because a particle's speed is split: the velocity module's share
            // is in animatedVelocity, the rest in velocity.
            EXPECT_NEAR(a.velocity[axis][i] + a.animatedVelocity[axis][i], b.velocity[axis][j] + b.animatedVelocity[axis][j], 0.01f)
                << k << " axis " << axis;
        }
        EXPECT_NEAR(a.rotation[2][i], b.rotation[2][j], 1e-3f) << k;
    }
    // The oldest have fallen: 0.5 × 4.905 × 2² down, 0.5 × 2 × 2² up, 2 along x and 6 along z.
    const size_t oldest = youngFirstA.back();
    EXPECT_NEAR(a.position[0][oldest], 2.0f, 0.1f);
    // −9.81 + 4 = −5.81. The wider tolerance allows for an oldest particle slightly younger than 2
    // s, at a point where it falls fastest.
    EXPECT_NEAR(a.position[1][oldest], -5.81f, 0.3f);
    EXPECT_NEAR(a.position[2][oldest], 6.0f, 0.1f);
    DestroySystem(closed);
    DestroySystem(stepped);
}

TEST_F(ParticleProceduralTest, PrewarmTakesTheClosedFormOnlyWhenItMay)
{
    struct Row
    {
        const char* name;
        void (*configure)(ParticleSystem&);
        bool closedForm;
    };
    // A collision depends on the path taken, and a force drawn anew per frame has no fixed
    // integral, so both of those rows must fall back to stepping.
    const Row rows[] = {
        {"procedural", [](ParticleSystem&) {}, true},
        {"collision", [](ParticleSystem& s) { s.GetCollisionModule().m_Enabled = true; }, false},
        {"force drawn per frame", [](ParticleSystem& s) { s.GetForceModule().m_RandomizePerFrame = true; }, false},
    };
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeProceduralSystem(row.name);
        // MakeProceduralSystem switched the shape off. With it on, start positions spread out, so
        // the bounds check covers more than a single starting point.
        system.GetShapeModule().m_Enabled = true;
        system.GetShapeModule().m_Type = kParticleShapeConeVolume;
        row.configure(system);
        system.GetSettings().prewarm = true;
        system.Stop();
        system.Clear(kParticleClearUpdateBounds);
        system.Play(true);
        const PlaybackState& state = system.GetState();
        const ParticleArrays& particles = system.GetParticles();
        // Both routes must end with the same count and clock, so the queue is what tells them
        // apart.
        EXPECT_EQ(row.closedForm, !state.deferredEmissions.empty()) << row.name;
        // A whole lifetime of rate 50.
        EXPECT_NEAR(100.0, double(particles.GetParticleCount()), 2.0) << row.name;
        EXPECT_TRUE(state.playing) << row.name;
        EXPECT_EQ(0.0f, state.emitterTime) << row.name;
        // The predicted box holds every particle the closed form placed.
        if (row.closedForm)
        {
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_GE(particles.position[axis][i], state.boundsMin[axis]) << row.name << " axis " << axis;
                    EXPECT_LE(particles.position[axis][i], state.boundsMax[axis]) << row.name << " axis " << axis;
                }
        }
        DestroySystem(system);
    }
}

// With lifetimes drawn between 0.3 and 3 s, some particles of a record die and others live on;
// each live one has still travelled at its start speed for exactly its own age.
TEST_F(ParticleProceduralTest, EveryParticleHasTravelledForItsOwnAge)
{
    ParticleSystem& system = MakeProceduralSystem("uneven");
    InitialModule& initial = system.GetInitialModule();
    // One key is enough for each end, because this mode reads the first keys.
    const Keyframe shortest(0.0f, 0.3f);
    const Keyframe longest(0.0f, 3.0f);
    initial.m_StartLifetime.GetMinCurve().Assign(&shortest, &shortest + 1);
    initial.m_StartLifetime.GetMaxCurve().Assign(&longest, &longest + 1);
    // Replaces the scalar of 2 set by MakeProceduralSystem, which would stretch the range to 0.6
    // to 6 s.
    initial.m_StartLifetime.SetScalar(1.0f);
    initial.m_StartLifetime.SetMode(kMinMaxCurveRandomBetweenConstants);
    // With gravity, rotation, velocity and force off, z is the start speed times the age and
    // nothing else.
    initial.m_GravityModifier = 0.0f;
    system.GetRotationModule().m_Enabled = false;
    system.GetVelocityModule().m_Enabled = false;
    system.GetForceModule().m_Enabled = false;
    // Two particles a step: their spread over the step tells them apart.
    system.GetEmissionModule().m_Rate.SetScalar(100.0f);
    system.SimulateNow(true, true, 3.0f);
    const ParticleArrays& particles = system.GetParticles();
    // A mean lifetime of 1.65 s at 100 a second gives about 165 live particles, well above this
    // floor.
    ASSERT_GT(particles.GetParticleCount(), 50u);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        // Recovers seconds from the stored percentage: 50 percent with an inverse lifetime of 0.5
        // is 1 s, so z must be 3.
        const float age = particles.agePercent[i] * 0.01f / particles.invStartLifetime[i];
        EXPECT_NEAR(3.0f * age, particles.position[2][i], 1e-4f) << i;
    }
    DestroySystem(system);
}
