// The motion a non-humanoid clip moves its character by over one evaluated step: from the
// clip's motion channels when it has them, else from its root channels reduced to a motion
// over the ground and shaped by the clip's root-motion settings; across loop wraps.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"

namespace Kinetra
{
// Writes velocity, angularVelocity, motionX, motionStartX, motionStopX and deltaTime; a clip
// without motion and root curves gives zero velocities and an identity motionX only. The
// previous time is sampled before the current one, so forward playback only moves forward.
void ComputeGenericRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, ClipMemory& memory);
// Root transforms in start, stop, previous, current order become motion over the ground: the
// turn about the vertical alone, the orientation offset, the level and the keep-original and
// loop-blend settings.
void RootToMotion(const ClipMuscleConstant& constant, xform (&x)[4]);
// The step between previous and current of the four (start, stop, previous, current) with the
// loop wraps between the integer parts of the two times; fromRoot applies the loop-blend
// settings. Its rotation is rebuilt from its half-angle tangents with w 1 first.
xform MotionStepDelta(const ClipMuscleConstant& constant, const ClipInput& input, const xform (&x)[4], float wholePrevious, float wholeCurrent,
                      bool fromRoot);
// deltaTime of the step, and the velocities of the delta over it.
void SetMotionStep(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, const xform& delta);
// From previous to current across wraps whole passes of a looping clip from start to stop.
xform LoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop, int32_t wraps);
// x composed with itself n times (unit scale); identity for n ≤ 0.
xform XformPower(const xform& x, int32_t n);
}
