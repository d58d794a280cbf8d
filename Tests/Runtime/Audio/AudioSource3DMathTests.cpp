/*
 * Checks the pure functions behind 3D playback with fixed numbers: mix to reverb level, spread to
 * degrees, curve lookup by distance, and the Doppler factor.
 */
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioSource3DMath.h"

TEST(AudioSource3DMath, ReverbLevelsInMillibels)
{
    // Up to a mix of 1 the level follows 2000 * log10(mix): 0.5 gives -602.06, cut to -602. Above
    // 1 it rises linearly: 1.1 gives 1000, where the logarithm would give about 83. Zero and
    // negative mixes get the floor of -10000.
    const struct
    {
        float mix;
        int32_t level;
    } cases[] = {{1.0f, 0}, {1.1f, 1000}, {0.5f, -602}, {0.0f, -10000}, {-0.5f, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioSourceReverbLevel(c.mix), c.level) << c.mix;
}

TEST(AudioSource3DMath, SpreadAsDegrees)
{
    // The fraction is held to 0..1 and scaled by 360, so 1.5 gives 360 and not 540.
    EXPECT_EQ(AudioSourceSpreadDegrees(0.5f), 180.0f);
    EXPECT_EQ(AudioSourceSpreadDegrees(-0.1f), 0.0f);
    EXPECT_EQ(AudioSourceSpreadDegrees(1.5f), 360.0f);
}

TEST(AudioSource3DMath, CurvesAreReadOverTheMaximumDistance)
{
    AnimationCurve curve(kMemTempAlloc);
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    curve.Assign(keys, keys + 2);
    // 250 of 500 units reads the curve at time 0.5.
    EXPECT_FLOAT_EQ(AudioSourceCurveAtDistance(curve, 250.0f, 500.0f), curve.Evaluate(0.5f));
    // A maximum distance of 0 must not be divided by; the result is 1, the value of the first key.
    EXPECT_FLOAT_EQ(AudioSourceCurveAtDistance(curve, 250.0f, 0.0f), 1.0f);
    const Keyframe single(0.0f, 0.3f);
    curve.Assign(&single, &single + 1);
    // A single key makes the curve constant, so distance has no influence.
    EXPECT_FLOAT_EQ(AudioSourceCurveAtDistance(curve, 250.0f, 500.0f), 0.3f);
}

TEST(AudioSource3DMath, DopplerFactorBlendsAFlooredRatio)
{
    // Serves as the listener's position and velocity, and in the last case also as the source's
    // position.
    const Vector3f still(0.0f, 0.0f, 0.0f);
    const Vector3f at(10.0f, 0.0f, 0.0f);
    // Moving away at the speed of sound: ratio 0, raised to 1e-6.
    EXPECT_FLOAT_EQ(AudioSourceDopplerFactor(at, Vector3f(340.0f, 0.0f, 0.0f), still, still, 0.5f, 1.0f, 1.0f), 0.5f + 0.5f * 1e-6f);
    // Approaching at 34 units a second raises the pitch by a tenth.
    EXPECT_FLOAT_EQ(AudioSourceDopplerFactor(at, Vector3f(-34.0f, 0.0f, 0.0f), still, still, 1.0f, 1.0f, 1.0f), 1.1f);
    // No blend, no Doppler level, or a source at the listener: no shift.
    EXPECT_EQ(AudioSourceDopplerFactor(at, Vector3f(-34.0f, 0.0f, 0.0f), still, still, 0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(AudioSourceDopplerFactor(at, Vector3f(-34.0f, 0.0f, 0.0f), still, still, 1.0f, 0.0f, 1.0f), 1.0f);
    // With source and listener at the same point there is no direction to measure the speed along.
    EXPECT_EQ(AudioSourceDopplerFactor(still, Vector3f(-34.0f, 0.0f, 0.0f), still, still, 1.0f, 1.0f, 1.0f), 1.0f);
}
