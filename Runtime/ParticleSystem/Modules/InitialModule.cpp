/*
 * Gives new particles their start values and applies gravity during the update.
 * InitializeParticles fills slots that already exist, while InitializeDeferred appends the
 * particles of an emission record and ages them by the time that has passed since. Both draw four
 * random numbers per particle and share StartParticle, which draws the seed as a fifth. The
 * generator is a member, so the order of calls and of particles decides the values. ApplyGravity
 * also clears the velocities that are rebuilt each step.
 */
#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Keeps the rotation sign separate from other values derived from the same particle seed.
constexpr uint32_t kInitialRotationSignSalt = 0xFF2BB1A4u;
// Shared by all modules, so the missing physics is reported once and not per system or step.
std::atomic<bool> s_InitialGravityWarned{false};

float InitialNonNegative(float value)
{
    // The comparison is false for NaN, which therefore becomes 0 as well.
    return value > 0.0f ? value : 0.0f;
}
}

InitialModule::InitialModule()
    : ParticleSystemModule(true),
      m_RandomizeRotationDirection(0.0f),
      m_GravityModifier(0.0f),
      m_LegacyInheritVelocity(0.0f),
      m_MaxNumParticles(1000),
      m_Size3D(false),
      m_Rotation3D(false),
      m_Random(0)
{
    m_StartLifetime.SetScalar(5.0f);
    m_StartSpeed.SetScalar(5.0f);
    m_StartSize.SetScalar(1.0f);
    m_StartSizeY.SetScalar(1.0f);
    m_StartSizeZ.SetScalar(1.0f);
    m_StartRotationX.SetScalar(0.0f);
    m_StartRotationY.SetScalar(0.0f);
    m_StartRotation.SetScalar(0.0f);
}

void InitialModule::CheckConsistency()
{
    // The lower bound is above zero because the lifetime is later inverted.
    ClampCurveScalar(m_StartLifetime, 0.05f, 100000.0f);
    ClampCurveScalar(m_StartSpeed, -100000.0f, 100000.0f);
    ClampCurveScalar(m_StartSize, 0.0f, 100000.0f);
    ClampCurveScalar(m_StartSizeY, 0.0f, 100000.0f);
    ClampCurveScalar(m_StartSizeZ, 0.0f, 100000.0f);
    m_GravityModifier = ClampModuleValue(m_GravityModifier, -100000.0f, 100000.0f);
    m_MaxNumParticles = m_MaxNumParticles < 0 ? 0 : m_MaxNumParticles;
    m_RandomizeRotationDirection = ClampModuleValue(m_RandomizeRotationDirection, 0.0f, 1.0f);
}

void InitialModule::InitializeParticles(const PlaybackSettings& settings, ParticleArrays& particles, const Matrix4x4f& emission,
                                        size_t first, float emitterTime)
{
    // Position in the loop, at which all start curves are read; lengthInSec must not be 0.
    const float t = emitterTime / settings.lengthInSec;
    Vector3f d = emission.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A matrix that collapses the z axis gives a zero direction instead of a division by almost
    // zero.
    d = length > 1e-5f ? Vector3f(d.x / length, d.y / length, d.z / length) : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f origin = emission.GetPosition();
    const size_t count = particles.GetParticleCount();
    // The caller has already resized the arrays; particles below first are left alone.
    for (size_t i = first; i < count; ++i)
    {
        // The draws have fixed uses: r1 colour, r2 size, r3 lifetime, r4 rotation. Adding,
        // removing or reordering a draw changes every particle that follows for a given seed.
        const uint32_t r1 = m_Random.Next();
        const uint32_t r2 = m_Random.Next();
        const uint32_t r3 = m_Random.Next();
        const uint32_t r4 = m_Random.Next();
        const float lifetime = m_StartLifetime.Evaluate(t, ParticleRandomFraction(r3));
        StartParticle(particles, i, t, r1, r2, r4, origin, d);
        particles.agePercent[i] = 0.0f;
        // A lifetime of 5 stores 0.2. Anything up to 0.00001 stores 100000, the inverse of that
        // limit, so the value stays finite.
        particles.invStartLifetime[i] = lifetime > 1e-5f ? 1.0f / lifetime : 100000.0f;
    }
}

void InitialModule::InitializeDeferred(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles,
                                       const DeferredEmission& record)
{
    const float t = record.emitterTime / settings.lengthInSec;
    Matrix4x4f emission;
    emission.SetIdentity();
    // A system that moves with its transform simulates in local space, so its particles start at
    // the origin along +z; others start at the transform's place in the world.
    if (!settings.moveWithTransform)
        emission = state.localToWorld;
    const Vector3f origin = emission.GetPosition();
    const Vector3f d = emission.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const size_t first = particles.GetParticleCount();
    // A negative count is treated as none.
    const size_t n = static_cast<size_t>(std::max(record.count, 0));
    // Grows for the full record first; the slots of particles that did not survive are cut off at
    // the end.
    particles.Resize(first + n);
    size_t next = first;
    for (size_t j = 0; j < n; ++j)
    {
        // Drawn before the lifetime test, so a particle that is already dead still uses up these
        // four numbers, though not the seed draw in StartParticle.
        const uint32_t r1 = m_Random.Next();
        const uint32_t r2 = m_Random.Next();
        const uint32_t r3 = m_Random.Next();
        const uint32_t r4 = m_Random.Next();
        const float lifetime = std::max(m_StartLifetime.Evaluate(t, ParticleRandomFraction(r3)), 0.0f);
        // Rate-emitted particles are spread over their step.
        const float extra = j < record.rateCount ? (static_cast<float>(j) + record.fraction) * record.spacing : 0.0f;
        // With lifetime 1, elapsed 0.1, fraction 0.5 and spacing 0.01, particle j = 2 has an extra
        // age of 2.5 * 0.01 = 0.025 and 0.875 s remaining.
        const float remaining = lifetime - record.elapsed - extra;
        // Skips particles that would have died by now, and NaN too. As long as the elapsed time is
        // not negative, a zero lifetime also ends here, before the divisions below.
        if (!(remaining > 0.0f))
            continue;
        // Advances for survivors only, so they are packed without gaps.
        const size_t i = next++;
        StartParticle(particles, i, t, r1, r2, r4, origin, d);
        // Starts at the age already reached: 0.875 s left of 1 s gives 12.5 percent.
        particles.agePercent[i] = (1.0f - remaining / lifetime) * 100.0f;
        particles.invStartLifetime[i] = 1.0f / lifetime;
        // Has to follow StartParticle, which sets this velocity to zero.
        if (particles.HasBirthEmitterVelocity())
        {
            for (int axis = 0; axis < 3; ++axis)
                particles.birthEmitterVelocity[axis][i] = state.emitterVelocity[axis];
        }
    }
    particles.Resize(next);
}

// Sets up slot i, which must exist, except for age and inverse lifetime, which the callers write.
// Optional arrays are touched only if the particle set has them. Slots may hold values of earlier
// particles, so the accumulators and flags are reset as well.
void InitialModule::StartParticle(ParticleArrays& particles, size_t i, float t, uint32_t r1, uint32_t r2, uint32_t r4,
                                  const Vector3f& origin, const Vector3f& direction)
{
    // The cast keeps bits 15 to 22 of r1 as the random byte.
    particles.color[i] = m_StartColor.Evaluate(t, static_cast<uint8_t>(r1 >> 15));
    const uint32_t seed = m_Random.Next();
    particles.randomSeed[i] = seed;
    // The setting acts as a threshold: at 0.25, draws up to 0.25 turn the start rotation the other
    // way.
    const float sign = ParticleRandom01(seed, kInitialRotationSignSalt) > m_RandomizeRotationDirection ? 1.0f : -1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        particles.position[axis][i] = origin[axis];
        // Holds the bare direction; m_StartSpeed is not applied here.
        particles.velocity[axis][i] = direction[axis];
        particles.animatedVelocity[axis][i] = 0.0f;
    }
    const bool has3DSize = particles.Has3DSize();
    const bool has3DRotation = particles.Has3DRotation();
    // One factor serves all three axes, so sizes between two bounds vary together and not axis by
    // axis.
    const float u = ParticleRandomFraction(r2);
    particles.size[0][i] = InitialNonNegative(m_StartSize.Evaluate(t, u));
    if (has3DSize)
    {
        // The arrays can exist although this module has uniform size; the x size, written just
        // before, is then copied.
        particles.size[1][i] = m_Size3D ? InitialNonNegative(m_StartSizeY.Evaluate(t, u)) : particles.size[0][i];
        particles.size[2][i] = m_Size3D ? InitialNonNegative(m_StartSizeZ.Evaluate(t, u)) : particles.size[0][i];
    }
    const float v = ParticleRandomFraction(r4);
    // The z angle comes from m_StartRotation and is always present; x and y are written only for
    // 3D rotation. All share one factor and one sign.
    particles.rotation[2][i] = sign * m_StartRotation.Evaluate(t, v);
    if (has3DRotation)
    {
        particles.rotation[0][i] = m_Rotation3D ? sign * m_StartRotationX.Evaluate(t, v) : 0.0f;
        particles.rotation[1][i] = m_Rotation3D ? sign * m_StartRotationY.Evaluate(t, v) : 0.0f;
    }
    if (particles.HasAngularVelocity())
    {
        particles.angularVelocity[2][i] = 0.0f;
        if (has3DRotation)
            particles.angularVelocity[0][i] = particles.angularVelocity[1][i] = 0.0f;
    }
    if (particles.HasBirthEmitterVelocity())
    {
        for (int axis = 0; axis < 3; ++axis)
            particles.birthEmitterVelocity[axis][i] = 0.0f;
    }
    if (particles.HasRotationAxis())
    {
        // The default axis is +z.
        particles.rotationAxis[0][i] = 0.0f;
        particles.rotationAxis[1][i] = 0.0f;
        particles.rotationAxis[2][i] = 1.0f;
    }
    for (int32_t k = 0; k < particles.GetEmitAccumulatorCount(); ++k)
        particles.emitAccumulator[k][i] = 0.0f;
    if (particles.UsesParticleBits())
        particles.SetParticleBit(i, false);
}

Vector3f InitialModule::GetGravity(const PlaybackSettings& settings, const PlaybackState& state) const
{
    // Returns before physics is asked, so a system without gravity never triggers the warning.
    if (m_GravityModifier == 0.0f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f gravity(0.0f, -9.81f, 0.0f);
    if (IPhysics* physics = GetPhysicsModule())
        gravity = physics->GetGravity();
    else if (!s_InitialGravityWarned.exchange(true))
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value "
                      "for gravity. Disable stripping in Player Settings to fix this.");
    gravity = Vector3f(gravity.x * m_GravityModifier, gravity.y * m_GravityModifier, gravity.z * m_GravityModifier);
    // Gravity is given in world space and must be turned into the space of the stored velocities.
    if (settings.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::ApplyGravity(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles,
                                 size_t from, size_t to, float step, bool clearAngularVelocity) const
{
    const Vector3f g = GetGravity(settings, state);
    const float delta[3] = {g.x * step, g.y * step, g.z * step};
    // Compares the squared length, so a change below 0.0001 is skipped. Normal gravity over 0.02 s
    // gives 0.196 and passes.
    const bool addGravity = delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2] > 1e-8f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Two plain passes over separate arrays: each runs in vector registers.
        if (addGravity)
        {
            float* velocity = particles.velocity[axis].data();
            for (size_t i = from; i < to; ++i)
                velocity[i] += delta[axis];
        }
        // Cleared even without gravity, because modules add their share to it anew in each step.
        float* animated = particles.animatedVelocity[axis].data();
        std::fill(animated + from, animated + to, 0.0f);
    }
    if (!particles.HasAngularVelocity() || !clearAngularVelocity)
        return;
    // Without 3D rotation only the z axis is in use, so x and y are left untouched.
    const int firstAxis = particles.Has3DRotation() ? 0 : 2;
    for (int axis = firstAxis; axis < 3; ++axis)
        for (size_t i = from; i < to; ++i)
            particles.angularVelocity[axis][i] = 0.0f;
}
