#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ManagersForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
class NetworkViewTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
    }
    NetworkView& MakeView(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_Objects.push_back(gameObject);
        return *static_cast<NetworkView*>(AddComponentByClassID(*gameObject, NetworkView::kClassID));
    }
    std::vector<bool> Bits(std::initializer_list<int> bits) const
    {
        std::vector<bool> out;
        for (int bit : bits)
            out.push_back(bit != 0);
        return out;
    }

    RecordedManager recorded;
    std::vector<GameObject*> m_Objects;
};
}

TEST_F(NetworkViewTest, CheckScopeGrowsWithClearBitsAndCountsNewPlayersIn)
{
    NetworkView& view = MakeView("Scoped");
    view.SetScope(2, false);
    ASSERT_EQ(view.GetScope(), Bits({0, 0, 0}));
    recorded.manager.SetDebugLevel(1);
    LogRecorderForTests log;
    EXPECT_TRUE(view.CheckScope(7));
    EXPECT_EQ(view.GetScope(), Bits({0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(view.CheckScope(1));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "New scope index 7 is now in scope for AllocatedID: 0");
    view.SetScope(7, false);
    EXPECT_EQ(log.entries.back().message, "Scope index 7 is now out of scope for AllocatedID: 0");
    view.SetScope(-1, true);
    EXPECT_TRUE(view.GetScope().empty());

    view.SetInitialStateSent(4, false);
    EXPECT_TRUE(view.GetInitialStateSentBits().empty());
    view.SetInitialStateSent(2, true);
    EXPECT_EQ(view.GetInitialStateSentBits(), Bits({0, 0, 1}));
    view.SetInitialStateSent(2, false);
    EXPECT_EQ(log.entries.back().message, "Initial state being sent to index 2");
    view.SetInitialStateSent(1, true);
    view.ClearInitialState();
    EXPECT_TRUE(view.GetInitialStateSentBits().empty());
    EXPECT_EQ(view.GetOwnerAddress(), (RakNet::SystemAddress{0, 0, 0}));
}

TEST_F(NetworkViewTest, OwnersFollowTheViewIDsBatch)
{
    // As a server with player 2 owning batch 0 and this system batch 1.
    NetworkManager& manager = recorded.manager;
    manager.InitializeServer(4, 0);
    const RakNet::SystemAddress player2 = Address("127.0.0.7", 7000);
    recorded.peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, Address("127.0.0.6", 6000));
    recorded.peer.Queue({NetworkManager::kClientInitRequest, 0, 0, 0, 1}, player2);
    manager.NetworkUpdate();
    ASSERT_EQ(manager.GetPlayerCount(), 2u);
    // Two batches each at the default minimum: player 1 has 0 and 1, player 2 has 2 and 3.
    NetworkView& view = MakeView("Owned");
    view.SetViewID(NetworkViewID::Allocated(149));
    EXPECT_EQ(view.GetOwnerAddress(), player2);
    EXPECT_EQ(view.GetScope(), Bits({1, 1}));
    view.SetViewID(NetworkViewID::Allocated(9999));
    EXPECT_EQ(view.GetOwnerAddress(), (RakNet::SystemAddress{0, 0, 0}));
    view.SetViewID(NetworkViewID::Scene(3));
    EXPECT_EQ(view.GetOwnerAddress(), RecordingPeer::kOwnAddress);
}

TEST_F(NetworkViewTest, OnAClientForeignBatchesHaveNoOwner)
{
    NetworkManager& manager = recorded.manager;
    const RakNet::SystemAddress server = Address("127.0.0.1", 25000);
    recorded.peer.Queue({RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, server);
    recorded.peer.Queue({NetworkManager::kClientInit, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 2}, server);
    manager.NetworkUpdate();
    ASSERT_TRUE(manager.IsClient());
    NetworkView& view = MakeView("Foreign");
    view.SetViewID(NetworkViewID::Allocated(149));
    EXPECT_EQ(view.GetOwnerAddress(), RecordingPeer::kOwnAddress);
    view.SetViewID(NetworkViewID::Allocated(50));
    EXPECT_EQ(view.GetOwnerAddress(), (RakNet::SystemAddress{0, 0, 0}));
}

TEST_F(NetworkViewTest, ListsFollowSynchronisationAndLookupFindsBoth)
{
    NetworkView& synced = MakeView("Synced");
    synced.SetViewID(NetworkViewID::Scene(4));
    GameObject* off = CreateGameObject("Off");
    m_Objects.push_back(off);
    auto& unsynced = *static_cast<NetworkView*>(Object::Produce(NetworkView::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    unsynced.SetStateSynchronization(NetworkView::kSynchronizationOff);
    off->AddComponentEntry(unsynced);
    unsynced.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    unsynced.SetViewID(NetworkViewID::Scene(9));
    NetworkManager& manager = recorded.manager;
    EXPECT_EQ(manager.FindView(NetworkViewID::Scene(4)), &synced);
    EXPECT_EQ(manager.FindView(NetworkViewID::Scene(9)), &unsynced);
    EXPECT_TRUE(unsynced.GetSyncNode().IsInList());
    LogRecorderForTests log;
    EXPECT_EQ(manager.FindView(NetworkViewID::Scene(5)), nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "View ID SceneID: 5 Level Prefix: 0 not found during lookup. Strange behaviour may occur");
    // A disabled view leaves its list but stays among all views.
    synced.SetEnabled(false);
    EXPECT_EQ(manager.FindView(NetworkViewID::Scene(4)), nullptr);
    EXPECT_EQ(manager.NextSceneViewID(), NetworkViewID::Scene(10));
}

TEST_F(NetworkViewTest, SceneIDsAreKeptUniqueAndResetObservesTheTransform)
{
    NetworkView& first = MakeView("First");
    NetworkView& second = MakeView("Second");
    first.SetViewID(NetworkViewID::Scene(6));
    second.SetViewID(NetworkViewID::Scene(2));
    NetworkManager& manager = recorded.manager;
    EXPECT_EQ(manager.ValidateSceneViewID(second, NetworkViewID::Scene(2)), NetworkViewID::Scene(2));
    LogRecorderForTests log;
    struct Case
    {
        NetworkViewID id;
    };
    for (const Case& c : {Case{NetworkViewID::Scene(6)}, Case{NetworkViewID::Scene(0)}, Case{NetworkViewID::Allocated(2)}})
        EXPECT_EQ(manager.ValidateSceneViewID(second, c.id), NetworkViewID::Scene(7)) << c.id.ToString();
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].message, "Fixing invalid scene view ID SceneID: 6 Level Prefix: 0");

    Transform* transform = first.GetGameObject().GetTransform<Transform>();
    first.SetObserved(nullptr);
    first.Reset();
    EXPECT_EQ(first.GetObserved(), transform);
    GameObject* other = CreateGameObject("Other");
    first.SetObserved(other->GetTransform<Transform>());
    first.Reset();
    EXPECT_EQ(first.GetObserved(), other->GetTransform<Transform>());
    DestroyObjectHighLevel(other);
    first.Reset();
    EXPECT_EQ(first.GetObserved(), transform);
}

TEST_F(NetworkViewTest, ManagerResetAfterLoadAndQuit)
{
    NetworkManager& manager = recorded.manager;
    manager.SetDebugLevel(2);
    GameObject* prefab = CreateGameObject("Prefab");
    m_Objects.push_back(prefab);
    NetworkAssetGUID first{{1, 0, 0, 0}}, second{{2, 0, 0, 0}};
    manager.GetAssetToPrefab()[second] = PPtr<GameObject>(prefab);
    manager.GetAssetToPrefab()[first] = PPtr<GameObject>(prefab);
    manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_EQ(manager.GetPrefabToAsset().size(), 1u);
    EXPECT_EQ(manager.GetPrefabToAsset().begin()->second, first);
    manager.Reset();
    EXPECT_EQ(manager.GetDebugLevel(), 0);
    EXPECT_EQ(manager.GetSendrate(), 15.0f);
    EXPECT_TRUE(manager.GetAssetToPrefab().empty());

    // The quit reset runs only once the input manager says the player quits.
    manager.InitializeServer(4, 0);
    manager.SetMinimumAllocatableViewIDs(500);
    manager.NetworkShutdownOnQuit();
    EXPECT_TRUE(manager.IsServer());
    auto* input = testmanagers::ProduceManager<InputManager>(kInputManagerSlot, kMemBaseObject);
    input->Reset();
    manager.NetworkShutdownOnQuit();
    EXPECT_TRUE(manager.IsServer());
    input->SetQuitRequested(true);
    manager.NetworkShutdownOnQuit();
    EXPECT_EQ(manager.GetPeerType(), NetworkManager::kDisconnected);
    EXPECT_EQ(manager.GetMinimumAllocatableViewIDs(), 100);
    EXPECT_FALSE(recorded.peer.active);
    testmanagers::ReleaseManager(kInputManagerSlot);
}

TEST_F(NetworkViewTest, SerializedFieldsSurviveABinaryRoundTrip)
{
    GameObject* prefab = CreateGameObject("Prefab");
    m_Objects.push_back(prefab);
    NetworkManager& manager = recorded.manager;
    manager.SetDebugLevel(2);
    manager.GetAssetToPrefab()[NetworkAssetGUID{{5, 6, 7, 8}}] = PPtr<GameObject>(prefab);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(manager, bytes, 0);
    {
        UdpManager read;
        ReadObjectFromMemory(read.manager, bytes, 0);
        EXPECT_EQ(read.manager.GetDebugLevel(), 2);
        EXPECT_EQ(read.manager.GetSendrate(), 15.0f);
        ASSERT_EQ(read.manager.GetAssetToPrefab().size(), 1u);
        EXPECT_EQ(read.manager.GetAssetToPrefab().begin()->first, (NetworkAssetGUID{{5, 6, 7, 8}}));
        EXPECT_EQ(read.manager.GetAssetToPrefab().begin()->second.GetInstanceID(), prefab->GetInstanceID());
    }

    NetworkView& view = MakeView("Stored");
    view.SetStateSynchronization(NetworkView::kUnreliable);
    view.SetViewID(NetworkViewID{3, 12, 1});
    dynamic_array<uint8_t> viewBytes(kMemTempAlloc);
    WriteObjectToMemory(view, viewBytes, 0);
    auto& copy = *static_cast<NetworkView*>(Object::Produce(NetworkView::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromMemory(copy, viewBytes, 0);
    EXPECT_EQ(copy.GetStateSynchronization(), NetworkView::kUnreliable);
    EXPECT_EQ(copy.GetObserved(), view.GetObserved());
    // The level prefix is not stored.
    EXPECT_EQ(copy.GetViewID(), NetworkViewID::Scene(12));
    Object::DeleteLocked(&copy);
}
