// The cached polynomial form of a curve of at most three keys spanning 0..1: two cubics split
// at the middle key, so per-particle evaluation needs no key search.
#pragma once

#include <utility>

#include "Runtime/Math/AnimationCurve.h"

struct TwoSegmentCubic
{
    // Per segment the coefficients of x³, x², x and 1, x local to the segment.
    float coefficients[2][4] = {};
    // Segment 0 serves t ≤ splitTime with x = t; segment 1 t > splitTime with x = t − splitTime.
    float splitTime = 1.0f;
    // Segment 0's integral up to splitTime, for the double-integral form.
    float integralAtSplit = 0.0f;

    // Fewer than two keys, or two or three keys whose first and last times lie within 0.0001
    // of 0 and 1.
    static bool IsEligible(const AnimationCurve& curve);
    // False (leaving the content meaningless) for an ineligible curve; no keys give 0.
    bool Build(const AnimationCurve& curve, float multiplier);
    // A constant cubic of the value.
    void SetConstant(float value);

    // In place: each segment's coefficients become those of its integral (x⁴, x³, x², x).
    void Integrate();
    // Of the integrated form: the integral of the curve from 0 to t.
    float EvaluateIntegral(float t) const;
    // In place, from the plain form: each segment's coefficients become those of its double
    // integral (x⁵, x⁴, x³, x²), segment 0's integral up to the split kept.
    void DoubleIntegrate();
    // Of the double-integrated form: the double integral of the curve from 0 to t.
    float EvaluateDoubleIntegral(float t) const;
    // Of the integrated form: (min, max) of the integral over 0..1, from (0, 0), exact at the
    // curve's roots.
    std::pair<float, float> FindIntegralRange() const;
    // Of the double-integrated form: (min, max) over twenty samples of 0..1, from (0, 0).
    std::pair<float, float> FindDoubleIntegralRange() const;

    float Evaluate(float t) const
    {
        const int segment = splitTime < t ? 1 : 0;
        const float x = segment == 1 ? t - splitTime : t;
        const float* c = coefficients[segment];
        return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    }
};
