#include "Runtime/ParticleSystem/TwoSegmentCubic.h"

#include <cmath>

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
    return std::fabs(curve.GetKey(0).time) <= 0.0001f && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= 0.0001f;
}

void TwoSegmentCubic::SetConstant(float value)
{
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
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
