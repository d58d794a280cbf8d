// The one global manager of the multiplayer layer (manager-context slot 13). It owns the peer, the
// table of connected players, the lists of network views, the RPCs buffered for late joiners and
// the view-ID pool, dispatches every received packet by its identifier, runs the connection
// handshake and the relay through a proxy, and reports to scripts by messages sent to every game
// object. Logging goes through three levels chosen by m_DebugLevel.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/ViewIdAllocator.h"
#include "Runtime/Threads/Thread.h"

class ConnectionTester;
class GameObject;
class NetworkView;
class PingTime;
struct BuiltinMessage;
namespace RakNet
{
class RakPeerInterface;
class NatPunchthroughClient;
}

// An asset's GUID as four 32-bit words, ordered word by word.
struct NetworkAssetGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool operator<(const NetworkAssetGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        return false;
    }
    bool operator==(const NetworkAssetGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] && data[3] == other.data[3];
    }

    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

struct NetworkPlayerRecord
{
    int32_t playerIndex = 0;
    int32_t initIndex = 0;
    RakNet::SystemAddress address;
    uint32_t receiveGroups = 0xFFFFFFFF;
    uint32_t sendGroups = 0xFFFFFFFF;
    bool disconnected = false;
    bool relayed = false;
    std::string guid;
};

struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int32_t playerID = 0;
    int32_t group = 0;
    RakNet::BitStream arguments;
};

class NetworkManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NetworkManager, GlobalGameManager, 149)
public:
    enum PeerType : int32_t
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };
    // The layer's own message identifiers.
    enum : uint8_t
    {
        kStateUpdate = 127,
        kStateUpdateInitial = 128,
        kClientInit = 129,
        kRemoveRPCs = 130,
        kClientInitRequest = 131,
        kProxiedClientInitRequest = 132,
        kRelayedMessage = 135,
        kProxyServerInit = 136,
    };
    static constexpr uint16_t kFacilitatorPort = 50005;
    static constexpr uint16_t kConnectionTesterPort = 10737;
    static constexpr uint16_t kProxyPort = 10746;
    // Every outgoing connection of the layer: 12 attempts 500 ms apart.
    static constexpr uint32_t kConnectAttempts = 12;
    static constexpr uint32_t kConnectIntervalMs = 500;

    using AssetToPrefab = std::map<NetworkAssetGUID, PPtr<GameObject>>;

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void NetworkShutdownOnQuit() override;
    void NetworkUpdate() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_DebugLevel, "m_DebugLevel");
        transfer.Transfer(m_Sendrate, "m_Sendrate");
        transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
    }

    // Starting a server or a client (no script call reaches them yet). bindHost null: every interface.
    bool InitializeServer(int32_t connections, uint16_t port, const char* bindHost = nullptr);
    // 0 on success, -2 (proxy refused) or -3 (connect refused).
    int32_t Connect(const char* host, uint16_t port, const char* password, const char* bindHost = nullptr);
    void Disconnect(uint32_t timeoutMs, bool resetParameters);
    void SetIncomingPassword(const std::string& password);
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyAddress(const RakNet::SystemAddress& address) { m_ProxyAddress = address; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    void SetMinimumAllocatableViewIDs(int32_t count) { m_MinimumAllocatableViewIDs = count; }
    bool GetUseNAT() const { return m_UseNAT; }
    int32_t GetMaxConnections() const { return m_MaxConnections; }

    // The master server's redirect: the facilitator moves (the peer reconnects to the new one when
    // it was connected to the old), and the old master server's disconnect notices are ignored.
    void ChangeFacilitator(const RakNet::SystemAddress& address);
    void SetFacilitatorAddress(const RakNet::SystemAddress& address) { m_FacilitatorAddress = address; }
    const RakNet::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    const RakNet::SystemAddress& GetOldFacilitatorAddress() const { return m_OldFacilitatorAddress; }
    void SetOldMasterServerAddress(const RakNet::SystemAddress& address) { m_OldMasterServerAddress = address; }
    const RakNet::SystemAddress& GetOldMasterServerAddress() const { return m_OldMasterServerAddress; }

    // Starts a test against the connection tester (mode 1: the NAT type); the frame update keeps
    // its status. clock: seconds, null for the real time.
    bool StartConnectionTest(int32_t mode, double (*clock)() = nullptr);
    void SetConnectionTesterAddress(const RakNet::SystemAddress& address) { m_ConnectionTesterAddress = address; }
    int32_t GetConnectionTesterStatus() const { return m_ConnectionTesterStatus; }
    ConnectionTester* GetConnectionTester() const { return m_ConnectionTester; }

    // The frame update pings the queued requests one at a time on the ping thread; the queue holds
    // a reference to each.
    void QueuePing(PingTime& ping);

    // Packet handling (the frame update's dispatch of the current packet).
    void DispatchPacket(uint8_t identifier);
    int32_t ConnectToServer(const std::string& host, uint16_t port, const std::string& password);
    void HandleClientInitRequest(const RakNet::SystemAddress& relayedPlayer);
    void HandleClientInit();
    void RemovePlayer(const RakNet::SystemAddress& address);
    void HandleServerLost(int32_t reason);

    // RPCs, batches and instantiation.
    void RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group, const uint64_t* timestamp,
                  const RakNet::SystemAddress& sender, RakNet::BitStream& arguments);
    void SendRPCToOthers(const char* name, RakNet::BitStream& arguments, const RakNet::SystemAddress& skip,
                         const uint64_t* timestamp, int32_t group);
    void RelaySpecificTargetRPC(const char* name, RakNet::BitStream& arguments, int32_t targetPlayer);
    void BufferRPC(const char* name, int32_t playerIndex, const NetworkViewID& viewID, int32_t group,
                   const RakNet::BitStream& arguments);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    void RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    void ReceiveStateUpdate(const RakNet::SystemAddress& sender);
    NetworkView* FindView(const NetworkViewID& viewID);
    NetworkViewID ValidateSceneViewID(NetworkView& view, const NetworkViewID& viewID);
    NetworkViewID NextSceneViewID() const;
    bool IsMine(const NetworkViewID& viewID) const { return GetOwner(viewID) == m_PlayerID; }
    int32_t GetOwner(const NetworkViewID& viewID) const { return m_NetworkViewIDAllocator.FindOwner(viewID); }

    // The view lists.
    void AddToAllViews(NetworkView& view);
    void AddToSyncLists(NetworkView& view, bool synchronised);

    // Player-table queries.
    int32_t GetIndexFromSystemAddress(const RakNet::SystemAddress& address) const;
    NetworkPlayerRecord* GetPlayerRecord(const RakNet::SystemAddress& address);
    bool MayReceiveGroup(const RakNet::SystemAddress& address, int32_t group);
    bool MaySendToGroup(const RakNet::SystemAddress& address, int32_t group);
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    RakNet::SystemAddress GetPlayerAddress(int32_t playerIndex) const;
    size_t GetPlayerCount() const { return m_Players.size(); }
    const std::vector<NetworkPlayerRecord>& GetPlayers() const { return m_Players; }

    // NetworkPlayer accessors (-2: this server as the proxy relays it).
    std::string GetIPAddress(int32_t player) const;
    int32_t GetPort(int32_t player) const;
    std::string GetExternalIP() const;
    int32_t GetExternalPort() const;
    int32_t GetLocalPort() const;
    std::string GetGUID(int32_t player) const;
    std::string GetLocalGUID() const;

    // Logging by m_DebugLevel: errors at 0, informational lines at 1, full detail at 2.
    void NetworkError(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkInfo(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkLog(int32_t instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level);
    float GetSendrate() const { return m_Sendrate; }
    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    const std::map<int32_t, NetworkAssetGUID>& GetPrefabToAsset() const { return m_PrefabToAsset; }
    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    int32_t GetHighestPlayerID() const { return m_HighestPlayerID; }
    uint32_t GetSendingEnabled() const { return m_SendingEnabled; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    const RakNet::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    const RakNet::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    RakNet::SystemAddress GetOwnAddress() const;
    const std::vector<bool>& GetUsedInitIndices() const { return m_UsedInitIndices; }
    ViewIdAllocator& GetViewIDAllocator() { return m_NetworkViewIDAllocator; }
    const ViewIdAllocator& GetViewIDAllocator() const { return m_NetworkViewIDAllocator; }
    const std::vector<BufferedRPC*>& GetRPCBuffer() const { return m_RPCBuffer; }
    RakNet::RakPeerInterface* GetPeer() const { return m_Peer; }
    ListElement& GetAllViews() { return m_AllSources; }

private:
    static void RPCNetworkInstantiate(RakNet::RPCParameters* parameters);
    static void RPCRequestViewIDBatch(RakNet::RPCParameters* parameters);
    static void RPCReceiveViewIDBatch(RakNet::RPCParameters* parameters);
    static void RPCNetworkDestroy(RakNet::RPCParameters* parameters);

    void Instantiate(RakNet::BitStream& arguments, const RakNet::SystemAddress& sender, double remoteTimestamp);
    int32_t AllocateInitIndex();
    void SendToAllObjects(const BuiltinMessage& message);
    void SendToAllObjects(const BuiltinMessage& message, int32_t value);
    bool SendRPCTo(const NetworkPlayerRecord& player, const char* name, RakNet::BitStream& arguments,
                   const uint64_t* timestamp);
    bool SendToServer(RakNet::BitStream& stream);
    void HandleRelayedMessage();
    void HandleProxyReply();
    void HandleConnectionAccepted();
    void HandleDisconnection(uint8_t identifier);
    void LogFailure(const char* text, int32_t messageCode);
    // Level 0 is an error, 1 and 2 plain lines; each shown only when m_DebugLevel reaches it.
    void LogAtLevel(int32_t level, int32_t instanceID, const char* format, va_list args) const;
    void FreeRPCBuffer();
    void StartNextPing();
    void StopPings();
    template<class Visit>
    void ForEachView(ListElement& list, Visit visit);

    // Serialized.
    int32_t m_DebugLevel;
    float m_Sendrate;
    AssetToPrefab m_AssetToPrefab;

    // Run time.
    bool m_MessageQueueRunning;
    double m_LastSendTime;
    int32_t m_PeerType;
    int32_t m_PlayerID;
    int32_t m_HighestPlayerID;
    int32_t m_MinimumAllocatableViewIDs;
    RakNet::RakPeerInterface* m_Peer;
    RakNet::Packet* m_Packet;
    RakNet::BitStream m_BitStream;
    RakNet::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    RakNet::RakNetGUID m_NATTargetGUID;
    std::vector<BufferedRPC*> m_RPCBuffer;
    ListElement m_Sources;
    ListElement m_NonSyncSources;
    ListElement m_AllSources;
    std::vector<NetworkPlayerRecord> m_Players;
    ViewIdAllocator m_NetworkViewIDAllocator;
    uint32_t m_SendingEnabled;
    bool m_UseNAT;
    RakNet::NatPunchthroughClient* m_NATPunchthroughClient;
    RakNet::SystemAddress m_FacilitatorAddress;
    bool m_PendingNATConnect;
    double m_PendingNATConnectStart;
    RakNet::SystemAddress m_OldMasterServerAddress;
    RakNet::SystemAddress m_OldFacilitatorAddress;
    std::vector<bool> m_UsedInitIndices;
    ConnectionTester* m_ConnectionTester;
    int32_t m_ConnectionTesterStatus;
    RakNet::SystemAddress m_ConnectionTesterAddress;
    int32_t m_MaxConnections;
    RakNet::SystemAddress m_ProxyAddress;
    bool m_UseProxy;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort;
    std::map<int32_t, NetworkAssetGUID> m_PrefabToAsset;
    uint32_t m_LevelPrefix;
    std::deque<PingTime*> m_PingQueue;
    Thread m_PingThread;
};

// Used by the manager's files beside each other: defined here so that each compiles on its own.
template<class Visit>
void NetworkManager::ForEachView(ListElement& list, Visit visit)
{
    for (ListElement* node = list.next; node != &list;)
    {
        ListElement* next = node->next;
        visit(*static_cast<ListNode<NetworkView>*>(node)->owner);
        node = next;
    }
}

// Manager-context slot 13; null while no global managers are loaded.
NetworkManager* GetNetworkManager();

// Seconds: the time manager's real time since start-up, else the transport's clock.
double NetworkRealTime();

// The hosts the master server's and the proxy's addresses default to while unset: settings with
// no built-in value (empty: none).
struct NetworkDefaultHosts
{
    std::string masterServer;
    std::string proxy;
};
NetworkDefaultHosts& GetNetworkDefaultHosts();

// An address whose IPv4 part is still 0 takes the default host's address (the port stays); false
// with errorText as an error record when the host cannot be resolved (an empty one never is).
bool ResolveDefaultAddress(RakNet::SystemAddress& address, const std::string& defaultHost, const char* errorText);
