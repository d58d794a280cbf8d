// The values joints are limited and driven with: limit pairs, cones and linear limits with
// their restitution and softness, and the drive of a D6 joint's degree of freedom.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
// Restitution bounces a body off the limit above the bounce threshold speed; a stiffness above 0
// makes the limit soft. The contact distance is how far inside the limit it starts to act.
struct PxJointLimitParameters
{
    float restitution = 0.0f;
    float bounceThreshold = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float contactDistance = 0.0f;
};

// Angles in radians, lower at most upper.
struct PxJointAngularLimitPair : PxJointLimitParameters
{
    float upper = 1.5707964f;
    float lower = -1.5707964f;
};

// Half angles of the swing cone about the frame's y and z axes, in radians.
struct PxJointLimitCone : PxJointLimitParameters
{
    float yAngle = 1.5707964f;
    float zAngle = 1.5707964f;
};

// The largest offset along a limited linear axis.
struct PxJointLinearLimit : PxJointLimitParameters
{
    float value = 3.4028235e38f;
};

enum PxD6JointDriveFlag : PxU32
{
    // Stiffness and damping act as accelerations, independent of the bodies' masses.
    kPxD6DriveAcceleration = 1,
};

struct PxD6JointDrive
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    float forceLimit = 3.4028235e38f;
    PxU32 flags = 0;
};
}
