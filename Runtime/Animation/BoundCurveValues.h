// Reading and writing the float and bool values a bound curve points at: plain float fields,
// one-byte bool fields, the game object's active flag, and values a handler owns. A value
// counts as true when it is further than 0.001 from zero (NaN counts as false). Object
// references are script fields holding an engine object's wrapper, or handler values.
#pragma once

#include "Runtime/Math/AnimationBinding.h"

float GetBoundCurveFloatValue(const BoundCurve& bound);
// True when a field written directly changed; active flags and handler values report false.
// Fields written directly need an AwakeFromLoad of their owner afterwards (the caller's job).
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);

// The instance ID of the engine object a reference holds (0 for none).
int32_t GetBoundCurvePPtrValue(const BoundCurve& bound);
// True when a script field now holds another object; handler values report false.
bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID);
