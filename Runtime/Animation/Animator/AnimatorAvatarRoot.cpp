// Where an avatar's skeleton starts in the animator's hierarchy: the transform below which the
// most skeleton nodes are found by their path hashes (or, without a hierarchy, whose direct
// children carry the most node names).
#include <cstring>
#include <vector>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// The running CRC of the child's path: "/" and the name after the parent's path, the name alone
// at the top.
uint32_t ChildPathCRC(uint32_t parentCRC, Transform& child)
{
    const char* name = child.GetGameObject().GetName();
    uint32_t crc = parentCRC;
    if (crc != CRC32Begin())
        crc = CRC32Update(crc, "/", 1);
    return CRC32Update(crc, name, std::strlen(name));
}

void CollectDepthFirst(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectDepthFirst(transform.GetChild(i), out);
}
}

int32_t Animator::CountSkeletonMatches(Transform& transform, const Kinetra::Skeleton& skeleton, int32_t parentNode, uint32_t pathCRC)
{
    int32_t matches = 0;
    const size_t children = transform.GetChildrenCount();
    for (uint32_t j = uint32_t(parentNode < 0 ? 0 : parentNode); j < skeleton.m_Count && children > 0; ++j)
    {
        if (skeleton.m_Node.Get()[j].m_ParentId != parentNode)
            continue;
        // The children are tried in rotation from the number of matches found at this level.
        for (size_t tried = 0; tried < children; ++tried)
        {
            Transform& child = transform.GetChild((size_t(matches) + tried) % children);
            const uint32_t crc = ChildPathCRC(pathCRC, child);
            if (CRC32Finish(crc) != skeleton.m_ID.Get()[j])
                continue;
            matches += 1 + CountSkeletonMatches(child, skeleton, int32_t(j), crc);
            break;
        }
    }
    return matches;
}

Transform* Animator::FindBestAvatarRoot(const Kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount, Transform& start,
                                        bool hasHierarchy)
{
    std::vector<Transform*> candidates;
    CollectDepthFirst(start, candidates);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t c = 0; c < candidates.size(); ++c)
    {
        if (bestScore >= int32_t(candidates.size() - c))
            break;
        Transform& candidate = *candidates[c];
        int32_t score = 0;
        if (hasHierarchy)
            score = CountSkeletonMatches(candidate, skeleton, 0, CRC32Begin());
        else
            for (size_t i = 0; i < candidate.GetChildrenCount(); ++i)
            {
                const char* name = candidate.GetChild(i).GetGameObject().GetName();
                const uint32_t hash = ComputeCRC32(name, std::strlen(name));
                for (uint32_t n = 0; n < nameIDCount; ++n)
                    score += nameIDs[n] == hash ? 1 : 0;
            }
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
    }
    return best;
}
