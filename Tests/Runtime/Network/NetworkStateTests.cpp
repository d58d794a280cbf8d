// Network views synchronising their observed transform: what a server with two players sends
// (recorded), how arriving states apply by mode, and states travelling over 127.0.0.1 (to a
// client manager, and to a bare peer that reads the messages as they arrive).
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
const RakNet::SystemAddress kStatePlayer = Address("127.0.0.2", 2000);
const RakNet::SystemAddress kStateOtherPlayer = Address("127.0.0.3", 3000);
// The state message: the timestamp marker and 64-bit time, then the id.
constexpr size_t kMessageIDOffset = 9;

// Fixture for tests that need live game objects. It remembers each object both by pointer and by
// instance ID, at the same index in two vectors, so teardown can tell a live object from one the
// test already destroyed.
class ObjectsTest : public testing::Test
{
protected:
    // Walks from the newest object to the oldest; with two objects it visits index 1, then 0, and
    // with none the loop body never runs. An object goes to DestroyObjectHighLevel only while its
    // ID still maps to the remembered pointer, so a stale pointer is compared but not followed.
    void TearDown() override
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            if (Object::IDToPointer(m_IDs[i]) == m_Objects[i])
                DestroyObjectHighLevel(m_Objects[i]);
    }
    // A game object whose view (of that ID and mode) observes its transform.
    NetworkView& MakeSyncedObject(const char* name, const NetworkViewID& viewID, int32_t mode)
    {
        // Tests with two managers call Activate for the intended one before coming here, because
        // the manager slot is shared by the whole process.
        GameObject& gameObject = *CreateGameObject(name);
        m_Objects.push_back(&gameObject);
        m_IDs.push_back(gameObject.GetInstanceID());
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(viewID);
        view->SetStateSynchronization(mode);
        view->SetObserved(gameObject.GetTransform<Transform>());
        return *view;
    }
    static Transform& TransformOf(NetworkView& view) { return *view.GetGameObject().GetTransform<Transform>(); }

    std::vector<GameObject*> m_Objects;
    std::vector<int32_t> m_IDs;
};

// Starts each test from a server with two admitted players, on a peer that records messages
// instead of using a socket. The managers are members, so they outlive the base TearDown and the
// views are destroyed while the server still exists.
class RecordedStateTest : public ObjectsTest
{
protected:
    void SetUp() override
    {
        manager.InitializeServer(4, 0);
        // Each join request is the id followed by four more bytes. Both wait in the peer's queue
        // until the single NetworkUpdate below takes them in this order, which makes kStatePlayer
        // the first player.
        recorded.peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, kStatePlayer);
        recorded.peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, kStateOtherPlayer);
        manager.NetworkUpdate();
        ASSERT_EQ(manager.GetPlayerCount(), 2u);
        // The log of heard messages is shared by all tests, and admitting players also sends
        // traffic. Emptying both here lets a test count only what its own calls cause.
        TakeHeardMessages();
        recorded.peer.sent.clear();
    }
    // The ids of what was sent since the last take, with their reliabilities.
    std::vector<std::pair<int, int>> TakeSent()
    {
        std::vector<std::pair<int, int>> sent;
        // A message needs at least ten bytes to have an id at index 9. A shorter one is reported
        // as -1 instead of being read past its end, so it fails a comparison and does not vanish.
        for (const RecordingPeer::Sent& message : recorded.peer.sent)
            sent.push_back({message.bytes.size() > kMessageIDOffset ? message.bytes[kMessageIDOffset] : -1, int(message.reliability)});
        recorded.peer.sent.clear();
        return sent;
    }

    RecordedManager recorded;
    // Bound to a part of the member above, so it must stay declared after it.
    NetworkManager& manager = recorded.manager;
};

using Sent = std::vector<std::pair<int, int>>;
// The pairs have the layout TakeSent returns: id first, then reliability. An initial state is
// expected as reliable and ordered in both modes; the mode shows only in the updates that follow.
const std::pair<int, int> kInitial{NetworkManager::kStateUpdateInitial, RakNet::RELIABLE_ORDERED};
const std::pair<int, int> kReliableUpdate{NetworkManager::kStateUpdate, RakNet::RELIABLE_ORDERED};
const std::pair<int, int> kUnreliableUpdate{NetworkManager::kStateUpdate, RakNet::UNRELIABLE_SEQUENCED};
}

// Runs one delta-compressed view through a series of positions and counts the messages after each.
// Two equal entries mean one message for each of the two players.
TEST_F(RecordedStateTest, ANewPlayerGetsOneInitialStateThenOnlyChangesPastTheirThresholds)
{
    NetworkView& view = MakeSyncedObject("Bike", NetworkViewID::Scene(1), NetworkView::kReliableDeltaCompressed);
    Transform& transform = TransformOf(view);
    view.SendStateToAll();
    EXPECT_EQ(TakeSent(), (Sent{kInitial, kInitial}));
    struct Case
    {
        Vector3f position;
        Sent sent;
    };
    // The rows depend on their order, since each position is compared with what the players were
    // last sent. The move of 5e-6 is too small to send, the move to 1 sends an update to both
    // players, and the same 1 again sends nothing because the row before already delivered it.
    const Case cases[] = {
        {Vector3f(0, 0, 0), {}},
        {Vector3f(5e-6f, 0, 0), {}},
        {Vector3f(1, 0, 0), {kReliableUpdate, kReliableUpdate}},
        {Vector3f(1, 0, 0), {}},
    };
    for (const Case& c : cases)
    {
        transform.SetLocalPosition(c.position);
        view.SendStateToAll();
        EXPECT_EQ(TakeSent(), c.sent) << c.position.x;
    }
    // A player out of scope hears nothing; one that comes back in has had its initial state.
    view.SetScope(manager.GetPlayers()[0].initIndex, false);
    // The view has to move here. Without a change neither player would get a message, and the
    // silence of the one out of scope would prove nothing.
    transform.SetLocalPosition(Vector3f(2, 0, 0));
    view.SendStateToAll();
    // Stops the test if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(recorded.peer.sent.size(), 1u);
    EXPECT_EQ(recorded.peer.sent[0].target, kStateOtherPlayer);
}

// The transform is not touched between the two sends. A delta-compressed view would stay silent
// the second time, while this one sends an update to both players again.
TEST_F(RecordedStateTest, UnreliableViewsSendWholeStatesEveryTime)
{
    NetworkView& view = MakeSyncedObject("Bike", NetworkViewID::Scene(1), NetworkView::kUnreliable);
    view.SendStateToAll();
    EXPECT_EQ(TakeSent(), (Sent{kInitial, kInitial}));
    view.SendStateToAll();
    EXPECT_EQ(TakeSent(), (Sent{kUnreliableUpdate, kUnreliableUpdate}));
}

TEST_F(RecordedStateTest, AnUnsupportedObservedComponentLogsAndSendsNothing)
{
    NetworkView& view = MakeSyncedObject("Lamp", NetworkViewID::Scene(1), NetworkView::kUnreliable);
    // Makes the view observe itself, a component that is not a transform, so that the packer has
    // no way to write its state.
    view.SetObserved(&view);
    LogRecorderForTests log;
    view.SendStateToAll();
    view.SendStateToAll();
    // The initial state goes out whatever the packer said; updates do not.
    EXPECT_EQ(TakeSent(), (Sent{kInitial, kInitial}));
    // Two entries for two SendStateToAll calls: the complaint comes once per call and not once per
    // player, which would give four.
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, "Network View synchronization of  NetworkView is not supported. Pack the state "
                                                          "manually from a script."));
}

TEST_F(RecordedStateTest, AProxiedPlayersStateGoesToTheProxyWrapped)
{
    const RakNet::SystemAddress proxy = Address("127.0.0.8", 10746);
    manager.SetProxyAddress(proxy);
    // Marks only the first player as reached through the proxy. The second stays direct, and its
    // plain message serves below as the reference for the wrapped one.
    manager.GetPlayerRecord(kStatePlayer)->relayed = true;
    NetworkView& view = MakeSyncedObject("Bike", NetworkViewID::Scene(1), NetworkView::kUnreliable);
    view.SendStateToAll();
    ASSERT_EQ(recorded.peer.sent.size(), 2u);
    // Tells the two messages apart by target, so the test does not depend on the order of sending.
    // If neither went to the proxy, the second would be taken as wrapped and the target check
    // below would fail.
    const RecordingPeer::Sent& wrapped = recorded.peer.sent[0].target == proxy ? recorded.peer.sent[0] : recorded.peer.sent[1];
    const RecordingPeer::Sent& direct = recorded.peer.sent[0].target == proxy ? recorded.peer.sent[1] : recorded.peer.sent[0];
    EXPECT_EQ(wrapped.target, proxy);
    EXPECT_EQ(direct.target, kStateOtherPlayer);
    // 134, the player's address inverted and its port, then the whole state message.
    RakNet::BitStream header;
    // Builds the expected prefix with the same address writer the network code offers, so the
    // bytes need not be spelled out here.
    header.Write(uint8_t(RakNet::ID_RELAYED_RPC));
    kStatePlayer.Write(header);
    const std::vector<uint8_t> prefix = StreamBytes(header);
    // The wrapped message must be longer than the direct one by exactly the prefix. This is an
    // assertion because the lines below read the prefix range and an index beyond it.
    ASSERT_EQ(wrapped.bytes.size(), prefix.size() + direct.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(wrapped.bytes.begin(), wrapped.bytes.begin() + long(prefix.size())), prefix);
    // The timestamp marker and time also travel inside the wrapping, so the id lies nine bytes
    // after the end of the prefix.
    EXPECT_EQ(wrapped.bytes[prefix.size() + kMessageIDOffset], NetworkManager::kStateUpdateInitial);
}

// A state is applied whole or not at all. The position in this message can be read in full, but
// the rotation and scale that should follow are absent, so even the position must not reach the
// transform.
TEST_F(RecordedStateTest, AStateCutShortChangesNothing)
{
    NetworkView& view = MakeSyncedObject("Remote", NetworkViewID::Allocated(3), NetworkView::kUnreliable);
    // Differs from the position in the message and from the origin, so both a partial apply and a
    // reset would show.
    TransformOf(view).SetLocalPosition(Vector3f(7, 7, 7));
    RakNet::BitStream update;
    // This message begins with the id itself, without a timestamp in front. The log line expected
    // at the end shows that it still gets as far as the view.
    update.Write(uint8_t(NetworkManager::kStateUpdateInitial));
    view.GetViewID().Write(update);
    // A position and nothing more.
    BitstreamPacker packer(update, false);
    Vector3f position(1, 2, 3);
    packer.Serialize(position);
    LogRecorderForTests log;
    recorded.peer.Queue(StreamBytes(update), kStatePlayer);
    manager.NetworkUpdate();
    EXPECT_EQ(TransformOf(view).GetLocalPosition(), Vector3f(7, 7, 7));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Received a malformed state for view ID AllocatedID: 3; it was ignored"});
}

// Sends the same complete update to a view of each mode that has never had an initial state. The
// delta-compressed view refuses it and logs one error; the unreliable view takes it, since its
// updates carry whole states.
TEST_F(RecordedStateTest, UpdatesBeforeAnInitialStateApplyOnlyWithoutDeltaCompression)
{
    struct Case
    {
        int32_t mode;
        bool applied;
        size_t errors;
    };
    const Case cases[] = {
        {NetworkView::kReliableDeltaCompressed, false, 1},
        {NetworkView::kUnreliable, true, 0},
    };
    // Goes up by one per case, giving IDs 3 and 4. The first view is still alive during the second
    // case, so sharing an ID would make the target ambiguous.
    uint32_t id = 3;  // the first player's batch
    for (const Case& c : cases)
    {
        NetworkView& view = MakeSyncedObject("Remote", NetworkViewID::Allocated(id++), c.mode);
        RakNet::BitStream update;
        update.Write(uint8_t(RakNet::ID_TIMESTAMP));
        update.Write(uint64_t(1000));
        update.Write(uint8_t(NetworkManager::kStateUpdate));
        view.GetViewID().Write(update);
        BitstreamPacker packer(update, false);
        Vector3f position(4, 5, 6);
        Quaternionf rotation;
        Vector3f scale(1, 1, 1);
        // Position, rotation, scale is the order in which a transform's state is read. All three
        // are needed, or the message would be dropped as cut short and the mode would not be
        // tested.
        packer.Serialize(position);
        packer.Serialize(rotation);
        packer.Serialize(scale);
        LogRecorderForTests log;
        recorded.peer.Queue(StreamBytes(update), kStatePlayer);
        manager.NetworkUpdate();
        // One comparison covers both rows: the position must match when the update applies and
        // must differ when it does not.
        EXPECT_EQ(TransformOf(view).GetLocalPosition() == position, c.applied) << c.mode;
        EXPECT_EQ(log.entries.size(), c.errors) << c.mode;
    }
}

// Plays the server's side of the handshake through a recording peer to turn the manager into a
// client, then checks that send groups do not hold back a state bound for the server.
TEST_F(ObjectsTest, AClientSendsItsViewsStateToTheServerWhateverTheServersGroups)
{
    RecordedManager recorded;
    NetworkManager& manager = recorded.manager;
    const RakNet::SystemAddress server = Address("127.0.0.9", 4000);
    recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, server);
    RakNet::BitStream init;
    init.Write(uint8_t(NetworkManager::kClientInit));
    // Written in two loops because the stream gets the value with the type of the loop variable:
    // three signed words first, then four unsigned ones.
    for (int32_t word : {1, 0, 3})
        init.Write(word);
    for (uint32_t word : {50u, 2u, 4u, 5u})
        init.Write(word);
    recorded.peer.Queue(StreamBytes(init), server);
    manager.NetworkUpdate();
    manager.NetworkUpdate();
    ASSERT_TRUE(manager.IsClient());
    ASSERT_NE(manager.GetPlayerRecord(server), nullptr);
    // Clears every group bit for the server, including that of group 5, which the view gets below.
    // A filter on groups would therefore stop the message.
    manager.GetPlayerRecord(server)->sendGroups = 0;
    NetworkView& view = MakeSyncedObject("Mine", NetworkViewID::Allocated(201), NetworkView::kUnreliable);
    view.SetGroup(5);
    // Drops whatever the handshake sent, so the single message expected below can only be the
    // state.
    recorded.peer.sent.clear();
    view.SendState(server, false);
    ASSERT_EQ(recorded.peer.sent.size(), 1u);
    EXPECT_EQ(recorded.peer.sent[0].target, server);
    EXPECT_EQ(recorded.peer.sent[0].bytes[kMessageIDOffset], NetworkManager::kStateUpdateInitial);
}

namespace
{
// Runs a server and a client manager in one process over real sockets. Both use the same manager
// slot, so a test must activate the right one before it creates a view for it.
class LoopbackStateTest : public ObjectsTest
{
protected:
    // The managers go first, while the views are still alive. Left to the member destructors, they
    // would go only after the objects.
    void TearDown() override
    {
        client.reset();
        server.reset();
        ObjectsTest::TearDown();
    }
    // Steps both ends until the condition holds, checking it after each frame and before the
    // sleep. It gives up with false after 3000 frames of at least about a millisecond each,
    // roughly three seconds. Each Update activates its manager, so the client's is the current one
    // on return.
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3000; ++frame)
        {
            server->Update();
            client->Update();
            if (done())
                return true;
            RakNet::RakSleep(1);
        }
        return false;
    }

    std::unique_ptr<UdpManager> server = std::make_unique<UdpManager>();
    std::unique_ptr<UdpManager> client = std::make_unique<UdpManager>();
};
}

TEST_F(LoopbackStateTest, TheServersViewMovesTheClientsCopy)
{
    ASSERT_TRUE(server->Activate().InitializeServer(4, 0, "127.0.0.1"));
    // The server was started on port 0, which lets the system pick a free one, so the real number
    // has to be read back before anyone can connect.
    const uint16_t port = uint16_t(server->manager.GetLocalPort());
    ASSERT_EQ(client->Activate().Connect("127.0.0.1", port, "", "127.0.0.1"), 0);
    // Waits for both ends, because the server may count the player before the client has finished
    // its own side, or the other way round.
    ASSERT_TRUE(PumpUntil([&] { return client->manager.IsClient() && server->manager.GetPlayerCount() == 1; }));
    TakeHeardMessages();

    // The pumping above left the client's manager current, so the server's has to be put back
    // before its view is made.
    server->Activate();
    NetworkView& served = MakeSyncedObject("Served", NetworkViewID::Scene(7), NetworkView::kReliableDeltaCompressed);
    TransformOf(served).SetLocalPosition(Vector3f(1, 2, 3));
    client->Activate();
    // The shared ID, Scene(7), is all that ties this object to the served one; the names differ.
    // The first position arrives with the initial state and the second as a delta on top of it.
    NetworkView& copy = MakeSyncedObject("Copy", NetworkViewID::Scene(7), NetworkView::kReliableDeltaCompressed);
    EXPECT_TRUE(PumpUntil([&] { return TransformOf(copy).GetLocalPosition() == Vector3f(1, 2, 3); }));
    TransformOf(served).SetLocalPosition(Vector3f(4, 5, 6));
    EXPECT_TRUE(PumpUntil([&] { return TransformOf(copy).GetLocalPosition() == Vector3f(4, 5, 6); }));
}

// A player that is a bare peer: it takes the handshake by hand and keeps the id of every state
// message the server sends it, as it comes off the socket.
TEST_F(LoopbackStateTest, APlayerGetsOneInitialStateThenUpdatesOverTheSocket)
{
    ASSERT_TRUE(server->Activate().InitializeServer(4, 0, "127.0.0.1"));
    const uint16_t port = uint16_t(server->manager.GetLocalPort());
    // The peer came from the factory, so the deleter hands it back there instead of using plain
    // delete. This also covers an assertion leaving the test early.
    std::unique_ptr<RakNet::RakPeerInterface, void (*)(RakNet::RakPeerInterface*)> player(
        RakNet::RakNetworkFactory::GetRakPeerInterface(), &RakNet::RakNetworkFactory::DestroyRakPeerInterface);
    ASSERT_TRUE(player->Startup(1, 0, 0, 0, "127.0.0.1"));
    ASSERT_TRUE(player->Connect("127.0.0.1", port, "", 0, 12, 500));

    bool accepted = false;
    std::vector<int> states;
    const RakNet::SystemAddress serverAddress = Address("127.0.0.1", port);
    auto pumpUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 3000; ++frame)
        {
            server->Update();
            // Empties the socket on every frame and returns each packet to the peer once its bytes
            // have been looked at.
            for (RakNet::Packet* packet = player->Receive(); packet != nullptr; packet = player->Receive())
            {
                accepted = accepted || packet->data[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED;
                // The length is checked before index 9 is read, so shorter packets such as the
                // connection notice are skipped.
                if (packet->length > kMessageIDOffset && packet->data[0] == RakNet::ID_TIMESTAMP &&
                    (packet->data[kMessageIDOffset] == NetworkManager::kStateUpdate || packet->data[kMessageIDOffset] == NetworkManager::kStateUpdateInitial))
                    states.push_back(packet->data[kMessageIDOffset]);
                player->DeallocatePacket(packet);
            }
            if (done())
                return true;
            RakNet::RakSleep(1);
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil([&] { return accepted; }));
    RakNet::BitStream request;
    // The same five bytes that RecordedStateTest queues for its players, sent here over the
    // socket.
    for (uint8_t byte : {uint8_t(NetworkManager::kClientInitRequest), uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(1)})
        request.Write(byte);
    ASSERT_TRUE(player->Send(&request, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(pumpUntil([&] { return server->manager.GetPlayerCount() == 1; }));

    server->Activate();
    NetworkView& served = MakeSyncedObject("Served", NetworkViewID::Scene(7), NetworkView::kReliableDeltaCompressed);
    const Vector3f positions[] = {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9)};
    // Each round waits for its message before the next move. Moving three times without waiting
    // could merge changes into fewer messages. Round 0 expects one state in total, round 1 two and
    // round 2 three.
    for (size_t i = 0; i < std::size(positions); ++i)
    {
        TransformOf(served).SetLocalPosition(positions[i]);
        EXPECT_TRUE(pumpUntil([&] { return states.size() == i + 1; })) << "change " << i;
    }
    // A still view sends nothing more.
    for (int frame = 0; frame < 200; ++frame)
    {
        server->Update();
        RakNet::RakSleep(1);
    }
    // Only the server ran during those 200 frames. This call makes one more pass, which collects
    // anything that reached the player meanwhile, and then stops at once.
    pumpUntil([] { return true; });
    EXPECT_EQ(states, (std::vector<int>{NetworkManager::kStateUpdateInitial, NetworkManager::kStateUpdate, NetworkManager::kStateUpdate}));
}
