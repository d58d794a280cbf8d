// The root motion of one evaluation: the velocities over the evaluated step, the clip's motion
// transforms at the current, start and stop time, and the body and foot transforms humanoid
// clips hand to the feet-pivot step; and how mixers combine several of them. The operations
// touch the parts three selectors pick: motion (motion transforms and velocities), human
// (humanoid evaluation) and the pose mask's root and foot-goal bits.
#pragma once

#include <cstddef>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/XForm.h"

namespace Kinetra
{
struct alignas(16) MotionOutput
{
    // Real time the step covered, in seconds.
    float deltaTime = 0.0f;
    // In the motion space of the previous time; fourth component 0.
    float4 velocity;
    // Axis times angle in radians, per second.
    float4 angularVelocity;
    // Neither cleared nor mixed.
    xform previousMotionX;
    xform motionX;
    xform motionStartX;
    xform motionStopX;
    xform previousRootX;
    xform leftFootX;
    xform rightFootX;
    // The match target relative to the current motion transform.
    xform targetX;
    float gravityWeight = 0.0f;
    float pivotWeight = 0.0f;
    // Mixed by taking the larger.
    float leftFootSpeedT = 0.0f;
    float leftFootSpeedQ = 0.0f;
    float rightFootSpeedT = 0.0f;
    float rightFootSpeedQ = 0.0f;
};

static_assert(sizeof(MotionOutput) == 464 && alignof(MotionOutput) == 16, "a motion output is 464 bytes");
static_assert(offsetof(MotionOutput, targetX) == 384 && offsetof(MotionOutput, rightFootSpeedQ) == 452, "motion output members keep their order");

// For one clip evaluation: step, velocities and the two weights 0, the seven transforms from
// motionX on identity; previousMotionX and the foot speeds stay.
void ClearMotionOutput(MotionOutput& output);
// For mixing: velocities, weights and foot speeds 0, the seven transforms zero with scale 1;
// deltaTime and previousMotionX stay.
void ClearMotionAccumulator(MotionOutput& output);
// The selected parts as whole values; never deltaTime or previousMotionX.
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask);
// accumulator += weight × source, rotations sign-aligned first, foot speeds the larger.
void AccumulateMotionOutput(MotionOutput& accumulator, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask, float weight);
// Averages the two weights over weightSum and completes each rotation with the identity for
// the weight missing up to 1, then normalizes it.
void FinishMotionAccumulation(MotionOutput& accumulator, bool motion, bool human, const HumanPoseMask& mask, float& weightSum);
// Toward source by t; a t of 1 or more copies.
void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask, float t);

float3 MotionDeltaPosition(const MotionOutput& output);
// The rotation by angularVelocity × deltaTime, through the polynomial sine and cosine.
float4 MotionDeltaRotation(const MotionOutput& output);
xform MotionDeltaX(const MotionOutput& output);
// 0 when deltaTime is 0.
void SetVelocityFromDeltaPosition(MotionOutput& output, const float3& delta);
// The axis is read as given: a rotation with w < 0 gives the opposite angular velocity.
void SetAngularVelocityFromDeltaRotation(MotionOutput& output, const float4& delta);
void SetVelocitiesFromDeltaX(MotionOutput& output, const xform& delta);
}
