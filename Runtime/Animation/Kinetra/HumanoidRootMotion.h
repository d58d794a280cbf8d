// The motion a humanoid clip moves its character by over one evaluated step, and the human
// pose of the step made relative to that motion: from the clip's motion channels, or from its
// body root reduced to motion over the ground (optionally resting on the lower foot); with the
// match target, the previous feet and the foot speeds the feet pivot needs, the loop pose and
// mirroring.
#pragma once

#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"

namespace Kinetra
{
// The motion, body root and foot goals at the previous time into the output (the goals
// relative to the body root, as the clip stores them). Called before the current time is
// sampled.
void SamplePreviousHumanX(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, ClipMemory& memory);
// values: the clip sampled at the current time. The output comes cleared and with the previous
// transforms of SamplePreviousHumanX. With the loop pose on, a match target at a time other
// than the stop gets the body root's loop correction at its own place in the clip, and is
// carried over the whole cycles between it and the current time; height from the feet does
// not lower the root target.
void ComputeHumanRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, const ClipOutput& values, MotionOutput& output, HumanPose& pose,
                            ClipMemory& memory);
}
