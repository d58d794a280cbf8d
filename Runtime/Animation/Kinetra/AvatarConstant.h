// The constant behind an avatar: its skeleton with the reference and default poses, an
// identifier per node, an optional human with the node maps between the human skeleton and
// the avatar skeleton, and the node that carries root motion with a skeleton of its own for
// the root-motion pass. Shared read-only by every animator that plays the avatar.
#pragma once

#include "Runtime/Animation/Kinetra/Human.h"

namespace Kinetra
{
struct AvatarConstant;
// Fills what older data lacks: the reverse human map, and from the oldest data also the
// root-motion skeleton, its pose and map (a copy of the avatar's, mapped one to one).
void UpgradeAvatarConstant(AvatarConstant& constant, bool beforeRootMotionSkeleton, memory::Allocator* allocator);

struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A blob holds no object references.
        if (transfer.IsRemapPPtrTransfer())
            return;
        transfer.SetVersion(3);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        TransferBlobArray(transfer, m_SkeletonNameIDCount, m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        TransferBlobArray(transfer, m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        TransferBlobArray(transfer, m_HumanSkeletonReverseIndexCount, m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        TransferBlobArray(transfer, m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
        if (transfer.IsVersionSmallerOrEqual(2))
            UpgradeAvatarConstant(*this, transfer.IsVersionSmallerOrEqual(1), GetTransferAllocator(transfer));
    }
};

static_assert(sizeof(AvatarConstant) == 176 && alignof(AvatarConstant) == 16, "the avatar constant is 176 bytes");

// True for a human whose skeleton has nodes.
bool IsHumanoid(const AvatarConstant& constant);

// The parts are not copied: the constant points at them where they live and stays valid only
// while they do. A human gets the two human maps; otherwise a root-motion bone gets the map
// of the root-motion skeleton. Null when the allocator hands back nothing.
AvatarConstant* NewAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose, Human* human,
                                  Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex, const xform& rootMotionX,
                                  memory::Allocator& allocator);
// Frees the three maps the constructor made and the constant; null is accepted.
void FreeAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);
void RegisterAvatarConstantRenames();

// Read constants are indexed through their maps, poses and root-motion bone without further
// checks: a map whose length or entries do not fit the skeletons, a human or root-motion pose
// whose length is not its skeleton's, or a root-motion bone outside the avatar skeleton, costs
// the constant its human and root-motion parts (a generic avatar); a reference or default pose
// whose length is not the avatar skeleton's costs it its skeleton too. One error names the
// owner. False when anything was dropped.
bool AcceptReadAvatarConstant(AvatarConstant& constant, const char* ownerName);
}
