// The per-channel values of a source's 3D update that depend only on numbers: a curve read at a
// distance, the spread in degrees, the reverb send level and the Doppler pitch factor.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"

// The curve over distance / maxDistance; a single key (or no maximum distance) gives its first value.
float AudioSourceCurveAtDistance(const AnimationCurve& curve, float distance, float maxDistance);
// A spread value of [0, 1] as degrees of [0, 360].
float AudioSourceSpreadDegrees(float spread);
// The reverb send in millibels for a zone mix of [0, 1.1]: above 1 a boost, down to -10000 at 0.
int32_t AudioSourceReverbLevel(float mix);
// 1 − blend + blend × the Doppler ratio (floored at 1e-6) for a speed of sound of 340.
float AudioSourceDopplerFactor(const Vector3f& position, const Vector3f& velocity, const Vector3f& listenerPosition,
                               const Vector3f& listenerVelocity, float blend, float dopplerLevel, float dopplerFactor);
