/*
 * Records each request while attached to a peer, and refuses it when detached.
 */
#include "Platform/RakNet/InProcessPlugins.h"

namespace RakNet
{
bool InProcessNatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (GetPeer() == nullptr)
        return false;
    requests.push_back({target, facilitator});
    return true;
}
}
