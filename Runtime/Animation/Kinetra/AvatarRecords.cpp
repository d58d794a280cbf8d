/*
 * Makes, copies and frees the records that an animator or an animation playable holds beside the
 * shared constant. The constant or the caller's flags decide which parts a record gets, and a part
 * that was not wanted or could not be allocated is null. The evaluation buffers are filled in two
 * stages: the poses when the record is made, then the controller's values, mask and motion output
 * through AttachControllerBuffers, a stage that DetachControllerBuffers undoes so that it can be
 * repeated.
 */
#include "Runtime/Animation/Kinetra/AvatarRecords.h"

#include "Runtime/Animation/Kinetra/SkeletonOperations.h"

namespace Kinetra
{
namespace
{
bool HasNodes(const OffsetPtr<Skeleton>& skeleton)
{
    return !skeleton.IsNull() && skeleton->m_Count > 0;
}

HumanPose* NewHumanPose(memory::Allocator& allocator)
{
    HumanPose* pose = NewBlobElements<HumanPose>(allocator, 1);
    // Initialised before it is handed out, so no caller has to remember to do it; without memory
    // the result is null.
    if (pose != nullptr)
        InitHumanPose(*pose);
    return pose;
}

MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    MotionOutput* output = NewBlobElements<MotionOutput>(allocator, 1);
    if (output != nullptr)
        ResetMotionOutput(*output);
    return output;
}
}

// The constant is not used: this record has the same shape for generic and humanoid avatars.
AvatarFrameInput* NewAvatarFrameInput(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewBlobElements<AvatarFrameInput>(allocator, 1);
}

AvatarFrameMemory* NewAvatarFrameMemory(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewBlobElements<AvatarFrameMemory>(allocator, 1);
}

HumanRetargetScratch* NewHumanRetargetScratch(const AvatarConstant& constant, memory::Allocator& allocator)
{
    HumanRetargetScratch* scratch = NewBlobElements<HumanRetargetScratch>(allocator, 1);
    // A generic avatar still gets the record, only with null poses. The humanoid steps test the
    // local pose and do nothing when it is null.
    if (scratch == nullptr || !IsHumanoid(constant) || constant.m_AvatarSkeleton.IsNull())
        return scratch;
    const Skeleton& human = *constant.m_Human->m_Skeleton;
    // Sized by the human skeleton, not the avatar's; the finished pose is carried over to the
    // avatar skeleton later, through the human map.
    scratch->m_LocalPose = NewPose(human, allocator);
    scratch->m_GlobalPose = NewPose(human, allocator);
    scratch->m_ScratchPose = NewPose(human, allocator);
    return scratch;
}

void FreeHumanRetargetScratch(HumanRetargetScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // The poses go before the record, which holds the only pointers used here to reach them.
    FreePose(scratch->m_ScratchPose, allocator);
    FreePose(scratch->m_GlobalPose, allocator);
    FreePose(scratch->m_LocalPose, allocator);
    allocator.Deallocate(scratch);
}

AvatarEvalBuffers* NewAvatarEvalBuffers(const AvatarConstant& constant, bool reduced, memory::Allocator& allocator)
{
    AvatarEvalBuffers* buffers = NewBlobElements<AvatarEvalBuffers>(allocator, 1);
    if (buffers == nullptr)
        return nullptr;
    const bool hasHuman = !constant.m_Human.IsNull();
    // A generic avatar gets both poses in the full set and none in the reduced one; a human gets
    // both in the full set and only the skeleton pose in the reduced one.
    if (HasNodes(constant.m_AvatarSkeleton) && (!reduced || hasHuman))
    {
        buffers->m_SkeletonPose = NewPose(*constant.m_AvatarSkeleton, allocator);
        if (!reduced)
            buffers->m_AffinePose = NewAffinePose(*constant.m_AvatarSkeleton, allocator);
    }
    if (hasHuman)
    {
        // Only the human pointer was tested, so a human whose skeleton has no nodes gets these
        // poses too.
        buffers->m_HumanPoseA = NewHumanPose(allocator);
        buffers->m_HumanPoseB = NewHumanPose(allocator);
    }
    return buffers;
}

void FreeAvatarEvalBuffers(AvatarEvalBuffers* buffers, memory::Allocator& allocator)
{
    if (buffers == nullptr)
        return;
    // This also frees what AttachControllerBuffers added, so the controller's buffers need not be
    // detached first.
    DestroyValueArray(buffers->m_Values, allocator);
    DestroyValueArrayMask(buffers->m_ValueMask, allocator);
    FreePose(buffers->m_SkeletonPose, allocator);
    FreeAffinePose(buffers->m_AffinePose, allocator);
    FreeIfSet(buffers->m_MotionOutput, allocator);
    FreeIfSet(buffers->m_HumanPoseB, allocator);
    FreeIfSet(buffers->m_HumanPoseA, allocator);
    allocator.Deallocate(buffers);
}

void AttachControllerBuffers(AvatarEvalBuffers& buffers, bool withMotionOutput, const ValueArrayConstant& values, memory::Allocator& allocator)
{
    // The pointers are overwritten without being freed, so buffers already attached have to be
    // detached before this. Values and mask are made from the same description and so belong
    // together.
    if (withMotionOutput)
        buffers.m_MotionOutput = NewMotionOutput(allocator);
    buffers.m_Values = CreateValueArray(values, allocator);
    buffers.m_ValueMask = CreateValueArrayMask(values, allocator);
}

void DetachControllerBuffers(AvatarEvalBuffers& buffers, memory::Allocator& allocator)
{
    FreeIfSet(buffers.m_MotionOutput, allocator);
    DestroyValueArray(buffers.m_Values, allocator);
    DestroyValueArrayMask(buffers.m_ValueMask, allocator);
    // The record lives on, and without these nulls FreeAvatarEvalBuffers would free the same
    // buffers a second time.
    buffers.m_MotionOutput = nullptr;
    buffers.m_Values = nullptr;
    buffers.m_ValueMask = nullptr;
}

PlayableEvalOutput* NewPlayableEvalOutput(const ValueArrayConstant& values, bool withMotionOutput, bool withHumanPose, bool withoutSecondPose,
                                          memory::Allocator& allocator)
{
    PlayableEvalOutput* output = NewBlobElements<PlayableEvalOutput>(allocator, 1);
    if (output == nullptr)
        return nullptr;
    output->m_Values = CreateValueArray(values, allocator);
    output->m_ValueMask = CreateValueArrayMask(values, allocator);
    // A human pose brings a motion output with it even when none was asked for: the flags false,
    // true, true give a motion output and one human pose.
    if (withMotionOutput || withHumanPose)
        output->m_MotionOutput = NewMotionOutput(allocator);
    if (withHumanPose)
    {
        output->m_HumanPose = NewHumanPose(allocator);
        if (!withoutSecondPose)
            output->m_SecondHumanPose = NewHumanPose(allocator);
    }
    return output;
}

void FreePlayableEvalOutput(PlayableEvalOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValueMask, allocator);
    FreeIfSet(output->m_MotionOutput, allocator);
    FreeIfSet(output->m_HumanPose, allocator);
    FreeIfSet(output->m_SecondHumanPose, allocator);
    allocator.Deallocate(output);
}

void CopyPlayableEvalOutput(const PlayableEvalOutput& source, PlayableEvalOutput& destination, bool motion, bool human,
                            const HumanPoseMask& motionMask, bool withHumanPose, const HumanPoseMask& humanPoseMask)
{
    // Values and masks must be present on both sides, as they are dereferenced untested; the other
    // parts are optional.
    ValueArrayCopy(*source.m_Values, *destination.m_Values);
    // The destination comes first here, unlike in the call above.
    CopyValueArrayMask(*destination.m_ValueMask, *source.m_ValueMask);
    // A part missing on either side is skipped, and the destination keeps what it had.
    if (source.m_MotionOutput != nullptr && destination.m_MotionOutput != nullptr)
        CopyMotionOutput(*destination.m_MotionOutput, *source.m_MotionOutput, motion, human, motionMask);
    if (!withHumanPose || source.m_HumanPose == nullptr || destination.m_HumanPose == nullptr)
        return;
    CopyHumanPoseMasked(*destination.m_HumanPose, *source.m_HumanPose, humanPoseMask);
    if (destination.m_SecondHumanPose != nullptr && source.m_SecondHumanPose != nullptr)
        CopyHumanPoseMasked(*destination.m_SecondHumanPose, *source.m_SecondHumanPose, humanPoseMask);
}

void ResetMotionOutput(MotionOutput& output)
{
    output = MotionOutput();
}
}
