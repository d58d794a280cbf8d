// One IK pass over a retargeted human: the spine, neck, head and eyes turn toward the look-at
// target, each limb reaches for its goal with a two-bone solve (stretching a little when the
// goal is out of reach) and turns toward its hint, and the limb ends take the goal rotations.
// L is the local pose corrected in place, G the global pose kept consistent along the chains
// touched, W a work pose for rotation chains. Goals are in the avatar's space.
#pragma once

#include "Runtime/Animation/Kinetra/Human.h"

namespace Kinetra
{
void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& L, SkeletonPose& G, SkeletonPose& W);

// A turn toward the look target limited by a clamp weight in (0, 1]: to (1 − clamp) × 90° of
// half angle, with what lies beyond it eased in; not renormalised.
float4 ClampLookRotation(float4 q, float clamp);
// The turn about pivot that brings the point a frame axis marks from origin (as far away as
// the target) onto the target, scaled by weight.
float4 LookAtRotation(const float3& pivot, const float3& origin, const float4& frame, const float3& axis, const float3& target, float weight);
// Lengthens both lower segments by up to 1 + stretch when the target lies beyond reach.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& target, float stretch, SkeletonPose& L,
                 SkeletonPose& G);
void SolveLimbPosition(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const HumanGoal& goal, float weight, SkeletonPose& L,
                       SkeletonPose& G);
// Turns the limb about its top-to-end line so that the middle joint points at the hint; a
// joint less than fraction of the limb's length off that line ignores it, fading in to twice.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& hint, float weight, SkeletonPose& L,
                   SkeletonPose& G, float fraction);
void SetGoalEndRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& L, SkeletonPose& G, SkeletonPose& W);
}
