/*
 * Changes particle velocities in three ways: adding curve velocities, adding a share of the
 * emitter's velocity, and damping what exceeds a limit. The first two add to animatedVelocity, so
 * their contributions sum. The clamp judges the sum of velocity and animatedVelocity but writes
 * only velocity, so whatever is to count against the limit must have been added before it runs.
 * Random curve values come from each particle's seed and a salt per module, so they stay the same
 * from step to step without being stored.
 */
#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
// Shared by Update and UpdateProcedural, so a particle draws the same axis values on either path.
constexpr uint32_t kVelocityModuleSalt = static_cast<uint32_t>(-520366028);
constexpr uint32_t kClampVelocitySalt = 322376503u;
constexpr uint32_t kInheritVelocityUpdateSalt = 3401255u;
}

VelocityModule::VelocityModule() = default;

InheritVelocityModule::InheritVelocityModule() : ParticleSystemModule(false), m_Mode(kInheritVelocityInitial)
{
    m_Curve.SetScalar(0.0f);
}

void InheritVelocityModule::CheckConsistency()
{
    ClampCurveScalar(m_Curve, -100000.0f, 100000.0f);
}

ClampVelocityModule::ClampVelocityModule()
    : ParticleSystemModule(false), m_InWorldSpace(false), m_SeparateAxis(false), m_Dampen(1.0f)
{
    for (MinMaxCurve* curve : {&m_X, &m_Y, &m_Z, &m_Magnitude})
        curve->SetScalar(1.0f);
}

void ClampVelocityModule::CheckConsistency()
{
    m_Dampen = ClampModuleValue(m_Dampen, 0.0f, 1.0f);
    // Limits are compared with speeds and magnitudes, which are not negative, so 0 is the lower
    // bound for each scalar.
    for (MinMaxCurve* curve : {&m_X, &m_Y, &m_Z, &m_Magnitude})
        curve->SetScalar(RaiseModuleValue(curve->GetScalar(), 0.0f));
}

void VelocityModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from,
                            size_t to, float dt)
{
    (void)dt;
    const Matrix4x4f* space = ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state);
    // Constant curves depend on neither age nor random value, so time 0 and zero randoms give the
    // answer for the whole range.
    if (IsConstant())
    {
        // One vector for all: added as the loop below would add it to each particle.
        const float none[3] = {0.0f, 0.0f, 0.0f};
        AddToEachParticle(particles.animatedVelocity, from, to, Evaluate(0.0f, none, space));
        return;
    }
    const bool usesRandom = UsesRandom();
    for (size_t i = from; i < to; ++i)
    {
        const float t = particles.agePercent[i] * 0.01f;
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (usesRandom)
            ParticleAxisRandoms(particles.randomSeed[i], kVelocityModuleSalt, r);
        const Vector3f v = Evaluate(t, r, space);
        particles.animatedVelocity[0][i] += v.x;
        particles.animatedVelocity[1][i] += v.y;
        particles.animatedVelocity[2][i] += v.z;
    }
}

// Needs no earlier steps: the position offset is the curve's integral from birth to the current
// age. It is added to position, which must therefore hold the particle's place without this
// module's motion, and a second call would add it again.
void VelocityModule::UpdateProcedural(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles) const
{
    const Matrix4x4f* space = ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state);
    const bool usesRandom = UsesRandom();
    const MinMaxCurveIntegral integrals[3] = {{m_X, false}, {m_Y, false}, {m_Z, false}};
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        const float t = particles.agePercent[i] * 0.01f;
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (usesRandom)
            ParticleAxisRandoms(particles.randomSeed[i], kVelocityModuleSalt, r);
        // The integral over normalised age, turned into one over seconds.
        const float inv = particles.invStartLifetime[i];
        // Dividing by the inverse lifetime multiplies by the lifetime: a constant 2 over a 5
        // second life (inverse 0.2) at half age integrates to 1, and 1 / 0.2 = 5 units, which is 2
        // per second for 2.5 seconds.
        Vector3f d(integrals[0].Evaluate(t, r[0]) / inv, integrals[1].Evaluate(t, r[1]) / inv, integrals[2].Evaluate(t, r[2]) / inv);
        if (space != nullptr)
            d = space->MultiplyVector3(d);
        // Uses the same randoms as the integral above, so velocity and displacement belong to the
        // same curve between minimum and maximum.
        const Vector3f v = Evaluate(t, r, space);
        particles.position[0][i] += d.x;
        particles.position[1][i] += d.y;
        particles.position[2][i] += d.z;
        particles.animatedVelocity[0][i] += v.x;
        particles.animatedVelocity[1][i] += v.y;
        particles.animatedVelocity[2][i] += v.z;
    }
}

void ClampVelocityModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles,
                                 size_t from, size_t to, float dt)
{
    // Makes damping independent of the step length. With m_Dampen 0.5, a step of 1/30 second gives
    // k = 0.5 and one of 1/15 gives 0.75, the same as two short steps. With m_Dampen 1 and a
    // positive dt, k is 1 and the excess goes at once.
    const float k = 1.0f - std::pow(1.0f - m_Dampen, dt * 30.0f);
    // Only the curves the current mode reads are asked, so random values are not drawn for unused
    // ones.
    const bool usesRandom = m_SeparateAxis ? ParticleCurveUsesRandom(m_X) || ParticleCurveUsesRandom(m_Y) || ParticleCurveUsesRandom(m_Z)
                                           : ParticleCurveUsesRandom(m_Magnitude);
    // Both pointers stay null unless limits are per axis and the module's space needs a matrix;
    // the loop tests them to skip the transforms.
    const Matrix4x4f* toLimits = nullptr;
    const Matrix4x4f* back = nullptr;
    if (m_SeparateAxis && ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state) != nullptr)
    {
        const bool simulatesInWorld = !settings.moveWithTransform;
        toLimits = simulatesInWorld ? &state.localToWorld : &state.worldToLocal;
        back = simulatesInWorld ? &state.worldToLocal : &state.localToWorld;
    }
    // A constant limit is read once: the velocity stores below could otherwise alias it.
    const bool constantLimit = !m_SeparateAxis && m_Magnitude.GetMode() == kMinMaxCurveConstant;
    const float fixedLimit = m_Magnitude.GetScalar();
    float* const velocity[3] = {particles.velocity[0].data(), particles.velocity[1].data(), particles.velocity[2].data()};
    const float* const animatedVelocity[3] = {particles.animatedVelocity[0].data(), particles.animatedVelocity[1].data(),
                                              particles.animatedVelocity[2].data()};
    const float* const age = particles.agePercent.data();
    if (constantLimit)
    {
        // The loop below for one limit on the speed, without its per-particle choices.
        for (size_t i = from; i < to; ++i)
        {
            const Vector3f animated(animatedVelocity[0][i], animatedVelocity[1][i], animatedVelocity[2][i]);
            const Vector3f v(velocity[0][i] + animated.x, velocity[1][i] + animated.y, velocity[2][i] + animated.z);
            const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // Removes the share k of the excess: speed 10 with limit 4 and k = 0.5 gives 2 + 5 =
            // 7. Speeds within the limit are left as they are.
            const float clamped = speed > fixedLimit ? fixedLimit * k + (1.0f - k) * speed : speed;
            // The threshold avoids dividing by a speed of 0 or nearly 0; such a total is set to
            // exactly 0.
            const float scale = speed > 0.00001f ? clamped / speed : 0.0f;
            // The scaled vector is the total, so the animated part is taken off again. Adding it
            // back later gives the clamped total and not more.
            velocity[0][i] = v.x * scale - animated.x;
            velocity[1][i] = v.y * scale - animated.y;
            velocity[2][i] = v.z * scale - animated.z;
        }
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const float t = age[i] * 0.01f;
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (usesRandom)
            ParticleAxisRandoms(particles.randomSeed[i], kClampVelocitySalt, r);
        const Vector3f animated(animatedVelocity[0][i], animatedVelocity[1][i], animatedVelocity[2][i]);
        Vector3f v(velocity[0][i] + animated.x, velocity[1][i] + animated.y, velocity[2][i] + animated.z);
        Vector3f result;
        if (m_SeparateAxis)
        {
            if (toLimits != nullptr)
                v = toLimits->MultiplyVector3(v);
            const float limits[3] = {m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]), m_Z.Evaluate(t, r[2])};
            float axes[3] = {v.x, v.y, v.z};
            for (int axis = 0; axis < 3; ++axis)
            {
                const float magnitude = std::fabs(axes[axis]);
                // Each axis is damped by its magnitude and gets its sign back: -10 with limit 4
                // and k = 0.5 becomes -7.
                if (magnitude > limits[axis])
                    axes[axis] = std::copysign(limits[axis] * k + (1.0f - k) * magnitude, axes[axis]);
            }
            result = Vector3f(axes[0] - animated.x, axes[1] - animated.y, axes[2] - animated.z);
            if (back != nullptr)
                result = back->MultiplyVector3(result);
        }
        else
        {
            const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // The speed limit is a single curve and uses just the first of the three randoms.
            const float limit = constantLimit ? fixedLimit : m_Magnitude.Evaluate(t, r[0]);
            const float clamped = speed > limit ? limit * k + (1.0f - k) * speed : speed;
            const float scale = speed > 0.00001f ? clamped / speed : 0.0f;
            result = Vector3f(v.x * scale - animated.x, v.y * scale - animated.y, v.z * scale - animated.z);
        }
        velocity[0][i] = result.x;
        velocity[1][i] = result.y;
        velocity[2][i] = result.z;
    }
}

void InheritVelocityModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles,
                                   size_t from, size_t to) const
{
    // The emitter's motion is added only to particles that do not move with its transform.
    if (settings.moveWithTransform)
        return;
    const int16_t mode = m_Curve.GetMode();
    const bool constant = mode == kMinMaxCurveConstant || mode == kMinMaxCurveRandomBetweenConstants;
    // In the initial mode the loop reads the birth velocity arrays, which hold elements only once
    // enabled. Constant curves, random between constants included, add nothing per step in this
    // mode.
    if (m_Mode == kInheritVelocityInitial && (constant || !particles.HasBirthEmitterVelocity()))
        return;
    for (size_t i = from; i < to; ++i)
    {
        const float s = m_Curve.Evaluate(particles.agePercent[i] * 0.01f, ParticleRandom01(particles.randomSeed[i], kInheritVelocityUpdateSalt));
        for (int axis = 0; axis < 3; ++axis)
        {
            // The current mode follows the emitter's velocity of this step, the same for all
            // particles; otherwise each particle uses the one recorded for it at birth.
            const float source = m_Mode == kInheritVelocityCurrent
                                     ? (axis == 0 ? state.emitterVelocity.x : (axis == 1 ? state.emitterVelocity.y : state.emitterVelocity.z))
                                     : particles.birthEmitterVelocity[axis][i];
            particles.animatedVelocity[axis][i] += source * s;
        }
    }
}
