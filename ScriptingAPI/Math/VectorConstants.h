// What the vector-like value types of the scripting API share: the equality tolerance, the
// normalisation threshold and the bit-level float helpers of their identity operations.
#pragma once

#include <bit>
#include <cstdint>

namespace VornaEngine
{
// Equality tolerance on the squared distance: one float step below the float nearest 1e-10.
inline constexpr float kVectorEqualityTolerance = 0x1.b7cdfcp-34f;
static_assert(kVectorEqualityTolerance == 9.99999944e-11f);
// Vectors no longer than this normalise to zero.
inline constexpr float kVectorNormalizeThreshold = 1e-5f;

// The raw IEEE pattern of a float, as the value types' hashes combine it.
inline int32_t FloatBits(float f)
{
    return std::bit_cast<int32_t>(f);
}
// The managed library's float equality: equal values, or both NaN.
inline bool FloatEqualsObject(float a, float b)
{
    return a == b || (a != a && b != b);
}
}
