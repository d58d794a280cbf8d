/*
 * Feeds a NetworkManager raw packets through a peer that records instead of using sockets, and
 * checks how it reacts. A test queues bytes under a sender's address, runs one frame and compares
 * three outlets: the messages scripts heard, the lines logged, and what the peer was told to send,
 * connect or close. Script messages gather in one shared journal that is emptied on reading, so
 * they have to be collected at the right moment. Tests that need a connected manager first replay
 * the server's side of the handshake; others act on a fresh manager, and one checks the player
 * accessors with no manager at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/RakNet/RPCPacket.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkPlayerAccessors.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
const RakNet::SystemAddress kServer = Address("127.0.0.1", 25000);
const RakNet::SystemAddress kStranger = Address("127.0.0.5", 4000);

// gtest builds a new fixture for each test, so the manager, the peer and their records start
// afresh, while the journal of heard messages outlives them and needs the draining in SetUp.
class DispatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Journal = &MakeJournalObject();
        // Drops what an earlier test left in the journal; it would otherwise count as heard in
        // this test's first frame.
        TakeHeardMessages();
    }
    // TearDown runs before the members are destroyed, so the journal object goes while the manager
    // still exists.
    void TearDown() override { DestroyObjectHighLevel(m_Journal); }

    // Runs one frame and returns what the scripts heard.
    std::vector<std::string> Frame()
    {
        // One update handles the packets that wait in the peer in the order they were queued;
        // BecomeClient relies on that by queueing two for a single frame.
        recorded.manager.NetworkUpdate();
        return TakeHeardMessages();
    }
    // Makes the manager a client of kServer through the handshake's packets.
    void BecomeClient()
    {
        // Has to come before the initialisation: the manager answers it with its
        // kClientInitRequest, which the handshake test finds as the first packet sent.
        recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, kServer);
        RakNet::BitStream init;
        // The fields are read back by position, so their order and widths are the wire format: the
        // identifier, an int32, two player indices, the batch size, the batch count and then that
        // many batch numbers.
        init.Write(uint8_t(NetworkManager::kClientInit));
        init.Write(int32_t(1));
        init.Write(int32_t(0));   // the server's player index
        init.Write(int32_t(3));   // ours
        // View IDs per batch. An ID belongs to batch ID / 50, so 201 and 249 fall into batch 4 and
        // 149 into batch 2.
        init.Write(uint32_t(50));
        // The number of batches that follow, here 4 and 5. The client then owns IDs 200 to 299.
        init.Write(uint32_t(2));
        init.Write(uint32_t(4));
        init.Write(uint32_t(5));
        recorded.peer.Queue(StreamBytes(init), kServer);
        // The result is dropped on purpose of the callers' checks: what scripts hear during the
        // handshake does not mix with what a test expects later.
        Frame();
    }

    RecordedManager recorded;
    GameObject* m_Journal = nullptr;
};

struct DispatchCase
{
    // Must not be empty, since the first byte labels the failure messages.
    std::vector<uint8_t> packet;
    const char* heard;   // "" for none
    const char* line;    // the start of the one line expected, "" for none
    // Not compared when no line is expected.
    LogType type;
};

// Packs an identifier and a 64-bit GUID the way the NAT failure packets carry it. The stream
// writes the high byte first, so a GUID of 42 becomes seven zero bytes and then 42, and the
// expected line names target 42.
std::vector<uint8_t> WithGuid(uint8_t id, uint64_t guid)
{
    RakNet::BitStream out;
    out.Write(id);
    out.Write(guid);
    return StreamBytes(out);
}
}

// Each row is one packet from a sender that is neither server nor player, given to a manager that
// is not connected. A row passes only with exactly the message and the line it names, so an
// additional message or line fails it too.
TEST_F(DispatchTest, EachIdentifierGivesItsMessageAndLine)
{
    // The two punchthrough failures differ in the first bit after the identifier: 0x80 sets it and
    // means this side began the attempt, which scripts are told about, while 0x00 is an attempt
    // from the other side and is only logged. The 7 in their lines is not in the packet; it is the
    // GUID the recording peer gives for the address.
    const DispatchCase cases[] = {
        {{RakNet::ID_INTERNAL_PING}, "", "", kLogTypeLog},
        {{RakNet::ID_CONNECTION_ATTEMPT_FAILED}, "OnFailedToConnect 15", "The connection request to 127.0.0.5:4000 failed.", kLogTypeError},
        {{RakNet::ID_ALREADY_CONNECTED}, "OnFailedToConnect 16", "Failed to connect to 127.0.0.5:4000 because this system is already connected.", kLogTypeError},
        {{RakNet::ID_NO_FREE_INCOMING_CONNECTIONS}, "OnFailedToConnect 18", "The system we attempted to connect to is not accepting new connections.", kLogTypeError},
        {{RakNet::ID_RSA_PUBLIC_KEY_MISMATCH}, "OnFailedToConnect 21", "We preset an RSA public key", kLogTypeError},
        {{RakNet::ID_CONNECTION_BANNED}, "OnFailedToConnect 22", "We are banned from the system", kLogTypeError},
        {{RakNet::ID_INVALID_PASSWORD}, "OnFailedToConnect 23", "The remote system is using a password", kLogTypeError},
        {{RakNet::ID_MODIFIED_PACKET}, "", "A packet has been tampered with in transit.", kLogTypeError},
        {{RakNet::ID_PONG, 0, 0, 0, 0, 0, 0, 0, 0}, "", "Received pong from 127.0.0.5:4000", kLogTypeLog},
        {WithGuid(RakNet::ID_NAT_TARGET_NOT_CONNECTED, 42), "OnFailedToConnect 69", "NAT target 42 not connected to NAT facilitator 0.0.0.0:50005", kLogTypeError},
        {WithGuid(RakNet::ID_NAT_CONNECTION_TO_TARGET_LOST, 42), "OnFailedToConnect 71", "Connection to target 42 lost", kLogTypeError},
        {{RakNet::ID_NAT_PUNCHTHROUGH_FAILED, 0x80}, "OnFailedToConnect 73", "Initiating NAT punchthrough attempt to target 7 failed", kLogTypeError},
        {{RakNet::ID_NAT_PUNCHTHROUGH_FAILED, 0x00}, "", "Receiving NAT punchthrough attempt from target 7 failed", kLogTypeError},
        {{RakNet::ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}, "", "Successfully accepted NAT punchthrough connection from 127.0.0.5:4000", kLogTypeLog},
        {{RakNet::ID_NEW_INCOMING_CONNECTION}, "", "New incoming connection but not a server.", kLogTypeError},
        {{200}, "", "Unhandled message 200 from 127.0.0.5:4000", kLogTypeError},
        // A timestamp header too short to name the message behind it is the message 27.
        {{RakNet::ID_TIMESTAMP, 0, 0, 0, 0, 0, 9, 196}, "", "Unhandled message 27 from 127.0.0.5:4000", kLogTypeError},
        {{NetworkManager::kClientInitRequest, 0, 0, 0, 1}, "", "Unhandled message 131 from 127.0.0.5:4000", kLogTypeError},
        {{NetworkManager::kRemoveRPCs, 0, 0, 0, 0}, "", "Remove RPCs request from 127.0.0.5:4000 refused", kLogTypeError},
        {{NetworkManager::kRelayedMessage, 0, 0, 0, 0, 0, 0, 11}, "", "Relayed message from 127.0.0.5:4000 refused", kLogTypeError},
        {{NetworkManager::kClientInit, 0, 0, 0, 1}, "", "Client initialisation from 127.0.0.5:4000 refused", kLogTypeError},
    };
    // Informational lines appear from level 1 on. At level 0 the row for the accepted punchthrough
    // would find no line.
    recorded.manager.SetDebugLevel(1);
    for (const DispatchCase& c : cases)
    {
        // A recorder for each row, so entries[0] belongs to this packet and not to an earlier one.
        LogRecorderForTests log;
        recorded.peer.Queue(c.packet, kStranger);
        std::vector<std::string> heard = Frame();
        EXPECT_EQ(heard, c.heard[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.heard}) << int(c.packet[0]);
        if (c.line[0] == 0)
        {
            // The text behind the check is evaluated only if the check fails, that is when there
            // is an entry, so entries[0] is not read from an empty list.
            EXPECT_TRUE(log.entries.empty()) << int(c.packet[0]) << " " << log.entries[0].message;
            continue;
        }
        // Ends the whole test on a mismatch, because the next checks read entries[0].
        ASSERT_EQ(log.entries.size(), 1u) << int(c.packet[0]);
        // rfind with position 0 can match only at the start, so this is a prefix test. The table
        // may therefore leave out the rest of a long line.
        EXPECT_EQ(log.entries[0].message.rfind(c.line, 0), 0u) << log.entries[0].message;
        EXPECT_EQ(log.entries[0].type, c.type) << int(c.packet[0]);
    }
    // Checked once for the whole table: the rows together close one connection, the stranger's. A
    // row that closed another would show up here.
    EXPECT_EQ(recorded.peer.closed, std::vector<RakNet::SystemAddress>{kStranger});
}

// Sends the same packet at several levels and counts the lines. The punchthrough notice needs
// level 1, the line for an unknown identifier needs level 0, and -1 silences both.
TEST_F(DispatchTest, InformationalLinesFollowTheDebugLevel)
{
    struct Case
    {
        int32_t level;
        size_t lines;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}})
    {
        // Set on the same manager each time, so the cases also show that a changed level applies
        // to the next packet without a reconnect.
        recorded.manager.SetDebugLevel(c.level);
        LogRecorderForTests log;
        recorded.peer.Queue({RakNet::ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}, kStranger);
        Frame();
        EXPECT_EQ(log.entries.size(), c.lines) << c.level;
    }
    // Level-0 lines are errors and go away only below 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}})
    {
        recorded.manager.SetDebugLevel(c.level);
        LogRecorderForTests log;
        recorded.peer.Queue({201}, kStranger);
        Frame();
        EXPECT_EQ(log.entries.size(), c.lines) << c.level;
    }
}

// Checks what the manager keeps from the handshake of BecomeClient, then that losing the server
// clears it again and tells scripts once.
TEST_F(DispatchTest, HandshakeAsClientAndServerLoss)
{
    BecomeClient();
    NetworkManager& manager = recorded.manager;
    // Guards the reads of sent[0] below.
    ASSERT_FALSE(recorded.peer.sent.empty());
    EXPECT_EQ(recorded.peer.sent[0].target, kServer);
    // The identifier and then the int32 1, high byte first.
    EXPECT_EQ(recorded.peer.sent[0].bytes, (std::vector<uint8_t>{NetworkManager::kClientInitRequest, 0, 0, 0, 1}));
    EXPECT_EQ(manager.GetPeerType(), NetworkManager::kClient);
    EXPECT_EQ(manager.GetPlayerID(), 3);
    EXPECT_EQ(manager.GetServerAddress(), kServer);
    // One bit for each of the 32 groups; a client starts with sending enabled in them all.
    EXPECT_EQ(manager.GetSendingEnabled(), 0xFFFFFFFFu);
    EXPECT_EQ(manager.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{4, 5}));
    // 249 / 50 = 4, one of the client's own batches, and 249 is the last ID in it.
    EXPECT_TRUE(manager.IsMine(NetworkViewID::Allocated(249)));
    // 149 / 50 = 2, a batch this client was not given. A client attributes such an ID to the
    // server, index 0.
    EXPECT_EQ(manager.GetOwner(NetworkViewID::Allocated(149)), 0);
    EXPECT_EQ(manager.GetIPAddress(0), "127.0.0.1");
    EXPECT_EQ(manager.GetPort(0), 25000);
    EXPECT_EQ(manager.GetGUID(0), "7");
    // An index without a player record gives "0" for the GUID and an empty address, not an error.
    EXPECT_EQ(manager.GetGUID(5), "0");
    EXPECT_EQ(manager.GetIPAddress(5), "");

    // The sender matters: this notice counts as the loss of the server because it comes from the
    // address stored as the server's.
    recorded.peer.Queue({RakNet::ID_DISCONNECTION_NOTIFICATION}, kServer);
    LogRecorderForTests log;
    EXPECT_EQ(Frame(), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "The server has disconnected from the client. Most likely the server has shut down.");
    EXPECT_EQ(manager.GetPeerType(), NetworkManager::kDisconnected);
    // The server's own record is gone too, so index 0 no longer resolves through it.
    EXPECT_EQ(manager.GetPlayerCount(), 0u);
}

// Sends the same batch grant from a stranger and then from the server. Only the second may add to
// the allocator, as a batch decides which views a client owns.
TEST_F(DispatchTest, ViewIDBatchesOnlyFromTheServer)
{
    BecomeClient();
    struct Case
    {
        RakNet::SystemAddress sender;
        size_t ownBatches;
        bool refused;
    };
    // The refused case runs first, while the client still has the two batches of the handshake.
    // After the server's grant there are three, so swapping the cases would break both counts.
    for (const Case& c : {Case{kStranger, 2, true}, Case{kServer, 3, false}})
    {
        RakNet::BitStream arguments;
        arguments.Write(uint32_t(9));
        RakNet::BitStream packet;
        RakNet::WriteRPCPacket(packet, "__RPCReceiveViewIDBatch", &arguments, nullptr);
        recorded.peer.Queue(StreamBytes(packet), c.sender);
        LogRecorderForTests log;
        Frame();
        EXPECT_EQ(recorded.manager.GetViewIDAllocator().GetOwnBatches().size(), c.ownBatches);
        // Compares two truth values, so the line must appear for the stranger and must not come
        // first for the server. The test for an empty list has to stand in front of the read.
        EXPECT_EQ(!log.entries.empty() && log.entries[0].message == "Failed receiving RPC batch index", c.refused);
    }
    // The server's grant was not asked for, so taking it counts the pending requests down from 0
    // to -1. Had the stranger's grant been counted as well, this would be -2.
    EXPECT_EQ(recorded.manager.GetViewIDAllocator().GetPendingRequests(), -1);
}

// Stopping the queue delays packets and does not lose them: the ban notice stays in the peer and
// is handled in the first frame after the queue runs again.
TEST_F(DispatchTest, AStoppedQueueTakesNoPacketsAndAnIdleManagerSendsNothing)
{
    recorded.manager.SetMessageQueueRunning(false);
    recorded.peer.Queue({RakNet::ID_CONNECTION_BANNED}, kStranger);
    EXPECT_TRUE(Frame().empty());
    // The packet was not even fetched; had it been taken and discarded, the count would be 0 and
    // the message below would not come.
    EXPECT_EQ(recorded.peer.QueuedCount(), 1u);
    recorded.manager.SetMessageQueueRunning(true);
    EXPECT_EQ(Frame(), std::vector<std::string>{"OnFailedToConnect 22"});
    // Covers both frames. With no connection an update has nobody to send to, by packet or by RPC.
    EXPECT_TRUE(recorded.peer.sent.empty());
    EXPECT_TRUE(recorded.peer.rpcs.empty());
}

// Disconnect acts at once, so the messages are read directly and no frame is run. The first call,
// made while disconnected, stays silent.
TEST_F(DispatchTest, DisconnectTellsScriptsOnlyWhenConnected)
{
    recorded.manager.Disconnect(0, true);
    EXPECT_TRUE(TakeHeardMessages().empty());
    BecomeClient();
    recorded.manager.Disconnect(0, true);
    EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    // Back to the values of an unconnected manager: player index -1 and no server address.
    EXPECT_EQ(recorded.manager.GetPlayerID(), -1);
    EXPECT_EQ(recorded.manager.GetServerAddress(), RakNet::kUnassignedSystemAddress);
}

// Uses TEST and not the fixture, because DispatchTest owns a manager and these answers are for
// having none.
TEST(NetworkPlayerAccessors, WithoutAManagerTheyAnswerEmpty)
{
    // The precondition for the rest: a manager left registered by another test would answer in
    // place of the defaults.
    ASSERT_EQ(GetNetworkManager(), nullptr);
    EXPECT_EQ(NetworkPlayerIPAddress(1), "");
    EXPECT_EQ(NetworkPlayerPort(1), 0);
    EXPECT_EQ(NetworkPlayerExternalIP(), "");
    EXPECT_EQ(NetworkPlayerExternalPort(), 0);
    EXPECT_EQ(NetworkPlayerLocalPort(), 0);
    // 0 is also the index of a server, so this answer alone does not tell a server from a missing
    // manager. A manager that is present but disconnected has the index -1.
    EXPECT_EQ(NetworkPlayerIndex(), 0);
    EXPECT_EQ(NetworkPlayerGUID(1), "0");
    EXPECT_EQ(NetworkPlayerLocalGUID(), "0");
}

// The same accessors as above, now passing on what the manager knows about itself and, for index
// 0, about the server.
TEST_F(DispatchTest, PlayerAccessorsReadTheManager)
{
    EXPECT_EQ(NetworkPlayerLocalPort(), 0);  // the peer was never started
    BecomeClient();
    // The local port is reported only for a running peer, and BecomeClient queues packets without
    // starting one. With the flag set, the recording peer's port 9000 comes through.
    recorded.peer.active = true;
    EXPECT_EQ(NetworkPlayerIndex(), 3);
    EXPECT_EQ(NetworkPlayerIPAddress(0), "127.0.0.1");
    EXPECT_EQ(NetworkPlayerPort(0), 25000);
    EXPECT_EQ(NetworkPlayerLocalPort(), 9000);
    EXPECT_EQ(NetworkPlayerExternalIP(), "127.0.0.1");
    // The peer's own GUID, against the 7 it gives for the remote server below.
    EXPECT_EQ(NetworkPlayerLocalGUID(), "1234");
    EXPECT_EQ(NetworkPlayerGUID(0), "7");
}

// A state update is checked twice: the sender's groups must be open and the view must not be the
// receiver's own. The test fails each check once and then sends an update that passes both.
TEST_F(DispatchTest, AClientTakesStateOnlyFromItsServerAndNotForItsOwnViews)
{
    BecomeClient();
    GameObject* gameObject = CreateGameObject("Synced");
    auto& theirs = *static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
    theirs.SetViewID(NetworkViewID::Allocated(3));     // the server's batch 0
    auto& ours = *static_cast<NetworkView*>(AddComponentByClassID(*CreateGameObject("Ours"), NetworkView::kClassID));
    ours.SetViewID(NetworkViewID::Allocated(201));     // our batch 4
    // A whole state of the observed transform.
    auto update = [](const NetworkView& view) {
        RakNet::BitStream out;
        // The layout the receiver reads: the message identifier, the view's ID and then the
        // observed state.
        out.Write(uint8_t(NetworkManager::kStateUpdateInitial));
        view.GetViewID().Write(out);
        // false makes the packer write into the stream, using the encoding that the receiving side
        // reads with.
        BitstreamPacker packer(out, false);
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale(1, 1, 1);
        // Position, rotation and scale are read in this same order, with no tags between them, so
        // the sequence cannot be changed on one side alone.
        packer.Serialize(position);
        packer.Serialize(rotation);
        packer.Serialize(scale);
        return StreamBytes(out);
    };
    // The line about a disabled channel is checked at debug level 1.
    recorded.manager.SetDebugLevel(1);
    LogRecorderForTests log;
    // A stranger has no player record, so none of its groups is open.
    recorded.peer.Queue(update(theirs), kStranger);
    // Both packets are handled in one frame in queue order, which fixes which line is entries[0]
    // and which is entries[1].
    recorded.peer.Queue(update(ours), kServer);
    Frame();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].message, "Received state update for view 'AllocatedID: 3' and ignored it because the channel 0 is disabled.\n");
    EXPECT_EQ(log.entries[1].message, "State update for an object this players owns has been received. Packet was ignored.");
    EXPECT_FALSE(theirs.GetInitialStateReceived());
    EXPECT_FALSE(ours.GetInitialStateReceived());
    // The same bytes as the first packet. Only the sender differs, so the earlier refusal was due
    // to the sender and not to the content.
    recorded.peer.Queue(update(theirs), kServer);
    Frame();
    // Still the two old lines: the accepted update logs nothing.
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_TRUE(theirs.GetInitialStateReceived());
    DestroyObjectHighLevel(gameObject);
    // The object was created inside an expression and has no variable of its own, so it is reached
    // through its view.
    DestroyObjectHighLevel(&ours.GetGameObject());
}

// With the proxy switched on and no proxy address set, Connect falls back to the default host and
// completes it with kProxyPort.
TEST_F(DispatchTest, AnUnsetProxyAddressTakesTheDefaultProxyHost)
{
    NetworkManager& manager = recorded.manager;
    manager.SetUseProxy(true);
    GetNetworkDefaultHosts().proxy = "127.0.0.9";
    const int32_t result = manager.Connect("127.0.0.1", 25000, "pw");
    // The default hosts are shared by the whole process. They are reset before the first check, so
    // a failing assertion cannot leave the entry behind for other tests.
    GetNetworkDefaultHosts().proxy.clear();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(manager.GetProxyAddress(), Address("127.0.0.9", NetworkManager::kProxyPort));
    ASSERT_EQ(recorded.peer.connects.size(), 1u);
    EXPECT_EQ(recorded.peer.connects[0].host, "127.0.0.9");
}

// Follows one client through a proxied join: no proxy address, a refused proxy password, the relay
// request and finally the initialisation.
TEST_F(DispatchTest, AClientThroughTheProxyAsksItToRelayAndTrustsItAfterwards)
{
    NetworkManager& manager = recorded.manager;
    manager.SetUseProxy(true);
    LogRecorderForTests log;
    // Needs an empty default proxy host. With no address from either source, Connect gives up with
    // -2 before it reaches the peer, which is why connects has only one entry further down.
    EXPECT_EQ(manager.Connect("127.0.0.1", 25000, "pw"), -2);
    EXPECT_EQ(log.entries.back().message,
              "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");

    const RakNet::SystemAddress proxy = Address("127.0.0.9", 10746);
    manager.SetProxyAddress(proxy);
    manager.SetProxyPassword("relay");
    ASSERT_EQ(manager.Connect("127.0.0.1", 25000, "pw"), 0);
    ASSERT_EQ(recorded.peer.connects.size(), 1u);
    EXPECT_EQ(recorded.peer.connects[0].host, "127.0.0.9");
    EXPECT_EQ(recorded.peer.connects[0].port, 10746);
    // The proxy's password opens the connection to the proxy. The server's password, "pw", travels
    // later inside the relay request.
    EXPECT_EQ(recorded.peer.connects[0].password, "relay");
    // Until the initialisation arrives, this stays the real server although the peer is connected
    // to the proxy.
    EXPECT_EQ(manager.GetServerAddress(), kServer);

    // The same identifier as in the table test, but the sender is the proxy, so the line blames
    // the proxy's password and not the server's.
    recorded.peer.Queue({RakNet::ID_INVALID_PASSWORD}, proxy);
    EXPECT_EQ(Frame(), std::vector<std::string>{"OnFailedToConnect 23"});
    EXPECT_EQ(log.entries.back().message.rfind("The proxy server is using a password", 0), 0u);

    // The refusal did not clear the connection data: the request built now still has the server's
    // address and password.
    recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, proxy);
    Frame();
    ASSERT_EQ(recorded.peer.sent.size(), 1u);
    EXPECT_EQ(recorded.peer.sent[0].target, proxy);
    // Built with a stream, since the single bits written by Write1 and Write0 make a plain list of
    // bytes awkward to state.
    RakNet::BitStream expected;
    expected.Write(uint8_t(NetworkManager::kProxiedClientInitRequest));
    expected.Write(int32_t(1));
    // Tells the proxy which server to relay to; the packet itself goes to the proxy.
    kServer.Write(expected);
    expected.Write1();
    // The length of "pw" in front of its characters.
    expected.Write(uint64_t(2));
    expected.WriteBytes("pw", 2);
    expected.Write0();
    expected.Write(int32_t(1));
    EXPECT_EQ(recorded.peer.sent[0].bytes, StreamBytes(expected));
    // No line carries either password.
    for (const std::string& line : log.Messages())
    {
        // Looks through the lines of the whole exchange so far, including the failed password,
        // where a leak would be likeliest.
        EXPECT_EQ(line.find("relay"), std::string::npos) << line;
        EXPECT_EQ(line.find("pw"), std::string::npos) << line;
    }

    // The initialisation comes from the proxy, which then stands for the server.
    recorded.peer.Queue({NetworkManager::kClientInit, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 0}, proxy);
    EXPECT_EQ(Frame(), std::vector<std::string>{"OnConnectedToServer"});
    // Changed from kServer. Later checks of a sender against the server's address thus accept what
    // the proxy passes on.
    EXPECT_EQ(manager.GetServerAddress(), proxy);
    EXPECT_EQ(manager.GetPlayerID(), 4);
}

// A server connected to the proxy's address asks for a relay port only if proxy use is on. The
// same packet is sent with the setting off and then on.
TEST_F(DispatchTest, AServerReachingTheProxyRegistersOnlyWithProxySupport)
{
    NetworkManager& manager = recorded.manager;
    manager.InitializeServer(4, 0);
    const RakNet::SystemAddress proxy = Address("127.0.0.9", 10746);
    manager.SetProxyAddress(proxy);
    LogRecorderForTests log;
    recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, proxy);
    Frame();
    EXPECT_EQ(log.entries.back().message, "Connected to proxy server but proxy support not enabled.");
    EXPECT_TRUE(recorded.peer.sent.empty());
    manager.SetUseProxy(true);
    recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, proxy);
    Frame();
    ASSERT_EQ(recorded.peer.sent.size(), 1u);
    // The registration is the identifier and the int32 1. The reply uses the same identifier with
    // a port behind it.
    EXPECT_EQ(recorded.peer.sent[0].bytes, (std::vector<uint8_t>{NetworkManager::kProxyServerInit, 0, 0, 0, 1}));
    // A relay reply from anybody but the proxy is refused.
    recorded.peer.Queue({NetworkManager::kProxyServerInit, 0, 0, 0, 1, 0x9C, 0x41}, kStranger);
    EXPECT_TRUE(Frame().empty());
    // The refused reply carried 0x9C41, which is 40001. A relay port of 0 shows that it was not
    // stored.
    EXPECT_EQ(manager.GetRelayPort(), 0);
}
