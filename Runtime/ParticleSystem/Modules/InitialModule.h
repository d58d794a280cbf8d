// The start values of every new particle: lifetime, speed, colour, size, rotation, the share
// turning the other way, gravity and the particle limit. Applied whatever "enabled" says.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

class Matrix4x4f;
class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;
struct DeferredEmission;

class InitialModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "InitialModule"; }
    static constexpr int32_t kVersion = 2;

    InitialModule();

    void CheckConsistency();
    void Reseed(uint32_t seed) { m_Random.Seed(seed); }

    // Start values of the particles [first, count): five generator steps each, in the order
    // colour, size, lifetime, rotation (drawn together), then the particle's seed. Leaves the unit
    // emission direction as velocity for the shape and the start speed.
    void InitializeParticles(const PlaybackSettings& settings, ParticleArrays& particles, const Matrix4x4f& emission,
                             size_t first, float emitterTime);
    // Appends the record's particles still alive after its elapsed time, aged by it and by their
    // spread over the emitting step; four generator steps per particle, the seed step only for
    // those created. Leaves the emission direction as velocity.
    void InitializeDeferred(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles,
                            const DeferredEmission& record);
    // World gravity times the modifier, in simulation space; (0, -9.81, 0) without a physics
    // module (warned once per process).
    Vector3f GetGravity(const PlaybackSettings& settings, const PlaybackState& state) const;
    // Gravity times step into the velocity of [from, to); clears the animated velocity, and the
    // angular velocity when clearAngularVelocity.
    void ApplyGravity(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from,
                      size_t to, float step, bool clearAngularVelocity) const;

    // Version 2, always written enabled. Version 1 and older also held an inherited-velocity
    // factor, kept in m_LegacyInheritVelocity for the component's upgrade.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        m_Enabled = true;
        ParticleSystemModule::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_StartLifetime, "startLifetime");
        transfer.Transfer(m_StartSpeed, "startSpeed");
        transfer.Transfer(m_StartColor, "startColor");
        transfer.Transfer(m_StartSize, "startSize");
        transfer.Transfer(m_StartSizeY, "startSizeY");
        transfer.Transfer(m_StartSizeZ, "startSizeZ");
        transfer.Transfer(m_StartRotationX, "startRotationX");
        transfer.Transfer(m_StartRotationY, "startRotationY");
        transfer.Transfer(m_StartRotation, "startRotation");
        transfer.Transfer(m_RandomizeRotationDirection, "randomizeRotationDirection");
        transfer.Transfer(m_GravityModifier, "gravityModifier");
        if (transfer.IsVersionSmallerOrEqual(1))
            transfer.Transfer(m_LegacyInheritVelocity, "inheritVelocity");
        transfer.Transfer(m_MaxNumParticles, "maxNumParticles");
        transfer.Transfer(m_Size3D, "size3D");
        transfer.Transfer(m_Rotation3D, "rotation3D");
        transfer.Align();
    }

private:
    // Every start value of particle i but its age and lifetime, from the first, second and
    // fourth of its four draws; takes the seed step. t is the normalised emitter time.
    void StartParticle(ParticleArrays& particles, size_t i, float t, uint32_t r1, uint32_t r2, uint32_t r4, const Vector3f& origin,
                       const Vector3f& direction);

public:
    MinMaxCurve m_StartLifetime;
    MinMaxCurve m_StartSpeed;
    MinMaxGradient m_StartColor;
    MinMaxCurve m_StartSize;
    MinMaxCurve m_StartSizeY;
    MinMaxCurve m_StartSizeZ;
    MinMaxCurve m_StartRotationX;
    MinMaxCurve m_StartRotationY;
    MinMaxCurve m_StartRotation;
    float m_RandomizeRotationDirection;
    float m_GravityModifier;
    float m_LegacyInheritVelocity;
    int32_t m_MaxNumParticles;
    bool m_Size3D;
    bool m_Rotation3D;
    XorShift128 m_Random;
};
