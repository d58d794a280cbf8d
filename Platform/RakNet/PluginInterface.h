// Plug-ins a peer carries. The NAT punch-through client and the NAT type detection client are
// interfaces (InProcessPlugins.h holds fakes that answer locally); the database client is in
// LightweightDatabase.h.
#pragma once

#include <cstdint>

#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class RakPeerInterface;

class PluginInterface
{
public:
    virtual ~PluginInterface() = default;
    virtual void OnAttach(RakPeerInterface* peer) { m_Peer = peer; }
    virtual void OnDetach() { m_Peer = nullptr; }
    RakPeerInterface* GetPeer() const { return m_Peer; }

private:
    RakPeerInterface* m_Peer = nullptr;
};

class NatPunchthroughClient : public PluginInterface
{
public:
    // Asks the facilitator to open a route to the target; results arrive as ID_NAT_… packets.
    virtual bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator) = 0;
};

class NatTypeDetectionClient : public PluginInterface
{
public:
    virtual void DetectNATType(const SystemAddress& server) = 0;
};
}
