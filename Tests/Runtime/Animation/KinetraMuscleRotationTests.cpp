/*
 * Checks the conversion from three muscle values to a joint's local rotation and back. AxesRig
 * offers one joint whose type, signs, limits and frames a test sets before calling Rotate, and a
 * root without axes for the plain case. Expected rotations are built by hand from half angles and
 * compared with the result, and the inverse is tested by feeding it the pose that Rotate has just
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

// One node with axes (node 1) under a root without (node 0).
struct AxesRig
{
    AxesRig() : allocator(kMemAnimation)
    {
        skeleton = NewSkeleton(2, 1, allocator);
        skeleton->m_Node.Get()[1].m_ParentId = 0;
        skeleton->m_Node.Get()[1].m_AxesId = 0;
        pose = NewPose(*skeleton, allocator);
    }
    ~AxesRig()
    {
        FreePose(pose, allocator);
        FreeSkeleton(skeleton, allocator);
    }
    Axes& axes() { return skeleton->m_AxesArray.Get()[0]; }
    // Leaves the rotation in the pose as well as returning it, so LocalRotationToMuscles can read
    // the same node right after.
    float4 Rotate(const float3& values, int32_t node = 1)
    {
        MuscleToLocalRotation(*skeleton, *pose, values, node);
        return pose->m_X.Get()[node].q;
    }

    memory::KinetraAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* pose;
};

float4 AboutZ(float angle)
{
    return float4(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

TEST(KinetraMuscleRotation, EdgeCasesOfMusclesToRotations)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        float sign;
        float value;
        float minimum;
        float maximum;
        // With limits on either side of zero, types 0 to 2 multiply the value by the size of the
        // limit on its side and by the sign: 0.5 * 1.2 = 0.6, -1 * 0.6 = -0.6, and 1 * 1.2 * -1 =
        // -1.2. Type 3 passes 0.4 through despite limits of 0.1 and a sign of -1.
        float expectedAngle;
    };
    // Rotations about the z axis of identity pre and post frames.
    const Case cases[] = {
        {"value -1 reaches the lower limit", 0, 1, -1.0f, -0.6f, 1.2f, -0.6f},
        {"value 0 is the rest", 0, 1, 0.0f, -0.6f, 1.2f, 0.0f},
        {"value +1 reaches the upper limit", 0, 1, 1.0f, -0.6f, 1.2f, 1.2f},
        {"value half way", 1, 1, 0.5f, -0.6f, 1.2f, 0.6f},
        {"a positive lower limit takes the value as the angle", 2, 1, -0.25f, 0.5f, 1.2f, -0.25f},
        {"a zero upper limit locks the side", 0, 1, 0.7f, -0.6f, 0.0f, 0.0f},
        {"1.5 pi wraps to -0.5 pi", 0, 1, 1.0f, -1.0f, 1.5f * kPi, -0.5f * kPi},
        {"a negative sign mirrors", 0, -1, 1.0f, -0.6f, 1.2f, -1.2f},
        {"Euler values are unscaled angles", 3, -1, 0.4f, -0.1f, 0.1f, 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AxesRig rig;
        rig.axes().m_Type = c.type;
        rig.axes().m_Sgn.z = c.sign;
        rig.axes().m_Limit.m_Min.z = c.minimum;
        rig.axes().m_Limit.m_Max.z = c.maximum;
        // The planted translation shows that the conversion writes the rotation alone.
        rig.pose->m_X.Get()[1].t = float3(4, 5, 6);
        ExpectSameRotation(rig.Rotate(float3(0, 0, c.value)), AboutZ(c.expectedAngle), 2e-4f, c.name);
        EXPECT_EQ(rig.pose->m_X.Get()[1].t, float3(4, 5, 6));
    }
}

TEST(KinetraMuscleRotation, FramesOrdersAndNodesWithoutAxes)
{
    AxesRig rig;
    EXPECT_EQ(rig.Rotate(float3(0, 0, 0), 0), float4(0, 0, 0, 1));
    // Without axes the values become the xyz of a quaternion with w = 1, that is, tangents of half
    // angles, and are then normalised.
    ExpectSameRotation(rig.Rotate(float3(0.2f, 0, 0), 0), QuatNormalize(float4(0.2f, 0, 0, 1)), 1e-6f, "no axes");

    // All-zero muscles give the frame's rest, pre × conj(post).
    rig.axes().m_Type = 0;
    rig.axes().m_PreQ = QuatNormalize(float4(0.3f, 0, 0.1f, 1));
    rig.axes().m_PostQ = QuatNormalize(float4(0, -0.4f, 0.2f, 1));
    rig.axes().m_Limit.m_Min = float3(-1, -1, -1);
    rig.axes().m_Limit.m_Max = float3(1, 1, 1);
    ExpectSameRotation(rig.Rotate(float3(0, 0, 0)), QuatMul(rig.axes().m_PreQ, QuatConj(rig.axes().m_PostQ)), 1e-6f, "rest");

    // Type 1 is the swing applied after the twist, type 2 the twist after the swing.
    rig.axes().m_PreQ = float4(0, 0, 0, 1);
    rig.axes().m_PostQ = float4(0, 0, 0, 1);
    // With limits of -1 and 1 a value is its angle in radians, so 0.5 about x has the half angle
    // 0.25. The swing puts the y and z tangents into one quaternion, which is not the product of a
    // y turn and a z turn.
    const float4 twist(std::sin(0.25f), 0, 0, std::cos(0.25f));
    const float4 swing = QuatNormalize(float4(0, std::tan(0.15f), std::tan(-0.2f), 1));
    rig.axes().m_Type = 1;
    ExpectSameRotation(rig.Rotate(float3(0.5f, 0.3f, -0.4f)), QuatMul(swing, twist), 1e-4f, "type 1");
    rig.axes().m_Type = 2;
    ExpectSameRotation(rig.Rotate(float3(0.5f, 0.3f, -0.4f)), QuatMul(twist, swing), 1e-4f, "type 2");

    // Euler: x first, then y, then z.
    rig.axes().m_Type = 3;
    const float4 qx(std::sin(0.2f), 0, 0, std::cos(0.2f));
    const float4 qy(0, std::sin(-0.3f), 0, std::cos(-0.3f));
    ExpectSameRotation(rig.Rotate(float3(0.4f, -0.6f, 1.0f)), QuatMul(AboutZ(1.0f), QuatMul(qy, qx)), 1e-4f, "Euler");
    EXPECT_EQ(GetEulerSigns(kEulerXYZ).m_Second, float4(-1, 1, -1, 1));
}

TEST(KinetraMuscleRotation, AngleOverPiKeepsTheHalfAngleInsideItsLimit)
{
    AxesRig rig;
    rig.axes().m_Type = 0;
    // A value of 1 now means an angle of pi, whose half angle pi / 2 is a pole of the tangent. The
    // result has to stay finite and still be a half turn within 1e-5.
    rig.axes().m_Limit.m_Max = float3(kPi, kPi, kPi);
    const float4 q = rig.Rotate(float3(0, 0, 1));
    EXPECT_TRUE(std::isfinite(q.z) && std::isfinite(q.w));
    ExpectSameRotation(q, AboutZ(kPi), 1e-5f, "half turn");
}

TEST(KinetraMuscleRotation, RotationsGoBackToTheirMuscles)
{
    for (uint32_t type = 0; type <= 3; ++type)
    {
        AxesRig rig;
        Axes& axes = rig.axes();
        axes.m_Type = type;
        axes.m_PreQ = QuatNormalize(float4(0.1f, 0.7f, -0.2f, 1));
        axes.m_PostQ = QuatNormalize(float4(-0.3f, 0.1f, 0.4f, 1));
        // Mixed signs, and unequal limits for the types below 3, make the inverse fail if it skips
        // a sign or divides by the limit of the wrong side.
        axes.m_Sgn = float3(-1, 1, -1);
        axes.m_Limit.m_Min = float3(-0.7f, -1.0f, -1.3f);
        axes.m_Limit.m_Max = float3(1.1f, 0.5f, 0.9f);
        if (type == 3)
        {
            // The inverse divides by the limits while the forward form takes angles as they are.
            axes.m_Limit.m_Min = float3(-1, -1, -1);
            axes.m_Limit.m_Max = float3(1, 1, 1);
        }
        for (int32_t i = -4; i <= 4; ++i)
        {
            // x covers the whole range from -1 to 1, while y goes from 0.9 to -0.7 and z from 0.7
            // to -0.5, so both sides of the limits are visited on the three axes.
            const float3 values(0.25f * float(i), -0.2f * float(i) + 0.1f, 0.15f * float(4 - i) - 0.5f);
            rig.Rotate(values);
            const float4 back = LocalRotationToMuscles(*rig.skeleton, *rig.pose, 1);
            SCOPED_TRACE(testing::Message() << "type " << type << " step " << i);
            // The arctangent polynomial is good to about 0.005 rad, doubled and divided by a 0.5 limit.
            EXPECT_NEAR(back.x, values.x, 0.03f);
            EXPECT_NEAR(back.y, values.y, 0.03f);
            EXPECT_NEAR(back.z, values.z, 0.03f);
        }
    }
    // Without axes the values come back as the tangent form.
    AxesRig rig;
    rig.Rotate(float3(0.2f, -0.1f, 0.3f), 0);
    const float4 back = LocalRotationToMuscles(*rig.skeleton, *rig.pose, 0);
    EXPECT_NEAR(back.x, 0.2f, 1e-5f);
    EXPECT_NEAR(back.z, 0.3f, 1e-5f);
}

TEST(KinetraMuscleRotation, EulerAtTheGimbalPoleGivesTheRotationToX)
{
    AxesRig rig;
    rig.axes().m_Limit.m_Min = float3(-1, -1, -1);
    rig.axes().m_Limit.m_Max = float3(1, 1, 1);
    // At a y angle of pi / 2 the x and z turns share one axis, so their separate values can't be
    // recovered. The inverse puts the whole turn into x and returns z as exactly 0, which is why
    // the check rebuilds the rotation instead of comparing muscles.
    const float4 q = rig.Rotate(float3(0.3f, 0.5f * kPi, 0.2f));
    const float4 back = LocalRotationToMuscles(*rig.skeleton, *rig.pose, 1);
    EXPECT_EQ(back.z, 0.0f);
    ExpectSameRotation(rig.Rotate(float3(back.x, back.y, back.z)), q, 1e-3f, "same rotation");
}
}
