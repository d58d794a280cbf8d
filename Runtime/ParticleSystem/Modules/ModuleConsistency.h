// Clamps shared by the modules' consistency steps: they repair values instead of rejecting them.
#pragma once

#include "Runtime/ParticleSystem/MinMaxCurve.h"

// Below lo (or NaN) gives lo, above hi gives hi.
inline float ClampModuleValue(float value, float lo, float hi)
{
    return value >= lo ? (value <= hi ? value : hi) : lo;
}

inline float RaiseModuleValue(float value, float lo)
{
    return value >= lo ? value : lo;
}

// The scalar clamped, then the caches rebuilt.
inline void ClampCurveScalar(MinMaxCurve& curve, float lo, float hi)
{
    curve.SetScalar(ClampModuleValue(curve.GetScalar(), lo, hi));
}
