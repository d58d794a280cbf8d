// Shared fixtures of the multiplayer tests: the object model with the network classes, a
// component that journals the network messages every game object receives, a recording peer that
// stands in for the UDP one, and managers made in their context slot.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/UdpPeer.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkManager.h"

class GameObject;
struct DelayedCallTimeSource;

// Journals "Message" or "Message value" for each network message its game object receives.
class NetworkJournal : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(NetworkJournal, Vorna::Component, 326)
public:
    NetworkJournal(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
};

// What the journal components heard since the last take, emptied by taking.
std::vector<std::string> TakeHeardMessages();

// The arguments of a call that instantiates the prefab of guid in group, as a peer sends them:
// the whole object at position with the identity rotation, then the count of view IDs and the IDs
// given (fewer than the count make a short call).
RakNet::BitStream InstantiateCallArguments(int32_t group, NetworkAssetGUID guid, Vector3f position, int32_t count,
                                           std::vector<NetworkViewID> ids);

// A peer that records what is sent and hands out the packets a test queues. RPC names are
// registered with, and RPC packets handled by, a UDP peer that never starts.
class RecordingPeer : public RakNet::RakPeerInterface
{
public:
    struct Sent
    {
        std::vector<uint8_t> bytes;
        RakNet::SystemAddress target;
        RakNet::PacketReliability reliability = RakNet::RELIABLE_ORDERED;
    };
    struct SentRPC
    {
        std::string name;
        RakNet::SystemAddress target;
        bool throughProxy = false;
        RakNet::SystemAddress finalTarget;
        bool hasTimestamp = false;
        RakNet::BitStream arguments;
    };
    struct ConnectCall
    {
        std::string host;
        uint16_t port = 0;
        std::string password;
    };

    static RakNet::SystemAddress kOwnAddress;

    bool Startup(uint16_t, int32_t, uint16_t, int32_t, const char*) override { return active = true; }
    void Shutdown(uint32_t, uint8_t, RakNet::PacketPriority) override { active = false; }
    bool IsActive() const override { return active; }
    bool Connect(const char* host, uint16_t port, const char* password, int32_t length, uint32_t, uint32_t) override;
    bool IsConnected(const RakNet::SystemAddress&, bool, bool) override { return false; }
    void CloseConnection(const RakNet::SystemAddress& target, bool, uint8_t, RakNet::PacketPriority) override
    {
        closed.push_back(target);
    }
    void Ping(const char*, uint16_t, bool) override {}
    bool Send(const RakNet::BitStream* stream, RakNet::PacketPriority, RakNet::PacketReliability reliability, uint8_t,
              const RakNet::SystemAddress& target, bool) override;
    void RegisterAsRemoteProcedureCall(const char* name, RakNet::RPCHandler handler, void* recipient) override
    {
        m_RPCs.RegisterAsRemoteProcedureCall(name, handler, recipient);
    }
    bool RPC(const char* name, const RakNet::BitStream* arguments, RakNet::PacketPriority, RakNet::PacketReliability, uint8_t,
             const RakNet::SystemAddress& target, bool, const uint64_t* timestamp) override;
    bool RPCThroughProxy(const char* name, const RakNet::BitStream*, RakNet::PacketPriority, RakNet::PacketReliability,
                         uint8_t, const RakNet::SystemAddress& proxy, const RakNet::SystemAddress& finalTarget,
                         const uint64_t* timestamp) override;
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const RakNet::SystemAddress& sender) override
    {
        return m_RPCs.HandleRPCPacket(data, length, sender);
    }
    RakNet::Packet* Receive() override { return ReceiveIgnoreRPC(); }
    RakNet::Packet* ReceiveIgnoreRPC() override;
    void DeallocatePacket(RakNet::Packet* packet) override;
    RakNet::SystemAddress GetInternalID() const override { return kOwnAddress; }
    RakNet::SystemAddress GetExternalID(const RakNet::SystemAddress&) const override { return kOwnAddress; }
    RakNet::RakNetGUID GetGuidFromSystemAddress(const RakNet::SystemAddress&) const override { return RakNet::RakNetGUID{99, 0}; }
    RakNet::RakNetGUID GetMyGUID() const override { return RakNet::RakNetGUID{1234, 0}; }
    void SetIncomingPassword(const char*, int32_t) override {}
    void GetIncomingPassword(char*, int32_t* length) override { *length = 0; }
    void DisableSecurity() override {}
    void SetOccasionalPing(bool) override {}
    void SetMaximumIncomingConnections(uint16_t) override {}
    uint16_t NumberOfConnections() const override { return 0; }
    uint16_t GetMaximumNumberOfPeers() const override { return 0; }
    void AttachPlugin(RakNet::PluginInterface*) override {}
    void DetachPlugin(RakNet::PluginInterface*) override {}

    // A packet from sender with these bytes, handed out by the next receive.
    void Queue(std::vector<uint8_t> bytes, const RakNet::SystemAddress& sender, uint64_t guid = 7);
    size_t QueuedCount() const { return m_Queue.size(); }

    bool active = false;
    bool sendsSucceed = true;
    std::vector<Sent> sent;
    std::vector<SentRPC> rpcs;
    std::vector<ConnectCall> connects;
    std::vector<RakNet::SystemAddress> closed;

private:
    RakNet::UdpPeer m_RPCs;
    std::deque<RakNet::Packet*> m_Queue;
};

// A network manager in slot 13 whose peer is a recording peer; freed with the fixture.
class RecordedManager
{
public:
    RecordedManager();
    ~RecordedManager();
    // Starts a server of four connections that two players' init requests reach in one frame
    // update; the number of players it then has.
    size_t ServeTwoPlayers(const RakNet::SystemAddress& first, const RakNet::SystemAddress& second);
    NetworkManager& manager;
    RecordingPeer& peer;
};

// A manager with the UDP peer (not in any slot until Activate), deleted at the end.
class UdpManager
{
public:
    UdpManager();
    ~UdpManager();
    // Puts the manager in slot 13: the views it creates or finds are its own.
    NetworkManager& Activate();
    // Activates and runs the frame update once.
    void Update();
    NetworkManager& manager;
};

RakNet::SystemAddress Address(const char* host, uint16_t port);
// The bytes a stream holds.
inline std::vector<uint8_t> StreamBytes(const RakNet::BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
// Every active game object hears the messages through this one.
GameObject& MakeJournalObject();
// The delayed calls' clock, advanced by RunDelayedCalls.
const DelayedCallTimeSource& NetworkTestTimeSource();
// Runs queued destructions and delayed calls.
void RunDelayedCalls();
