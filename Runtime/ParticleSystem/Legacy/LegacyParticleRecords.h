// The records every legacy particle component shares: the 48-byte particle, the per-frame record
// the emitter hands to the animator, and the module's three random generators.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/XorShift128.h"

struct EmittedParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    // r in the low byte, then g, b, a.
    uint32_t color;
};
static_assert(sizeof(EmittedParticle) == 48, "particles are copied byte for byte");
static_assert(offsetof(EmittedParticle, velocity) == 12 && offsetof(EmittedParticle, size) == 24 &&
                  offsetof(EmittedParticle, energy) == 36 && offsetof(EmittedParticle, color) == 44,
              "the stored particle layout is fixed");

struct ParticleFrameInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float emitterMaxSize;
    float maxParticleSize;
    float maxEnergy;
    uint8_t useWorldSpace;
    uint8_t hasEmitted;
    uint8_t isEmitting;
};

// The legacy generator is the particle system's: same seeding, same 23-bit fraction.
using ParticleRandom = XorShift128;

// a·r + b·(1 − r) with r the generator's next fraction: r = 0 gives b.
inline float LegacyRandomBetween(ParticleRandom& random, float a, float b)
{
    const float r = random.NextFraction();
    return a * r + b * (1.0f - r);
}

inline constexpr uint32_t kLegacyEmissionSeed = 5;
inline constexpr uint32_t kLegacyShapeSeed = 3;
inline constexpr uint32_t kLegacyAnimatorSeed = 2;

// Module-wide, seeded at program start and re-seeded on scene loads that replace the scenes.
ParticleRandom& LegacyEmissionRandom();
ParticleRandom& LegacyShapeRandom();
ParticleRandom& LegacyAnimatorRandom();

// Stored-form meta flag of the legacy fields that inspectors show read-only.
inline constexpr uint32_t kLegacyParticleMetaNotEditable = 0x800;
