/*
 * Runs a peer over one UDP socket, adding connections, acknowledged ordered delivery, pings and
 * RPC dispatch. Startup opens the socket and starts a thread in Run, which feeds datagrams to
 * HandleDatagram and lets Tick drive connect attempts, resends, heartbeats and time-outs. Results
 * are queued in m_Received as packets, which Receive and ReceiveIgnoreRPC hand out on the caller's
 * thread. m_Mutex guards the connections and the packet queue shared by both threads. The datagram
 * handlers, Tick and SendLocked expect it to be held, and as it is not recursive they must not
 * call public methods that lock it.
 */
#include "Platform/RakNet/UdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RPCPacket.h"
#include "Platform/RakNet/UdpPeerDatagrams.h"
#include "Runtime/Utilities/Logging.h"

namespace RakNet
{
namespace
{
// The largest UDP payload over IPv4: 65535 less a 20-byte IP header and an 8-byte UDP header.
constexpr size_t kMaxDatagram = 65507;

sockaddr_in ToSockaddr(const SystemAddress& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = address.binaryAddress;
    out.sin_port = htons(address.port);
    return out;
}

// Makes an owned copy, so a reliable datagram can outlive the stream it was built in and be sent
// again.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

uint64_t RandomGuid()
{
    std::random_device device;
    uint64_t value = (uint64_t(device()) << 32) | device();
    // All ones is the value of kUnassignedGUID, so a peer must not get it as its own.
    return value == ~uint64_t(0) ? 1 : value;
}
}

UdpPeer::UdpPeer()
{
    m_Guid.g = RandomGuid();
}

UdpPeer::~UdpPeer()
{
    // The thread must be joined before the members it uses go away. Plug-ins are not owned: they
    // are told to detach but not deleted, so each must still exist here or have been detached
    // earlier.
    Shutdown(0, 0, LOW_PRIORITY);
    for (PluginInterface* plugin : m_Plugins)
        plugin->OnDetach();
}

bool UdpPeer::Startup(uint16_t maxConnections, int32_t, uint16_t localPort, int32_t, const char* bindHost)
{
    if (IsActive())
        return false;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(localPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // bindHost must be a dotted IPv4 address; names are not looked up here.
    if (bindHost != nullptr && inet_pton(AF_INET, bindHost, &local.sin_addr) != 1)
    {
        close(fd);
        return false;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
    {
        close(fd);
        return false;
    }
    // With localPort 0 the system picks the port, so the real one is read back for GetInternalID.
    socklen_t size = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    m_LocalPort = ntohs(local.sin_port);
    m_MaxConnections = maxConnections;
    m_Socket = fd;
    m_Running = true;
    // Started last, because Run uses m_Socket and m_Running at once.
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void UdpPeer::Shutdown(uint32_t blockDurationMs, uint8_t, PacketPriority)
{
    if (!IsActive())
        return;
    // Let outstanding reliable messages be acknowledged before the notices go out.
    uint64_t deadline = GetTime() + blockDurationMs;
    // Waits in short steps with the mutex free between them, so the receive thread can take in
    // acknowledgements. A blockDurationMs of 0 skips the wait.
    while (GetTime() < deadline)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            bool pending = std::any_of(m_Connections.begin(), m_Connections.end(),
                                       [](const Connection& c) { return c.connected && !c.unacknowledged.empty(); });
            if (!pending)
                break;
        }
        RakSleep(1);
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const Connection& connection : m_Connections)
            if (connection.connected)
            {
                // Nothing acknowledges or resends a disconnect and the socket closes soon after,
                // so the second copy covers a lost first one.
                SendControl(kDisconnect, connection.address);
                SendControl(kDisconnect, connection.address);
            }
    }
    m_Running = false;
    // The join comes before close, so Run never polls a closed descriptor, and is made without
    // m_Mutex, which Run needs to finish its pass.
    m_Thread.join();
    close(m_Socket);
    m_Socket = -1;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Connections.clear();
    for (Packet* packet : m_Received)
        DeallocatePacket(packet);
    m_Received.clear();
}

bool UdpPeer::Connect(const char* host, uint16_t port, const char* password, int32_t passwordLength,
                      uint32_t connectionAttempts, uint32_t attemptIntervalMs)
{
    SystemAddress target;
    // The name is resolved before the lock is taken, since a slow lookup would otherwise stall the
    // receive thread.
    if (!IsActive() || host == nullptr || !target.SetFromHost(host, port) || connectionAttempts == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (FindConnection(target) != nullptr || m_Connections.size() >= m_MaxConnections)
        return false;
    Connection connection;
    connection.address = target;
    if (password != nullptr && passwordLength > 0)
        connection.password.assign(password, size_t(passwordLength));
    connection.attemptsLeft = connectionAttempts;
    connection.attemptIntervalMs = attemptIntervalMs;
    connection.nextAttempt = 0;
    m_Connections.push_back(std::move(connection));
    return true;
}

bool UdpPeer::IsConnected(const SystemAddress& address, bool includeInProgress, bool)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Connection* connection = FindConnection(address);
    return connection != nullptr && (connection->connected || includeInProgress);
}

void UdpPeer::CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification, uint8_t, PacketPriority)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [&](const Connection& c) { return c.address == target; });
    if (found == m_Connections.end())
        return;
    if (sendDisconnectionNotification && found->connected && IsActive())
        SendControl(kDisconnect, target);
    // Drops unacknowledged messages with the entry, cancels an attempt still in progress, and
    // queues no packet for the local caller.
    m_Connections.erase(found);
}

void UdpPeer::Ping(const char* host, uint16_t port, bool)
{
    SystemAddress target;
    if (!IsActive() || host == nullptr || !target.SetFromHost(host, port))
        return;
    BitStream out;
    out.Write(uint8_t(kPing));
    out.Write(GetTime());
    SendDatagram(Bytes(out), target);
}

// Priority and channel are ignored, so all reliable messages to a system share one order. True
// means at least one datagram was passed to the socket, not that it arrived.
bool UdpPeer::Send(const BitStream* stream, PacketPriority, PacketReliability reliability, uint8_t,
                   const SystemAddress& target, bool broadcast)
{
    if (stream == nullptr || stream->GetNumberOfBytesUsed() == 0 || !IsActive())
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!broadcast)
    {
        Connection* connection = FindConnection(target);
        return connection != nullptr && connection->connected &&
               SendLocked(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, *connection);
    }
    bool any = false;
    for (Connection& connection : m_Connections)
        if (connection.connected && connection.address != target)
            any |= SendLocked(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, connection);
    return any;
}

void UdpPeer::RegisterAsRemoteProcedureCall(const char* name, RPCHandler handler, void* recipient)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RPCs[name] = Registration{handler, recipient};
}

bool UdpPeer::RPC(const char* name, const BitStream* arguments, PacketPriority priority, PacketReliability reliability,
                  uint8_t channel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp)
{
    BitStream out;
    WriteRPCPacket(out, name, arguments, timestamp);
    return Send(&out, priority, reliability, channel, target, broadcast);
}

bool UdpPeer::RPCThroughProxy(const char* name, const BitStream* arguments, PacketPriority priority,
                              PacketReliability reliability, uint8_t channel, const SystemAddress& proxy,
                              const SystemAddress& finalTarget, const uint64_t* timestamp)
{
    BitStream out;
    out.Write(uint8_t(ID_RELAYED_RPC));
    finalTarget.Write(out);
    // The inner call is a complete RPC packet with its own ID_RPC, placed after the relay id and
    // the 6-byte address.
    BitStream call;
    WriteRPCPacket(call, name, arguments, timestamp);
    out.Write(call);
    return Send(&out, priority, reliability, channel, proxy, false);
}

const char* UdpPeer::HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    RPCCall call;
    if (!ReadRPCPacket(data, length, call))
        return "Malformed RPC packet";
    // The registration is copied under the lock and the handler runs after it is released, so a
    // handler can call Send or RPC on this peer without deadlock.
    Registration registration;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_RPCs.find(call.name);
        if (found != m_RPCs.end())
            registration = found->second;
    }
    if (registration.handler == nullptr)
    {
        m_RPCError = "RPC " + call.name + " is not registered";
        return m_RPCError.c_str();
    }
    RPCParameters parameters;
    // input and functionName point into the local call, so a handler must copy what it wants to
    // keep after returning.
    parameters.input = call.arguments.data();
    parameters.numberOfBitsOfData = call.bitCount;
    parameters.sender = sender;
    parameters.remoteTimestamp = call.hasTimestamp ? call.timestamp : 0;
    parameters.functionName = call.name.c_str();
    parameters.recipient = registration.recipient;
    registration.handler(&parameters);
    return nullptr;
}

Packet* UdpPeer::ReceiveNext(bool handleRPCs)
{
    // With handleRPCs set, RPC packets are run and freed here and the loop goes on to the next, so
    // one call may run several handlers before it returns a packet or null.
    for (;;)
    {
        Packet* packet = nullptr;
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            lines.swap(m_PendingLines);
        }
        for (const std::string& line : lines)
            LogString(line.c_str());
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Received.empty())
                return nullptr;
            packet = m_Received.front();
            m_Received.pop_front();
        }
        // The packet has left the queue and belongs to the caller, who frees it with
        // DeallocatePacket.
        if (!handleRPCs || packet->length == 0 || packet->data[0] != ID_RPC)
            return packet;
        if (const char* error = HandleRPCPacket(packet->data, packet->length, packet->systemAddress))
            ErrorString(error);
        DeallocatePacket(packet);
    }
}

Packet* UdpPeer::Receive()
{
    return ReceiveNext(true);
}

Packet* UdpPeer::ReceiveIgnoreRPC()
{
    return ReceiveNext(false);
}

void UdpPeer::DeallocatePacket(Packet* packet)
{
    if (packet == nullptr)
        return;
    delete[] packet->data;
    delete packet;
}

// Gives the loopback address with the bound port, or the unassigned address when not running. No
// lock is taken, as GetExternalID calls this while holding m_Mutex.
SystemAddress UdpPeer::GetInternalID() const
{
    SystemAddress own;
    own.SetFromHost("127.0.0.1", m_LocalPort);
    if (!IsActive())
        return kUnassignedSystemAddress;
    return own;
}

SystemAddress UdpPeer::GetExternalID(const SystemAddress& target) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // externalAddress is filled in by HandleConnectReply with the address the remote system saw.
    // An unassigned target accepts the first connection that has one.
    for (const Connection& connection : m_Connections)
        if ((target == kUnassignedSystemAddress || connection.address == target) && connection.connected &&
            connection.externalAddress != kUnassignedSystemAddress)
            return connection.externalAddress;
    return GetInternalID();
}

RakNetGUID UdpPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    if (address == kUnassignedSystemAddress)
        return m_Guid;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Connection* connection = FindConnection(address);
    return connection != nullptr ? connection->guid : kUnassignedGUID;
}

void UdpPeer::SetIncomingPassword(const char* password, int32_t length)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_IncomingPassword.assign(password != nullptr && length > 0 ? password : "", password != nullptr && length > 0 ? size_t(length) : 0);
}

void UdpPeer::GetIncomingPassword(char* password, int32_t* length)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // length is the buffer's capacity on entry and the number of bytes copied on return: capacity
    // 4 with a 6-byte password gives 4. No terminator is added.
    int32_t count = std::min<int32_t>(*length, int32_t(m_IncomingPassword.size()));
    std::memcpy(password, m_IncomingPassword.data(), size_t(count));
    *length = count;
}

uint16_t UdpPeer::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return uint16_t(std::count_if(m_Connections.begin(), m_Connections.end(), [](const Connection& c) { return c.connected; }));
}

void UdpPeer::AttachPlugin(PluginInterface* plugin)
{
    // A repeated attach is ignored, so OnAttach runs once per attachment. m_Plugins is used
    // without a lock, so attach and detach belong on one thread.
    if (std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(this);
}

void UdpPeer::DetachPlugin(PluginInterface* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach();
}

// --- the receive thread --------------------------------------------------------------------------

void UdpPeer::Run()
{
    std::vector<uint8_t> buffer(kMaxDatagram);
    while (m_Running)
    {
        pollfd wait{m_Socket, POLLIN, 0};
        // The 5 ms limit lets Tick run on a quiet socket and lets a stop be noticed soon.
        if (poll(&wait, 1, 5) > 0)
        {
            sockaddr_in from{};
            socklen_t size = sizeof(from);
            ssize_t received = recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (received >= 0)
            {
                SystemAddress sender;
                sender.binaryAddress = from.sin_addr.s_addr;
                sender.port = ntohs(from.sin_port);
                std::lock_guard<std::mutex> lock(m_Mutex);
                HandleDatagram(buffer.data(), size_t(received), sender);
            }
        }
        // The time is read after the lock is held. Read earlier, it could be older than a
        // firstSent another thread sets meanwhile, and the unsigned difference in Tick would wrap
        // and look like a time-out.
        std::lock_guard<std::mutex> lock(m_Mutex);
        Tick(GetTime());
    }
}

void UdpPeer::DeliverDatagram(const uint8_t* data, size_t length, const SystemAddress& sender)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    HandleDatagram(data, length, sender);
}

void UdpPeer::DropMalformed(const SystemAddress& sender, const char* why)
{
    // Written out by the next receive, on the caller's thread.
    if (m_LogLevel >= 1)
        m_PendingLines.push_back("Dropped a malformed datagram from " + sender.ToString() + ": " + why);
}

void UdpPeer::HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& sender)
{
    BitStream in(data, length);
    uint8_t kind = 0;
    if (!in.Read(kind))
        return DropMalformed(sender, "empty");
    Connection* connection = FindConnection(sender);
    // Whatever the kind, a datagram from a known address counts as a sign of life.
    if (connection != nullptr)
        connection->lastHeard = GetTime();
    // These kinds are handled before the connected check because connecting and pinging take place
    // without a connection.
    switch (kind)
    {
        case kConnectRequest:
            return HandleConnectRequest(in, sender);
        case kConnectReply:
            return HandleConnectReply(in, sender);
        case kPing:
        {
            uint64_t time = 0;
            if (!in.Read(time))
                return DropMalformed(sender, "short ping");
            BitStream out;
            out.Write(uint8_t(kPong));
            out.Write(time);
            return SendDatagram(Bytes(out), sender);
        }
        case kPong:
        {
            uint64_t time = 0;
            if (!in.Read(time))
                return DropMalformed(sender, "short pong");
            BitStream event;
            event.Write(uint8_t(ID_PONG));
            event.Write(GetTime() - std::min(time, GetTime()));
            return QueuePacket(event.GetData(), event.GetNumberOfBytesUsed(), sender, kUnassignedGUID);
        }
        default:
            break;
    }
    if (connection == nullptr || !connection->connected)
        return;  // Traffic from systems that are not connected is not ours.
    switch (kind)
    {
        case kData:
            return HandleData(in, *connection);
        case kAck:
        {
            uint32_t sequence = 0;
            if (!in.Read(sequence))
                return DropMalformed(sender, "short acknowledgement");
            connection->unacknowledged.erase(sequence);
            return;
        }
        case kDisconnect:
        {
            // The guid is copied first, since erasing invalidates connection.
            RakNetGUID guid = connection->guid;
            m_Connections.erase(m_Connections.begin() + (connection - m_Connections.data()));
            return QueueEvent(ID_DISCONNECTION_NOTIFICATION, sender, guid);
        }
        case kHeartbeat:
            return;
        default:
            return DropMalformed(sender, "unknown kind");
    }
}

void UdpPeer::HandleConnectRequest(BitStream& in, const SystemAddress& sender)
{
    RakNetGUID guid;
    uint16_t passwordLength = 0;
    if (!in.Read(guid.g) || !in.Read(passwordLength) || in.GetNumberOfUnreadBits() < size_t(passwordLength) * 8)
        return DropMalformed(sender, "connect request lengths overrun the datagram");
    std::string password(passwordLength, '\0');
    in.ReadBytes(password.data(), passwordLength);

    uint8_t result = ID_CONNECTION_REQUEST_ACCEPTED;
    Connection* existing = FindConnection(sender);
    size_t incoming = size_t(std::count_if(m_Connections.begin(), m_Connections.end(),
                                           [](const Connection& c) { return c.incoming; }));
    // The same GUID at a connected address gets the acceptance repeated without a second event,
    // which covers a lost reply; a different GUID there gets ID_ALREADY_CONNECTED. The password is
    // tested before the limits, so a wrong one is reported as such even when the peer is full.
    if (existing != nullptr && existing->connected)
        result = existing->guid == guid ? uint8_t(ID_CONNECTION_REQUEST_ACCEPTED) : uint8_t(ID_ALREADY_CONNECTED);
    else if (password != m_IncomingPassword)
        result = ID_INVALID_PASSWORD;
    else if (existing != nullptr || incoming >= m_MaxIncoming || m_Connections.size() >= m_MaxConnections)
        result = ID_NO_FREE_INCOMING_CONNECTIONS;
    else
    {
        Connection connection;
        connection.address = sender;
        connection.guid = guid;
        connection.guid.systemIndex = uint16_t(m_Connections.size());
        connection.connected = true;
        connection.incoming = true;
        connection.lastHeard = connection.lastSent = GetTime();
        m_Connections.push_back(std::move(connection));
        QueueEvent(ID_NEW_INCOMING_CONNECTION, sender, guid);
    }
    BitStream out;
    out.Write(uint8_t(kConnectReply));
    out.Write(result);
    out.Write(m_Guid.g);
    // Tells the sender the address it was seen from; it becomes externalAddress there.
    sender.Write(out);
    SendDatagram(Bytes(out), sender);
}

void UdpPeer::HandleConnectReply(BitStream& in, const SystemAddress& sender)
{
    uint8_t result = 0;
    RakNetGUID guid;
    SystemAddress seenAs;
    if (!in.Read(result) || !in.Read(guid.g) || !seenAs.Read(in))
        return DropMalformed(sender, "short connect reply");
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [&](const Connection& c) { return c.address == sender && !c.incoming; });
    if (found == m_Connections.end() || found->connected)
        return;  // Not asked for, or a repeated answer.
    // A refusal's result byte is itself the message id, so ID_INVALID_PASSWORD, for example,
    // reaches the caller unchanged.
    if (result != ID_CONNECTION_REQUEST_ACCEPTED)
    {
        m_Connections.erase(found);
        return QueueEvent(result, sender, guid);
    }
    found->connected = true;
    found->guid = guid;
    found->password.clear();
    found->externalAddress = seenAs;
    found->lastHeard = found->lastSent = GetTime();
    QueueEvent(ID_CONNECTION_REQUEST_ACCEPTED, sender, guid);
}

void UdpPeer::HandleData(BitStream& in, Connection& connection)
{
    uint8_t reliability = 0;
    uint32_t sequence = 0;
    uint16_t length = 0;
    if (!in.Read(reliability) || !in.Read(sequence) || !in.Read(length) || length == 0 ||
        in.GetNumberOfUnreadBits() < size_t(length) * 8)
        return DropMalformed(connection.address, "data lengths overrun the datagram");
    std::vector<uint8_t> payload(length);
    in.ReadBytes(payload.data(), length);
    if (reliability == UNRELIABLE || reliability == UNRELIABLE_SEQUENCED)
    {
        if (reliability == UNRELIABLE_SEQUENCED)
        {
            // The signed difference keeps the order across wrap-around: 0 after 0xFFFFFFFF gives 1
            // and is taken, while 4 after 5 gives -1 and is dropped.
            if (connection.anySequenced && int32_t(sequence - connection.lastSequenced) <= 0)
                return;
            connection.anySequenced = true;
            connection.lastSequenced = sequence;
        }
        return QueuePacket(payload.data(), payload.size(), connection.address, connection.guid);
    }
    // Places the message relative to the next one due: negative is a repeat, 0 is due now,
    // positive came early.
    int32_t ahead = int32_t(sequence - connection.expectedReliable);
    if (ahead >= 0 && size_t(ahead) > kMaxHeldPackets)
        return;  // Too far ahead to hold: no acknowledgement, so it comes again.
    // A full store still takes the message that is due (ahead 0), because that is what empties it,
    // and repeats of held ones, which need a new acknowledgement.
    if (ahead > 0 && connection.held.size() >= kMaxHeldPackets && connection.held.count(sequence) == 0)
        return;
    // Repeats are acknowledged too, as the first acknowledgement may have been lost and the sender
    // would go on resending.
    BitStream ack;
    ack.Write(uint8_t(kAck));
    ack.Write(sequence);
    SendDatagram(Bytes(ack), connection.address);
    if (ahead < 0)
        return;  // Already delivered.
    connection.held[sequence] = std::move(payload);
    SystemAddress address = connection.address;
    RakNetGUID guid = connection.guid;
    // Delivers the unbroken run: with 5 due and 6 and 7 held, the arrival of 5 releases 5, 6 and 7
    // and leaves 8 due. With 6 missing, only 5 goes out and 7 stays held.
    for (auto next = connection.held.find(connection.expectedReliable); next != connection.held.end();
         next = connection.held.find(connection.expectedReliable))
    {
        std::vector<uint8_t> ready = std::move(next->second);
        connection.held.erase(next);
        ++connection.expectedReliable;
        QueuePacket(ready.data(), ready.size(), address, guid);
    }
}

void UdpPeer::Tick(uint64_t now)
{
    for (size_t i = 0; i < m_Connections.size();)
    {
        Connection& connection = m_Connections[i];
        if (!connection.connected)
        {
            // Each attempt, the last included, gets a full interval for its answer. With 12
            // attempts 500 ms apart, requests go out at 0 to 5500 ms and the failure is queued at
            // about 6000 ms.
            if (now >= connection.nextAttempt)
            {
                if (connection.attemptsLeft == 0)
                {
                    SystemAddress address = connection.address;
                    m_Connections.erase(m_Connections.begin() + ptrdiff_t(i));
                    QueueEvent(ID_CONNECTION_ATTEMPT_FAILED, address, kUnassignedGUID);
                    // i stays put, because the next connection has moved into this place.
                    continue;
                }
                --connection.attemptsLeft;
                connection.nextAttempt = now + connection.attemptIntervalMs;
                BitStream out;
                out.Write(uint8_t(kConnectRequest));
                out.Write(m_Guid.g);
                out.Write(uint16_t(connection.password.size()));
                out.WriteBytes(connection.password.data(), connection.password.size());
                SendDatagram(Bytes(out), connection.address);
            }
            ++i;
            continue;
        }
        // With the occasional ping on, a connection that stays silent for the time-out is lost.
        bool lost = m_OccasionalPing && now - connection.lastHeard > kTimeoutMs;
        // The limit runs from firstSent, so resending does not extend it, and it applies even with
        // the occasional ping off. lost is acted on after the loop, since erasing the connection
        // would destroy the map being walked.
        for (auto& [sequence, outgoing] : connection.unacknowledged)
        {
            if (now - outgoing.firstSent > kTimeoutMs)
                lost = true;
            else if (now - outgoing.lastSent >= kResendMs)
            {
                outgoing.lastSent = now;
                SendDatagram(outgoing.datagram, connection.address);
            }
        }
        if (lost)
        {
            SystemAddress address = connection.address;
            RakNetGUID guid = connection.guid;
            m_Connections.erase(m_Connections.begin() + ptrdiff_t(i));
            QueueEvent(ID_CONNECTION_LOST, address, guid);
            continue;
        }
        if (m_OccasionalPing && now - connection.lastSent >= kHeartbeatMs)
        {
            connection.lastSent = now;
            SendControl(kHeartbeat, connection.address);
        }
        ++i;
    }
}

bool UdpPeer::SendLocked(const uint8_t* payload, size_t length, PacketReliability reliability, Connection& connection)
{
    // The 8 bytes are the header: kind 1, reliability 1, sequence 4, length 2. The test comes
    // before a number is taken, since a reliable number that is never sent would hold up all later
    // ones at the receiver.
    if (length > 0xFFFF || length + 8 > kMaxDatagram)
        return false;
    bool reliable = reliability == RELIABLE || reliability == RELIABLE_ORDERED;
    // Reliable and sequenced messages count separately; a reliable number spent on another kind
    // would leave a gap that never fills.
    uint32_t sequence = reliable ? connection.nextReliable++ : reliability == UNRELIABLE_SEQUENCED ? connection.nextSequenced++ : 0;
    BitStream out;
    out.Write(uint8_t(kData));
    // Plain RELIABLE is sent as RELIABLE_ORDERED, so it too is delivered in order.
    out.Write(uint8_t(reliable ? RELIABLE_ORDERED : reliability));
    out.Write(sequence);
    out.Write(uint16_t(length));
    out.WriteBytes(payload, length);
    std::vector<uint8_t> datagram = Bytes(out);
    uint64_t now = GetTime();
    connection.lastSent = now;
    SendDatagram(datagram, connection.address);
    // Kept until acknowledged, for Tick to resend. The mutex is held from sending to here, so the
    // acknowledgement cannot be handled before the entry exists.
    if (reliable)
        connection.unacknowledged[sequence] = Outgoing{std::move(datagram), now, now};
    return true;
}

void UdpPeer::SendDatagram(const std::vector<uint8_t>& datagram, const SystemAddress& target)
{
    sockaddr_in to = ToSockaddr(target);
    // The result is not looked at: a failed send counts as a lost datagram, which resends cover
    // for reliable messages.
    sendto(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

void UdpPeer::SendControl(uint8_t kind, const SystemAddress& target)
{
    SendDatagram(std::vector<uint8_t>{kind}, target);
}

void UdpPeer::QueuePacket(const uint8_t* data, size_t length, const SystemAddress& sender, const RakNetGUID& guid)
{
    Packet* packet = new Packet;
    packet->systemAddress = sender;
    packet->guid = guid;
    packet->length = uint32_t(length);
    packet->bitSize = uint32_t(length * 8);
    // Copied, because the callers' buffers do not outlive the call. DeallocatePacket frees both
    // allocations.
    packet->data = new uint8_t[length];
    std::memcpy(packet->data, data, length);
    m_Received.push_back(packet);
}

void UdpPeer::QueueEvent(uint8_t id, const SystemAddress& sender, const RakNetGUID& guid)
{
    QueuePacket(&id, 1, sender, guid);
}

// Call with m_Mutex held; the pointer is good only until m_Connections gains or loses an entry.
// systemIndex plays no part in the match.
UdpPeer::Connection* UdpPeer::FindConnection(const SystemAddress& address)
{
    for (Connection& connection : m_Connections)
        if (connection.address == address)
            return &connection;
    return nullptr;
}

const UdpPeer::Connection* UdpPeer::FindConnection(const SystemAddress& address) const
{
    for (const Connection& connection : m_Connections)
        if (connection.address == address)
            return &connection;
    return nullptr;
}
}
