/*
 * Drives the per-frame steps of a humanoid avatar one at a time: root motion, foot limiting,
 * retargeting, IK and the final write to the avatar's skeleton. Every test builds a fresh
 * StepAvatar, changes a few inputs, runs a step and compares the shared records with values worked
 * out by hand or through lower-level pose functions. The steps hand data on through scratch, frame
 * memory and evaluation buffers, so call order matters: RetargetStep fills the local pose that
 * IKStep adjusts and WriteHumanToAvatarPose then reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/Kinetra/AvatarSteps.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/LimbTwist.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"

using namespace Kinetra;

namespace
{
// A humanoid avatar with all its run-time records, a controller's buffers attached.
struct StepAvatar
{
    // The constant comes first because the input, frame, scratch and buffers are all created from
    // it; the controller's buffers can be attached once both buffers and values exist.
    StepAvatar()
    {
        memory::Allocator& allocator = a.rig.allocator;
        constant = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, -1, xform(), allocator);
        input = NewAvatarFrameInput(*constant, allocator);
        frame = NewAvatarFrameMemory(*constant, allocator);
        scratch = NewHumanRetargetScratch(*constant, allocator);
        buffers = NewAvatarEvalBuffers(*constant, false, allocator);
        values = CreateValueArrayConstant(kValueTypeFloat, 1, allocator);
        AttachControllerBuffers(*buffers, true, *values, allocator);
        input->m_DeltaTime = 0.1f;
        // The default is an avatar already running; cases about the first evaluation switch this
        // back on.
        frame->m_FirstEval = false;
        // The time step lives in two places. The root motion cases override this one, the foot
        // limiting cases override the input's, so both start equal.
        motion().deltaTime = 0.1f;
        motion().pivotWeight = 1.0f;
        // The goals and the clip's feet start at the same places, 0.2 either side of the origin,
        // so a foot counts as moving only when a test shifts one of the two.
        goal(0).m_X.t = float3(-0.2f, 0.0f, 0.0f);
        goal(1).m_X.t = float3(0.2f, 0.0f, 0.0f);
        motion().leftFootX = goal(0).m_X;
        motion().rightFootX = goal(1).m_X;
    }
    MotionOutput& motion() { return *buffers->m_MotionOutput; }
    HumanGoal& goal(int32_t i) { return buffers->m_HumanPoseB->m_GoalArray[i]; }

    // Owns the rig and the allocator that the records below are taken from; the struct itself
    // frees none of them. The constructor body relies on this member being built already.
    AvatarRigForTests a;
    AvatarConstant* constant;
    AvatarFrameInput* input;
    AvatarFrameMemory* frame;
    HumanRetargetScratch* scratch;
    AvatarEvalBuffers* buffers;
    ValueArrayConstant* values;
};
}

TEST(KinetraAvatarSteps, TheFeetPivotSitsTowardTheSlowerFoot)
{
    struct Case
    {
        const char* what;
        // Added to the clip's left foot while the goal stays put, which makes the left foot the
        // faster one.
        float3 leftClipOffset;
        bool firstEval;
        float pivotX;
        // The right foot's share of the pivot: 0.5 is the midpoint, 1 puts it on the right goal at
        // x = 0.2.
        float pivotWeight;
        float deltaTime;
    };
    const Case cases[] = {
        {"both feet static: the midpoint", float3(), false, 0.0f, 0.5f, 0.1f},
        {"only the left foot moves: on the right goal", float3(-0.1f, 0, 0), false, 0.2f, 1.0f, 0.1f},
        {"first evaluation: the pivot is still chosen", float3(-0.1f, 0, 0), true, 0.2f, 1.0f, 0.1f},
        {"played backwards: still on the slower foot", float3(-0.1f, 0, 0), false, 0.2f, 1.0f, -0.1f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        StepAvatar v;
        v.motion().deltaTime = test.deltaTime;
        v.frame->m_FirstEval = test.firstEval;
        v.motion().leftFootX.t = v.motion().leftFootX.t + test.leftClipOffset;
        // An old pivot away from both feet, with a z part, so that the correction shows on two
        // ground axes.
        v.frame->m_Pivot = float3(0.05f, 0.0f, 0.3f);
        v.frame->m_PivotWeight = 0.5f;
        v.input->m_FeetPivotFactor = 0.5f;
        HumanRootMotion(*v.constant, *v.input, *v.frame, *v.scratch, *v.buffers);
        ExpectNear(v.frame->m_Pivot, float3(test.pivotX, 0, 0), 1e-6f, "pivot");
        EXPECT_FLOAT_EQ(v.frame->m_PivotWeight, test.pivotWeight);
        // The old pivot moves the motion by factor × (pivot − clip pivot) over the ground.
        const float3 clipPivot = (v.motion().leftFootX.t + v.motion().rightFootX.t) * 0.5f;
        // With the left foot shifted, the clip pivot is (-0.3 + 0.2) / 2 = -0.05, so the
        // correction is (0.05 + 0.05) × 0.5 = 0.05 in x and 0.15 in z. A first evaluation has no
        // earlier pivot to correct from and expects zero.
        const float3 correction = test.firstEval ? float3() : float3((0.05f - clipPivot.x) * 0.5f, 0, 0.3f * 0.5f);
        // The correction is spread over the step: 0.05 in 0.1 s is a velocity of 0.5. Played
        // backwards the velocity changes sign, while the body transform below keeps the
        // correction's own sign.
        ExpectNear(float3(v.motion().velocity.x, v.motion().velocity.y, v.motion().velocity.z), correction * (1.0f / test.deltaTime), 1e-4f,
                   "velocity");
        ExpectNear(v.scratch->m_BodyX.t, correction, 1e-5f, "body transform");
    }

    // No step: speeds 0, pivot weight 0.5.
    StepAvatar still;
    still.motion().deltaTime = 0.0f;
    // Far from its goal at -0.2, so a speed taken by dividing by the zero step would push the
    // weight off 0.5.
    still.motion().leftFootX.t = float3(5, 0, 0);
    HumanRootMotion(*still.constant, *still.input, *still.frame, *still.scratch, *still.buffers);
    EXPECT_EQ(still.frame->m_PivotWeight, 0.5f);

    // The avatar advances by the motion, in human scale.
    StepAvatar moving;
    moving.a.rig.human->m_Scale = 2.0f;
    // Velocity 1 over a step of 0.1 at human scale 2 gives the expected 0.2.
    moving.motion().velocity = float4(1, 0, 0, 0);
    AdvanceAvatarX(*moving.constant, *moving.input, *moving.buffers, *moving.frame, *moving.scratch);
    ExpectNear(moving.frame->m_AvatarX.t, float3(0.2f, 0, 0), 1e-6f, "advanced");
}

TEST(KinetraAvatarSteps, FeetAreHeldToWhatTheBodysSpeedAllows)
{
    struct Case
    {
        const char* what;
        float bodySpeed;
        bool firstEval;
        float deltaTime;
        // Where the foot ends in x when its goal asks for 1; 1 therefore means that nothing held
        // it back.
        float reachedX;
    };
    // The distance allowed is the permitted foot speed times the step, counted from the origin:
    // 0.5 × 0.1 = 0.05 at body speed 0.5, and 3 × 0.1 = 0.3 at body speed 1.5.
    const Case cases[] = {
        {"0.05 units per second locks the foot", 0.05f, false, 0.1f, 0.0f},
        {"0.5 units per second", 0.5f, false, 0.1f, 0.05f},
        {"1.5 units per second allows 3", 1.5f, false, 0.1f, 0.3f},
        {"first evaluation: no limiting", 0.05f, true, 0.1f, 1.0f},
        {"no time step: no limiting", 0.05f, false, 0.0f, 1.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        StepAvatar v;
        // Spacing is added whether or not the foot is limited, so it is zeroed to leave the limit
        // alone in the result.
        v.a.rig.human->m_FeetSpacing = 0.0f;
        v.input->m_StabilizeFeet = true;
        v.input->m_DeltaTime = test.deltaTime;
        v.frame->m_FirstEval = test.firstEval;
        // The body's displacement in a step of 0.1 s. The factor stays 0.1 even in the case
        // without a time step, so the body has still moved there.
        v.scratch->m_BodyX.t = float3(test.bodySpeed * 0.1f, 0, 0);
        v.goal(0).m_X.t = float3(1, 0, 0);
        v.goal(0).m_X.q = QuatNormalize(float4(0, 1, 0, 1));
        LimitFootGoal(true, *v.constant, *v.input, *v.frame, *v.scratch, *v.buffers);
        ExpectNear(v.goal(0).m_X.t, float3(test.reachedX, 0, 0), 1e-5f, "foot");
        EXPECT_EQ(v.goal(0).m_WeightT, 1.0f);
        EXPECT_EQ(v.goal(0).m_WeightR, 1.0f);
        // Picks the cases where the limit took hold; in the others the goal's quarter turn may
        // pass through.
        if (test.reachedX < 1.0f)
        {
            // The body does not turn: the foot keeps its rotation.
            ExpectSameRotation(v.goal(0).m_X.q, float4(0, 0, 0, 1), 1e-5f, "held rotation");
        }
    }

    // The spacing always applies, sideways in the foot's frame, minus for the left foot.
    StepAvatar spaced;
    spaced.a.rig.human->m_FeetSpacing = 0.1f;
    spaced.a.rig.human->m_Scale = 2.0f;
    // Turns limiting off, which leaves the spacing as the sole change to the goals.
    spaced.frame->m_FirstEval = true;
    // Spacing is 0.1 × scale 2 = 0.2 along the foot's own z. The left foot is unturned and goes to
    // z = -0.2; this quarter turn about y carries z onto x, so the right foot goes from 0.2 to
    // 0.4.
    spaced.goal(1).m_X.q = QuatNormalize(float4(0, 1, 0, 1));
    LimitFootGoal(true, *spaced.constant, *spaced.input, *spaced.frame, *spaced.scratch, *spaced.buffers);
    LimitFootGoal(false, *spaced.constant, *spaced.input, *spaced.frame, *spaced.scratch, *spaced.buffers);
    ExpectNear(spaced.goal(0).m_X.t, float3(-0.2f, 0, -0.2f), 1e-5f, "left");
    ExpectNear(spaced.goal(1).m_X.t, float3(0.4f, 0, 0), 1e-5f, "right, turned a quarter about y");
}

TEST(KinetraAvatarSteps, RetargetThenIKHandsTheFeetOn)
{
    StepAvatar v;
    HumanPose& poseB = *v.buffers->m_HumanPoseB;
    poseB.m_DoFArray[38] = 0.5f;
    // This weight and the hand goal's below are set to non-zero values so that their clearing by
    // the retarget can be seen.
    poseB.m_LookAtWeight = float4(0, 0, 1, 0);
    v.goal(2).m_WeightT = 1.0f;
    v.input->m_FeetGoalsProduced = true;
    // True treats pose B as the whole pose: its muscles are copied to pose A. The layered call
    // further down passes false and leaves both poses as they were.
    RetargetStep(*v.constant, *v.input, *v.buffers, *v.frame, *v.scratch, true);
    EXPECT_EQ(v.buffers->m_HumanPoseA->m_DoFArray[38], 0.5f);
    EXPECT_EQ(poseB.m_LookAtWeight, float4(0, 0, 0, 0));
    EXPECT_EQ(v.goal(2).m_WeightT, 0.0f);
    EXPECT_EQ(v.goal(0).m_WeightT, 1.0f) << "the feet are weighted by their limiting";
    EXPECT_EQ(v.goal(1).m_WeightR, 1.0f);
    // The local pose is the retarget of pose B alone.
    SkeletonPose* expected = NewPose(*v.a.rig.skeleton, v.a.rig.allocator);
    SkeletonPose* global = NewPose(*v.a.rig.skeleton, v.a.rig.allocator);
    HumanPose out;
    // Pose A holds pose B's muscles by now, so retargeting it directly gives the reference for the
    // step's local pose.
    HumanPoseToSkeletonPose(*v.a.rig.human, *v.buffers->m_HumanPoseA, nullptr, xform(), out, *expected, *global);
    const int32_t arm = v.a.rig.BoneNode(kHumanBoneLeftUpperArm);
    EXPECT_EQ(v.scratch->m_LocalPose->m_X.Get()[arm], expected->m_X.Get()[arm]);

    // Layered: pose A places the body and stays as the controller left it, pose B's muscles
    // turn the bones.
    StepAvatar layered;
    // The same muscle gets a different value in each pose, so the arm's rotation tells which of
    // them drove it.
    layered.buffers->m_HumanPoseA->m_DoFArray[38] = 0.9f;
    layered.buffers->m_HumanPoseB->m_DoFArray[38] = -0.4f;
    RetargetStep(*layered.constant, *layered.input, *layered.buffers, *layered.frame, *layered.scratch, false);
    EXPECT_EQ(layered.buffers->m_HumanPoseA->m_DoFArray[38], 0.9f);
    EXPECT_EQ(layered.buffers->m_HumanPoseB->m_DoFArray[38], -0.4f);
    ExpectSameRotation(layered.scratch->m_LocalPose->m_X.Get()[arm].q, MusclesToRotation(*layered.a.rig.skeleton, float3(-0.4f, 0, 0), arm), 1e-5f,
                       "arm from pose B");

    // No weights, no hints: no global pose, yet the feet are kept and the weights cleared.
    StepAvatar idle;
    const xform marked{float3(9, 9, 9), float4(0, 0, 0, 1), float3(1, 1, 1)};
    // A marker in the global pose: if it survives, IKStep never computed that pose.
    idle.scratch->m_GlobalPose->m_X.Get()[3] = marked;
    IKStep(*idle.constant, *idle.input, *idle.buffers, *idle.frame, *idle.scratch, false);
    EXPECT_EQ(idle.scratch->m_GlobalPose->m_X.Get()[3], marked);
    EXPECT_EQ(idle.frame->m_LeftFootX, idle.goal(0).m_X);
    EXPECT_EQ(idle.frame->m_RightFootX.t, float3(0.2f, 0, 0));

    // Hints derived from the pose, and the IK run for a weighted goal.
    StepAvatar active;
    // Weights rotation alone, so the hand has to turn without a position to reach.
    active.goal(3).m_WeightR = 1.0f;
    active.goal(3).m_X.q = QuatNormalize(float4(0.3f, 0.2f, 0.1f, 1.0f));
    // The right hand's local transform before IK, kept for comparison afterwards.
    const xform forearm = active.scratch->m_LocalPose->m_X.Get()[active.a.rig.BoneNode(kHumanBoneRightHand)];
    IKStep(*active.constant, *active.input, *active.buffers, *active.frame, *active.scratch, true);
    EXPECT_NE(active.scratch->m_GlobalPose->m_X.Get()[3], marked);
    // Goal 2 belongs to the left hand, and its hint is the elbow: the lower arm's position in the
    // global pose.
    ExpectNear(active.goal(2).m_HintT, active.scratch->m_GlobalPose->m_X.Get()[active.a.rig.BoneNode(kHumanBoneLeftLowerArm)].t, 1e-6f, "hint");
    EXPECT_NE(active.scratch->m_LocalPose->m_X.Get()[active.a.rig.BoneNode(kHumanBoneRightHand)].q, forearm.q);
    EXPECT_EQ(active.goal(3).m_WeightR, 0.0f);
}

TEST(KinetraAvatarSteps, TheHumanPoseLandsOnTheAvatarSkeletonUnderItsExtraParent)
{
    StepAvatar v;
    // A moved and turned avatar, so that a mix-up of local and world space would show in the node
    // checks.
    v.frame->m_AvatarX.t = float3(3, 0, 0);
    v.frame->m_AvatarX.q = QuatNormalize(float4(0, 1, 0, 1));
    HumanPose& poseB = *v.buffers->m_HumanPoseB;
    poseB.m_DoFArray[20] = 0.4f;
    poseB.m_RootX.t = float3(0, 1, 0);
    RetargetStep(*v.constant, *v.input, *v.buffers, *v.frame, *v.scratch, true);
    IKStep(*v.constant, *v.input, *v.buffers, *v.frame, *v.scratch, false);

    // What the write works from: the local pose with the limb twists shared out.
    const Skeleton& human = *v.a.rig.skeleton;
    SkeletonPose* twisted = NewPose(human, v.a.rig.allocator);
    SkeletonPose* work = NewPose(human, v.a.rig.allocator);
    // Works on a copy because the write shares out the twists itself; doing it in the scratch pose
    // would apply them twice.
    CopyPose(*v.scratch->m_LocalPose, *twisted);
    DistributeLimbTwists(*v.a.rig.human, *twisted, *work);

    WriteHumanToAvatarPose(*v.constant, *v.input, *v.buffers, *v.frame, *v.scratch);
    const xform* P = v.buffers->m_SkeletonPose->m_X.Get();
    const xform* reference = v.a.avatarPose->m_X.Get();
    EXPECT_EQ(P[0], v.frame->m_AvatarX) << "the avatar root is the avatar transform";
    ExpectNear(P[1], reference[1], 1e-5f, "the node that plays the human root keeps its reference");
    EXPECT_EQ(P[4], reference[4]) << "a node the human has not is left as referenced";
    // The hips: their world placement in the human pose, seen from the avatar's node 1.
    const xform hipsWorld = XFormMul(twisted->m_X.Get()[0], twisted->m_X.Get()[1]);
    const xform node1World = XFormMul(P[0], P[1]);
    // The extra parent's own offset has to be taken out of the hips' local transform, or it would
    // be added to their world placement.
    ExpectNear(P[2], XFormInvMul(node1World, hipsWorld), 1e-5f, "hips");
    // Its parent, the hips, has the same world placement in both skeletons, so the local transform
    // carries over unchanged.
    ExpectNear(P[3], twisted->m_X.Get()[2], 1e-6f, "left upper leg, local as the human has it");
    ExpectNear(XFormMul(node1World, P[2]).t, hipsWorld.t, 1e-5f, "the hips stay where the body root put them");
}
