// What a muscle clip means to the runtime beyond its curves: the time a playable's normalized
// time maps to, the motion, root and goal transforms and whole human poses assembled from the
// clip's channels, at a time or at the clip's start and stop.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"

namespace Kinetra
{
enum : int32_t
{
    kClipChannelMotion = 0,
    kClipChannelRoot = 7,
    kClipChannelsPerTransform = 7,
};

// One evaluation of a clip as its playable describes it.
struct ClipInput
{
    float normalizedTime = 0.0f;
    float previousNormalizedTime = 0.0f;
    // 0 the motion transform, 1 the body root, 2 to 5 the goals.
    int32_t targetIndex = 0;
    // 1 takes the clip's stop values without sampling.
    float targetNormalizedTime = 1.0f;
    // Its sign (also of −0) plays the clip backwards; its size scales time steps.
    float speed = 1.0f;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

// Clip time in seconds. whole receives the integer part of normalizedTime + cycleOffset, unit
// the position in [0, 1] within the clip. wrap: the current normalized time is negative (also
// passed so when the previous time is converted).
float ComputeClipTime(bool loop, float& unit, float& whole, bool wrap, float normalizedTime, float startTime, float stopTime, float cycleOffset,
                      float speed);

// The clip is sound (IsClipSound) and every channel's curve index is below its curve count.
bool IsMuscleClipSound(const ClipMuscleConstant& constant);

bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);

// Scale (1, 1, 1); a missing translation channel gives 0, a missing rotation x, y or z 0 and a
// missing w 1, then the rotation is normalized.
xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goal, float clipTime);
// From the curves' start and stop values.
xform GetMotionStartX(const ClipMuscleConstant& constant);
xform GetMotionStopX(const ClipMuscleConstant& constant);
xform GetRootStartX(const ClipMuscleConstant& constant);
xform GetRootStopX(const ClipMuscleConstant& constant);

// The pose's root, goal transforms (their scale kept), muscles, finger values and translation
// values from values indexed by clip curve (count of them; a channel without a value gives 0).
// Look-at, goal weights and hints and the hands' grab values are left as they are.
void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, uint32_t count, HumanPose& pose);
void HumanPoseFromStartValues(const ClipMuscleConstant& constant, HumanPose& pose);
void HumanPoseFromStopValues(const ClipMuscleConstant& constant, HumanPose& pose);
}
