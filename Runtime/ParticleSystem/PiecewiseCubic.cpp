/*
 * Turns an animation curve into cubic segments and evaluates it, its integral or its double
 * integral in closed form. Build fills the plain form that Evaluate reads. Integrate or
 * DoubleIntegrate then rewrites the same coefficients, so one object holds one form at a time and
 * each evaluator and range search works only on its own form. A lookup finds the segment of t and
 * adds that segment's polynomial to the totals stored for its start.
 */
#include "Runtime/ParticleSystem/PiecewiseCubic.h"

#include <algorithm>

#include "Runtime/ParticleSystem/CubicIntegrals.h"

namespace
{
void SetPiecewiseConstant(float* c, float value)
{
    c[0] = c[1] = c[2] = 0.0f;
    c[3] = value;
}
}

// Keys at 0.2, 0.5 and 0.8 need 3 + 1 - 0 = 4 segments: a constant, two cubics and a constant.
// Keys at 0 and 1 need 2 + 0 - 1 = 1.
bool PiecewiseCubic::IsEligible(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    const int segments = count + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0) - (curve.GetKey(0).time == 0.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

// The curve must have passed IsEligible, because segments are written here without a check against
// kMaxSegments.
void PiecewiseCubic::Build(const AnimationCurve& curve, float multiplier)
{
    *this = PiecewiseCubic();
    segmentEnd[0] = 1.01f;
    const int count = curve.GetKeyCount();
    // The reset left one segment of zero coefficients, so a curve without keys evaluates to 0
    // everywhere.
    if (count == 0)
        return;
    if (count == 1)
    {
        SetPiecewiseConstant(coefficients[0], curve.GetKey(0).value * multiplier);
        return;
    }
    int32_t segment = 0;
    const Keyframe& first = curve.GetKey(0);
    if (first.time != 0.0f)
    {
        SetPiecewiseConstant(coefficients[segment], first.value);
        segmentEnd[segment++] = first.time;
    }
    AnimationCurve::Cache cache;
    for (int key = 0; key + 1 < count; ++key)
    {
        curve.CalculateCacheData(cache, key, key + 1, 0.0f);
        std::copy(cache.coeff, cache.coeff + 4, coefficients[segment]);
        segmentEnd[segment++] = curve.GetKey(key + 1).time;
    }
    const Keyframe& last = curve.GetKey(count - 1);
    if (last.time != 1.0f)
    {
        SetPiecewiseConstant(coefficients[segment], last.value);
        segmentEnd[segment++] = 1.0f;
    }
    segmentCount = segment;
    segmentEnd[segmentCount - 1] = 1.01f;
    // Scaling all four coefficients scales the value. The single-key path returned earlier with
    // its multiplier already applied.
    for (int32_t i = 0; i < segmentCount; ++i)
        for (float& c : coefficients[i])
            c *= multiplier;
}

// A t exactly on a boundary belongs to the earlier segment. With ends 0.3 and 1.01, t = 0.3 gives
// segment 0 and x = 0.3, while t = 0.5 gives segment 1 and x = 0.2.
int32_t PiecewiseCubic::FindSegment(float t, float& x) const
{
    int32_t segment = 0;
    while (segment + 1 < segmentCount && t > segmentEnd[segment])
        ++segment;
    x = t - SegmentStart(segment);
    return segment;
}

float PiecewiseCubic::Evaluate(float t) const
{
    float x = 0.0f;
    const float* c = coefficients[FindSegment(t, x)];
    return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
}

// Reads plain coefficients and divides copies of them, so it must run before the caller divides
// the stored ones.
void PiecewiseCubic::AccumulateVelocityAtStart()
{
    velocityAtStart[0] = 0.0f;
    for (int32_t i = 1; i < segmentCount; ++i)
    {
        const float* c = coefficients[i - 1];
        const float span = segmentEnd[i - 1] - SegmentStart(i - 1);
        const float integrated[4] = {c[0] / 4.0f, c[1] / 3.0f, c[2] / 2.0f, c[3]};
        velocityAtStart[i] = velocityAtStart[i - 1] + EvaluateIntegratedCubic(integrated, span);
    }
}

void PiecewiseCubic::Integrate()
{
    AccumulateVelocityAtStart();
    for (int32_t i = 0; i < segmentCount; ++i)
    {
        coefficients[i][0] /= 4.0f;
        coefficients[i][1] /= 3.0f;
        coefficients[i][2] /= 2.0f;
    }
}

float PiecewiseCubic::EvaluateIntegral(float t) const
{
    float x = 0.0f;
    const int32_t segment = FindSegment(t, x);
    return velocityAtStart[segment] + EvaluateIntegratedCubic(coefficients[segment], x);
}

void PiecewiseCubic::DoubleIntegrate()
{
    AccumulateVelocityAtStart();
    for (int32_t i = 0; i < segmentCount; ++i)
    {
        // Integrating twice turns x³ into x⁵/20, x² into x⁴/12, x into x³/6 and 1 into x²/2.
        coefficients[i][0] /= 20.0f;
        coefficients[i][1] /= 12.0f;
        coefficients[i][2] /= 6.0f;
        coefficients[i][3] /= 2.0f;
    }
    positionAtStart[0] = 0.0f;
    for (int32_t i = 1; i < segmentCount; ++i)
    {
        // A first key before time 0 would give segment 0 a negative span; the clamp makes this
        // step add nothing for it.
        const float span = std::max(segmentEnd[i - 1] - SegmentStart(i - 1), 0.0f);
        // The velocity reached at the segment's start carries on over the whole span, and the
        // segment's own double integral comes on top.
        positionAtStart[i] =
            positionAtStart[i - 1] + velocityAtStart[i - 1] * span + EvaluateIntegratedCubic(coefficients[i - 1], span) * span;
    }
}

float PiecewiseCubic::EvaluateDoubleIntegral(float t) const
{
    float x = 0.0f;
    const int32_t segment = FindSegment(t, x);
    return positionAtStart[segment] + x * velocityAtStart[segment] + EvaluateIntegratedCubic(coefficients[segment], x) * x;
}

std::pair<float, float> PiecewiseCubic::FindIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    // Over 0..1 only: the last segment's end lies beyond it.
    for (int32_t i = 0; i < segmentCount; ++i)
        IncludeSegmentIntegralExtremes(coefficients[i], SegmentStart(i), std::min(segmentEnd[i], 1.0f),
                                       [this](float t) { return EvaluateIntegral(t); }, range);
    return range;
}

std::pair<float, float> PiecewiseCubic::FindDoubleIntegralRange() const
{
    return SampleDoubleIntegralRange([this](float t) { return EvaluateDoubleIntegral(t); });
}
