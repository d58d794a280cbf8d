/*
 * Multiplies render sizes by curve factors, read at a particle's age in one module and at its
 * speed in the other. Both Update methods hand ScaleRenderSizes a callback that gives the curve
 * position of particle i, and the shared loop does the rest. Results are multiplied into the
 * caller's arrays, so these must already hold the sizes to scale.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SpeedRangeFraction.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/XorShift128.h"

// The size factors default to the constant curve 1, evaluated as a curve.
SizeCurvesModule::SizeCurvesModule() : ParticleSystemModule(false), m_SeparateAxes(false)
{
    for (MinMaxCurve* curve : {&m_Curve, &m_Y, &m_Z})
        curve->SetMode(kMinMaxCurveCurve);
}

template<class TimeOf>
void SizeCurvesModule::ScaleRenderSizes(const ParticleArrays& particles, float* const sizes[3], uint32_t salt, TimeOf timeOf) const
{
    const MinMaxCurve* const curves[3] = {&m_Curve, &m_Y, &m_Z};
    const size_t count = particles.GetParticleCount();
    // Without 3D size the three arrays are one.
    const int axes = particles.Has3DSize() && sizes[1] != sizes[0] ? 3 : 1;
    const uint32_t* seeds = particles.randomSeed.data();
    for (int axis = 0; axis < axes; ++axis)
    {
        // With separate axes off the first curve drives all axes, and since seed and salt are the
        // same for each, so is the random value: proportions are kept.
        const MinMaxCurve& curve = m_SeparateAxes ? *curves[axis] : *curves[0];
        float* out = sizes[axis];
        // A negative curve value counts as 0, so a size can shrink to nothing but not change sign.
        for (size_t i = 0; i < count; ++i)
            out[i] *= std::max(curve.Evaluate(timeOf(i), ParticleRandom01(seeds[i], salt)), 0.0f);
    }
}

SizeModule::SizeModule() = default;

void SizeModule::Update(const ParticleArrays& particles, float* const sizes[3]) const
{
    const float* age = particles.agePercent.data();
    ScaleRenderSizes(particles, sizes, kRandomSalt, [age](size_t i) { return age[i] * 0.01f; });
}

SizeBySpeedModule::SizeBySpeedModule() : m_Range(0.0f, 1.0f)
{
}

void SizeBySpeedModule::CheckConsistency()
{
    // Opens an empty or reversed range by lowering its start: (5, 5) and (8, 5) both become
    // (4.999, 5).
    m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f);
}

void SizeBySpeedModule::Update(const ParticleArrays& particles, float* const sizes[3]) const
{
    const std::pair<float, float> scaleOffset = SpeedRangeToScaleOffset(m_Range.x, m_Range.y);
    ScaleRenderSizes(particles, sizes, kRandomSalt, [&particles, scaleOffset](size_t i) {
        return SpeedRangeFraction(particles, i, scaleOffset);
    });
}
