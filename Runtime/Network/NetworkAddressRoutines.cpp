// The address routines the manager and the master-server client share: the default hosts and
// their resolution, and moving to a new NAT facilitator.
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/Logging.h"

NetworkDefaultHosts& GetNetworkDefaultHosts()
{
    static NetworkDefaultHosts s_Hosts;
    return s_Hosts;
}

bool ResolveDefaultAddress(RakNet::SystemAddress& address, const std::string& defaultHost, const char* errorText)
{
    if (address.binaryAddress != 0)
        return true;
    RakNet::SystemAddress resolved;
    if (defaultHost.empty() || !resolved.SetFromHost(defaultHost.c_str(), address.port))
    {
        ErrorString(errorText);
        return false;
    }
    address.binaryAddress = resolved.binaryAddress;
    return true;
}

void NetworkManager::ChangeFacilitator(const RakNet::SystemAddress& address)
{
    // Asked before the connection closes: a peer that used the old facilitator needs the new one.
    const bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress);
    m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, RakNet::LOW_PRIORITY);
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (!wasConnected)
        return;
    if (!m_Peer->Connect(address.ToString(false).c_str(), address.port, "", 0, kConnectAttempts, kConnectIntervalMs))
        ErrorString("Internal problem connecting to new facilitator address");
}
