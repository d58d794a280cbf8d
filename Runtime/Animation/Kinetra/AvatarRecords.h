// What an animated avatar owns beside its constant: the inputs of each evaluation, the state
// kept from one frame to the next, the humanoid scratch poses of retargeting and IK, and the
// buffers the controller fills; and the output record of an animation playable. All are made
// and freed through one Kinetra allocator; the free functions accept null.
#pragma once

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace Kinetra
{
struct AvatarFrameInput
{
    // The divisor of the foot and body speeds.
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotFactor = 1.0f;
    bool m_StabilizeFeet = false;
    // The controller gets no first human pose to fill.
    bool m_NoLayerPose = false;
    // The motion output's velocities are not divided by the delta time.
    bool m_KeepMotionAsDelta = false;
    // Set once the controller has evaluated; enables the feet step of retargeting.
    bool m_FeetGoalsProduced = false;
};

struct alignas(16) AvatarFrameMemory
{
    // The animator's own transform, set right after creation.
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float3 m_Pivot;
    float m_PivotWeight = 0.5f;
    // Cleared by the animator after its first update.
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

// Poses of the human skeleton, present only for a humanoid constant with an avatar skeleton.
struct alignas(16) HumanRetargetScratch
{
    SkeletonPose* m_LocalPose = nullptr;
    SkeletonPose* m_GlobalPose = nullptr;
    SkeletonPose* m_ScratchPose = nullptr;
    // The body's transform of the frame in world space.
    xform m_BodyX;
    bool m_DeriveGoalHints = false;
    bool m_RetargetAndIKPending = false;
    bool m_PoseWritePending = false;
};

struct AvatarEvalBuffers
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValueMask = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
    AffinePose* m_AffinePose = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    // A the first, B the final human pose of an evaluation.
    HumanPose* m_HumanPoseA = nullptr;
    HumanPose* m_HumanPoseB = nullptr;
};

struct PlayableEvalOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValueMask = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_SecondHumanPose = nullptr;
};

template<class Record>
void FreeIfSet(Record* record, memory::Allocator& allocator)
{
    if (record != nullptr)
        allocator.Deallocate(record);
}

AvatarFrameInput* NewAvatarFrameInput(const AvatarConstant& constant, memory::Allocator& allocator);
AvatarFrameMemory* NewAvatarFrameMemory(const AvatarConstant& constant, memory::Allocator& allocator);
HumanRetargetScratch* NewHumanRetargetScratch(const AvatarConstant& constant, memory::Allocator& allocator);
void FreeHumanRetargetScratch(HumanRetargetScratch* scratch, memory::Allocator& allocator);
// The full set holds a skeleton pose and an affine pose of an avatar skeleton with nodes; the
// reduced set only the skeleton pose, and only for a humanoid. A human gets two human poses.
AvatarEvalBuffers* NewAvatarEvalBuffers(const AvatarConstant& constant, bool reduced, memory::Allocator& allocator);
void FreeAvatarEvalBuffers(AvatarEvalBuffers* buffers, memory::Allocator& allocator);
// The controller's value array and mask, and a reset motion output when asked.
void AttachControllerBuffers(AvatarEvalBuffers& buffers, bool withMotionOutput, const ValueArrayConstant& values, memory::Allocator& allocator);
void DetachControllerBuffers(AvatarEvalBuffers& buffers, memory::Allocator& allocator);

// Values and mask always; a motion output with either of the first two flags; human poses
// with the second, the second pose unless the third is set.
PlayableEvalOutput* NewPlayableEvalOutput(const ValueArrayConstant& values, bool withMotionOutput, bool withHumanPose, bool withoutSecondPose,
                                          memory::Allocator& allocator);
void FreePlayableEvalOutput(PlayableEvalOutput* output, memory::Allocator& allocator);
// Values and mask whole, the motion output's selected parts, and with withHumanPose the masked
// human poses (the second when the destination has one).
void CopyPlayableEvalOutput(const PlayableEvalOutput& source, PlayableEvalOutput& destination, bool motion, bool human,
                            const HumanPoseMask& motionMask, bool withHumanPose, const HumanPoseMask& humanPoseMask);

// Every member zero, the eight transforms identity.
void ResetMotionOutput(MotionOutput& output);
}
