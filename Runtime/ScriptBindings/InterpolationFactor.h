// The interpolation calls clamp their factor the same way: below 0 gives 0, else the minimum
// with 1.
#pragma once

#include <algorithm>

inline float ClampInterpolationFactor(float t)
{
    return t < 0.0f ? 0.0f : std::min(t, 1.0f);
}
