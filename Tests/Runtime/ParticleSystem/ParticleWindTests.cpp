// The external forces module with the wind-zone list the tests fill: directional pushes along a
// zone's axis, spherical pulls with their falloff and their bounds test, pulsing strength, local
// systems, and the frame that samples the zones before the job and frees the samples after it.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/WindZoneList.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// Particles at rest at the positions, in a world-space system whose bounds cover them.
struct WindFixture
{
    explicit WindFixture(const std::vector<Vector3f>& positions)
    {
        settings.moveWithTransform = false;
        PlaceParticlesAtRestForTests(particles, positions);
        state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
        state.boundsMax = Vector3f(1.0f, 1.0f, 1.0f);
    }
    ~WindFixture() { ExternalForcesModule::ReleaseWind(state); }
    void Sample(float time = 0.0f)
    {
        ExternalForcesModule::PrepareWind(settings, state, time);
        ExternalForcesModule::SampleWindZones(settings, state);
    }
    Vector3f Velocity(size_t i) const { return Vector3f(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]); }

    ParticleArrays particles;
    PlaybackSettings settings;
    PlaybackState state;
};

// A zone on its own transform at the position, blowing along the transform's forward axis.
struct TestZone
{
    TestZone(int32_t mode, float strength, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity)
        : transform(MakeTransformOnly("wind zone"))
    {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        zone.mode = mode;
        zone.windMain = strength;
        zone.windPulseMagnitude = 0.0f;
        zone.radius = 2.0f;
        zone.transform = &transform;
        AddWindZone(zone);
    }
    ~TestZone()
    {
        RemoveWindZone(zone);
        DestroyParticleTree(transform);
    }
    Transform& transform;
    WindZone zone;
};

void ExpectVector(const Vector3f& want, const Vector3f& got, const char* what)
{
    EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
    EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
    EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
}
}

TEST(ParticleWind, DirectionalZonesPushAlongTheirAxisScaledByTheMultiplier)
{
    ExternalForcesModule module;
    module.m_Multiplier = 0.5f;
    {
        // No zones: nothing changes.
        WindFixture f({Vector3f(0, 0, 0)});
        f.Sample();
        module.Update(f.settings, f.state, f.particles, 0, 1, 0.1f);
        ExpectVector(Vector3f(0, 0, 0), f.Velocity(0), "no zones");
    }
    // Turned 90 degrees about y, the zone blows along +x: 2 × 0.5 × 0.1.
    TestZone zone(kWindZoneDirectional, 2.0f, Vector3f(5, 0, 0), EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    WindFixture f({Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0)});
    f.Sample();
    ASSERT_EQ(1u, f.state.windSampleCount);
    module.Update(f.settings, f.state, f.particles, 0, 2, 0.1f);
    ExpectVector(Vector3f(0.1f, 0, 0), f.Velocity(0), "first");
    ExpectVector(Vector3f(0.1f, 0, 0), f.Velocity(1), "second");

    // A local system reads the zone's axis in its own space: turned 90 degrees about z, +x is −y.
    WindFixture local({Vector3f(0, 0, 0)});
    local.settings.moveWithTransform = true;
    local.state.localToWorld.SetTR(Vector3f(0, 0, 0), EulerToQuaternion(Vector3f(0, 0, 1.5707964f)));
    local.state.localToWorld.Invert(local.state.worldToLocal);
    local.Sample();
    module.Update(local.settings, local.state, local.particles, 0, 1, 0.1f);
    ExpectVector(Vector3f(0, -0.1f, 0), local.Velocity(0), "local");
}

TEST(ParticleWind, SphericalZonesPullWithTheirFalloffWhenTheyTouchTheBounds)
{
    ExternalForcesModule module;
    TestZone zone(kWindZoneSpherical, 1.0f, Vector3f(0, 0, 0));
    // At the centre, half way out and at the radius (2).
    WindFixture f({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 2, 0)});
    f.Sample();
    module.Update(f.settings, f.state, f.particles, 0, 3, 1.0f);
    ExpectVector(Vector3f(0, 0, 0), f.Velocity(0), "centre");
    ExpectVector(Vector3f(-0.75f, 0, 0), f.Velocity(1), "half way");
    ExpectVector(Vector3f(0, 0, 0), f.Velocity(2), "radius");

    // Bounds out of the zone's reach: skipped.
    WindFixture far({Vector3f(0.5f, 0, 0)});
    far.state.boundsMin = Vector3f(10, 10, 10);
    far.state.boundsMax = Vector3f(11, 11, 11);
    far.Sample();
    module.Update(far.settings, far.state, far.particles, 0, 1, 1.0f);
    ExpectVector(Vector3f(0, 0, 0), far.Velocity(0), "out of reach");
}

TEST(ParticleWind, StrengthPulsesWithTheWindTime)
{
    TestZone zone(kWindZoneDirectional, 2.0f, Vector3f(0, 0, 0));
    zone.zone.windPulseMagnitude = 0.5f;
    zone.zone.windPulseFrequency = 0.25f;
    WindFixture f({Vector3f(0, 0, 0)});
    for (float time : {0.0f, 1.0f, 7.5f})
    {
        f.Sample(time);
        const float a = time * 3.1415927f * 0.25f;
        const float want = 2.0f * (1.0f + 0.5f * (std::cos(a) + std::cos(0.375f * a) + std::cos(0.05f * a)) * 0.333f);
        ASSERT_EQ(1u, f.state.windSampleCount);
        EXPECT_FLOAT_EQ(want, f.state.windSamples[0].zoneStrength) << time;
        EXPECT_EQ(time, f.state.windTime);
    }
    ExternalForcesModule::ReleaseWind(f.state);
    EXPECT_EQ(nullptr, f.state.windSamples);
    EXPECT_EQ(0u, f.state.windSampleCount);
}

TEST(ParticleWind, TheFrameSamplesBeforeTheJobAndReleasesAfterIt)
{
    TestZone zone(kWindZoneDirectional, 1.0f, Vector3f(0, 0, 0));
    ParticleSystem& system = MakeParticleSystem("windy");
    system.GetExternalForcesModule().m_Enabled = true;
    system.PrepareUpdate(false, 0.1f);
    EXPECT_EQ(1u, system.GetState().windSampleCount);
    system.FinishUpdate();
    EXPECT_EQ(0u, system.GetState().windSampleCount);
    // A system destroyed between the two frees its samples too.
    system.PrepareUpdate(false, 0.1f);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}
