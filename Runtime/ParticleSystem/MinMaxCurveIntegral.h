// The integral, or the double integral, over normalised time of both ends of a curve's random
// blend, so that the blend of the two at (t, r) integrates what MinMaxCurve::Evaluate gives at r
// from 0 to t: constants in the constant modes, the cached cubics when they are built, else the
// piecewise forms (the curve must then support them).
#pragma once

#include <utility>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/PiecewiseCubic.h"
#include "Runtime/ParticleSystem/TwoSegmentCubic.h"

class MinMaxCurveIntegral
{
public:
    MinMaxCurveIntegral(const MinMaxCurve& curve, bool twice);

    float Evaluate(float t, float r) const
    {
        const float low = EvaluateEnd(m_Low, m_LowPiecewise, t);
        const float high = EvaluateEnd(m_High, m_HighPiecewise, t);
        return low + (high - low) * r;
    }
    // (smaller minimum, larger maximum) of the two ends over 0..1, from (0, 0).
    std::pair<float, float> GetRange() const;

private:
    float EvaluateEnd(const TwoSegmentCubic& cached, const PiecewiseCubic& piecewise, float t) const
    {
        if (m_Piecewise)
            return m_Twice ? piecewise.EvaluateDoubleIntegral(t) : piecewise.EvaluateIntegral(t);
        return m_Twice ? cached.EvaluateDoubleIntegral(t) : cached.EvaluateIntegral(t);
    }

    bool m_Twice;
    bool m_Piecewise;
    TwoSegmentCubic m_High;
    TwoSegmentCubic m_Low;
    PiecewiseCubic m_HighPiecewise;
    PiecewiseCubic m_LowPiecewise;
};
