// Weighted mixing of value arrays: accumulating inputs into a running sum and completing it
// with defaults, blending a layer over an output (override or additive), and making values
// relative to a reference or adding a difference. The arrays, masks and weights of one call
// share one shape. Quaternions are kept on the side of the value they join (sign-aligned) and
// renormalized; a quaternion of length 0 normalizes to the identity.
#pragma once

#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace Kinetra
{
// Adds input × weight for every value inputMask selects; a value not touched yet starts from
// 0 (ints: the input with the largest weight wins, the earlier on a tie). Bools are not mixed.
void ValueArrayAccumulate(ValueArray& accumulated, ValueArrayWeight& weights, ValueArrayMask& touched, const ValueArray& input,
                          const ValueArrayMask& inputMask, float weight);
// Completes the masked values whose weight is below 1 with the defaults (may be null) and
// normalizes the masked quaternions.
void ValueArrayAccumulateFinish(ValueArray& accumulated, const ValueArrayMask& mask, const ValueArrayWeight& weights, const ValueArray* defaults);
// One layer over the output; a value whose outputIsDefault entry is set starts from the
// default, and the entry is cleared. Ints take the input when weight is above 0.5.
void ValueArrayBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& inputMask, bool additive, ValueArray& output,
                     ValueArrayMask& outputIsDefault, float weight);
// values −= reference (quaternions: conj(reference) ⊗ value).
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// output += weight × (a − b) (quaternions: output ⊗ (conj(b) ⊗ a) scaled toward identity).
void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask, float weight);

// q × 1 / √(q·q) in single precision; the identity for a q of length 0.
float4 NormalizeValueQuaternion(const float4& q);
}
