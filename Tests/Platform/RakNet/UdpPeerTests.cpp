#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Platform/RakNet/UdpPeer.h"
#include "Tests/LogRecorderForTests.h"

using namespace RakNet;

namespace
{
// A peer goes back to the factory that made it, not to plain delete. This also happens when a
// failed ASSERT leaves a test early.
struct PeerDeleter
{
    void operator()(RakPeerInterface* peer) const { RakNetworkFactory::DestroyRakPeerInterface(peer); }
};
using PeerPtr = std::unique_ptr<RakPeerInterface, PeerDeleter>;

// Port 0 lets the system pick a free port, which PortOf then reports, so peers do not compete for
// a fixed one. The check is an EXPECT because ASSERT returns without a value and cannot be used in
// a function that returns one. Passing 0 for incoming makes a peer that only calls out.
PeerPtr StartPeer(uint16_t connections, uint16_t incoming)
{
    PeerPtr peer(RakNetworkFactory::GetRakPeerInterface());
    EXPECT_TRUE(peer->Startup(connections, 0, 0, 0, "127.0.0.1"));
    peer->SetMaximumIncomingConnections(incoming);
    return peer;
}

uint16_t PortOf(RakPeerInterface& peer)
{
    return peer.GetInternalID().port;
}

// The next packet (RPCs handed out, not run) within a few seconds, as its bytes; empty on none.
std::vector<uint8_t> Next(RakPeerInterface& peer, SystemAddress* sender = nullptr, bool handleRPCs = false,
                          int waitMs = 3000)
{
    for (int i = 0; i < waitMs; ++i)
    {
        // Receive runs registered RPCs itself, while ReceiveIgnoreRPC hands them out as packets.
        Packet* packet = handleRPCs ? peer.Receive() : peer.ReceiveIgnoreRPC();
        if (packet != nullptr)
        {
            // The bytes are copied first because the packet's data must not be used after
            // DeallocatePacket.
            std::vector<uint8_t> bytes(packet->data, packet->data + packet->length);
            if (sender != nullptr)
                *sender = packet->systemAddress;
            peer.DeallocatePacket(packet);
            return bytes;
        }
        RakSleep(1);
    }
    return {};
}

// Returns 0 when nothing arrived in time, so a missing packet fails a comparison with the expected
// id and never reads an empty vector.
uint8_t NextId(RakPeerInterface& peer, SystemAddress* sender = nullptr)
{
    std::vector<uint8_t> bytes = Next(peer, sender);
    return bytes.empty() ? 0 : bytes[0];
}

// Both notices are taken off the queues here, so the next packet a test sees is its own traffic. A
// failed ASSERT leaves only this function, not the test that called it.
void ConnectPair(RakPeerInterface& server, RakPeerInterface& client, const char* password = "")
{
    ASSERT_TRUE(client.Connect("127.0.0.1", PortOf(server), password, int32_t(std::strlen(password))));
    ASSERT_EQ(NextId(client), ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(NextId(server), ID_NEW_INCOMING_CONNECTION);
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    address.SetFromHost("127.0.0.1", port);
    return address;
}
}

TEST(UdpPeer, HandshakeAnswersWithTheConnectionIds)
{
    // Four connections are allowed but just one incoming, so the incoming limit is what refuses
    // the third peer below.
    PeerPtr server = StartPeer(4, 1);
    server->SetIncomingPassword("secret", 6);
    struct Case
    {
        const char* password;
        uint8_t serverSees;
        uint8_t clientSees;
    };
    // The wrong password goes first: if a refused client kept the single incoming slot, the second
    // case would fail. A serverSees of 0 means that the server's side is not checked.
    const Case cases[] = {{"wrong", 0, ID_INVALID_PASSWORD}, {"secret", ID_NEW_INCOMING_CONNECTION, ID_CONNECTION_REQUEST_ACCEPTED}};
    for (const Case& c : cases)
    {
        PeerPtr client = StartPeer(1, 0);
        ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), c.password, int32_t(std::strlen(c.password))));
        EXPECT_EQ(NextId(*client), c.clientSees) << c.password;
        if (c.serverSees != 0)
        {
            EXPECT_EQ(NextId(*server), c.serverSees);
            EXPECT_EQ(server->NumberOfConnections(), 1);
            // Without this line the next comparison could also pass with both ids unassigned.
            EXPECT_NE(client->GetGuidFromSystemAddress(Loopback(PortOf(*server))), kUnassignedGUID);
            EXPECT_EQ(client->GetGuidFromSystemAddress(Loopback(PortOf(*server))), server->GetMyGUID());
            // The one incoming slot is taken.
            PeerPtr third = StartPeer(1, 0);
            // The password is right, so only the taken slot can explain the refusal.
            ASSERT_TRUE(third->Connect("127.0.0.1", PortOf(*server), "secret", 6));
            EXPECT_EQ(NextId(*third), ID_NO_FREE_INCOMING_CONNECTIONS);
            // Closing with notice reaches the other side.
            client->CloseConnection(Loopback(PortOf(*server)), true);
            EXPECT_EQ(NextId(*server), ID_DISCONNECTION_NOTIFICATION);
            EXPECT_EQ(server->NumberOfConnections(), 0);
        }
    }
}

TEST(UdpPeer, AttemptsToANonListeningPortFail)
{
    // Starting and stopping a peer yields a port number that was just free and has nobody
    // listening on it.
    PeerPtr silent = StartPeer(1, 0);
    uint16_t port = PortOf(*silent);
    silent->Shutdown(0);
    PeerPtr client = StartPeer(1, 0);
    ASSERT_TRUE(client->Connect("127.0.0.1", port, "", 0, 3, 20));
    // NextId gives up after about three seconds, so the attempt must have failed by then.
    EXPECT_EQ(NextId(*client), ID_CONNECTION_ATTEMPT_FAILED);
}

TEST(UdpPeer, ReliableOrderedMessagesArriveInOrderAndShutdownNotifies)
{
    PeerPtr server = StartPeer(4, 4);
    PeerPtr client = StartPeer(1, 0);
    ConnectPair(*server, *client);
    SystemAddress serverAddress = Loopback(PortOf(*server));
    // All 500 messages are sent before the first is read, so they have to wait in order somewhere
    // between the two peers.
    for (uint32_t i = 0; i < 500; ++i)
    {
        BitStream out;
        out.Write(uint8_t(ID_USER_PACKET_ENUM));
        out.Write(i);
        ASSERT_TRUE(client->Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
    }
    for (uint32_t i = 0; i < 500; ++i)
    {
        std::vector<uint8_t> bytes = Next(*server);
        // One id byte and a four-byte number.
        ASSERT_EQ(bytes.size(), 5u);
        BitStream in(bytes.data(), bytes.size());
        uint8_t id = 0;
        uint32_t value = 0;
        in.Read(id);
        in.Read(value);
        ASSERT_EQ(value, i);
    }
    client->Shutdown(300);
    // The notice must come straight after the 500 messages: a repeated one would be returned here
    // instead.
    EXPECT_EQ(NextId(*server), ID_DISCONNECTION_NOTIFICATION);
    BitStream out;
    out.Write(uint8_t(ID_USER_PACKET_ENUM));
    EXPECT_FALSE(server->Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
}

namespace
{
// The handler is a plain function without a context argument, so it leaves its results in this
// list.
std::vector<std::string> g_Calls;
void RecordCall(RPCParameters* parameters)
{
    // The size comes in bits and is rounded up to whole bytes: 32 bits give (32 + 7) / 8 = 4.
    BitStream in(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    int32_t value = 0;
    in.Read(value);
    g_Calls.push_back(std::string(parameters->functionName) + " " + std::to_string(value) + " " +
                      std::to_string(parameters->numberOfBitsOfData) + " " + std::to_string(parameters->remoteTimestamp));
}
}

TEST(UdpPeer, RPCsCarryNameBitsAndTimestampAndRelayWrapsThem)
{
    PeerPtr server = StartPeer(4, 4);
    PeerPtr client = StartPeer(1, 0);
    ConnectPair(*server, *client);
    // Only "Hello" is registered; the call to "Missing" below is there to find no function.
    server->RegisterAsRemoteProcedureCall("Hello", &RecordCall);
    SystemAddress serverAddress = Loopback(PortOf(*server));
    BitStream arguments;
    arguments.Write(int32_t(42));
    uint64_t timestamp = 2500;
    g_Calls.clear();
    // The timestamp is passed by pointer. A null one, as in the next call, reaches the handler as
    // 0.
    ASSERT_TRUE(client->RPC("Hello", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, &timestamp));
    ASSERT_TRUE(client->RPC("Hello", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, nullptr));
    ASSERT_TRUE(client->RPC("Missing", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, nullptr));
    // Handed out without handling, an RPC is a packet with id 11 that the handler runs on demand.
    std::vector<uint8_t> first = Next(*server);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], ID_RPC);
    // Null means that the call was run; a refused packet gives a non-null answer, as the truncated
    // one at the end does.
    EXPECT_EQ(server->HandleRPCPacket(first.data(), uint32_t(first.size()), serverAddress), nullptr);
    // Polling with Receive runs the second "Hello" on the way. "Missing" yields neither a packet
    // nor a record, so 200 ms pass with nothing handed out.
    EXPECT_EQ(Next(*server, nullptr, true, 200), std::vector<uint8_t>{});
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Hello 42 32 2500", "Hello 42 32 0"}));

    // Through a proxy: id 134, the final target, then the call itself.
    SystemAddress finalTarget = Loopback(4321);
    ASSERT_TRUE(client->RPCThroughProxy("Hello", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress,
                                        finalTarget, nullptr));
    std::vector<uint8_t> relayed = Next(*server);
    // The wrapper takes 7 bytes: one for the id, four for the address and two for the port. The
    // inner call therefore starts at index 7, where it has the form of an ordinary RPC packet and
    // can be handled as one.
    ASSERT_GT(relayed.size(), 7u);
    EXPECT_EQ(relayed[0], ID_RELAYED_RPC);
    BitStream in(relayed.data(), relayed.size());
    in.IgnoreBytes(1);
    SystemAddress target;
    ASSERT_TRUE(target.Read(in));
    EXPECT_EQ(target, finalTarget);
    EXPECT_EQ(relayed[7], ID_RPC);
    g_Calls.clear();
    EXPECT_EQ(server->HandleRPCPacket(relayed.data() + 7, uint32_t(relayed.size() - 7), serverAddress), nullptr);
    EXPECT_EQ(g_Calls.size(), 1u);
    const uint8_t truncated[] = {ID_RPC, 0x00};
    EXPECT_NE(server->HandleRPCPacket(truncated, sizeof(truncated), serverAddress), nullptr);
}

TEST(UdpPeer, UnconnectedPingGetsAPong)
{
    PeerPtr server = StartPeer(4, 4);
    PeerPtr client = StartPeer(1, 0);
    // No connection is made first, and none is needed for the answer.
    client->Ping("127.0.0.1", PortOf(*server), false);
    SystemAddress sender;
    EXPECT_EQ(NextId(*client, &sender), ID_PONG);
    // The pong comes from the port the server listens on, not from some other socket.
    EXPECT_EQ(sender.port, PortOf(*server));
}

namespace
{
// A plain UDP socket on 127.0.0.1 that speaks to a peer datagram by datagram.
class RawSocket
{
public:
    // The port in local stays zero, so bind takes a free one. The two-second receive timeout lets
    // ReceiveOne return when no answer comes, where it would otherwise block the whole run.
    RawSocket()
    {
        m_Fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        timeval wait{2, 0};
        setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~RawSocket() { close(m_Fd); }
    void SendTo(uint16_t port, const BitStream& stream)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        sendto(m_Fd, stream.GetData(), stream.GetNumberOfBytesUsed(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    std::vector<uint8_t> ReceiveOne()
    {
        std::vector<uint8_t> buffer(2048);
        ssize_t size = recv(m_Fd, buffer.data(), buffer.size(), 0);
        // A timeout or an error gives -1, which becomes an empty vector.
        buffer.resize(size > 0 ? size_t(size) : 0);
        return buffer;
    }

private:
    int m_Fd = -1;
};

// Builds 10 bytes: a leading byte, the reliability, a four-byte sequence, a two-byte length and a
// two-byte message. The default length of 2 matches that message; a larger one announces bytes
// that are not there.
BitStream DataDatagram(uint32_t sequence, uint8_t value, uint16_t announcedLength = 2)
{
    BitStream out;
    out.Write(uint8_t(0xA3));
    out.Write(uint8_t(RELIABLE_ORDERED));
    out.Write(sequence);
    out.Write(announcedLength);
    out.Write(uint8_t(ID_USER_PACKET_ENUM));
    out.Write(value);
    return out;
}
}

TEST(UdpPeer, OutOfOrderDatagramsAreHeldAndMalformedOnesDroppedWithALine)
{
    PeerPtr server = StartPeer(4, 4);
    static_cast<UdpPeer*>(server.get())->SetLogLevel(1);
    RawSocket raw;
    BitStream request;
    request.Write(uint8_t(0xA1));
    request.Write(uint64_t(77));
    request.Write(uint16_t(0));
    raw.SendTo(PortOf(*server), request);
    std::vector<uint8_t> reply = raw.ReceiveOne();
    // The answer's id is the second byte, after the datagram's own leading byte.
    ASSERT_GE(reply.size(), 2u);
    EXPECT_EQ(reply[1], ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(NextId(*server), ID_NEW_INCOMING_CONNECTION);

    LogRecorderForTests log;
    // Each value is its sequence plus one. Sequences 2 and 1 arrive early and are held; only when
    // 0 comes last can the server deliver 1, 2, 3.
    raw.SendTo(PortOf(*server), DataDatagram(2, 3));
    raw.SendTo(PortOf(*server), DataDatagram(1, 2));
    raw.SendTo(PortOf(*server), DataDatagram(1, 2));  // a repeat is acknowledged but delivered once
    raw.SendTo(PortOf(*server), DataDatagram(5, 9, 400));  // its length overruns the datagram
    raw.SendTo(PortOf(*server), DataDatagram(0, 1));
    for (uint8_t expected = 1; expected <= 3; ++expected)
    {
        std::vector<uint8_t> bytes = Next(*server);
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(bytes[1], expected);
    }
    // Gives a wrongly repeated delivery time to show up before the queue is checked.
    RakSleep(50);
    Packet* extra = server->ReceiveIgnoreRPC();
    EXPECT_EQ(extra, nullptr);
    server->DeallocatePacket(extra);
    bool named = false;
    // Only the start of the line is compared, because the sender's port after the colon differs
    // from run to run.
    for (const std::string& line : log.Messages())
        named |= line.find("Dropped a malformed datagram from 127.0.0.1:") == 0;
    EXPECT_TRUE(named);
}
