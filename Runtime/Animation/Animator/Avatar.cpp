/*
 * Ties an avatar's skeleton data to its loading, checking and replacement, and tells users when it
 * changes. The data lies in blocks of m_Allocator and m_Avatar points into them, so replaced parts
 * keep their memory until the avatar is destroyed. CheckConsistency repairs the human node map
 * before validating the whole constant. AwakeFromLoad and CleanupBeforeDestroy send the message to
 * users, while SetConstant swaps the data without sending it or running the check.
 */
#include "Runtime/Animation/Animator/Avatar.h"

#include <type_traits>

#include "Runtime/Animation/Animator/AvatarTransfer.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Avatar, s_AvatarTransfer);

void InitializeAvatarClass()
{
    RegisterObjectTransferFunctions(Avatar::kClassID, &s_AvatarTransfer);
}

void CleanupAvatarClass()
{
    RegisterObjectTransferFunctions(Avatar::kClassID, nullptr);
}

// The allocator frees its blocks whole and runs no destructor.
static_assert(std::is_trivially_destructible_v<Kinetra::AvatarConstant>, "avatar constants are freed with their blocks");
}

IMPLEMENT_OBJECT_CLASS(Avatar, &InitializeAvatarClass, nullptr, &CleanupAvatarClass)

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Allocator(Kinetra::memory::ChainedAllocator::kDefaultBlockSize), m_Avatar(nullptr), m_AvatarSize(0),
      m_Users(*this)
{
}

Avatar::~Avatar() = default;

void Avatar::NotifyUsers()
{
    MessageData data;
    m_Users.NotifyAll(kOnDidModifyAvatar, data);
}

void Avatar::CleanupBeforeDestroy()
{
    // Users hear of it before the base class cleans up, while the constant and the user list are
    // still whole.
    NotifyUsers();
    Super::CleanupBeforeDestroy();
}

void Avatar::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // The base class finishes its own load work first, so users that react to the message find a
    // loaded avatar.
    Super::AwakeFromLoad(mode);
    NotifyUsers();
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Avatar == nullptr)
        return;
    Kinetra::AvatarConstant& constant = *m_Avatar;
    const Kinetra::Human* human = constant.m_Human.Get();
    const Kinetra::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    const Kinetra::Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    // Only the length is compared here: a stored map of 20 entries for a human skeleton of 25
    // nodes is replaced by one of 25, while a map of the right length keeps its contents.
    if (humanSkeleton != nullptr && humanSkeleton->m_Count != constant.m_HumanSkeletonIndexCount)
    {
        // The old array stays in the allocator, which frees everything at once.
        const uint32_t count = humanSkeleton->m_Count;
        int32_t* map = Kinetra::NewBlobElements<int32_t>(m_Allocator, count);
        constant.m_HumanSkeletonIndexArray.Set(map);
        // Pointer and count change together, so a failed allocation leaves an empty map and not a
        // count without an array.
        constant.m_HumanSkeletonIndexCount = map != nullptr ? count : 0;
        // Without an avatar skeleton there is nothing to map to, and every entry becomes -1.
        if (map != nullptr && avatarSkeleton != nullptr)
            Kinetra::MapSkeletonNodes(map, *humanSkeleton, *avatarSkeleton);
        else
            for (uint32_t i = 0; map != nullptr && i < count; ++i)
                map[i] = -1;
    }
    // This must follow the rebuild, so that the new map is what gets checked.
    Kinetra::AcceptReadAvatarConstant(constant, GetName());
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && Kinetra::IsHumanoid(*m_Avatar);
}

bool Avatar::SetConstant(const Kinetra::AvatarConstant& source, const PathTable& paths)
{
    // A write and a read of the blob copy every part into this avatar's allocator.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(const_cast<Kinetra::AvatarConstant&>(source), "AvatarConstant");
    if (!write.GetWriter().CompleteWriting())
        return false;
    // The new constant stays local until it has been read. A failed write or allocation returns
    // false with the earlier constant, size and path table untouched.
    Kinetra::AvatarConstant* constant = Kinetra::NewBlobElements<Kinetra::AvatarConstant>(m_Allocator, 1);
    if (constant == nullptr)
        return false;
    MemoryCacheReader stream(bytes.data(), bytes.size());
    BinaryReadTransfer read(0, kMemTempAlloc);
    // The read takes memory for the constant's parts from this allocator, so it is set before
    // TransferRoot.
    read.SetUserData(&m_Allocator);
    read.GetReader().InitRead(stream, 0, bytes.size());
    read.TransferRoot(*constant, "AvatarConstant");
    m_Avatar = constant;
    // The size is that of the written bytes; Transfer stores it, and a later load reserves memory
    // by it.
    m_AvatarSize = uint32_t(bytes.size());
    m_TOS = paths;
    return true;
}
