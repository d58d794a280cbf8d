// The peer the multiplayer layer talks through: start and stop, connect and close, send bit streams
// with a priority and reliability, call remote procedures by name (directly or through a relay
// proxy), and take received packets. Made and destroyed by RakNetworkFactory.
#pragma once

#include <cstdint>

#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class BitStream;
class PluginInterface;

class RakPeerInterface
{
public:
    virtual ~RakPeerInterface() = default;

    // bindHost null: every local interface.
    virtual bool Startup(uint16_t maxConnections, int32_t threadSleepMs, uint16_t localPort, int32_t threadPriority,
                         const char* bindHost = nullptr) = 0;
    virtual void Shutdown(uint32_t blockDurationMs, uint8_t orderingChannel = 0,
                          PacketPriority priority = LOW_PRIORITY) = 0;
    virtual bool IsActive() const = 0;

    // True when the request is under way; the outcome arrives as a packet.
    virtual bool Connect(const char* host, uint16_t port, const char* password, int32_t passwordLength,
                         uint32_t connectionAttempts = 12, uint32_t attemptIntervalMs = 500) = 0;
    virtual bool IsConnected(const SystemAddress& address, bool includeInProgress = false,
                             bool includeDisconnecting = false) = 0;
    virtual void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                                 uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY) = 0;
    // Unconnected ping, answered by an ID_PONG packet.
    virtual void Ping(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections) = 0;

    // broadcast: every connected system but the target.
    virtual bool Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability, uint8_t channel,
                      const SystemAddress& target, bool broadcast) = 0;
    // recipient travels to the handler in RPCParameters::recipient.
    virtual void RegisterAsRemoteProcedureCall(const char* name, RPCHandler handler, void* recipient = nullptr) = 0;
    // timestamp null: none travels.
    virtual bool RPC(const char* name, const BitStream* arguments, PacketPriority priority, PacketReliability reliability,
                     uint8_t channel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp) = 0;
    // The same RPC wrapped with ID_RELAYED_RPC and the final target, sent to the proxy.
    virtual bool RPCThroughProxy(const char* name, const BitStream* arguments, PacketPriority priority,
                                 PacketReliability reliability, uint8_t channel, const SystemAddress& proxy,
                                 const SystemAddress& finalTarget, const uint64_t* timestamp) = 0;
    // Null or an error text (valid until the next call).
    virtual const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender) = 0;

    // Receive runs RPC packets through their handlers; ReceiveIgnoreRPC hands them out.
    virtual Packet* Receive() = 0;
    virtual Packet* ReceiveIgnoreRPC() = 0;
    virtual void DeallocatePacket(Packet* packet) = 0;

    virtual SystemAddress GetInternalID() const = 0;
    virtual SystemAddress GetExternalID(const SystemAddress& target) const = 0;
    virtual RakNetGUID GetGuidFromSystemAddress(const SystemAddress& address) const = 0;
    virtual RakNetGUID GetMyGUID() const = 0;
    virtual void SetIncomingPassword(const char* password, int32_t length) = 0;
    virtual void GetIncomingPassword(char* password, int32_t* length) = 0;
    virtual void DisableSecurity() = 0;
    virtual void SetOccasionalPing(bool doPing) = 0;
    virtual void SetMaximumIncomingConnections(uint16_t count) = 0;
    virtual uint16_t NumberOfConnections() const = 0;
    virtual uint16_t GetMaximumNumberOfPeers() const = 0;

    virtual void AttachPlugin(PluginInterface* plugin) = 0;
    virtual void DetachPlugin(PluginInterface* plugin) = 0;
};

// Makes the UDP peer, or what a test installed in its place.
class RakNetworkFactory
{
public:
    using PeerMaker = RakPeerInterface* (*)();
    static RakPeerInterface* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeerInterface* peer);
    // Null restores the UDP peer.
    static void SetPeerMaker(PeerMaker maker);
};
}
