// A curve of up to eight cubic segments over 0..1, with the integral forms the closed-form
// simulation and the predicted bounds use.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Math/AnimationCurve.h"

struct PiecewiseCubic
{
    static constexpr int32_t kMaxSegments = 8;

    // Per segment the coefficients of x³, x², x and 1, x local to the segment.
    float coefficients[kMaxSegments][4] = {};
    // The integral and the double integral from 0 to each segment's start.
    float velocityAtStart[kMaxSegments] = {};
    float positionAtStart[kMaxSegments] = {};
    // A segment starts where the previous one ends (segment 0 at 0); the last ends at 1.01.
    float segmentEnd[kMaxSegments] = {};
    int32_t segmentCount = 1;

    // No keys, or keys that need at most eight segments (constant ones before the first key
    // after 0 and after the last key before 1 included).
    static bool IsEligible(const AnimationCurve& curve);
    // For an eligible curve, times the multiplier.
    void Build(const AnimationCurve& curve, float multiplier);

    float Evaluate(float t) const;
    // In place: the coefficients of each segment's integral, and the integral up to its start.
    void Integrate();
    float EvaluateIntegral(float t) const;
    // In place, from the plain form: the coefficients of each segment's double integral, with
    // the integral and double integral up to its start.
    void DoubleIntegrate();
    float EvaluateDoubleIntegral(float t) const;
    // Of the integrated form: (min, max) over 0..1 from (0, 0), exact at the curve's roots.
    std::pair<float, float> FindIntegralRange() const;
    // Of the double-integrated form: (min, max) over twenty samples of 0..1, from (0, 0).
    std::pair<float, float> FindDoubleIntegralRange() const;

private:
    // The segment holding t (the last one beyond every end) and t local to it.
    int32_t FindSegment(float t, float& x) const;
    float SegmentStart(int32_t segment) const { return segment == 0 ? 0.0f : segmentEnd[segment - 1]; }
    // Integral of each plain segment over its span, summed into velocityAtStart.
    void AccumulateVelocityAtStart();
};
