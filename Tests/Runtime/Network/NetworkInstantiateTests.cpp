// Remote instantiation and state updates on a server whose peer is a recording one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/RakNet/RPCPacket.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
// Joins first and so has index 1 and view ID batch 0; kOtherPlayer has index 2. The expected
// indices, owners and targets below rest on this order.
const RakNet::SystemAddress kPlayer = Address("127.0.0.2", 2000);
const RakNet::SystemAddress kOtherPlayer = Address("127.0.0.3", 3000);
// Any value will do, as long as the prefab is registered and requested under the same one.
const NetworkAssetGUID kGUID{{1, 2, 3, 4}};


// Starts each test with a server that two players have joined. Packets are queued under a player's
// address and handled by a NetworkUpdate.
class ServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with fewer than
        // two players.
        ASSERT_EQ(recorded.ServeTwoPlayers(kPlayer, kOtherPlayer), 2u);
        TakeHeardMessages();
    }
    void TearDown() override
    {
        // Runs while the manager still exists, since the members are destroyed only after
        // TearDown.
        m_Objects.DestroyLiving();
    }
    // A prefab whose root and one child carry a network view.
    GameObject& MakeTwoViewPrefab()
    {
        // Only the root is tracked; the wheel is attached below it.
        GameObject& root = m_Objects.Track(*CreateGameObject("Bike"));
        GameObject& wheel = *CreateGameObject("Wheel");
        wheel.GetTransform<Transform>()->SetParent(root.GetTransform<Transform>(), false);
        AddComponentByClassID(root, NetworkView::kClassID);
        AddComponentByClassID(wheel, NetworkView::kClassID);
        // The instantiate call names a prefab only by this GUID, and the receiver looks it up in
        // this map.
        manager.GetAssetToPrefab()[kGUID] = PPtr<GameObject>(&root);
        return root;
    }
    // The count stated in the call and the number of IDs really written are separate, so a test
    // can make them disagree. The IDs run upwards from 10, so two of them are 10 and 11, both in
    // the first player's batch.
    void QueueInstantiate(const RakNet::SystemAddress& sender, int32_t group, int32_t count, int32_t idsWritten)
    {
        std::vector<NetworkViewID> ids;
        for (int32_t i = 0; i < idsWritten; ++i)
            ids.push_back(NetworkViewID::Allocated(uint32_t(10 + i)));
        RakNet::BitStream arguments = InstantiateCallArguments(group, kGUID, Vector3f(0, 0, 5), count, ids);
        RakNet::BitStream packet;
        RakNet::WriteRPCPacket(packet, "__RPCNetworkInstantiate", &arguments, nullptr);
        recorded.peer.Queue(StreamBytes(packet), sender);
    }
    // The network views of clones of the prefab, found by their IDs.
    NetworkView* Find(uint32_t id)
    {
        // Takes up whatever the lookup logs for an ID without a view, as several tests look for
        // views that should be missing. It lasts only for the call.
        LogRecorderForTests quiet;
        return manager.FindView(NetworkViewID::Allocated(id));
    }

    RecordedManager recorded;
    // Refers into recorded, so it has to be declared after it.
    NetworkManager& manager = recorded.manager;
    GameObjectsForTests m_Objects;
};
}

// Sends three IDs for a prefab with two views. The mismatch is logged but does not stop the
// instantiation: the root takes 10, its child 11, and 12 stays unused.
TEST_F(ServerTest, AnInstantiationGivesTheClonesViewsTheIDsInHierarchyOrder)
{
    MakeTwoViewPrefab();
    LogRecorderForTests log;
    QueueInstantiate(kPlayer, 0, 3, 3);
    manager.NetworkUpdate();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    NetworkView* root = Find(10);
    NetworkView* wheel = Find(11);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(wheel, nullptr);
    // The clone was made by the manager and not by the test, so it must be tracked here to be
    // destroyed at the end.
    m_Objects.Track(root->GetGameObject());
    EXPECT_EQ(Find(12), nullptr);
    EXPECT_EQ(wheel->GetGameObject().GetTransform<Transform>()->GetParent(), root->GetGameObject().GetTransform<Transform>());
    EXPECT_EQ(root->GetGameObject().GetTransform<Transform>()->GetPosition(), Vector3f(0, 0, 5));
    // Sent on to the other player and kept for later ones, under the sender's index.
    ASSERT_EQ(manager.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager.GetRPCBuffer()[0]->playerID, 1);
    // One call for two players: the sender does not get its own instantiation back.
    ASSERT_EQ(recorded.peer.rpcs.size(), 1u);
    EXPECT_EQ(recorded.peer.rpcs[0].name, "__RPCNetworkInstantiate");
    EXPECT_EQ(recorded.peer.rpcs[0].target, kOtherPlayer);
}

// Three requests fail for their group or their arguments and a fourth for a missing prefab. Every
// one of them has to leave the scene without a view 10.
TEST_F(ServerTest, InstantiationsThatMayNotOrCannotBeMadeCreateNothing)
{
    MakeTwoViewPrefab();
    struct Case
    {
        bool groupDisabled;
        int32_t count;
        int32_t idsWritten;
        const char* line;
    };
    // The bad counts are one that far exceeds the two IDs in the packet and one below zero. Both
    // must be recognised as malformed before views are created from them.
    const Case cases[] = {
        {true, 2, 2, "Network.Instantiate was ignored since the group of the network view is disabled."},
        {false, 1000000, 2, "Network.Instantiate received malformed arguments"},
        {false, -1, 0, "Network.Instantiate received malformed arguments"},
    };
    // Needed for the line about the disabled group.
    manager.SetDebugLevel(1);
    for (const Case& c : cases)
    {
        // One bit for each group, so 0 closes group 0 along with the others. It is set for each
        // row because the player record lives on between them.
        manager.GetPlayerRecord(kPlayer)->receiveGroups = c.groupDisabled ? 0u : 0xFFFFFFFFu;
        LogRecorderForTests log;
        QueueInstantiate(kPlayer, 0, c.count, c.idsWritten);
        manager.NetworkUpdate();
        EXPECT_EQ(Find(10), nullptr) << c.line;
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries[0].message, c.line);
        // The group is checked before the call is buffered, the arguments after it: a call in a
        // closed group leaves the buffer empty, a malformed one is in it.
        EXPECT_EQ(manager.GetRPCBuffer().size(), c.groupDisabled ? 0u : 1u);
        // No player, no view and all 32 groups match every entry, so the next row counts from an
        // empty buffer.
        manager.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFF);
    }
    // The request that follows is well formed, with two IDs for two views, so the missing map
    // entry is the only reason left to fail.
    manager.GetAssetToPrefab().clear();
    LogRecorderForTests log;
    QueueInstantiate(kPlayer, 0, 2, 2);
    manager.NetworkUpdate();
    EXPECT_EQ(log.entries[0].message, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
}

// Sends updates for one view from the wrong player, from the owner with its groups closed, and
// from the owner with them open. Only the last may mark the initial state as received.
TEST_F(ServerTest, StateUpdatesAreTakenOnlyFromTheViewsOwner)
{
    GameObject& gameObject = m_Objects.Track(*CreateGameObject("Synced"));
    auto& view = *static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
    view.SetViewID(NetworkViewID::Allocated(3));  // batch 0: the first player's
    // Builds the update with or without a time in front. The header is the ID_TIMESTAMP byte and a
    // 64-bit time, nine bytes, and the real message identifier comes behind it. No state data
    // follows the view's ID.
    auto update = [&](bool timestamped) {
        RakNet::BitStream out;
        if (timestamped)
        {
            out.Write(uint8_t(RakNet::ID_TIMESTAMP));
            out.Write(uint64_t(2500));
        }
        out.Write(uint8_t(NetworkManager::kStateUpdateInitial));
        view.GetViewID().Write(out);
        return StreamBytes(out);
    };
    LogRecorderForTests log;
    // View 3 lies in batch 0, which belongs to player 1, and this sender is player 2.
    recorded.peer.Queue(update(false), kOtherPlayer);
    manager.NetworkUpdate();
    EXPECT_FALSE(view.GetInitialStateReceived());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message.rfind("State update for view 'AllocatedID: 3' from 127.0.0.3:3000 was ignored", 0), 0u);

    // Now the sender is the owner, so the closed groups are what stops the update.
    manager.GetPlayerRecord(kPlayer)->receiveGroups = 0;
    recorded.peer.Queue(update(true), kPlayer);
    manager.SetDebugLevel(1);
    manager.NetworkUpdate();
    EXPECT_FALSE(view.GetInitialStateReceived());
    EXPECT_EQ(log.entries.back().message, "Received state update for view 'AllocatedID: 3' and ignored it because the channel 0 is disabled.\n");

    manager.GetPlayerRecord(kPlayer)->receiveGroups = 0xFFFFFFFF;
    // The same bytes as before, header included; the open groups alone make the difference.
    recorded.peer.Queue(update(true), kPlayer);
    manager.NetworkUpdate();
    EXPECT_TRUE(view.GetInitialStateReceived());
}

// Covers the three outcomes of a call to one player: sent, no such player, and refused by the
// peer. The last two each have their own line.
TEST_F(ServerTest, SpecificTargetRPCsGoToConnectedPlayersOnly)
{
    RakNet::BitStream arguments;
    arguments.Write(int32_t(4));
    LogRecorderForTests log;
    manager.RelaySpecificTargetRPC("Jump", arguments, 2);
    ASSERT_EQ(recorded.peer.rpcs.size(), 1u);
    EXPECT_EQ(recorded.peer.rpcs[0].name, "Jump");
    EXPECT_EQ(recorded.peer.rpcs[0].target, kOtherPlayer);
    // A relayed call carries a time even though the test gave none.
    EXPECT_TRUE(recorded.peer.rpcs[0].hasTimestamp);
    manager.RelaySpecificTargetRPC("Jump", arguments, 9);
    // Unchanged: for an unknown index the peer is not called at all.
    EXPECT_EQ(recorded.peer.rpcs.size(), 1u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "Couldn't relay RPC call 'Jump' because the player 9 is not connected");
    // Makes the recording peer report failure, which separates a failed send to a known player
    // from the missing player above.
    recorded.peer.sendsSucceed = false;
    manager.RelaySpecificTargetRPC("Jump", arguments, 1);
    EXPECT_EQ(log.entries.back().message, "Couldn't relay RPC call 'Jump'");
}

// Group settings filter calls as they are relayed, but not the replay of the buffer to a player
// who joins.
TEST_F(ServerTest, BufferedRPCsReachEveryNewPlayerWhateverItsGroups)
{
    RakNet::BitStream arguments;
    arguments.Write(int32_t(1));
    // Everybody but the sender, buffered, in group 3.
    manager.RelayRPC("Wave", 5, NetworkViewID::Allocated(3), 3, nullptr, kPlayer, arguments);
    // Of the two players one is the sender, so one call remains.
    ASSERT_EQ(recorded.peer.rpcs.size(), 1u);
    EXPECT_EQ(recorded.peer.rpcs[0].target, kOtherPlayer);
    ASSERT_EQ(manager.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager.GetRPCBuffer()[0]->group, 3);
    // A player whose groups block group 3 is skipped by relaying but still gets the buffer on joining.
    manager.GetPlayerRecord(kOtherPlayer)->sendGroups = 0;
    // Mode 1 does not buffer, so the late player below gets a single "Wave". The only possible
    // receiver has its groups closed, and the count stays at 1.
    manager.RelayRPC("Wave", 1, NetworkViewID::Allocated(3), 3, nullptr, kPlayer, arguments);
    EXPECT_EQ(recorded.peer.rpcs.size(), 1u);
    const RakNet::SystemAddress late = Address("127.0.0.4", 4000);
    // An initialisation request from an unknown address is what makes it a player, and the buffer
    // is sent as part of the answer.
    recorded.peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, late);
    manager.NetworkUpdate();
    // The first relayed call and one from the buffer.
    ASSERT_EQ(recorded.peer.rpcs.size(), 2u);
    EXPECT_EQ(recorded.peer.rpcs[1].name, "Wave");
    EXPECT_EQ(recorded.peer.rpcs[1].target, late);
    EXPECT_FALSE(recorded.peer.rpcs[1].throughProxy);
    // Removing by view and group leaves other calls.
    manager.BufferRPC("Other", 1, NetworkViewID::Allocated(4), 3, arguments);
    // The three filters have to match together: any player, view 3, and the mask 1 << 3 = 8 for
    // group 3. "Other" is in the same group but has view 4, so it stays.
    manager.RemoveRPCs(-1, NetworkViewID::Allocated(3), 1u << 3);
    ASSERT_EQ(manager.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager.GetRPCBuffer()[0]->name, "Other");
    // The remaining call belongs to player 1, so asking for player 2 removes nothing although the
    // view and group filters are open.
    manager.RemoveRPCs(2, NetworkViewID(), 0xFFFFFFFF);
    EXPECT_EQ(manager.GetRPCBuffer().size(), 1u);
}
