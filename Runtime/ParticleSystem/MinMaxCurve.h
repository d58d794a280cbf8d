// The value type of every tunable number of the particle modules: a constant, a curve over
// normalised time, or a random blend of two curves or two constants, with the cached cubics
// that make per-particle evaluation cheap.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/ParticleSystem/PiecewiseCubic.h"
#include "Runtime/ParticleSystem/TwoSegmentCubic.h"

enum MinMaxCurveMode : int16_t
{
    kMinMaxCurveConstant = 0,
    kMinMaxCurveCurve = 1,
    kMinMaxCurveRandomBetweenCurves = 2,
    kMinMaxCurveRandomBetweenConstants = 3,
};

class MinMaxCurve
{
public:
    // Constant 1: maximum curve (0, 1)–(1, 1), minimum curve (0, 0)–(1, 0), both clamped.
    MinMaxCurve();

    // Builds both caches from the curves times the scalar; answers (and stores) whether both
    // could be built. Every change of the scalar, the mode or a curve must be followed by it.
    bool RebuildCaches();

    // t normalised (0..1), r the random factor in [0, 1].
    float Evaluate(float t, float r) const;
    // (min, max) of the stored curves times the scalar; the mode is not consulted.
    std::pair<float, float> GetValueRange() const;
    // The curves in use need at most eight cubic segments over 0..1 (the closed-form mode).
    bool SupportsPiecewise() const;
    // The piecewise forms of the maximum curve and of the minimum one (the maximum again
    // outside the random-blend modes), times the scalar.
    void BuildPiecewisePair(PiecewiseCubic& maxOut, PiecewiseCubic& minOut) const;
    // (min, max) over 0..1 of the integral and of the double integral of both ends, from 0.
    std::pair<float, float> GetIntegralRange() const { return IntegralRange(false); }
    std::pair<float, float> GetDoubleIntegralRange() const { return IntegralRange(true); }

    float GetScalar() const { return m_Scalar; }
    // Both rebuild the caches.
    void SetScalar(float scalar);
    void SetMode(int16_t mode);
    int16_t GetMode() const { return m_MinMaxState; }
    bool IsOptimized() const { return m_IsOptimized; }

    // Callers that change a curve rebuild the caches afterwards.
    AnimationCurve& GetMaxCurve() { return m_MaxCurve; }
    AnimationCurve& GetMinCurve() { return m_MinCurve; }
    const AnimationCurve& GetMaxCurve() const { return m_MaxCurve; }
    const AnimationCurve& GetMinCurve() const { return m_MinCurve; }
    const TwoSegmentCubic& GetMaxPolynomial() const { return m_MaxPolynomial; }
    const TwoSegmentCubic& GetMinPolynomial() const { return m_MinPolynomial; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    // No version; the caches are rebuilt after every read.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Scalar, "scalar");
        transfer.Transfer(m_MaxCurve, "maxCurve");
        transfer.Transfer(m_MinCurve, "minCurve");
        transfer.Transfer(m_MinMaxState, "minMaxState");
        transfer.Align();
        if (transfer.IsReading())
            RebuildCaches();
    }

    // The constant the random-between-constants mode takes from a curve; 0 without keys.
    static float FirstKeyValue(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

private:
    std::pair<float, float> IntegralRange(bool twice) const;

    TwoSegmentCubic m_MaxPolynomial;
    TwoSegmentCubic m_MinPolynomial;
    float m_Scalar;
    int16_t m_MinMaxState;
    bool m_IsOptimized;
    AnimationCurve m_MaxCurve;
    AnimationCurve m_MinCurve;
};

// Evaluated per particle per frame: the tests in the order constant pair, cached curves, curves.
inline float MinMaxCurve::Evaluate(float t, float r) const
{
    if (m_MinMaxState == kMinMaxCurveRandomBetweenConstants)
    {
        const float a = FirstKeyValue(m_MinCurve) * m_Scalar;
        const float b = FirstKeyValue(m_MaxCurve) * m_Scalar;
        return a + (b - a) * r;
    }
    if (m_MinMaxState == kMinMaxCurveCurve || m_MinMaxState == kMinMaxCurveRandomBetweenCurves)
    {
        if (m_IsOptimized)
        {
            const float a = m_MinPolynomial.Evaluate(t);
            const float b = m_MaxPolynomial.Evaluate(t);
            return a + (b - a) * r;
        }
        float value = m_MaxCurve.Evaluate(t) * m_Scalar;
        if (m_MinMaxState == kMinMaxCurveRandomBetweenCurves)
            value = r * value + (1.0f - r) * (m_MinCurve.Evaluate(t) * m_Scalar);
        return value;
    }
    return m_Scalar;
}

// (scale, offset) mapping a speed s to s · scale + offset: 0 at x and 1 at y.
std::pair<float, float> SpeedRangeToScaleOffset(float x, float y);
