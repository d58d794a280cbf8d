#include "Tools/ContentBuilder/Assets/AvatarContent.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/HumanNames.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

Avatar* MakeContentAvatar(const char* name, const Kinetra::Skeleton& skeleton, const Kinetra::SkeletonPose& pose, const Kinetra::Human* human,
                          const std::vector<core::string>& paths)
{
    if (paths.size() != skeleton.m_Count || pose.m_Count != skeleton.m_Count)
    {
        ErrorString(FormatString("The avatar '%s' needs one path and one pose element per skeleton node.", name).c_str());
        return nullptr;
    }
    // The parts the constant points at live here until the avatar has copied them.
    Kinetra::memory::ChainedAllocator scratch;
    auto* names = Kinetra::NewBlobElements<uint32_t>(scratch, paths.size());
    Avatar::PathTable table;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        names[i] = ComputeCRC32(paths[i].c_str(), paths[i].size());
        table.emplace(names[i], paths[i]);
    }
    Kinetra::AvatarConstant* constant = Kinetra::NewAvatarConstant(const_cast<Kinetra::Skeleton*>(&skeleton), const_cast<Kinetra::SkeletonPose*>(&pose),
                                                                   const_cast<Kinetra::SkeletonPose*>(&pose), const_cast<Kinetra::Human*>(human),
                                                                   nullptr, -1, Kinetra::xform(), scratch);
    if (constant == nullptr || (!paths.empty() && names == nullptr))
        return nullptr;
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = uint32_t(paths.size());
    Avatar& avatar = ProduceContentObject<Avatar>();
    avatar.SetName(name);
    if (!avatar.SetConstant(*constant, table))
    {
        ErrorString(FormatString("The avatar '%s' could not be built.", name).c_str());
        return nullptr;
    }
    return &avatar;
}

Avatar* MakeRiderRigAvatar()
{
    const uint32_t count = uint32_t(std::size(kRiderSkeleton));
    Kinetra::memory::ChainedAllocator allocator;
    Kinetra::Skeleton* skeleton = Kinetra::NewSkeleton(count, 0, allocator);
    Kinetra::SkeletonPose* pose = skeleton != nullptr ? Kinetra::NewPose(*skeleton, allocator) : nullptr;
    if (pose == nullptr)
        return nullptr;
    std::vector<core::string> paths(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RiderBone& bone = kRiderSkeleton[i];
        paths[i] = bone.parent < 0 ? core::string(GameNames::Recording::kTrackedObjects[i])
                                   : paths[size_t(bone.parent)] + "/" + GameNames::Recording::kTrackedObjects[i];
        skeleton->m_ID.Get()[i] = ComputeCRC32(paths[i].c_str(), paths[i].size());
        skeleton->m_Node.Get()[i].m_ParentId = bone.parent;
        pose->m_X.Get()[i].t = Kinetra::float3(bone.x, bone.y, bone.z);
    }
    return MakeContentAvatar("RiderRig", *skeleton, *pose, nullptr, paths);
}

// Bone order as the human's bones are numbered: hips, legs, spine, neck, head, shoulders, arms,
// hands, toes, eyes, jaw. Arms stretched sideways (left at −x), legs down with the knees a little
// ahead, so that the legs have a plane to bend in.
const HumanFigureBone kHumanFigureBones[24] = {
    {-1, 0.0f, 1.0f, 0.0f},    {0, -0.1f, 0.0f, 0.0f},   {0, 0.1f, 0.0f, 0.0f},   {1, 0.0f, -0.45f, 0.02f}, {2, 0.0f, -0.45f, 0.02f},
    {3, 0.0f, -0.45f, -0.02f}, {4, 0.0f, -0.45f, -0.02f},  {0, 0.0f, 0.1f, 0.0f},   {7, 0.0f, 0.2f, 0.0f},   {8, 0.0f, 0.2f, 0.0f},
    {9, 0.0f, 0.1f, 0.0f},     {8, -0.05f, 0.15f, 0.0f}, {8, 0.05f, 0.15f, 0.0f}, {11, -0.1f, 0.0f, 0.0f}, {12, 0.1f, 0.0f, 0.0f},
    {13, -0.3f, 0.0f, 0.0f},   {14, 0.3f, 0.0f, 0.0f},   {15, -0.25f, 0.0f, 0.0f}, {16, 0.25f, 0.0f, 0.0f}, {5, 0.0f, -0.05f, 0.1f},
    {6, 0.0f, -0.05f, 0.1f},   {10, -0.03f, 0.05f, 0.08f}, {10, 0.03f, 0.05f, 0.08f}, {10, 0.0f, -0.05f, 0.05f},
};
const float kHumanFigureWalkFootGoal[3] = {-0.1f, -0.8f, 0.3f};

namespace
{
// The turn that carries x onto the bone's direction: towards its first child, or on from its
// parent for a bone that ends a chain.
Kinetra::float4 AlongBone(int32_t bone)
{
    const HumanFigureBone* child = std::find_if(std::begin(kHumanFigureBones), std::end(kHumanFigureBones),
                                                [bone](const HumanFigureBone& b) { return b.parent == bone; });
    const HumanFigureBone& along = child != std::end(kHumanFigureBones) ? *child : kHumanFigureBones[bone];
    const Kinetra::float3 direction = Kinetra::Float3Normalize(Kinetra::float3(along.x, along.y, along.z));
    // The shortest arc has no axis for the opposite direction: a half turn about y.
    if (direction.x < -0.999f)
        return Kinetra::float4(0.0f, 1.0f, 0.0f, 0.0f);
    return Kinetra::ShortestArc(Kinetra::float3(1.0f, 0.0f, 0.0f), direction);
}

// The bone's transform path below the animated root.
core::string HumanFigureBonePath(int32_t bone)
{
    const int32_t parent = kHumanFigureBones[bone].parent;
    const core::string name(Kinetra::HumanBoneName(bone));
    return parent < 0 ? name : HumanFigureBonePath(parent) + "/" + name;
}
}

Avatar* MakeHumanFigureAvatar()
{
    constexpr uint32_t kBones = uint32_t(std::size(kHumanFigureBones));
    static_assert(kBones == uint32_t(Kinetra::kHumanBoneCount), "one entry per human bone");
    // Node 0 is the animated root itself (path hash 0); bone b is node b + 1.
    constexpr uint32_t kCount = kBones + 1;
    Kinetra::memory::ChainedAllocator allocator;
    Kinetra::Skeleton* skeleton = Kinetra::NewSkeleton(kCount, kCount - 2, allocator);
    Kinetra::SkeletonPose* pose = skeleton != nullptr ? Kinetra::NewPose(*skeleton, allocator) : nullptr;
    auto* human = Kinetra::NewBlobElements<Kinetra::Human>(allocator, 1);
    if (pose == nullptr || human == nullptr)
        return nullptr;
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(pose);
    human->m_FeetSpacing = 0.0f;
    std::vector<core::string> paths(kCount);
    Kinetra::Node* nodes = skeleton->m_Node.Get();
    for (uint32_t bone = 0; bone < kBones; ++bone)
    {
        const uint32_t node = bone + 1;
        const HumanFigureBone& rest = kHumanFigureBones[bone];
        paths[node] = HumanFigureBonePath(int32_t(bone));
        skeleton->m_ID.Get()[node] = ComputeCRC32(paths[node].c_str(), paths[node].size());
        nodes[node].m_ParentId = rest.parent < 0 ? 0 : rest.parent + 1;
        pose->m_X.Get()[node].t = Kinetra::float3(rest.x, rest.y, rest.z);
        human->m_HumanBoneIndex[bone] = int32_t(node);
        // The hips turn with the body root; every other bone has a symmetric range and its
        // joint frame's x along the bone, both ends of the frame alike, so its rest rotation is
        // its muscle pose 0 and its twist turns it about itself.
        if (bone == 0)
            continue;
        nodes[node].m_AxesId = int32_t(node - 2);
        Kinetra::Axes& axes = skeleton->m_AxesArray.Get()[node - 2];
        axes.m_PreQ = axes.m_PostQ = AlongBone(int32_t(bone));
        axes.m_Limit.m_Min = Kinetra::float3(-1.0f, -1.0f, -1.0f);
        axes.m_Limit.m_Max = Kinetra::float3(1.0f, 1.0f, 1.0f);
        // A foot goal names the sole a foot's length ahead of the ankle; the figure's feet have
        // no length, so their goals are where the ankles go.
        const bool foot = bone == Kinetra::kHumanBoneLeftFoot || bone == Kinetra::kHumanBoneRightFoot;
        axes.m_Length = foot ? 0.0f : 0.1f;
    }
    return MakeContentAvatar("HumanFigure", *skeleton, *pose, human, paths);
}

AnimationClip* MakeHumanFigureWalkClip()
{
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    clip.SetName("HumanFigureWalk");
    clip.m_WrapMode = 2;
    auto channel = [&clip](const char* name, float start, float end) {
        FloatCurve& record = clip.m_FloatCurves.emplace_back();
        record.classID = Animator::kClassID;
        record.attribute = name;
        record.curve.AddKey(Keyframe(0.0f, start));
        record.curve.AddKey(Keyframe(1.0f, end));
    };
    channel("RootT.x", 0.0f, 1.0f);
    channel("RootT.y", 1.0f, 1.0f);
    channel("RootT.z", 0.0f, 0.0f);
    channel("RootQ.w", 1.0f, 1.0f);
    channel("LeftFootT.x", kHumanFigureWalkFootGoal[0], kHumanFigureWalkFootGoal[0]);
    channel("LeftFootT.y", kHumanFigureWalkFootGoal[1], kHumanFigureWalkFootGoal[1]);
    channel("LeftFootT.z", kHumanFigureWalkFootGoal[2], kHumanFigureWalkFootGoal[2]);
    channel("LeftFootQ.w", 1.0f, 1.0f);
    // The right foot's goal mirrors the left's.
    channel("RightFootT.x", -kHumanFigureWalkFootGoal[0], -kHumanFigureWalkFootGoal[0]);
    channel("RightFootT.y", kHumanFigureWalkFootGoal[1], kHumanFigureWalkFootGoal[1]);
    channel("RightFootT.z", kHumanFigureWalkFootGoal[2], kHumanFigureWalkFootGoal[2]);
    channel("RightFootQ.w", 1.0f, 1.0f);
    if (!BakeGenericMuscleClip(clip))
    {
        ErrorString("The human figure's walk could not be baked.");
        return nullptr;
    }
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return &clip;
}
