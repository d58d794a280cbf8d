// The peer over one UDP socket. A receive thread owns the socket's input: it answers connect
// requests and pings, acknowledges and orders reliable messages, resends what was not acknowledged
// and queues packets for Receive. Reliable messages are numbered per connection and delivered in
// order (at most kMaxHeldPackets wait for a gap); unreliable sequenced ones drop when older than the
// newest seen. With the occasional ping on, connected systems hear a heartbeat every second and
// one silent for ten seconds is lost. Malformed datagrams are dropped with a log line naming the
// sender, written by the next receive on the caller's thread (engine logging stays off the
// receive thread).
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/RakNet/RakPeerInterface.h"

namespace RakNet
{
class UdpPeer : public RakPeerInterface
{
public:
    static constexpr size_t kMaxHeldPackets = 256;
    static constexpr uint64_t kResendMs = 100;
    static constexpr uint64_t kTimeoutMs = 10000;
    static constexpr uint64_t kHeartbeatMs = 1000;

    UdpPeer();
    ~UdpPeer() override;

    bool Startup(uint16_t maxConnections, int32_t threadSleepMs, uint16_t localPort, int32_t threadPriority,
                 const char* bindHost) override;
    void Shutdown(uint32_t blockDurationMs, uint8_t orderingChannel, PacketPriority priority) override;
    bool IsActive() const override { return m_Socket >= 0; }
    bool Connect(const char* host, uint16_t port, const char* password, int32_t passwordLength,
                 uint32_t connectionAttempts, uint32_t attemptIntervalMs) override;
    bool IsConnected(const SystemAddress& address, bool includeInProgress, bool includeDisconnecting) override;
    void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification, uint8_t orderingChannel,
                         PacketPriority priority) override;
    void Ping(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections) override;
    bool Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability, uint8_t channel,
              const SystemAddress& target, bool broadcast) override;
    void RegisterAsRemoteProcedureCall(const char* name, RPCHandler handler, void* recipient) override;
    bool RPC(const char* name, const BitStream* arguments, PacketPriority priority, PacketReliability reliability,
             uint8_t channel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp) override;
    bool RPCThroughProxy(const char* name, const BitStream* arguments, PacketPriority priority,
                         PacketReliability reliability, uint8_t channel, const SystemAddress& proxy,
                         const SystemAddress& finalTarget, const uint64_t* timestamp) override;
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender) override;
    Packet* Receive() override;
    Packet* ReceiveIgnoreRPC() override;
    void DeallocatePacket(Packet* packet) override;
    SystemAddress GetInternalID() const override;
    SystemAddress GetExternalID(const SystemAddress& target) const override;
    RakNetGUID GetGuidFromSystemAddress(const SystemAddress& address) const override;
    RakNetGUID GetMyGUID() const override { return m_Guid; }
    void SetIncomingPassword(const char* password, int32_t length) override;
    void GetIncomingPassword(char* password, int32_t* length) override;
    void DisableSecurity() override {}
    void SetOccasionalPing(bool doPing) override { m_OccasionalPing = doPing; }
    void SetMaximumIncomingConnections(uint16_t count) override { m_MaxIncoming = count; }
    uint16_t NumberOfConnections() const override;
    uint16_t GetMaximumNumberOfPeers() const override { return m_MaxConnections; }
    void AttachPlugin(PluginInterface* plugin) override;
    void DetachPlugin(PluginInterface* plugin) override;

    // Datagrams dropped as malformed are named in a log line when this is at least 1.
    void SetLogLevel(int32_t level) { m_LogLevel = level; }
    // One datagram handled as the receive thread handles those it reads (the fuzz target's way in).
    void DeliverDatagram(const uint8_t* data, size_t length, const SystemAddress& sender);

private:
    struct Outgoing
    {
        std::vector<uint8_t> datagram;
        uint64_t firstSent = 0;
        uint64_t lastSent = 0;
    };
    struct Connection
    {
        SystemAddress address;
        RakNetGUID guid;
        bool connected = false;
        bool incoming = false;
        // A pending outgoing request.
        std::string password;
        uint32_t attemptsLeft = 0;
        uint32_t attemptIntervalMs = 0;
        uint64_t nextAttempt = 0;
        // Delivery state.
        uint32_t nextReliable = 0;
        uint32_t nextSequenced = 0;
        std::map<uint32_t, Outgoing> unacknowledged;
        uint32_t expectedReliable = 0;
        std::map<uint32_t, std::vector<uint8_t>> held;
        bool anySequenced = false;
        uint32_t lastSequenced = 0;
        uint64_t lastHeard = 0;
        uint64_t lastSent = 0;
        SystemAddress externalAddress;
    };

    void Run();
    void HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& sender);
    void HandleConnectRequest(class BitStream& in, const SystemAddress& sender);
    void HandleConnectReply(class BitStream& in, const SystemAddress& sender);
    void HandleData(class BitStream& in, Connection& connection);
    void Tick(uint64_t now);
    void SendDatagram(const std::vector<uint8_t>& datagram, const SystemAddress& target);
    void SendControl(uint8_t kind, const SystemAddress& target);
    bool SendLocked(const uint8_t* payload, size_t length, PacketReliability reliability, Connection& connection);
    void QueuePacket(const uint8_t* data, size_t length, const SystemAddress& sender, const RakNetGUID& guid);
    void QueueEvent(uint8_t id, const SystemAddress& sender, const RakNetGUID& guid);
    void DropMalformed(const SystemAddress& sender, const char* why);
    Connection* FindConnection(const SystemAddress& address);
    const Connection* FindConnection(const SystemAddress& address) const;
    Packet* ReceiveNext(bool handleRPCs);

    int m_Socket = -1;
    uint16_t m_LocalPort = 0;
    uint16_t m_MaxConnections = 0;
    // Set from the caller's thread, read by the receive thread.
    std::atomic<uint16_t> m_MaxIncoming{0};
    RakNetGUID m_Guid;
    std::string m_IncomingPassword;
    std::atomic<bool> m_OccasionalPing{false};
    std::atomic<int32_t> m_LogLevel{0};
    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
    mutable std::mutex m_Mutex;
    std::vector<Connection> m_Connections;
    std::deque<Packet*> m_Received;
    struct Registration
    {
        RPCHandler handler = nullptr;
        void* recipient = nullptr;
    };
    std::map<std::string, Registration> m_RPCs;
    std::vector<PluginInterface*> m_Plugins;
    std::string m_RPCError;
    // Log lines of the receive thread, written by the next receive.
    std::vector<std::string> m_PendingLines;
};
}
