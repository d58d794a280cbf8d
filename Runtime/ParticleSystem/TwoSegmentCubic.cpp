/*
 * Turns a curve of up to three keys into two cubics and rewrites them in place as an integral or a
 * double integral. Build fills the plain form, then either Integrate or DoubleIntegrate converts
 * it once, and the matching evaluate and range methods read the result. The object keeps no record
 * of its current form, so callers must keep to that pairing.
 */
#include "Runtime/ParticleSystem/TwoSegmentCubic.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/CubicIntegrals.h"

namespace
{
void CopyTwoSegmentCubicSegment(const AnimationCurve::Cache& cache, float* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = cache.coeff[i];
}
}

bool TwoSegmentCubic::IsEligible(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return true;
    if (count > 3)
        return false;
    // The middle key's time is not tested. Segment 0 measures x from 0 rather than from its first
    // key, so that key has to sit there.
    return std::fabs(curve.GetKey(0).time) <= 0.0001f && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= 0.0001f;
}

void TwoSegmentCubic::SetConstant(float value)
{
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
    // Both segments hold the value, so a t past the split at 1 still yields it.
    for (int segment = 0; segment < 2; ++segment)
    {
        for (int i = 0; i < 3; ++i)
            coefficients[segment][i] = 0.0f;
        coefficients[segment][3] = value;
    }
}

bool TwoSegmentCubic::Build(const AnimationCurve& curve, float multiplier)
{
    if (!IsEligible(curve))
        return false;
    const int count = curve.GetKeyCount();
    // Also puts splitTime back to 1, which the two-key path below relies on.
    SetConstant(0.0f);
    if (count == 0)
        return true;
    if (count == 1)
    {
        SetConstant(curve.GetKey(0).value * multiplier);
        return true;
    }

    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, 0, 1, 0.0f);
    CopyTwoSegmentCubicSegment(cache, coefficients[0]);
    if (count == 3)
    {
        curve.CalculateCacheData(cache, 1, 2, 0.0f);
        CopyTwoSegmentCubicSegment(cache, coefficients[1]);
        splitTime = curve.GetKey(1).time;
    }
    else
        CopyTwoSegmentCubicSegment(cache, coefficients[1]);

    for (int segment = 0; segment < 2; ++segment)
        for (int i = 0; i < 4; ++i)
            coefficients[segment][i] *= multiplier;
    return true;
}

void TwoSegmentCubic::Integrate()
{
    for (float* c : coefficients)
    {
        // c[3] stays as it is: its integral is c[3] times x, and the evaluation supplies that x.
        c[0] /= 4.0f;
        c[1] /= 3.0f;
        c[2] /= 2.0f;
    }
}

float TwoSegmentCubic::EvaluateIntegral(float t) const
{
    const float u = std::max(t - splitTime, 0.0f);
    return EvaluateIntegratedCubic(coefficients[0], std::min(t, splitTime)) + EvaluateIntegratedCubic(coefficients[1], u);
}

void TwoSegmentCubic::DoubleIntegrate()
{
    const float* c = coefficients[0];
    // Worked out before the loop, which overwrites the plain coefficients it needs.
    const float integrated[4] = {c[0] / 4.0f, c[1] / 3.0f, c[2] / 2.0f, c[3]};
    integralAtSplit = EvaluateIntegratedCubic(integrated, splitTime);
    for (float* k : coefficients)
    {
        k[0] /= 20.0f;
        k[1] /= 12.0f;
        k[2] /= 6.0f;
        k[3] /= 2.0f;
    }
}

float TwoSegmentCubic::EvaluateDoubleIntegral(float t) const
{
    const float x = std::min(t, splitTime);
    const float u = std::max(t - splitTime, 0.0f);
    // A constant 2 split at 0.5 gives, at t = 1, 0.25 + 0.25 from the segments and 0.5 * 1 carried
    // over from the split: 1 in all, the same as 2 * t * t / 2.
    return EvaluateIntegratedCubic(coefficients[0], x) * x + EvaluateIntegratedCubic(coefficients[1], u) * u + u * integralAtSplit;
}

std::pair<float, float> TwoSegmentCubic::FindIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    auto integralAt = [this](float t) { return EvaluateIntegral(t); };
    IncludeSegmentIntegralExtremes(coefficients[0], 0.0f, splitTime, integralAt, range);
    IncludeSegmentIntegralExtremes(coefficients[1], splitTime, 1.0f, integralAt, range);
    return range;
}

std::pair<float, float> TwoSegmentCubic::FindDoubleIntegralRange() const
{
    return SampleDoubleIntegralRange([this](float t) { return EvaluateDoubleIntegral(t); });
}
