/*
 * Turns age and random seed into a position within a texture sheet, one float per particle. A
 * start offset plus the cycled frame curve is wrapped to a fraction, which is then used for the
 * whole sheet or squeezed into one row. Update divides by the tile counts, so CheckConsistency
 * must have run on loaded or edited values first.
 */
#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace uvmodule
{
// The straight ramp from (0, 0) to (1, 1).
void SetUVRamp(AnimationCurve& curve)
{
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    keys[0].outSlope = 1.0f;
    keys[1].inSlope = 1.0f;
    curve.Assign(keys, keys + 2);
}
}

UVModule::UVModule()
    : ParticleSystemModule(false),
      m_TilesX(1),
      m_TilesY(1),
      m_AnimationType(kUVAnimationWholeSheet),
      m_RowIndex(0),
      m_Cycles(1.0f),
      m_RandomRow(true),
      m_UVChannelMask(-1)
{
    uvmodule::SetUVRamp(m_FrameOverTime.GetMaxCurve());
    uvmodule::SetUVRamp(m_FrameOverTime.GetMinCurve());
    // Kept just under 1 because Update wraps: with one cycle and no start offset, a fraction of
    // exactly 1 would jump back to the first tile at the end of life.
    m_FrameOverTime.SetScalar(0.9999f);
    m_FrameOverTime.SetMode(kMinMaxCurveCurve);
    m_StartFrame.SetScalar(0.0f);
}

void UVModule::CheckConsistency()
{
    m_AnimationType = std::clamp<int32_t>(m_AnimationType, kUVAnimationWholeSheet, kUVAnimationSingleRow);
    m_TilesX = std::max(m_TilesX, 1);
    m_TilesY = std::max(m_TilesY, 1);
    // Whole cycles only, with 1 as the lower bound: 2.7 becomes 2.
    m_Cycles = RaiseModuleValue(std::trunc(m_Cycles), 1.0f);
    // Must follow the clamp of m_TilesY, which makes the upper bound at least 0.
    m_RowIndex = std::clamp(m_RowIndex, 0, m_TilesY - 1);
    ClampCurveScalar(m_FrameOverTime, 0.0f, 0.9999f);
    ClampCurveScalar(m_StartFrame, 0.0f, 0.9999f);
}

void UVModule::Update(const ParticleArrays& particles, float* out) const
{
    const size_t count = particles.GetParticleCount();
    const float* age = particles.agePercent.data();
    const uint32_t* seeds = particles.randomSeed.data();
    if (m_AnimationType != kUVAnimationWholeSheet && m_AnimationType != kUVAnimationSingleRow)
        return;
    // One row's height in sheet units, computed exactly in this order.
    const float rowHeight = (1.0f / float(m_TilesX * m_TilesY)) * float(m_TilesX);
    const float fixedRowStart = rowHeight * std::floor(float(m_TilesY) * (rowHeight * float(m_RowIndex)));
    for (size_t i = 0; i < count; ++i)
    {
        const float s = m_StartFrame.Evaluate(0.0f, ParticleRandom01(seeds[i], kStartFrameSalt));
        const float f = m_FrameOverTime.Evaluate(age[i] * 0.01f, ParticleRandom01(seeds[i], kFrameOverTimeSalt));
        float c = s + m_Cycles * f;
        // Keeps the fractional part: start 0.25 plus 2 cycles at 0.5 is 1.25, which wraps to 0.25.
        c -= std::floor(c);
        if (m_AnimationType == kUVAnimationWholeSheet)
        {
            out[i] = c;
            continue;
        }
        const float b = m_RandomRow ? rowHeight * std::floor(float(m_TilesY) * ParticleRandom01(seeds[i], kRandomRowSalt)) : fixedRowStart;
        // Blends from the row's start to its end: with 4 rows, row 2 starts at 0.5, and c = 0.5
        // gives 0.625.
        out[i] = (1.0f - c) * b + c * (rowHeight + b);
    }
}
