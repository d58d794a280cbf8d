// Where the by-speed modules read their curves: a particle's speed (its own and its animated
// velocity) mapped onto the module's speed range, clamped to 0..1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Runtime/ParticleSystem/ParticleArrays.h"

// scaleOffset is SpeedRangeToScaleOffset's answer for the module's range.
inline float SpeedRangeFraction(const ParticleArrays& particles, size_t i, const std::pair<float, float>& scaleOffset)
{
    const float x = particles.velocity[0][i] + particles.animatedVelocity[0][i];
    const float y = particles.velocity[1][i] + particles.animatedVelocity[1][i];
    const float z = particles.velocity[2][i] + particles.animatedVelocity[2][i];
    return std::clamp(std::sqrt(x * x + y * y + z * z) * scaleOffset.first + scaleOffset.second, 0.0f, 1.0f);
}
