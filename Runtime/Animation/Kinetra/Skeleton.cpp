/*
 * Checks a skeleton after reading, so that later passes can run once over the nodes in index order
 * and index the axes array directly.
 */
#include "Runtime/Animation/Kinetra/Skeleton.h"

#include <string>

#include "Runtime/Utilities/Logging.h"

namespace Kinetra
{
const char* FindSkeletonFault(const Skeleton& skeleton)
{
    const Node* nodes = skeleton.m_Node.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        // A second root is refused too: −1 is valid only at index 0.
        if (i == 0 ? nodes[i].m_ParentId != -1 : (nodes[i].m_ParentId < 0 || uint32_t(nodes[i].m_ParentId) >= i))
            return i == 0 ? "its first node has a parent" : "a node's parent does not come before it";
        if (nodes[i].m_AxesId < -1 || (nodes[i].m_AxesId >= 0 && uint32_t(nodes[i].m_AxesId) >= skeleton.m_AxesCount))
            return "a node's axes index lies outside the axes array";
    }
    return nullptr;
}

bool AcceptReadSkeleton(Skeleton& skeleton, uint32_t storedIDCount)
{
    const char* fault = storedIDCount != skeleton.m_Count ? "its identifier count differs from its node count" : FindSkeletonFault(skeleton);
    if (fault == nullptr)
        return true;
    ErrorString((std::string("A stored skeleton is rejected: ") + fault + "; it is treated as absent.").c_str());
    // With no nodes left nothing refers to the axes, so their array and count may stay.
    skeleton.m_Count = 0;
    skeleton.m_Node.Set(nullptr);
    skeleton.m_ID.Set(nullptr);
    return false;
}
}
