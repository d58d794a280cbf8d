#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

namespace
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
    SetUVRamp(m_FrameOverTime.GetMaxCurve());
    SetUVRamp(m_FrameOverTime.GetMinCurve());
    m_FrameOverTime.SetScalar(0.9999f);
    m_FrameOverTime.SetMode(kMinMaxCurveCurve);
    m_StartFrame.SetScalar(0.0f);
}

void UVModule::CheckConsistency()
{
    m_AnimationType = std::clamp<int32_t>(m_AnimationType, kUVAnimationWholeSheet, kUVAnimationSingleRow);
    m_TilesX = std::max(m_TilesX, 1);
    m_TilesY = std::max(m_TilesY, 1);
    m_Cycles = RaiseModuleValue(std::trunc(m_Cycles), 1.0f);
    m_RowIndex = std::clamp(m_RowIndex, 0, m_TilesY - 1);
    ClampCurveScalar(m_FrameOverTime, 0.0f, 0.9999f);
    ClampCurveScalar(m_StartFrame, 0.0f, 0.9999f);
}
