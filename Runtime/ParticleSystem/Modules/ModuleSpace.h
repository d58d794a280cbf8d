// The space rule of the simulation modules: a vector given in the module's space reaches the
// simulation space unchanged, or through the 3x3 part of the emitter's local-to-world matrix
// (world-space simulation, local vector) or of its world-to-local matrix (local simulation,
// world vector).
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

// Null when no conversion is needed.
inline const Matrix4x4f* ParticleModuleSpaceMatrix(bool moduleInWorldSpace, const PlaybackSettings& settings, const PlaybackState& state)
{
    const bool simulatesInWorld = !settings.moveWithTransform;
    if (moduleInWorldSpace == simulatesInWorld)
        return nullptr;
    return simulatesInWorld ? &state.localToWorld : &state.worldToLocal;
}

// The first three fractions of a generator seeded with seed + salt: one per axis.
inline void ParticleAxisRandoms(uint32_t seed, uint32_t salt, float randoms[3])
{
    XorShift128 random(seed + salt);
    for (int axis = 0; axis < 3; ++axis)
        randoms[axis] = random.NextFraction();
}

// Whether the curve's value depends on the random factor (the two random modes).
inline bool ParticleCurveUsesRandom(const MinMaxCurve& curve)
{
    return curve.GetMode() == kMinMaxCurveRandomBetweenCurves || curve.GetMode() == kMinMaxCurveRandomBetweenConstants;
}
