// The asset behind an animator's skeleton: an AvatarConstant (skeleton with reference and
// default poses, node name IDs, the optional human with its node maps, root-motion settings)
// kept in the avatar's own chained allocator, the transform path behind each path hash, and the
// animators that use it, which learn when it is loaded again or goes away.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/ObjectLinkList.h"
#include "Runtime/Utilities/EngineString.h"

namespace Kinetra
{
struct AvatarConstant;
}

class Avatar : public NamedObject
{
    DECLARE_OBJECT_CLASS(Avatar, NamedObject, 90)
public:
    using PathTable = std::map<uint32_t, core::string>;

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    // Both tell the users "OnDidModifyAvatar" (they drop their bindings).
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // A human map shorter or longer than the human skeleton is rebuilt by node IDs; then the
    // constant's maps and indices are checked (a failing one loses its human and root motion).
    void CheckConsistency() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Kinetra::AvatarConstant* GetConstant() const { return m_Avatar; }
    // The constant has a human whose skeleton has nodes.
    bool IsHuman() const;
    const PathTable& GetPathTable() const { return m_TOS; }
    uint32_t GetConstantSize() const { return m_AvatarSize; }
    ObjectLinkList& GetUsers() { return m_Users; }

    // Replaces the constant by a copy of source made in the avatar's own memory (the earlier
    // one stays until the avatar goes), and the path table; for code that builds avatars.
    bool SetConstant(const Kinetra::AvatarConstant& source, const PathTable& paths);

private:
    void NotifyUsers();

    Kinetra::memory::ChainedAllocator m_Allocator;
    Kinetra::AvatarConstant* m_Avatar;
    PathTable m_TOS;
    uint32_t m_AvatarSize;
    ObjectLinkList m_Users;
};

inline const Kinetra::AvatarConstant* GetAvatarConstant(const Avatar* avatar)
{
    return avatar != nullptr ? avatar->GetConstant() : nullptr;
}
