// Plug-ins a peer carries. The NAT punch-through client, the NAT type detection client and the
// lightweight database client are interfaces; InProcessPlugins.h holds fakes that answer locally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct DatabaseCell
{
    std::string name;
    std::string value;
};

class LightweightDatabaseClient : public PluginInterface
{
public:
    virtual void UpdateRow(const char* table, const char* password, const std::vector<DatabaseCell>& cells,
                           const SystemAddress& server) = 0;
    virtual void RemoveRow(const char* table, const char* password, uint32_t rowId, const SystemAddress& server) = 0;
    virtual void QueryTable(const char* table, const char* password, const SystemAddress& server) = 0;
};
}
