// A clip's sampled curves as values of its animation set: one clip entry of the set's bindings
// says which curve of the clip feeds each position, rotation (a quaternion curve, or Euler
// angles in degrees with their order), scale, float and integer (an index into the clip's object
// table) of the set. Each value the clip drives is marked in a mask, so that the mixers know
// which values it animates; the others take the defaults.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"

namespace Kinetra
{
// The quaternion of Euler angles in degrees applied in the order's sequence.
float4 QuatFromEulerDegrees(const float3& degrees, EulerOrder order);

// out = the clip's values at the time its curve values were sampled; values the map leaves out
// are the defaults, their mask entries defaultMaskValue. An integer's sampled value that is
// negative, not finite or not below the entry's object count takes the default as well.
// curveCount bounds the curve indices (the clip output's length).
void ClipOutputToValues(const ValueArray& defaults, const float* curveValues, uint32_t curveCount, const AnimationSetClipEntry& map,
                        uint32_t objectStride, ValueArray& out, ValueArrayMask& outMask, bool defaultMaskValue);
// The start, stop and reference-pose values (the start values without a reference pose) of the
// mapped values whose mask entry is set; integers are left alone.
void ClipDeltaToValues(const ClipMuscleConstant& constant, const AnimationSetClipEntry& map, const ValueArrayMask& mask, ValueArray& start,
                       ValueArray& stop, ValueArray& reference);
}
