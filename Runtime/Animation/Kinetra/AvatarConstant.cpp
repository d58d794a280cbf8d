/*
 * Builds, upgrades, checks and frees the shared constant of an avatar, with the aim that its index
 * maps and poses fit the skeletons they run over. A constant made at run time gets its maps in
 * NewAvatarConstant. One that is read is filled from its fields and, when the data is old,
 * completed by UpgradeAvatarConstant; AcceptReadAvatarConstant then has to pass over it before its
 * maps are followed. The Find functions report the first fault as text, and which of them found it
 * decides how much of the constant is cleared. In the maps and in the root-motion bone −1 stands
 * for no node.
 */
#include "Runtime/Animation/Kinetra/AvatarConstant.h"

#include <string>

#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace Kinetra
{
namespace
{
// A null skeleton counts as one without nodes, so the fit checks below can compare lengths without
// a null test of their own.
uint32_t NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.IsNull() ? 0 : skeleton->m_Count;
}

// count zeroed ints, the array's count 0 when none could be had.
int32_t* NewIndexArray(uint32_t& count, OffsetPtr<int32_t>& array, uint32_t size, memory::Allocator& allocator)
{
    int32_t* indices = NewBlobElements<int32_t>(allocator, size);
    array.Set(indices);
    count = indices != nullptr ? size : 0;
    return indices;
}

// Both skeletons must be set and the human map already filled, since the reverse map is derived
// from it. The result runs over the avatar skeleton: with human node 0 on avatar node 2, entry 2
// of the reverse map leads back to 0.
void BuildReverseMap(AvatarConstant& constant, memory::Allocator& allocator)
{
    const Skeleton& human = *constant.m_Human->m_Skeleton;
    const Skeleton& avatar = *constant.m_AvatarSkeleton;
    if (int32_t* reverse = NewIndexArray(constant.m_HumanSkeletonReverseIndexCount, constant.m_HumanSkeletonReverseIndexArray,
                                         avatar.m_Count, allocator))
        InvertNodeMap(reverse, constant.m_HumanSkeletonIndexArray.Get(), human, avatar);
}

// A map cannot be followed when its length is not the node count of the skeleton it runs
// over or an entry other than −1 lies outside the skeleton it points into.
bool MapDoesNotFit(uint32_t count, const int32_t* map, uint32_t fromCount, uint32_t toCount)
{
    // The length is compared first, so the loop reads entries only from a map as long as its
    // skeleton. An empty map over an empty skeleton fits, and its pointer is not read.
    if (count != fromCount)
        return true;
    // With 5 nodes to point into, the entries 4, −1 and 0 pass while 5 or −2 fail. Two entries
    // with the same target are accepted.
    for (uint32_t i = 0; i < count; ++i)
        if (map[i] != -1 && (map[i] < 0 || uint32_t(map[i]) >= toCount))
            return true;
    return false;
}

// The animator reads a pose one transform per node of its skeleton. A pose stored without
// transforms is how a missing one is stored.
bool PoseDoesNotFit(const OffsetPtr<SkeletonPose>& pose, uint32_t nodeCount)
{
    // For a skeleton of 20 nodes a null pose and poses of 0 or 20 transforms pass, while 19 or 21
    // fail. Without a skeleton the node count is 0, so a pose that has transforms fails.
    return !pose.IsNull() && pose->m_Count != 0 && pose->m_Count != nodeCount;
}

// A pose read without transforms is none, as the readers of the poses know it.
void DropEmptyPose(OffsetPtr<SkeletonPose>& pose)
{
    // Only the pointer is cleared; the memory of the pose is not freed here.
    if (!pose.IsNull() && pose->m_Count == 0)
        pose.Set(nullptr);
}

// Faults of the avatar skeleton's own poses, which no part of the avatar can do without.
const char* FindAvatarPoseFault(const AvatarConstant& constant)
{
    // Kept apart from FindAvatarFault because a fault found here also costs the constant its
    // skeleton. The returned text completes the error sentence of AcceptReadAvatarConstant and is
    // a literal, so nobody has to free it.
    const uint32_t avatarCount = NodeCount(constant.m_AvatarSkeleton);
    if (PoseDoesNotFit(constant.m_AvatarSkeletonPose, avatarCount))
        return "its reference pose does not fit its skeleton";
    if (PoseDoesNotFit(constant.m_DefaultPose, avatarCount))
        return "its default pose does not fit its skeleton";
    return nullptr;
}

// With a count of 0 every index but −1 is outside.
bool IndexOutside(int32_t index, uint32_t count)
{
    return index != -1 && (index < 0 || uint32_t(index) >= count);
}

// The humanoid passes index the human skeleton and its colliders by these.
bool HumanIndicesDoNotFit(const Human& human)
{
    // The human skeleton must not be null here; FindAvatarFault calls this only after IsHumanoid
    // has said yes.
    const uint32_t nodeCount = human.m_Skeleton->m_Count;
    // A null collider array counts as no colliders whatever the stored count says, so each
    // collider index must then be −1.
    const uint32_t colliderCount = human.m_ColliderArray.IsNull() ? 0 : human.m_ColliderCount;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        if (IndexOutside(human.m_HumanBoneIndex[bone], nodeCount) || IndexOutside(human.m_ColliderIndex[bone], colliderCount))
            return true;
    // A human may lack either hand; the null test in the inner loop's condition skips it.
    for (const OffsetPtr<Hand>* hand : {&human.m_LeftHand, &human.m_RightHand})
        for (int32_t i = 0; !hand->IsNull() && i < kHandBoneCount; ++i)
            if (IndexOutside((*hand)->m_HandBoneIndex[i], nodeCount))
                return true;
    return false;
}

// The human parts are checked only for a humanoid, because the checks dereference the human and
// its skeleton. For a humanoid without an avatar skeleton the avatar count is 0: the human map may
// then hold nothing but −1, and the reverse map must be empty.
const char* FindAvatarFault(const AvatarConstant& constant)
{
    const uint32_t avatarCount = NodeCount(constant.m_AvatarSkeleton);
    if (IsHumanoid(constant))
    {
        const uint32_t humanCount = constant.m_Human->m_Skeleton->m_Count;
        if (HumanIndicesDoNotFit(*constant.m_Human))
            return "its human's bone, finger or collider indices do not fit it";
        if (PoseDoesNotFit(constant.m_Human->m_SkeletonPose, humanCount))
            return "its human's pose does not fit the human skeleton";
        if (MapDoesNotFit(constant.m_HumanSkeletonIndexCount, constant.m_HumanSkeletonIndexArray.Get(), humanCount, avatarCount))
            return "its human map does not fit its skeletons";
        if (MapDoesNotFit(constant.m_HumanSkeletonReverseIndexCount, constant.m_HumanSkeletonReverseIndexArray.Get(), avatarCount, humanCount))
            return "its reverse human map does not fit its skeletons";
    }
    // The bone is an index into the avatar skeleton, not into the root-motion skeleton.
    if (constant.m_RootMotionBoneIndex != -1 && (constant.m_RootMotionBoneIndex < 0 || uint32_t(constant.m_RootMotionBoneIndex) >= avatarCount))
        return "its root-motion bone lies outside the avatar skeleton";
    // A humanoid takes its root motion from the body and may carry no root-motion map.
    const uint32_t rootCount = NodeCount(constant.m_RootMotionSkeleton);
    // A generic avatar with a root-motion bone needs a map of full length: for a root-motion
    // skeleton of 5 nodes a count of 0 is a fault. A humanoid is checked only when its map has
    // entries.
    if ((constant.m_RootMotionSkeletonIndexCount != 0 || (!IsHumanoid(constant) && constant.m_RootMotionBoneIndex != -1)) &&
        MapDoesNotFit(constant.m_RootMotionSkeletonIndexCount, constant.m_RootMotionSkeletonIndexArray.Get(), rootCount, avatarCount))
        return "its root-motion map does not fit its skeletons";
    if (PoseDoesNotFit(constant.m_RootMotionSkeletonPose, rootCount))
        return "its root-motion pose does not fit its skeleton";
    return nullptr;
}

void InitAvatarConstantRenames(void*)
{
    RegisterAvatarConstantRenames();
}

// After the rename table's own start-up entry, which clears the whole table at shutdown.
InitCleanupPairRegistrar s_AvatarConstantRenamesRegistrar(InitAvatarConstantRenames, nullptr, 1);
}

bool IsHumanoid(const AvatarConstant& constant)
{
    return !constant.m_Human.IsNull() && NodeCount(constant.m_Human->m_Skeleton) > 0;
}

void UpgradeAvatarConstant(AvatarConstant& constant, bool beforeRootMotionSkeleton, memory::Allocator* allocator)
{
    // Without an allocator nothing can be built, and the constant stays as it was read.
    if (allocator == nullptr)
        return;
    const uint32_t avatarCount = NodeCount(constant.m_AvatarSkeleton);
    if (beforeRootMotionSkeleton && constant.m_RootMotionBoneIndex != -1 && avatarCount > 0)
    {
        const Skeleton& avatar = *constant.m_AvatarSkeleton;
        if (Skeleton* skeleton = NewSkeleton(avatar.m_Count, avatar.m_AxesCount, *allocator))
        {
            CopySkeletonData(avatar, *skeleton);
            constant.m_RootMotionSkeleton.Set(skeleton);
            // If no pose can be had, the pointer is null, which the fit check accepts as a missing
            // pose, and the map is still built.
            SkeletonPose* pose = NewPose(*skeleton, *allocator);
            if (pose != nullptr && !constant.m_AvatarSkeletonPose.IsNull())
                CopyPose(*constant.m_AvatarSkeletonPose, *pose);
            constant.m_RootMotionSkeletonPose.Set(pose);
            // The copy keeps the node order, so each node maps to its own index: three nodes give
            // 0, 1, 2.
            if (int32_t* map = NewIndexArray(constant.m_RootMotionSkeletonIndexCount, constant.m_RootMotionSkeletonIndexArray, avatarCount, *allocator))
                for (uint32_t i = 0; i < avatarCount; ++i)
                    map[i] = int32_t(i);
        }
    }
    // The reverse map is built from the human map, which must run over the human skeleton.
    if (IsHumanoid(constant) && avatarCount > 0 && constant.m_HumanSkeletonIndexCount == constant.m_Human->m_Skeleton->m_Count)
        BuildReverseMap(constant, *allocator);
}

AvatarConstant* NewAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose, Human* human,
                                  Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex, const xform& rootMotionX,
                                  memory::Allocator& allocator)
{
    AvatarConstant* constant = NewBlobElements<AvatarConstant>(allocator, 1);
    if (constant == nullptr)
        return nullptr;
    constant->m_AvatarSkeleton.Set(skeleton);
    constant->m_AvatarSkeletonPose.Set(skeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionX;
    // A human gets no root-motion map even when a root-motion skeleton is passed in, which
    // FindAvatarFault allows for a humanoid. When a map cannot be allocated its count is 0 and the
    // constant is still returned.
    if (human != nullptr)
    {
        const uint32_t humanCount = NodeCount(human->m_Skeleton);
        int32_t* map = NewIndexArray(constant->m_HumanSkeletonIndexCount, constant->m_HumanSkeletonIndexArray, humanCount, allocator);
        if (map != nullptr && skeleton != nullptr)
        {
            // The human map has to be filled first, because the reverse map is made by inverting
            // it.
            MapSkeletonNodes(map, *human->m_Skeleton, *skeleton);
            BuildReverseMap(*constant, allocator);
        }
        else if (map != nullptr)
        {
            // No avatar skeleton: no human node has a match.
            for (uint32_t i = 0; i < humanCount; ++i)
                map[i] = -1;
        }
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        // The map runs over the root-motion skeleton and points into the avatar skeleton, the
        // direction in which FindAvatarFault checks it.
        if (int32_t* map = NewIndexArray(constant->m_RootMotionSkeletonIndexCount, constant->m_RootMotionSkeletonIndexArray,
                                         rootMotionSkeleton->m_Count, allocator))
            MapSkeletonNodes(map, *rootMotionSkeleton, *skeleton);
    }
    return constant;
}

void FreeAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The skeletons, poses and human were passed in by the caller and are left alone. The constant
    // goes last, because the map pointers are read from it.
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.Get());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.Get());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.Get());
    allocator.Deallocate(constant);
}

void RegisterAvatarConstantRenames()
{
    // Data stored under the two shorter names is read into the present members. The renames are
    // tied to the type name, since Human has members with the same short names that must keep
    // them.
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

bool AcceptReadAvatarConstant(AvatarConstant& constant, const char* ownerName)
{
    // Empty poses go first, so that from here on a pose is either null or has transforms. Dropping
    // one is not a fault, and the result can still be true.
    DropEmptyPose(constant.m_AvatarSkeletonPose);
    DropEmptyPose(constant.m_DefaultPose);
    DropEmptyPose(constant.m_RootMotionSkeletonPose);
    if (!constant.m_Human.IsNull())
        DropEmptyPose(constant.m_Human->m_SkeletonPose);
    const char* poseFault = FindAvatarPoseFault(constant);
    // The second search is skipped when the first has found something, so the owner gets a single
    // error and the wider clearing wins.
    const char* fault = poseFault != nullptr ? poseFault : FindAvatarFault(constant);
    if (fault == nullptr)
        return true;
    ErrorString((std::string("The avatar of '") + (ownerName != nullptr ? ownerName : "") + "' cannot be played as stored: " + fault +
                 (poseFault != nullptr ? "; it is treated as an avatar without a skeleton." : "; it is treated as a generic avatar without root motion."))
                    .c_str());
    if (poseFault != nullptr)
    {
        constant.m_AvatarSkeleton.Set(nullptr);
        constant.m_AvatarSkeletonPose.Set(nullptr);
        constant.m_DefaultPose.Set(nullptr);
        // The name identifiers run one per node of the skeleton, so they go with it.
        constant.m_SkeletonNameIDCount = 0;
        constant.m_SkeletonNameIDArray.Set(nullptr);
    }
    // Cleared for both kinds of fault. Count and array are reset together, so that no count
    // outlives its array, and the missing bone is −1 because 0 is a valid node. The memory behind
    // the pointers is not freed here.
    constant.m_Human.Set(nullptr);
    constant.m_HumanSkeletonIndexCount = 0;
    constant.m_HumanSkeletonIndexArray.Set(nullptr);
    constant.m_HumanSkeletonReverseIndexCount = 0;
    constant.m_HumanSkeletonReverseIndexArray.Set(nullptr);
    constant.m_RootMotionBoneIndex = -1;
    constant.m_RootMotionSkeleton.Set(nullptr);
    constant.m_RootMotionSkeletonPose.Set(nullptr);
    constant.m_RootMotionSkeletonIndexCount = 0;
    constant.m_RootMotionSkeletonIndexArray.Set(nullptr);
    return false;
}
}
