/*
 * Maps a linear time fraction to an eased one with one stateless formula per code, giving 0 below
 * the range and 1 above it.
 */
#include "Platform/Tween/TweenEase.h"

#include <cmath>

namespace TweenEase
{
float Evaluate(int32_t ease, float t)
{
    // Needed for exact ends: the kInExpo formula alone gives about 0.001 at 0.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease)
    {
    case kOutQuad:
        return -t * (t - 2.0f);
    case kInOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case kInExpo:
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case kInOutElastic:
    {
        // Period 0.45 over the whole run, amplitude 1.
        constexpr float kPeriod = 0.45f;
        constexpr float kTwoPi = 6.28318530718f;
        constexpr float kShift = kPeriod / 4.0f;
        // At t = 0.5, u is 0 and wave is -1, so both halves meet at 0.5.
        const float u = 2.0f * t - 1.0f;
        const float wave = std::sin((u - kShift) * kTwoPi / kPeriod);
        if (u < 0.0f)
            return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
        return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    default:
        return t;
    }
}
}
