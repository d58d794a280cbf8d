/*
 * Keeps a value's cached cubics in step with its curves, scalar and mode, and answers questions
 * about its range. Both setters run RebuildCaches, which multiplies the scalar into the two
 * polynomials; m_IsOptimized then tells Evaluate whether to use them or the curves themselves.
 * Value ranges come from the keys and the roots of each segment's derivative, while integral
 * ranges are handed to MinMaxCurveIntegral.
 */
#include "Runtime/ParticleSystem/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"

namespace
{
// Clamped on both sides, so the curve has this value outside 0..1 too.
void SetMinMaxCurveKeys(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.SetPreInfinity(kCurveWrapClamp);
    curve.SetPostInfinity(kCurveWrapClamp);
}

// Widens range by the values the curve takes: its keys and its extremes between them.
void IncludeMinMaxCurveRange(const AnimationCurve& curve, std::pair<float, float>& range)
{
    auto include = [&range](float value) {
        range.first = std::min(range.first, value);
        range.second = std::max(range.second, value);
    };
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    include(curve.GetKey(0).value);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (int i = 0; i + 1 < count; ++i)
    {
        const Keyframe& left = curve.GetKey(i);
        const Keyframe& right = curve.GetKey(i + 1);
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, i, i + 1, 0.0f);
        // The segment is c0 x^3 + c1 x^2 + c2 x + c3 with x counted from the left key, so its
        // slope is a x^2 + b x + c2 and its extremes lie at the roots. Coefficients 0, -4, 4, 0
        // give a = 0 and b = -8, hence one root at 0.5, where the value is 1.
        const float* c = cache.coeff;
        const float a = 3.0f * c[0];
        const float b = 2.0f * c[1];
        float roots[2];
        int rootCount = 0;
        // The quadratic formula divides by a, so a nearly zero a is handled as a straight-line
        // slope; if b vanishes too, there is no inner extreme.
        if (std::fabs(a) < 0.00001f)
        {
            if (std::fabs(b) > 0.00001f)
                roots[rootCount++] = -c[2] / b;
        }
        else
        {
            const float discriminant = b * b - 4.0f * a * c[2];
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                roots[rootCount++] = (-b + root) / (2.0f * a);
                roots[rootCount++] = (-b - root) / (2.0f * a);
            }
        }
        for (int k = 0; k < rootCount; ++k)
        {
            const float x = roots[k];
            if (x >= 0.0f && left.time + x < right.time)
                include(((c[0] * x + c[1]) * x + c[2]) * x + c[3]);
        }
        const bool step = left.outSlope == kInfinity || right.inSlope == kInfinity;
        include(step ? left.value : right.value);
    }
}

// Segments needed: one per key, one more after a last key before 1, one less from a first key at
// 0; exact comparisons.
}

MinMaxCurve::MinMaxCurve() : m_Scalar(1.0f), m_MinMaxState(kMinMaxCurveConstant), m_IsOptimized(false)
{
    SetMinMaxCurveKeys(m_MaxCurve, 1.0f);
    SetMinMaxCurveKeys(m_MinCurve, 0.0f);
    m_MaxPolynomial.SetConstant(1.0f);
    m_MinPolynomial.SetConstant(0.0f);
}

bool MinMaxCurve::RebuildCaches()
{
    const bool usesMinCurve = m_MinMaxState == kMinMaxCurveRandomBetweenCurves || m_MinMaxState == kMinMaxCurveRandomBetweenConstants;
    // Outside the random modes the minimum polynomial is built from the maximum curve, so
    // Evaluate's blend gives the same value for every r. A failed maximum skips the minimum's
    // build, so m_IsOptimized must be tested before either polynomial is read.
    m_IsOptimized = m_MaxPolynomial.Build(m_MaxCurve, m_Scalar) &&
                    m_MinPolynomial.Build(usesMinCurve ? m_MinCurve : m_MaxCurve, m_Scalar);
    return m_IsOptimized;
}

void MinMaxCurve::SetScalar(float scalar)
{
    m_Scalar = scalar;
    RebuildCaches();
}

void MinMaxCurve::SetMode(int16_t mode)
{
    m_MinMaxState = mode;
    RebuildCaches();
}

std::pair<float, float> MinMaxCurve::GetValueRange() const
{
    // The inverted start lets the first included value set both ends; default curves with a scalar
    // of 5 give (5, 5).
    std::pair<float, float> range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    IncludeMinMaxCurveRange(m_MaxCurve, range);
    if (m_MinMaxState == kMinMaxCurveRandomBetweenCurves || m_MinMaxState == kMinMaxCurveRandomBetweenConstants)
        IncludeMinMaxCurveRange(m_MinCurve, range);
    return {range.first * m_Scalar, range.second * m_Scalar};
}

bool MinMaxCurve::SupportsPiecewise() const
{
    const bool usesMinCurve = m_MinMaxState == kMinMaxCurveRandomBetweenCurves || m_MinMaxState == kMinMaxCurveRandomBetweenConstants;
    return PiecewiseCubic::IsEligible(m_MaxCurve) && (!usesMinCurve || PiecewiseCubic::IsEligible(m_MinCurve));
}

void MinMaxCurve::BuildPiecewisePair(PiecewiseCubic& maxOut, PiecewiseCubic& minOut) const
{
    const bool usesMinCurve = m_MinMaxState == kMinMaxCurveRandomBetweenCurves || m_MinMaxState == kMinMaxCurveRandomBetweenConstants;
    maxOut.Build(m_MaxCurve, m_Scalar);
    minOut.Build(usesMinCurve ? m_MinCurve : m_MaxCurve, m_Scalar);
}

std::pair<float, float> MinMaxCurve::IntegralRange(bool twice) const
{
    return MinMaxCurveIntegral(*this, twice).GetRange();
}

std::pair<float, float> SpeedRangeToScaleOffset(float x, float y)
{
    // x and y must differ, since the span is the divisor. Limits 2 and 6 return 0.25 and -0.5, so
    // a speed of 4 maps to 0.5.
    const float span = y - x;
    return {1.0f / span, -x / span};
}
