// Managers talking over UDP on 127.0.0.1: a server, its clients and a proxy the test plays itself.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/RakNet/RPCPacket.h"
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
// Registered with each manager in a test that uses the prefab, so that the same key finds it on
// both sides of a connection.
const NetworkAssetGUID kPrefabGUID{{11, 22, 33, 44}};

// Runs several managers in one process, each with its own UDP peer. They share one scene and one
// journal of script messages, so Activate selects the manager that is to act, and PumpUntil files
// what was heard under the manager just updated. Objects are found per manager through ViewOf,
// since the server's copy and a client's copy of one view exist side by side.
class NetworkSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Journal = &MakeJournalObject();
        TakeHeardMessages();
    }
    void TearDown() override
    {
        // The managers go first, so none of them is left when the objects with their views are
        // destroyed.
        m_Managers.clear();
        // A tracked object may have died during the test, leaving a dangling pointer. It is
        // therefore only compared, and the instance ID taken while the object lived decides. If an
        // address was used again, the map holds the newer ID; the object is then destroyed on the
        // first pass and found missing on the second.
        for (GameObject* gameObject : m_Objects)
            if (Object::IDToPointer(m_ObjectIDs[gameObject]) == gameObject)
                DestroyObjectHighLevel(gameObject);
        DestroyObjectHighLevel(m_Journal);
    }

    // Managers are held by pointer, so the references returned here stay valid as the vector
    // grows.
    UdpManager& NewManager()
    {
        m_Managers.push_back(std::make_unique<UdpManager>());
        m_Heard[m_Managers.back().get()];
        // Covers managers made after the prefab, such as a late joiner's; MakePrefab registers it
        // with those that already exist.
        if (m_Prefab != nullptr)
            m_Managers.back()->manager.GetAssetToPrefab()[kPrefabGUID] = PPtr<GameObject>(m_Prefab);
        return *m_Managers.back();
    }
    // Frames of every manager until done says so (about three seconds at most); what each heard is kept.
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3000; ++frame)
        {
            // Both ends of a connection live here, so each frame has to update them all for an
            // exchange to move on.
            for (auto& manager : m_Managers)
            {
                manager->Update();
                // Read directly after this manager's update. One step later, the messages of the
                // next manager would be mixed in.
                std::vector<std::string> heard = TakeHeardMessages();
                m_Heard[manager.get()].insert(m_Heard[manager.get()].end(), heard.begin(), heard.end());
            }
            // Asked only after a full round, so at least one frame runs even if the condition
            // already holds.
            if (done())
                return true;
            RakNet::RakSleep(1);
        }
        return false;
    }
    std::vector<std::string> Heard(UdpManager& manager)
    {
        std::vector<std::string> heard;
        // Swapping empties the stored list, so each message is returned once and later checks see
        // only new ones.
        heard.swap(m_Heard[&manager]);
        return heard;
    }
    // Port 0 lets the system choose a free one, which clients then ask the server for. EXPECT is
    // used here because ASSERT works only in functions that return void.
    UdpManager& StartServer()
    {
        UdpManager& server = NewManager();
        EXPECT_TRUE(server.Activate().InitializeServer(4, 0, "127.0.0.1"));
        // The message comes from InitializeServer itself, before any frame, so it is taken
        // straight from the journal.
        EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnServerInitialized 0"});
        return server;
    }
    // Returns once the client has been initialised. Player indices follow the order of these
    // calls: the first client is 1, the second 2. The server may hear of the player in a later
    // frame, so tests that check this wait for it separately.
    UdpManager& JoinClient(UdpManager& server, const char* password = "")
    {
        UdpManager& client = NewManager();
        EXPECT_EQ(client.Activate().Connect("127.0.0.1", uint16_t(server.manager.GetLocalPort()), password, "127.0.0.1"), 0);
        EXPECT_TRUE(PumpUntil([&] { return client.manager.IsClient(); }));
        return client;
    }
    // A prefab with one network view, known to every manager under kPrefabGUID.
    GameObject& MakePrefab()
    {
        GameObject& prefab = Track(*CreateGameObject("Rider"));
        AddComponentByClassID(prefab, NetworkView::kClassID);
        for (auto& manager : m_Managers)
            manager->manager.GetAssetToPrefab()[kPrefabGUID] = PPtr<GameObject>(&prefab);
        // Remembered for managers that are created later.
        m_Prefab = &prefab;
        return prefab;
    }
    GameObject& Track(GameObject& gameObject)
    {
        m_Objects.push_back(&gameObject);
        // Has to be read while the object is alive, as TearDown cannot ask a destroyed object for
        // its ID.
        m_ObjectIDs[&gameObject] = gameObject.GetInstanceID();
        return gameObject;
    }
    static RakNet::BitStream InstantiateArguments(const NetworkViewID& id, Vector3f position)
    {
        // Group 0 and a count of 1, matching the single view of the prefab.
        return InstantiateCallArguments(0, kPrefabGUID, position, 1, {id});
    }
    static bool CallServer(UdpManager& client, const char* name, const RakNet::BitStream& arguments)
    {
        // Calls through the peer directly, so a test can send a request the player has no right to
        // make. The result says only that the peer took the call; its effect has to be waited for.
        return client.manager.GetPeer()->RPC(name, &arguments, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                             client.manager.GetServerAddress(), false, nullptr);
    }
    // The view of a manager (looked up with the manager active), or null.
    static NetworkView* ViewOf(UdpManager& manager, const NetworkViewID& id)
    {
        LogRecorderForTests quiet;
        // Activation comes first, as managers in this process hold different views under the same
        // ID.
        return manager.Activate().FindView(id);
    }

    std::vector<std::unique_ptr<UdpManager>> m_Managers;
    std::map<UdpManager*, std::vector<std::string>> m_Heard;
    std::vector<GameObject*> m_Objects;
    std::map<GameObject*, int32_t> m_ObjectIDs;
    GameObject* m_Journal = nullptr;
    // Null until MakePrefab runs, which NewManager checks.
    GameObject* m_Prefab = nullptr;
};
}

// Joins through a password: one manager is turned away, then two get in. Indices and batches show
// that the refused one used up neither.
TEST_F(NetworkSessionTest, TheFirstPlayerGetsIndexOneTwoBatchesAndBothHearTheConnection)
{
    UdpManager& server = StartServer();
    server.manager.SetIncomingPassword("door");
    UdpManager& refused = NewManager();
    // 0 means only that the attempt has started. The wrong password is reported by a message some
    // frames later.
    ASSERT_EQ(refused.Activate().Connect("127.0.0.1", uint16_t(server.manager.GetLocalPort()), "wrong", "127.0.0.1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_Heard[&refused].empty(); }));
    EXPECT_EQ(Heard(refused), std::vector<std::string>{"OnFailedToConnect 23"});

    UdpManager& client = JoinClient(server, "door");
    EXPECT_EQ(Heard(client), std::vector<std::string>{"OnConnectedToServer"});
    // The client can know of the connection before the server's scripts do. A timeout here shows
    // in the next check.
    PumpUntil([&] { return !m_Heard[&server].empty(); });
    EXPECT_EQ(Heard(server), std::vector<std::string>{"OnPlayerConnected 1"});
    EXPECT_EQ(client.manager.GetPlayerID(), 1);
    // Two batches of 50, so this player owns IDs 0 to 99. The next player gets batches 2 and 3.
    EXPECT_EQ(client.manager.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(server.manager.GetPlayerCount(), 1u);
    EXPECT_EQ(server.manager.GetGUID(1), client.manager.GetLocalGUID());
    EXPECT_EQ(server.manager.GetIPAddress(1), "127.0.0.1");
    // On the loopback address nothing translates ports, so the server sees the port the client
    // opened.
    EXPECT_EQ(server.manager.GetPort(1), client.manager.GetLocalPort());
    EXPECT_EQ(client.manager.GetGUID(0), server.manager.GetLocalGUID());

    UdpManager& second = JoinClient(server, "door");
    EXPECT_EQ(second.manager.GetPlayerID(), 2);
    EXPECT_EQ(second.manager.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{2, 3}));
}

// Two objects made by the first client must reach a player who joins afterwards, and stay buffered
// until somebody entitled to it removes them.
TEST_F(NetworkSessionTest, InstantiationsAreBufferedForLateJoinersAndRemovedOnlyByTheirSender)
{
    UdpManager& server = StartServer();
    UdpManager& first = JoinClient(server);
    MakePrefab();
    // 5 and 6 lie in batch 0, the first client's, so the server accepts it as their owner.
    const NetworkViewID rider = NetworkViewID::Allocated(5);
    const NetworkViewID second = NetworkViewID::Allocated(6);
    ASSERT_TRUE(CallServer(first, "__RPCNetworkInstantiate", InstantiateArguments(rider, Vector3f(1, 2, 3))));
    ASSERT_TRUE(CallServer(first, "__RPCNetworkInstantiate", InstantiateArguments(second, Vector3f(4, 5, 6))));
    ASSERT_TRUE(PumpUntil([&] { return server.manager.GetRPCBuffer().size() == 2; }));
    NetworkView* onServer = ViewOf(server, rider);
    ASSERT_NE(onServer, nullptr);
    // Clones made on arrival are not tracked by themselves; each copy on each manager is added by
    // hand.
    Track(onServer->GetGameObject());
    EXPECT_EQ(onServer->GetGameObject().GetTransform<Transform>()->GetPosition(), Vector3f(1, 2, 3));
    // The server sees the view's owner at the first client's address.
    EXPECT_EQ(onServer->GetOwnerAddress(), server.manager.GetPlayerAddress(1));
    Track(ViewOf(server, second)->GetGameObject());

    UdpManager& late = JoinClient(server);
    // The second object was buffered last, so its arrival means the first is due as well, and the
    // lookup below needs no wait.
    ASSERT_TRUE(PumpUntil([&] { return ViewOf(late, second) != nullptr; }));
    NetworkView* onJoiner = ViewOf(late, rider);
    ASSERT_NE(onJoiner, nullptr);
    Track(onJoiner->GetGameObject());
    Track(ViewOf(late, second)->GetGameObject());
    EXPECT_EQ(onJoiner->GetGameObject().GetTransform<Transform>()->GetPosition(), Vector3f(1, 2, 3));

    // A request from another player removes none of them: its own index replaces the -1 it sent.
    server.manager.SetDebugLevel(1);
    LogRecorderForTests log;
    late.Activate().RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFF);
    // Without this wait the check of the buffer would pass simply because the request had not
    // arrived yet.
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& line : log.Messages())
            if (line.find("RPC function were removed with RemoveRPC") != std::string::npos)
                return true;
        return false;
    }));
    EXPECT_EQ(server.manager.GetRPCBuffer().size(), 2u);
    // Called on the server itself, -1 keeps its meaning of any player, so both calls go.
    server.Activate().RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFF);
    EXPECT_TRUE(server.manager.GetRPCBuffer().empty());
    EXPECT_EQ(log.Messages().back(), "2 RPC function were removed with RemoveRPC");
}

// View 7 belongs to the first client. A destroy from the second is refused and logged; the same
// call from the owner removes the copies on the server and on the other client.
TEST_F(NetworkSessionTest, RemoteDestroysComeFromTheOwnerAndReachTheOthers)
{
    UdpManager& server = StartServer();
    UdpManager& owner = JoinClient(server);
    UdpManager& other = JoinClient(server);
    MakePrefab();
    const NetworkViewID rider = NetworkViewID::Allocated(7);
    ASSERT_TRUE(CallServer(owner, "__RPCNetworkInstantiate", InstantiateArguments(rider, Vector3f(0, 1, 0))));
    ASSERT_TRUE(PumpUntil([&] { return ViewOf(other, rider) != nullptr && ViewOf(server, rider) != nullptr; }));
    GameObject& onServer = Track(ViewOf(server, rider)->GetGameObject());
    GameObject& onOther = Track(ViewOf(other, rider)->GetGameObject());
    // The IDs are kept because the references dangle after the destruction, whereas IDToPointer
    // then gives null.
    const int32_t serverCopy = onServer.GetInstanceID();
    const int32_t otherCopy = onOther.GetInstanceID();

    RakNet::BitStream arguments;
    // Serialize takes a variable it could also read into, so the constant is copied.
    NetworkViewID id = rider;
    BitstreamPacker(arguments, false).Serialize(id);
    LogRecorderForTests log;
    ASSERT_TRUE(CallServer(other, "__RPCNetworkDestroy", arguments));
    ASSERT_TRUE(PumpUntil([&] { return !log.entries.empty(); }));
    // The comparison stops at the colon, as the port behind it is chosen by the system.
    EXPECT_EQ(log.entries[0].message.rfind("Network.Destroy of view 'AllocatedID: 7' from 127.0.0.1:", 0), 0u);
    // Destruction happens in delayed calls. They are run before the check, so one scheduled by
    // mistake would take effect and be noticed.
    RunDelayedCalls();
    EXPECT_NE(Object::IDToPointer(serverCopy), nullptr);

    ASSERT_TRUE(CallServer(owner, "__RPCNetworkDestroy", arguments));
    ASSERT_TRUE(PumpUntil([&] {
        // Run in each round, because the server's copy and the other client's copy are scheduled
        // in different frames.
        RunDelayedCalls();
        return Object::IDToPointer(serverCopy) == nullptr && Object::IDToPointer(otherCopy) == nullptr;
    }));
}

// First a client leaves and the server hears of it, then the server closes and the remaining
// client hears of it.
TEST_F(NetworkSessionTest, DisconnectNoticesReachTheOtherSide)
{
    UdpManager& server = StartServer();
    UdpManager& leaving = JoinClient(server);
    UdpManager& staying = JoinClient(server);
    // Both joins must have been reported before the lists are emptied, or a late OnPlayerConnected
    // would be taken for the first notice below.
    PumpUntil([&] { return m_Heard[&server].size() == 2; });
    Heard(server);
    Heard(staying);
    Heard(leaving);

    leaving.Activate().Disconnect(200, true);
    EXPECT_EQ(Heard(leaving), std::vector<std::string>{});
    // Disconnect reports at once and outside PumpUntil, so the message is in the journal and not
    // in this manager's list. It must be taken here; the next round would file it under the first
    // manager updated.
    EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    ASSERT_TRUE(PumpUntil([&] { return !m_Heard[&server].empty(); }));
    EXPECT_EQ(Heard(server), std::vector<std::string>{"OnPlayerDisconnected 1"});
    // Two players had joined and one has left.
    EXPECT_EQ(server.manager.GetPlayerCount(), 1u);

    server.Activate().Disconnect(200, true);
    EXPECT_EQ(TakeHeardMessages(), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    ASSERT_TRUE(PumpUntil([&] { return !m_Heard[&staying].empty(); }));
    EXPECT_EQ(Heard(staying), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    EXPECT_EQ(staying.manager.GetPeerType(), NetworkManager::kDisconnected);
}

namespace
{
}

// The test plays the proxy with a bare peer and writes the relay packets by hand. It covers the
// server's registration, the port replies, a client joining from behind the proxy, and an RPC with
// its answer.
TEST_F(NetworkSessionTest, AProxyRelaysAClientAndReportsItsPort)
{
    UdpManager& server = StartServer();
    std::unique_ptr<RakNet::RakPeerInterface> proxy(RakNet::RakNetworkFactory::GetRakPeerInterface());
    ASSERT_TRUE(proxy->Startup(4, 0, 0, 0, "127.0.0.1"));
    proxy->SetMaximumIncomingConnections(4);
    const RakNet::SystemAddress proxyAddress = Address("127.0.0.1", proxy->GetInternalID().port);
    server.manager.SetUseProxy(true);
    server.manager.SetProxyAddress(proxyAddress);
    // Uses the peer directly, since the manager is already a server; the acceptance from the
    // proxy's address is what starts the registration.
    ASSERT_TRUE(server.manager.GetPeer()->Connect("127.0.0.1", proxyAddress.port, "", 0));
    // What the proxy receives, id by id.
    std::vector<std::vector<uint8_t>> atProxy;
    RakNet::SystemAddress serverAddress;
    auto pumpProxy = [&] {
        // Fetches RPC packets as raw bytes and does not dispatch them, so relayed calls can be
        // compared like other packets.
        while (RakNet::Packet* packet = proxy->ReceiveIgnoreRPC())
        {
            // Copied before the packet is given back to the peer, which owns its memory.
            atProxy.emplace_back(packet->data, packet->data + packet->length);
            // The server as the proxy sees it, needed to address the replies.
            serverAddress = packet->systemAddress;
            proxy->DeallocatePacket(packet);
        }
    };
    ASSERT_TRUE(PumpUntil([&] {
        pumpProxy();
        // Connection notices may arrive earlier, so the newest packet is looked at and not the
        // first.
        return !atProxy.empty() && atProxy.back()[0] == NetworkManager::kProxyServerInit;
    }));
    EXPECT_EQ(atProxy.back(), (std::vector<uint8_t>{NetworkManager::kProxyServerInit, 0, 0, 0, 1}));

    // The reply's port decides the message: 0 gives OnServerInitialized -1, and a real port such
    // as 40001 gives -2. Index -2 then stands for the relay in the port and address queries below.
    for (uint16_t port : {uint16_t(0), uint16_t(40001)})
    {
        RakNet::BitStream reply;
        reply.Write(uint8_t(NetworkManager::kProxyServerInit));
        reply.Write(int32_t(2));
        reply.Write(port);
        ASSERT_TRUE(proxy->Send(&reply, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, serverAddress, false));
        ASSERT_TRUE(PumpUntil([&] { return !m_Heard[&server].empty(); }));
        EXPECT_EQ(Heard(server), std::vector<std::string>{port == 0 ? "OnServerInitialized -1" : "OnServerInitialized -2"});
    }
    EXPECT_EQ(server.manager.GetPort(-2), 40001);
    EXPECT_EQ(server.manager.GetIPAddress(-2), "127.0.0.1");

    // A client behind the proxy asks to join; the answer goes back through the proxy.
    const RakNet::SystemAddress behind = Address("10.0.0.9", 5555);
    RakNet::BitStream request;
    // Everything from a relayed client is wrapped: this identifier, the client's address and then
    // the message as the client sent it. The address is only data here; nothing listens on it.
    request.Write(uint8_t(NetworkManager::kRelayedMessage));
    behind.Write(request);
    request.Write(uint8_t(NetworkManager::kClientInitRequest));
    request.Write(int32_t(3));
    request.Write(int32_t(1));
    // From here on the first packet kept is the answer to the request.
    atProxy.clear();
    ASSERT_TRUE(proxy->Send(&request, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] {
        pumpProxy();
        return !atProxy.empty();
    }));
    EXPECT_EQ(Heard(server), std::vector<std::string>{"OnPlayerConnected 1"});
    ASSERT_EQ(server.manager.GetPlayerCount(), 1u);
    EXPECT_TRUE(server.manager.GetPlayers()[0].relayed);
    // The player is recorded under its own address, not the proxy's, and the relayed flag sends
    // its traffic through the proxy.
    EXPECT_EQ(server.manager.GetPlayers()[0].address, behind);
    RakNet::BitStream expected;
    // The way back has the same shape with another identifier: the address tells the proxy whom to
    // pass the rest to.
    expected.Write(uint8_t(RakNet::ID_RELAYED_RPC));
    behind.Write(expected);
    expected.Write(uint8_t(NetworkManager::kClientInit));
    // 1, server index 0, player index 1, batch size 50, 2 batches, and the batches 0 and 1.
    for (int32_t value : {1, 0, 1, 50, 2, 0, 1})
        expected.Write(value);
    EXPECT_EQ(atProxy[0], StreamBytes(expected));

    // The relayed client's RPCs come through the proxy too, and the answers go back through it.
    RakNet::BitStream call;
    call.Write(uint8_t(NetworkManager::kRelayedMessage));
    behind.Write(call);
    RakNet::BitStream rpc;
    RakNet::WriteRPCPacket(rpc, "__RPCRequestViewIDBatch", nullptr, nullptr);
    // An RPC packet is wrapped like any other message, behind the identifier and the address.
    call.Write(rpc);
    atProxy.clear();
    ASSERT_TRUE(proxy->Send(&call, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] {
        pumpProxy();
        return !atProxy.empty();
    }));
    // The wrapping takes seven bytes: one for the identifier, four for the IPv4 address and two
    // for the port. The size is checked first because it is subtracted below and would wrap around
    // if smaller.
    ASSERT_GT(atProxy[0].size(), 7u);
    EXPECT_EQ(atProxy[0][0], RakNet::ID_RELAYED_RPC);
    RakNet::RPCCall answer;
    ASSERT_TRUE(RakNet::ReadRPCPacket(atProxy[0].data() + 7, uint32_t(atProxy[0].size() - 7), answer));
    EXPECT_EQ(answer.name, "__RPCReceiveViewIDBatch");
    // Batch 2, high byte first. Batches 0 and 1 went to this client when it joined.
    EXPECT_EQ(answer.arguments, (std::vector<uint8_t>{0, 0, 0, 2}));
    server.Activate().Disconnect(0, true);
    proxy->Shutdown(0);
}
