// The fixed polynomial approximations of the humanoid and root-motion maths. They are plain
// float arithmetic, so results repeat bit for bit on every machine; they differ from the
// exact functions by up to about 1 %.
#pragma once

#include <cstdint>
#include <cstring>

namespace Kinetra
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kInverseTwoPi = 0.15915494f;
constexpr float kDegreesToRadians = 0.017453292f;
// Just under a quarter turn: the largest half angle the rotation forms clamp to, short of the
// pole where their tangents blow up.
constexpr float kLargestHalfAngle = 1.5707954f;

// cos(2πx) and sin(2πx) of an angle given in turns.
float CosTurns(float turns);
float SinTurns(float turns);
// Radians in, through the turn forms.
float FastSin(float radians);
float FastCos(float radians);
float FastTan(float radians);
float FastAsin(float x);
float FastAtan2(float y, float x);
// x^y for x > 0 as 2^(y·log2 x), both through polynomials on the mantissa and the fraction;
// an exponent below −127 counts as −127, so 0^y for y > 0 is about 0.
float FastPow(float x, float y);
// Estimates refined by two Newton steps (the square root's inline: every blend normalises its
// quaternions through it).
float FastReciprocal(float x);
inline float FastReciprocalSqrt(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float e;
    std::memcpy(&e, &bits, sizeof(e));
    e = e * (1.5f - 0.5f * x * e * e);
    return e * (1.5f - 0.5f * x * e * e);
}
}
