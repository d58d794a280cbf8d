/*
 * Integrates the upper and lower ends of a curve once or twice and finds the range they cover
 * together. The constructor picks the source by mode and integrates its own copies, leaving the
 * curve unchanged; m_Piecewise and m_Twice then tell GetRange which pair of forms and which search
 * to use.
 */
#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"

#include <algorithm>

namespace
{
template<class Form>
void IntegrateForm(Form& form, bool twice)
{
    if (twice)
        form.DoubleIntegrate();
    else
        form.Integrate();
}

template<class Form>
std::pair<float, float> FormRange(const Form& form, bool twice)
{
    return twice ? form.FindDoubleIntegralRange() : form.FindIntegralRange();
}
}

MinMaxCurveIntegral::MinMaxCurveIntegral(const MinMaxCurve& curve, bool twice) : m_Twice(twice), m_Piecewise(false)
{
    const int16_t mode = curve.GetMode();
    // The constant modes ignore the curves' shapes, which their caches still follow.
    if (mode == kMinMaxCurveConstant)
    {
        m_High.SetConstant(curve.GetScalar());
        m_Low.SetConstant(curve.GetScalar());
    }
    else if (mode == kMinMaxCurveRandomBetweenConstants)
    {
        m_High.SetConstant(MinMaxCurve::FirstKeyValue(curve.GetMaxCurve()) * curve.GetScalar());
        m_Low.SetConstant(MinMaxCurve::FirstKeyValue(curve.GetMinCurve()) * curve.GetScalar());
    }
    else if (curve.IsOptimized())
    {
        m_High = curve.GetMaxPolynomial();
        m_Low = curve.GetMinPolynomial();
    }
    else
    {
        // Reached in the curve modes when the cached polynomials are not usable; the piecewise
        // pair has the scalar multiplied in, as the cached one does.
        m_Piecewise = true;
        curve.BuildPiecewisePair(m_HighPiecewise, m_LowPiecewise);
        IntegrateForm(m_HighPiecewise, twice);
        IntegrateForm(m_LowPiecewise, twice);
        return;
    }
    IntegrateForm(m_High, twice);
    IntegrateForm(m_Low, twice);
}

std::pair<float, float> MinMaxCurveIntegral::GetRange() const
{
    const std::pair<float, float> a = m_Piecewise ? FormRange(m_HighPiecewise, m_Twice) : FormRange(m_High, m_Twice);
    const std::pair<float, float> b = m_Piecewise ? FormRange(m_LowPiecewise, m_Twice) : FormRange(m_Low, m_Twice);
    // Either end may be the lower one: constants 3 and -1 integrate to (0, 3) and (-1, 0),
    // together (-1, 3).
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}
