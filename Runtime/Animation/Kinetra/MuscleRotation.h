// Muscle values and bone rotations: three muscle values (x the twist, y and z the bends) turn
// into one node's local rotation through the node's axes, and back. Values of −1 and +1 reach
// the axes' limits; a node without axes takes the values as a quaternion's vector part.
#pragma once

#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace Kinetra
{
enum EulerOrder : int32_t
{
    kEulerXYZ = 0,
    kEulerXZY,
    kEulerYZX,
    kEulerYXZ,
    kEulerZXY,
    kEulerZYX,
    kEulerOrderCount,
};

// The sign vectors that combine the two half-angle products of each rotation order.
struct EulerSigns
{
    float4 m_First;
    float4 m_Second;
};
const EulerSigns& GetEulerSigns(EulerOrder order);

// The rotation by angles in radians applied in the order's sequence (kEulerXYZ: about x, then
// y, then z, qz × qy × qx), not renormalized.
float4 QuatFromEuler(const float3& angles, EulerOrder order);
float4 QuatFromEulerXYZ(const float3& angles);

// One muscle value's angle between the axis limits (-1 the minimum, +1 the maximum), and back.
float MuscleToAngle(float value, float minimum, float maximum);
float AngleToMuscle(float angle, float minimum, float maximum);
// The tangent of half the angle wrapped into [-pi, pi] (kept just inside +-pi/2), with the sign.
float HalfAngleTangent(float angle, float sign);

// The rotation muscle values give a node through its axes; the rest of the node is untouched.
float4 MusclesToRotation(const Skeleton& skeleton, const float3& values, int32_t node);
// The same through the axes themselves (null: no axes).
float4 AxesMusclesToRotation(const Axes* axes, const float3& values);
void MuscleToLocalRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float3& values, int32_t node);
// The muscle values of a rotation through the node's axes (w carries no meaning).
float4 RotationToMuscles(const Skeleton& skeleton, const float4& rotation, int32_t node);
float4 LocalRotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node);
// q / q.w, the tangents of the half angles (a |w| below 1e-6 counts as 1e-6).
float3 RotationTangents(const float4& q);
}
