// The stored value groups of the joints: a hinge's spring, motor and limits, a character joint's
// soft limits and limit springs, and the older soft limit that carried its own spring.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/ObjectTransfer.h"

// Transfer serves both reading and writing, so the names and the order of its calls are the stored
// form of the group; renaming a field in the code is harmless, while changing its string is not.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    // Degrees.
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kFieldMetaDontAnimate);
        transfer.Transfer(damper, "damper", kFieldMetaDontAnimate);
        transfer.Transfer(targetPosition, "targetPosition", kFieldMetaDontAnimate);
    }
};

struct JointMotor
{
    static constexpr uint32_t kFreeSpinMetaFlags = 0x100;

    // Degrees per second.
    float targetVelocity = 0.0f;
    float force = 0.0f;
    // A 32-bit integer rather than a bool, so nothing has to be realigned after it, unlike the
    // bool in Joint::TransferLeading, which is followed by an Align call.
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kFieldMetaDontAnimate);
        // Unlike targetVelocity, the force is transferred without kFieldMetaDontAnimate.
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", kFreeSpinMetaFlags);
    }
};

// Nothing here orders min and max or clamps them: the values are stored as they come, and code
// that hands them to the kit has to bring them into range. A contactDistance of 0 or less means
// that JointLimitContactDistance derives the distance from the span instead.
struct JointLimits
{
    // Degrees.
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.2f;
    // Degrees.
    float contactDistance = 0.0f;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kFieldMetaDontAnimate);
        transfer.Transfer(max, "max", kFieldMetaDontAnimate);
        transfer.Transfer(bounciness, "bounciness", kFieldMetaDontAnimate);
        // Older data bounced off each end on its own: the larger bounce is kept.
        if (transfer.IsReading() && !DidReadLastField(transfer))
        {
            float minBounce = 0.0f;
            float maxBounce = 0.0f;
            transfer.Transfer(minBounce, "minBounce");
            transfer.Transfer(maxBounce, "maxBounce");
            // DidReadLastField refers to the transfer just before it, so no other transfer may
            // come between bounciness and that test. With a minBounce of 0.2 and a maxBounce of
            // 0.5 the single bounciness becomes 0.5.
            bounciness = std::max(minBounce, maxBounce);
        }
        transfer.Transfer(bounceMinVelocity, "bounceMinVelocity", kFieldMetaDontAnimate);
        transfer.Transfer(contactDistance, "contactDistance", kFieldMetaDontAnimate);
    }
};

struct SoftJointLimitSpring
{
    float spring = 0.0f;
    float damper = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimitSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kFieldMetaDontAnimate);
        transfer.Transfer(damper, "damper", kFieldMetaDontAnimate);
    }
};

struct SoftJointLimit
{
    // Degrees.
    float limit = 0.0f;
    float bounciness = 0.0f;
    // Degrees.
    float contactDistance = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kFieldMetaDontAnimate);
        transfer.Transfer(bounciness, "bounciness", kFieldMetaDontAnimate);
        transfer.Transfer(contactDistance, "contactDistance", kFieldMetaDontAnimate);
    }
};

// The soft limit of version 1 data, with its own spring and damper.
struct SoftJointLimitWithSpring
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    // Differs from the struct's name and from the string of SoftJointLimit, which keeps the two
    // layouts apart by type name.
    static const char* GetTypeString() { return "SoftJointLimit_Vorna4"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kFieldMetaDontAnimate);
        transfer.Transfer(bounciness, "bounciness", kFieldMetaDontAnimate);
        // Limit and bounciness have counterparts in SoftJointLimit, while spring and damper match
        // the fields of SoftJointLimitSpring. There is no contactDistance to carry over, so a
        // converted limit has none from this data.
        transfer.Transfer(spring, "spring", kFieldMetaDontAnimate);
        transfer.Transfer(damper, "damper", kFieldMetaDontAnimate);
    }
};
