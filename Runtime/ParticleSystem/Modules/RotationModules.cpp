/*
 * Turns rotation curves into particle spin in two ways: stepped, where both Update methods add
 * angular velocity through one shared loop, and closed form, where UpdateProcedural adds the
 * finished turn straight to the rotation. The stepped paths differ in what they feed the curves:
 * normalised age, or speed mapped through the range. Random choices are not stored but recomputed
 * from the particle's seed and a salt, so a particle keeps its sign and curve blend from call to
 * call.
 */
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"
#include "Runtime/ParticleSystem/Modules/SpeedRangeFraction.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
// Both modules use this salt, so a particle turns the same way under the age and the speed curves.
constexpr uint32_t kRotationSignSalt = 0xFF2BB1A4u;
constexpr uint32_t kRotationLerpSalt = 0x6AED452Eu;
constexpr uint32_t kRotationBySpeedLerpSalt = 0xDEC4AEA1u;

float RotationSign(uint32_t seed, float randomizeRotationDirection)
{
    // With randomizeRotationDirection at 0.25, a draw of 0.6 gives 1 and a draw of 0.25 or less
    // gives -1.
    return ParticleRandom01(seed, kRotationSignSalt) > randomizeRotationDirection ? 1.0f : -1.0f;
}

// Adds σ · curve(t(i), r) to the angular velocity of each active axis; t comes from the caller.
template<class Time>
void AddRotationAngularVelocity(ParticleArrays& particles, size_t from, size_t to, float randomizeRotationDirection,
                                const MinMaxCurve* const curves[3], uint32_t lerpSalt, Time&& timeOf)
{
    if (!particles.HasAngularVelocity())
        return;
    for (size_t i = from; i < to; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = RotationSign(seed, randomizeRotationDirection);
        const float r = ParticleRandom01(seed, lerpSalt);
        const float t = timeOf(i);
        for (int axis = 0; axis < 3; ++axis)
            if (curves[axis] != nullptr)
                particles.angularVelocity[axis][i] += sign * curves[axis]->Evaluate(t, r);
    }
}

// 45 degrees per second about z; nothing about x and y.
void SetRotationCurveDefaults(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    x.SetScalar(0.0f);
    y.SetScalar(0.0f);
    z.SetScalar(0.7853982f);
}
}

RotationModule::RotationModule() : ParticleSystemModule(false), m_SeparateAxes(false)
{
    SetRotationCurveDefaults(m_X, m_Y, m_Curve);
}

RotationBySpeedModule::RotationBySpeedModule() : ParticleSystemModule(false), m_SeparateAxes(false), m_Range(0.0f, 1.0f)
{
    SetRotationCurveDefaults(m_X, m_Y, m_Curve);
}

void RotationBySpeedModule::CheckConsistency()
{
    // A range of (2, 2) becomes (2, 2.001): the upper end moves, the lower one stays.
    if (m_Range.x + 0.001f >= m_Range.y)
        m_Range.y = m_Range.x + 0.001f;
}

void RotationModule::Update(ParticleArrays& particles, size_t from, size_t to, float randomizeRotationDirection) const
{
    // A null entry makes the shared loop skip that axis; z is driven by m_Curve either way.
    const MinMaxCurve* const curves[3] = {m_SeparateAxes ? &m_X : nullptr, m_SeparateAxes ? &m_Y : nullptr, &m_Curve};
    AddRotationAngularVelocity(particles, from, to, randomizeRotationDirection, curves, kRotationLerpSalt,
                               [&particles](size_t i) { return particles.agePercent[i] * 0.01f; });
}

void RotationBySpeedModule::Update(ParticleArrays& particles, size_t from, size_t to, float randomizeRotationDirection) const
{
    const std::pair<float, float> scaleOffset = SpeedRangeToScaleOffset(m_Range.x, m_Range.y);
    const MinMaxCurve* const curves[3] = {m_SeparateAxes ? &m_X : nullptr, m_SeparateAxes ? &m_Y : nullptr, &m_Curve};
    AddRotationAngularVelocity(particles, from, to, randomizeRotationDirection, curves, kRotationBySpeedLerpSalt, [&](size_t i) {
        return SpeedRangeFraction(particles, i, scaleOffset);
    });
}

void RotationModule::UpdateProcedural(ParticleArrays& particles, float randomizeRotationDirection) const
{
    const bool separate = m_SeparateAxes && particles.Has3DRotation();
    const MinMaxCurveIntegral integrals[3] = {{m_X, false}, {m_Y, false}, {m_Curve, false}};
    const size_t count = particles.GetParticleCount();
    // This adds to the present rotation, so a second call without resetting it counts the turn
    // twice. A constant 0.8 at half of a 4 second life integrates to 0.4, and 0.4 / 0.25 gives 1.6
    // radians: 0.8 per second over 2 seconds.
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = RotationSign(seed, randomizeRotationDirection);
        // The same salt as in Update, so both paths blend the curves alike for a particle.
        const float r = ParticleRandom01(seed, kRotationLerpSalt);
        const float t = particles.agePercent[i] * 0.01f;
        // The integral over normalised age, turned into one over seconds.
        for (int axis = separate ? 0 : 2; axis < 3; ++axis)
            particles.rotation[axis][i] += sign * integrals[axis].Evaluate(t, r) / particles.invStartLifetime[i];
    }
}
