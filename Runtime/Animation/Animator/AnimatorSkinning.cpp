// Skinning from an optimized hierarchy: a skinned mesh renderer's bone matrices come from the
// animator's pose (the one the pose phase wrote this frame, else the avatar's default pose at the
// animator's root) on a job thread.
#include <cmath>

#include "Runtime/Animation/Animator/AffineMatrix.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// A pose made for one job, from the temporary allocator.
struct TemporarySkinningPose
{
    // Both poses are allocated from this member, so they have to be freed before the record itself
    // is deleted.
    Kinetra::memory::KinetraAllocator allocator{kMemTempAlloc};
    Kinetra::SkeletonPose* local = nullptr;
    Kinetra::AffinePose* affine = nullptr;
};
}

// Gives the global pose and the root bone's rotation, or an empty result when the avatar is not
// bound, rootBone is not a node of the skeleton or there is no default pose. A pose written this
// frame is borrowed from the animator's buffers, while the fallback is owned by the result, so
// callers hand the result to ReleaseSkinningPose.
Animator::SkinningPose Animator::GetSkinningPose(int32_t rootBone)
{
    SkinningPose pose;
    const AnimatorAvatarState& state = m_AvatarState;
    if (!state.m_Bound || state.m_Buffers->m_AffinePose == nullptr)
        return pose;
    const Kinetra::AvatarConstant& avatar = *state.m_Constant;
    const Kinetra::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || rootBone < 0 || uint32_t(rootBone) >= skeleton->m_Count)
        return pose;
    if (state.m_Memory->m_SkeletonPoseOutputReady && state.m_Buffers->m_SkeletonPose != nullptr)
    {
        pose.global = state.m_Buffers->m_AffinePose;
        pose.rootRotation = Kinetra::GlobalRotationWithScaleSigns(*skeleton, *state.m_Buffers->m_SkeletonPose, rootBone);
        return pose;
    }
    const Kinetra::SkeletonPose* defaults = avatar.m_DefaultPose.Get();
    if (defaults == nullptr)
        return pose;
    auto* temporary = VORNA_NEW(TemporarySkinningPose, kMemTempAlloc)();
    temporary->local = Kinetra::NewPose(*skeleton, temporary->allocator);
    temporary->affine = Kinetra::NewAffinePose(*skeleton, temporary->allocator);
    if (temporary->local == nullptr || temporary->affine == nullptr)
    {
        pose.temporary = temporary;
        // Also resets pose, so the caller receives an empty result instead of a half-made one.
        ReleaseSkinningPose(pose);
        return pose;
    }
    Kinetra::CopyPose(*defaults, *temporary->local);
    // Node 0 takes the animator's own transform, and the conversion to global space then carries
    // it down to the other nodes.
    temporary->local->m_X.Get()[0] = state.m_Memory->m_AvatarX;
    Kinetra::PoseToAffine(*temporary->local, *temporary->affine);
    Kinetra::LocalToGlobalAffine(*skeleton, *temporary->affine, *temporary->affine);
    pose.global = temporary->affine;
    pose.rootRotation = Kinetra::GlobalRotationWithScaleSigns(*skeleton, *temporary->local, rootBone);
    pose.temporary = temporary;
    return pose;
}

// Does nothing for a borrowed pose, whose temporary is null. Otherwise it resets pose, so a second
// call is harmless.
void Animator::ReleaseSkinningPose(SkinningPose& pose)
{
    auto* temporary = static_cast<TemporarySkinningPose*>(pose.temporary);
    if (temporary == nullptr)
        return;
    Kinetra::FreeAffinePose(temporary->affine, temporary->allocator);
    Kinetra::FreePose(temporary->local, temporary->allocator);
    VORNA_DELETE(temporary, kMemTempAlloc);
    pose = SkinningPose{};
}

// Fills boneCount matrices, in world space or relative to the root bone. It owns its job data,
// which must come from kMemTempJobAlloc and must not be touched after the job has run.
void AnimatorSkinningPoseJob(void* userData)
{
    auto& data = *static_cast<AnimatorSkinningJobData*>(userData);
    Animator::SkinningPose pose = static_cast<Animator*>(data.animator)->GetSkinningPose(data.rootBone);
    if (pose.global == nullptr)
    {
        ErrorString("no animated pose. thread failure.");
        for (int32_t i = 0; i < data.boneCount; ++i)
            data.output[i].SetIdentity();
    }
    else if (data.worldSpace)
    {
        // A bone index beyond the pose falls back to node 0. Bind poses are not applied in world
        // space.
        for (int32_t i = 0; i < data.boneCount; ++i)
            data.output[i] = AffineToMatrix(pose.global->m_X.Get()[data.boneIndices[i] < pose.global->m_Count ? data.boneIndices[i] : 0]);
    }
    else
    {
        // For a unit quaternion the conjugate is the inverse. The root's translation is subtracted
        // before this rotation is applied: with the root at (1, 2, 3) and unrotated, a bone at (1,
        // 2, 5) ends up at (0, 0, 2).
        const Kinetra::float4& q = pose.rootRotation;
        Matrix4x4f inverseRotation;
        inverseRotation.SetTR(Vector3f(0, 0, 0), Quaternionf(-q.x, -q.y, -q.z, q.w));
        const Kinetra::AffineX& root = pose.global->m_X.Get()[data.rootBone];
        const Vector3f rootTranslation(root.m_Col[3].x, root.m_Col[3].y, root.m_Col[3].z);
        for (int32_t i = 0; i < data.boneCount; ++i)
        {
            const uint32_t node = data.boneIndices[i] < pose.global->m_Count ? data.boneIndices[i] : 0;
            Matrix4x4f bone = AffineToMatrix(pose.global->m_X.Get()[node]);
            bone.Get(0, 3) -= rootTranslation.x;
            bone.Get(1, 3) -= rootTranslation.y;
            bone.Get(2, 3) -= rootTranslation.z;
            Matrix4x4f relative;
            MultiplyMatrices3x4(inverseRotation, bone, relative);
            if (data.bindPoses != nullptr)
                MultiplyMatrices3x4(relative, data.bindPoses[i], data.output[i]);
            else
                data.output[i] = relative;
        }
    }
    Animator::ReleaseSkinningPose(pose);
    // The job gives up its reference only here, after the last read of the bind poses.
    if (data.bindPoseOwner != nullptr)
        data.bindPoseOwner->Release(kMemVertexData);
    VORNA_FREE(kMemTempJobAlloc, &data);
}
