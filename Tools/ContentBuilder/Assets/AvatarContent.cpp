#include "Tools/ContentBuilder/Assets/AvatarContent.h"

#include <iterator>

#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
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
