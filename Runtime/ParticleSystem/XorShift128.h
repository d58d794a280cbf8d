// The particle system's random numbers: a four-word xorshift generator, its 23-bit fraction in
// [0, 1] and the per-particle values drawn in closed form from a particle seed and a salt.
#pragma once

#include <bit>
#include <cstdint>

// One unit above 2^-23: (2^23 − 1) times it rounds to exactly 1.0.
inline constexpr float kParticleRandomScale = 1.1920930e-07f;
static_assert(std::bit_cast<uint32_t>(kParticleRandomScale) == 0x34000001u, "the scale is one unit above 2^-23");

struct XorShift128
{
    uint32_t x0 = 0;
    uint32_t x1 = 0;
    uint32_t x2 = 0;
    uint32_t x3 = 0;

    explicit XorShift128(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        x0 = seed;
        x1 = x0 * 1812433253u + 1u;
        x2 = x1 * 1812433253u + 1u;
        x3 = x2 * 1812433253u + 1u;
    }

    uint32_t Next()
    {
        const uint32_t t = x0 ^ (x0 << 11);
        x0 = x1;
        x1 = x2;
        x2 = x3;
        x3 = x3 ^ (x3 >> 19) ^ t ^ (t >> 8);
        return x3;
    }

    // The fraction of the next output.
    float NextFraction();
};

// The low 23 bits of an output as a float in [0, 1].
inline float ParticleRandomFraction(uint32_t output)
{
    return static_cast<float>(output & 0x7FFFFFu) * kParticleRandomScale;
}

inline float XorShift128::NextFraction()
{
    return ParticleRandomFraction(Next());
}

// The first output of a generator seeded with seed + salt (modulo 2^32), without stepping one.
inline uint32_t ParticleRandomFirstOutput(uint32_t seed, uint32_t salt)
{
    const uint32_t first = seed + salt;
    const uint32_t last = first * 1790253981u + 1900727103u;
    const uint32_t t = first ^ (first << 11);
    return last ^ (last >> 19) ^ t ^ (t >> 8);
}

inline float ParticleRandom01(uint32_t seed, uint32_t salt)
{
    return ParticleRandomFraction(ParticleRandomFirstOutput(seed, salt));
}

// Bits 15..22 of the first output.
inline uint8_t ParticleRandomByte(uint32_t seed, uint32_t salt)
{
    return static_cast<uint8_t>(ParticleRandomFirstOutput(seed, salt) >> 15);
}
