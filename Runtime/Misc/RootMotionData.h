// The root motion an animator hands its game object's body with "OnAnimatorMoveBuiltin": the
// move of this frame, the rotation to reach, how much of gravity's vertical speed to keep, and
// whether a receiver has applied it already.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct RootMotionData
{
    Vector3f deltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf targetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    float gravityWeight = 0.0f;
    bool didApply = false;
};
