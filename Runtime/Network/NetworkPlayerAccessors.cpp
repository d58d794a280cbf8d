/*
 * Answers script queries about network players by forwarding each one to the network manager. The
 * manager is fetched anew on each call and no pointer or result is kept, so the functions may be
 * called before a manager exists or after it has gone. Functions with a player parameter hand it
 * on unchecked, so judging the index is left to the manager.
 */
#include "Runtime/Network/NetworkPlayerAccessors.h"

#include "Runtime/Network/NetworkManager.h"

std::string NetworkPlayerIPAddress(int32_t player)
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetIPAddress(player) : std::string();
}

int32_t NetworkPlayerPort(int32_t player)
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetPort(player) : 0;
}

std::string NetworkPlayerExternalIP()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetExternalIP() : std::string();
}

int32_t NetworkPlayerExternalPort()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetExternalPort() : 0;
}

int32_t NetworkPlayerLocalPort()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetLocalPort() : 0;
}

int32_t NetworkPlayerIndex()
{
    NetworkManager* manager = GetNetworkManager();
    // Without a manager the result equals player ID 0, so a caller cannot tell the two apart by
    // this value.
    return manager != nullptr ? manager->GetPlayerID() : 0;
}

std::string NetworkPlayerGUID(int32_t player)
{
    NetworkManager* manager = GetNetworkManager();
    // The fallback is a one-character text, so a test for an empty string does not catch a missing
    // manager.
    return manager != nullptr ? manager->GetGUID(player) : std::string("0");
}

std::string NetworkPlayerLocalGUID()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetLocalGUID() : std::string("0");
}
