// What the two-segment and the piecewise cubic forms share for their integrals: the integrated
// segment's value and the search for the ranges of the integral and of the double integral.
#pragma once

#include <algorithm>
#include <utility>

#include "Runtime/ParticleSystem/SolveCubic.h"

// c0 x⁴ + c1 x³ + c2 x² + c3 x of a segment's integrated coefficients.
inline float EvaluateIntegratedCubic(const float* c, float x)
{
    return (((c[0] * x + c[1]) * x + c[2]) * x + c[3]) * x;
}

inline void IncludeInRange(std::pair<float, float>& range, float value)
{
    range = {std::min(range.first, value), std::max(range.second, value)};
}

// Widens the range by the integral at the curve's roots inside [start, end) (where the integral
// turns) and at end; `integrated` are the segment's integrated coefficients.
template<class IntegralAt>
void IncludeSegmentIntegralExtremes(const float* integrated, float start, float end, IntegralAt integralAt, std::pair<float, float>& range)
{
    const float* c = integrated;
    float roots[3];
    const int count = SolveCubic(4.0f * c[0], 3.0f * c[1], 2.0f * c[2], c[3], roots);
    for (int k = 0; k < count; ++k)
        if (roots[k] >= 0.0f && start + roots[k] < end)
            IncludeInRange(range, integralAt(start + roots[k]));
    IncludeInRange(range, integralAt(end));
}

// (min, max) from (0, 0) over the double integral at t = 0.05, 0.10, … 1.00.
template<class DoubleIntegralAt>
std::pair<float, float> SampleDoubleIntegralRange(DoubleIntegralAt doubleIntegralAt)
{
    std::pair<float, float> range(0.0f, 0.0f);
    float t = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        t += 0.05f;
        IncludeInRange(range, doubleIntegralAt(t));
    }
    return range;
}
