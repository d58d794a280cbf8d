#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

using namespace Kinetra;

namespace
{
// The rig retargeted from a pose with a few muscles set, its global pose, and the IK's poses.
struct Solve
{
    explicit Solve(HumanoidRigForTests& rig) : rig(rig)
    {
        L = NewPose(*rig.skeleton, rig.allocator);
        G = NewPose(*rig.skeleton, rig.allocator);
        W = NewPose(*rig.skeleton, rig.allocator);
        InitHumanPose(pose);
        HumanPose source;
        InitHumanPose(source);
        source.m_DoFArray[21] = 0.3f;
        source.m_DoFArray[39] = 0.4f;
        HumanPoseToSkeletonPose(*rig.human, source, nullptr, xform(), pose, *L, *G);
        LocalToGlobalPose(*rig.skeleton, *L, *G);
    }
    void Run() { SolveHumanIK(*rig.human, pose, *L, *G, *W); }
    int32_t Node(int32_t bone) const { return rig.BoneNode(bone); }
    const xform& Global(int32_t bone) const { return G->m_X.Get()[Node(bone)]; }
    // G recomputed from L, as the next step would see it.
    SkeletonPose* Fresh()
    {
        SkeletonPose* fresh = NewPose(*rig.skeleton, rig.allocator);
        LocalToGlobalPose(*rig.skeleton, *L, *fresh);
        return fresh;
    }

    HumanoidRigForTests& rig;
    SkeletonPose* L;
    SkeletonPose* G;
    SkeletonPose* W;
    HumanPose pose;
};

float AngleOf(const float4& q)
{
    return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w) / std::sqrt(QuatDot(q, q))));
}

// A three-node chain without joint frames: top at the origin, the middle joint offset sideways
// by m, the end straight below the top at (0, −2, 0).
struct Chain
{
    explicit Chain(float offset)
    {
        skeleton = NewSkeleton(3, 0, allocator);
        skeleton->m_Node.Get()[1].m_ParentId = 0;
        skeleton->m_Node.Get()[2].m_ParentId = 1;
        L = NewPose(*skeleton, allocator);
        G = NewPose(*skeleton, allocator);
        L->m_X.Get()[1].t = float3(offset, -1.0f, 0.0f);
        L->m_X.Get()[2].t = float3(-offset, -1.0f, 0.0f);
        LocalToGlobalPose(*skeleton, *L, *G);
    }
    memory::ChainedAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* L;
    SkeletonPose* G;
};
}

TEST(KinetraHumanIK, NoWeightsChangeNothing)
{
    HumanoidRigForTests rig;
    Solve s(rig);
    s.pose.m_LookAtPosition = float3(0, 1, 5);
    s.pose.m_GoalArray[kGoalLeftHand].m_X.t = float3(1, 1, 1);
    s.pose.m_GoalArray[kGoalLeftHand].m_HintT = float3(0, 0, 3);
    const size_t bytes = rig.skeleton->m_Count * sizeof(xform);
    std::vector<xform> before(s.L->m_X.Get(), s.L->m_X.Get() + rig.skeleton->m_Count);
    s.Run();
    EXPECT_EQ(std::memcmp(before.data(), s.L->m_X.Get(), bytes), 0);
}

TEST(KinetraHumanIK, LookAtClampBodyAndHead)
{
    // The clamp: a 120° need (w 0.5) under clamp weight 0.5 keeps cos 45° of half angle.
    const float s3 = std::sqrt(0.75f);
    struct Case
    {
        float clamp;
        float4 q;
        float4 expected;
    };
    const Case cases[] = {
        {0.5f, float4(0, s3, 0, 0.5f), float4(0, s3 * 0.70710677f, 0, 0.79289f)},
        {1.0f, float4(0, s3, 0, 0.5f), float4(0, s3 * 0.5f, 0, 1.0f)},
        {0.5f, float4(0, -s3, 0, -0.5f), float4(0, s3 * 0.70710677f, 0, 0.79289f)},
        {0.5f, float4(0, 0.2f, 0, 0.9797959f), float4(0, 0.2f, 0, 0.9797959f)},
        // Exactly opposite: the shortest arc is zero and clamps to no turn at all.
        {0.5f, ShortestArc(float3(0, 1, 0), float3(0, -2, 0)), float4(0, 0, 0, 1)},
    };
    for (const Case& test : cases)
        ExpectNear(ClampLookRotation(test.q, test.clamp), test.expected, 0.01f, "clamped");

    // Body weight 1 with a Chest: the spine turns by half, the chest brings the head's look on target.
    HumanoidRigForTests rig;
    Solve s(rig);
    s.pose.m_LookAtPosition = float3(1.0f, 1.5f, 2.0f);
    s.pose.m_LookAtWeight = float4(0, 1, 0, 0);
    const float4 headFrame = QuatNormalize(QuatMul(s.Global(kHumanBoneHead).q, NodePostQ(*rig.skeleton, s.Node(kHumanBoneHead))));
    const float4 halfTurn = LookAtRotation(s.Global(kHumanBoneSpine).t, s.Global(kHumanBoneHead).t, headFrame, float3(0, 1, 0),
                                           s.pose.m_LookAtPosition, 0.5f);
    const float4 spineBefore = s.Global(kHumanBoneSpine).q;
    s.Run();
    SkeletonPose* fresh = s.Fresh();
    ExpectSameRotation(fresh->m_X.Get()[s.Node(kHumanBoneSpine)].q, QuatNormalize(QuatMul(halfTurn, spineBefore)), 1e-4f, "spine took half");
    const xform& head = fresh->m_X.Get()[s.Node(kHumanBoneHead)];
    const float3 chest = fresh->m_X.Get()[s.Node(kHumanBoneChest)].t;
    const float4 frame = QuatNormalize(QuatMul(head.q, NodePostQ(*rig.skeleton, s.Node(kHumanBoneHead))));
    const float3 look = head.t - QuatRotate(frame, float3(0, 1, 0) * Length(s.pose.m_LookAtPosition - head.t));
    const float3 a = look - chest, b = s.pose.m_LookAtPosition - chest;
    EXPECT_NEAR(Dot(a, b) / (Length(a) * Length(b)), 1.0f, 1e-4f) << "the look point lines up with the target from the chest";

    // Head weight 1 alone turns the neck and head; the spine stays.
    HumanoidRigForTests rig2;
    Solve h(rig2);
    h.pose.m_LookAtPosition = float3(-1.0f, 1.0f, 1.0f);
    h.pose.m_LookAtWeight = float4(0, 0, 1, 0);
    const float4 spine = h.L->m_X.Get()[h.Node(kHumanBoneSpine)].q;
    const float4 neck = h.L->m_X.Get()[h.Node(kHumanBoneNeck)].q;
    h.Run();
    EXPECT_EQ(h.L->m_X.Get()[h.Node(kHumanBoneSpine)].q, spine);
    EXPECT_GT(AngleOf(QuatMul(QuatConj(neck), h.L->m_X.Get()[h.Node(kHumanBoneNeck)].q)), 0.01f);
}

TEST(KinetraHumanIK, LimbsReachStretchAndFollowHints)
{
    // Within reach with weight 1 the hand lands on the goal.
    {
        HumanoidRigForTests rig;
        Solve s(rig);
        const float3 top = s.Global(kHumanBoneLeftUpperArm).t;
        HumanGoal& goal = s.pose.m_GoalArray[kGoalLeftHand];
        goal.m_X.t = top + Float3Normalize(float3(0.3f, -1.0f, 0.4f)) * 0.15f;
        goal.m_WeightT = 1.0f;
        s.Run();
        ExpectNear(s.Fresh()->m_X.Get()[s.Node(kHumanBoneLeftHand)].t, goal.m_X.t, 0.004f, "hand on the goal");
    }
    // Out of reach: the lower segments grow by exactly 1 + stretch once u ≥ 1 + stretch.
    {
        HumanoidRigForTests rig;
        Solve s(rig);
        const int32_t top = s.Node(kHumanBoneLeftUpperLeg), middle = s.Node(kHumanBoneLeftLowerLeg), end = s.Node(kHumanBoneLeftFoot);
        const float3 middleT = s.L->m_X.Get()[middle].t, endT = s.L->m_X.Get()[end].t;
        StretchLimb(*rig.skeleton, top, middle, end, s.G->m_X.Get()[top].t + float3(0, -10, 0), 0.05f, *s.L, *s.G);
        ExpectNear(s.L->m_X.Get()[middle].t, middleT * 1.05f, 1e-6f, "lower leg");
        ExpectNear(s.L->m_X.Get()[end].t, endT * 1.05f, 1e-6f, "foot");
        const float3 reachable = s.G->m_X.Get()[top].t + float3(0, -0.1f, 0);
        StretchLimb(*rig.skeleton, top, middle, end, reachable, 0.05f, *s.L, *s.G);
        ExpectNear(s.L->m_X.Get()[middle].t, middleT * 1.05f, 1e-6f, "a reachable target stretches nothing");
    }
    // The hint: ignored below 5 % of the limb's length off its line, fading in to 10 %. The hint
    // lies square to the joint's offset, so the turn is 2·atan(fade).
    for (float offset : {0.09f, 0.15f, 0.25f})
    {
        Chain chain(offset);
        ApplyLimbHint(*chain.skeleton, 0, 1, 2, float3(0, -1, 1), 1.0f, *chain.L, *chain.G, 0.05f);
        const float e = 2.0f * std::sqrt(1.0f + offset * offset) * 0.05f;
        const float fade = offset <= e ? 0.0f : (offset > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - offset) / e);
        EXPECT_NEAR(AngleOf(chain.L->m_X.Get()[0].q), 2.0f * std::atan(fade), 1e-4f) << offset;
    }
    Chain faint(0.15f);
    ApplyLimbHint(*faint.skeleton, 0, 1, 2, float3(0, -1, 1), 0.5f, *faint.L, *faint.G, 0.05f);
    EXPECT_GT(AngleOf(faint.L->m_X.Get()[0].q), 0.1f);
}

TEST(KinetraHumanIK, GoalRotationsAndWeightBlends)
{
    EXPECT_FLOAT_EQ(FastPow(0.5f, 4.0f), 0.0625f);
    EXPECT_LT(FastPow(0.0f, 4.0f), 1e-30f);
    EXPECT_NEAR(FastPow(0.3f, 4.0f), 0.0081f, 0.0081f * 0.02f);

    // Weight 1 on the rotation: the end's joint frame is the goal's, with a big twist moved up.
    HumanoidRigForTests rig;
    Solve s(rig);
    HumanGoal& goal = s.pose.m_GoalArray[kGoalRightHand];
    const float4 frame = QuatNormalize(QuatMul(s.Global(kHumanBoneRightHand).q, NodePostQ(*rig.skeleton, s.Node(kHumanBoneRightHand))));
    goal.m_X.q = QuatNormalize(QuatMul(frame, QuatNormalize(float4(0.4f, 0.0f, 0.0f, 1.0f))));
    goal.m_WeightR = 1.0f;
    const float4 forearm = s.L->m_X.Get()[s.Node(kHumanBoneRightLowerArm)].q;
    s.Run();
    SkeletonPose* fresh = s.Fresh();
    const int32_t hand = s.Node(kHumanBoneRightHand);
    ExpectSameRotation(QuatMul(fresh->m_X.Get()[hand].q, NodePostQ(*rig.skeleton, hand)), goal.m_X.q, 1e-4f, "hand frame on the goal");
    EXPECT_GT(AngleOf(QuatMul(QuatConj(forearm), s.L->m_X.Get()[s.Node(kHumanBoneRightLowerArm)].q)), 0.05f) << "twist moved to the forearm";

    // A straight limb turned a quarter toward the goal: weight 1 takes the solved top rotation,
    // weight 0.5 keeps (1 − 0.5)^4 = 1/16 of the old one in the blend.
    const float4 solved = ShortestArc(float3(0, -2, 0), float3(2, 0, 0));
    for (float weight : {1.0f, 0.5f})
    {
        Chain chain(0.0f);
        HumanGoal limbGoal;
        limbGoal.m_X.t = float3(2, 0, 0);
        SolveLimbPosition(*chain.skeleton, 0, 1, 2, limbGoal, weight, *chain.L, *chain.G);
        const float keep = weight == 1.0f ? 0.0f : 0.0625f;
        const float4 expected = QuatNormalize(Float4Add(solved, Float4Scale(Float4Add(float4(0, 0, 0, 1), Float4Scale(solved, -1.0f)), keep)));
        ExpectNear(chain.L->m_X.Get()[0].q, expected, 1e-5f, "top rotation");
        ExpectNear(chain.L->m_X.Get()[1].q, float4(0, 0, 0, 1), 1e-5f, "a straight joint stays");
    }
}
