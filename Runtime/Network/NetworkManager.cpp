/*
 * Runs a network session over one RakNet peer, as server, client or disconnected. InitializeServer
 * or Connect starts the peer; NetworkUpdate then drains its packets, gives those from the master
 * server's address to the master-server client and the others to DispatchPacket, and sends view
 * state at the send rate. Disconnect puts the session fields back to idle and also serves the
 * constructor and the quit path. CleanupBeforeDestroy destroys the peer, so methods that use
 * m_Peer without a null check must not run after it.
 */
#include "Runtime/Network/NetworkManager.h"

#include <cstdarg>

#include "Platform/RakNet/InProcessPlugins.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Network/PingWorker.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace networkmanager
{
IMPLEMENT_OBJECT_SERIALIZE(NetworkManager, s_NetworkManagerTransfer);

void InitializeClass()
{
    RegisterObjectTransferFunctions(NetworkManager::kClassID, &s_NetworkManagerTransfer);
}

void CleanupClass()
{
    RegisterObjectTransferFunctions(NetworkManager::kClassID, nullptr);
}

RakNet::SystemAddress AddressZero(uint16_t port)
{
    // A zero binary address with a real port means the host is not resolved yet:
    // ResolveDefaultAddress fills in only the address, and only while it is 0.
    return RakNet::SystemAddress{0, port, 0xFFFF};
}

// Seconds, measured with NetworkRealTime.
constexpr double kNATConnectTimeout = 5.0;
} // namespace networkmanager

IMPLEMENT_OBJECT_CLASS(NetworkManager, &networkmanager::InitializeClass, nullptr, &networkmanager::CleanupClass)

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_DebugLevel(0)
    , m_Sendrate(15.0f)
    , m_MessageQueueRunning(true)
    , m_LastSendTime(-1.0)
    , m_PeerType(kDisconnected)
    , m_PlayerID(-1)
    , m_HighestPlayerID(0)
    , m_MinimumAllocatableViewIDs(100)
    , m_Peer(RakNet::RakNetworkFactory::GetRakPeerInterface())
    , m_Packet(nullptr)
    , m_SendingEnabled(0)
    , m_UseNAT(false)
    , m_NATPunchthroughClient(new RakNet::InProcessNatPunchthroughClient())
    , m_PendingNATConnect(false)
    , m_PendingNATConnectStart(0.0)
    , m_ConnectionTester(nullptr)
    , m_ConnectionTesterStatus(-1)
    , m_MaxConnections(0)
    , m_UseProxy(false)
    , m_RelayPort(0)
    , m_LevelPrefix(0)
{
    // The list heads must be valid before the Disconnect call below, which walks m_AllSources.
    MakeEmptyList(m_Sources);
    MakeEmptyList(m_NonSyncSources);
    MakeEmptyList(m_AllSources);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate", &RPCNetworkInstantiate, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", &RPCReceiveViewIDBatch, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch", &RPCRequestViewIDBatch, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy", &RPCNetworkDestroy, this);
    RegisterKnownScriptRPCs(*m_Peer);
    m_Peer->SetOccasionalPing(true);
    m_NetworkViewIDAllocator.Clear(50, 100, 0, -1);
    // Sets the idle session state in one place. m_PeerType is already kDisconnected, so no
    // disconnect message is sent.
    Disconnect(0, true);
    m_FacilitatorAddress = networkmanager::AddressZero(kFacilitatorPort);
    m_ConnectionTesterAddress = networkmanager::AddressZero(kConnectionTesterPort);
    m_ProxyAddress = networkmanager::AddressZero(kProxyPort);
}

NetworkManager::~NetworkManager()
{
    StopPings();
    delete m_ConnectionTester;
    // Null when CleanupBeforeDestroy has run. Otherwise the peer may still have the NAT plugin
    // attached, which is why the plugin is deleted after it.
    if (m_Peer != nullptr)
        RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    delete m_NATPunchthroughClient;
    FreeRPCBuffer();
}

bool NetworkManager::StartConnectionTest(int32_t mode, double (*clock)())
{
    // A new test replaces the previous one, even if that is still running. The status is copied
    // whether or not the start succeeds; afterwards NetworkUpdate drives the tester and refreshes
    // it.
    delete m_ConnectionTester;
    m_ConnectionTester = new ConnectionTester(*this, m_ConnectionTesterAddress, clock);
    const bool started = m_ConnectionTester->StartTest(mode);
    m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
    return started;
}

void NetworkManager::QueuePing(PingTime& ping)
{
    // The queue holds its own reference, so the caller may drop its one while the ping waits.
    ping.Retain();
    m_PingQueue.push_back(&ping);
}

void NetworkManager::StartNextPing()
{
    // Pings run one at a time; the others wait for a later NetworkUpdate.
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    m_PingThread.WaitForExit(false);
    m_PingThread.SetPriority(kNormalPriority);
    m_PingThread.SetName("Ping");
    m_PingThread.Run(&RunPingWorker, m_PingQueue.front());
    // There is no Release here: the queue's reference goes with the ping to the worker. StopPings
    // releases only pings that were never started.
    m_PingQueue.pop_front();
}

void NetworkManager::StopPings()
{
    // The worker is waited for first, so no ping is still running when the caller goes on to tear
    // things down.
    m_PingThread.WaitForExit(false);
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
}

void NetworkManager::CleanupBeforeDestroy()
{
    StopPings();
    // The plugin must come off while the peer still exists; clearing the flag afterwards prevents
    // a second detach.
    if (m_UseNAT)
        m_Peer->DetachPlugin(m_NATPunchthroughClient);
    m_UseNAT = false;
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    // Null tells the destructor and Disconnect that the peer is gone.
    m_Peer = nullptr;
    // The heads are members of this object but the nodes belong to the views, so views that
    // outlive the manager must be unlinked or they would point into freed memory. Each removal
    // shortens the list, hence the repeated list->next.
    for (ListElement* list : {&m_Sources, &m_NonSyncSources, &m_AllSources})
        while (!IsListEmpty(*list))
            list->next->RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    // m_PrefabToAsset is left alone here because AwakeFromLoad rebuilds it from this map.
    m_AssetToPrefab.clear();
}

void NetworkManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Map order is GUID order, so the first GUID naming a prefab stays.
    m_PrefabToAsset.clear();
    // emplace does not overwrite an existing key, which is what lets the first GUID win.
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
}

void NetworkManager::SetDebugLevel(int32_t level)
{
    m_DebugLevel = level;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.data(), int32_t(password.size()));
}

bool NetworkManager::InitializeServer(int32_t connections, uint16_t port, const char* bindHost)
{
    // A peer that is already active, as server or client, has to be shut down through Disconnect
    // first.
    if (m_Peer->IsActive())
    {
        NetworkError(0, "Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    // Negative counts are refused before the cast would wrap them. The peer gets one slot more
    // than it accepts from outside: 32 connections give 33 slots and 32 incoming, leaving room for
    // one the server opens itself, such as that to the master server.
    if (connections < 0 || !m_Peer->Startup(uint16_t(connections + 1), 0, port, 0, bindHost))
    {
        NetworkError(0, "Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    m_Peer->SetMaximumIncomingConnections(uint16_t(connections));
    m_MaxConnections = connections;
    m_PeerType = kServer;
    m_PlayerID = 0;
    m_HighestPlayerID = 0;
    // One bit for each of the 32 groups, so sending starts enabled for all of them.
    m_SendingEnabled = 0xFFFFFFFF;
    m_NetworkViewIDAllocator.Clear(50, m_MinimumAllocatableViewIDs, 0, 0);
    NetworkInfo(0, "Running as server. Player ID is 0.");
    // Sent last, so handlers already find a running server with player ID 0.
    SendToAllObjects(kOnServerInitialized, 0);
    return true;
}

int32_t NetworkManager::Connect(const char* host, uint16_t port, const char* password, const char* bindHost)
{
    // A peer that is already active is used as it is, and bindHost then has no effect.
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0, 0, 0, bindHost))
    {
        NetworkError(0, "Failed to initialize network connection before connecting.");
        return -3;
    }
    m_Peer->SetMaximumIncomingConnections(0);
    // Null strings become empty ones here, so ConnectToServer gets valid pointers.
    return ConnectToServer(host != nullptr ? host : "", port, password != nullptr ? password : "");
}

void NetworkManager::Disconnect(uint32_t timeoutMs, bool resetParameters)
{
    MasterServerInterface* masterServer = GetMasterServerInterface();
    // Only the manager in the context slot may do this; another instance would otherwise
    // unregister the active manager's game.
    if (masterServer != nullptr && GetNetworkManager() == this)
    {
        // Must come before the shutdown, because the registration travels on this peer.
        masterServer->UnregisterHost();
        masterServer->DisconnectQueryPeer();
    }
    if (m_Peer != nullptr)
        m_Peer->Shutdown(timeoutMs, 0, RakNet::LOW_PRIORITY);
    // Only a session that was running is reported. The message goes out before the fields are
    // reset, so handlers still see the old player table and peer type.
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendToAllObjects(kOnDisconnectedFromServer, RakNet::ID_DISCONNECTION_NOTIFICATION);
    // Without resetParameters the security setting and the incoming password survive for the next
    // session.
    if (resetParameters && m_Peer != nullptr)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword("", 0);
    }
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendingEnabled = 0;
    FreeRPCBuffer();
    m_ServerAddress = RakNet::kUnassignedSystemAddress;
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1.0;
    m_PendingNATConnect = false;
    m_UsedInitIndices.clear();
    // The views stay in their lists for a later session; only their initial state is cleared.
    ForEachView(m_AllSources, [](NetworkView& view) { view.ClearInitialState(); });
}

void NetworkManager::NetworkShutdownOnQuit()
{
    InputManager* input = TryGetInputManager();
    // Without a requested quit, or without an input manager to ask, the session goes on untouched.
    if (input == nullptr || !input->GetQuitRequested())
        return;
    // The peer gets up to 100 ms to send what is left, such as the disconnect notices.
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    if (m_UseNAT)
        m_Peer->DetachPlugin(m_NATPunchthroughClient);
    m_UseNAT = false;
    // Drops the resolved address but keeps the default port, so the host is looked up again when
    // next needed.
    m_FacilitatorAddress = networkmanager::AddressZero(kFacilitatorPort);
    m_ConnectionTesterAddress = networkmanager::AddressZero(kConnectionTesterPort);
    delete m_ConnectionTester;
    m_ConnectionTester = nullptr;
    m_ConnectionTesterStatus = -1;
    m_MaxConnections = 0;
    m_ProxyAddress = networkmanager::AddressZero(kProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

void NetworkManager::NetworkUpdate()
{
    m_Packet = nullptr;
    // A stopped queue only holds back packets; timeouts, the connection test, pings and state
    // sending below go on.
    if (m_MessageQueueRunning)
        m_Packet = m_Peer->ReceiveIgnoreRPC();
    // An attempt begun at 10.0 fails at the first update after 15.0. The flag is cleared before
    // the message, so the failure is reported once.
    if (m_PendingNATConnect && NetworkRealTime() - m_PendingNATConnectStart > networkmanager::kNATConnectTimeout)
    {
        m_PendingNATConnect = false;
        ErrorString("Unable to connect internally to NAT target(s), no response.");
        SendToAllObjects(kOnFailedToConnect, -5);
    }
    if (m_ConnectionTester != nullptr)
        m_ConnectionTesterStatus = m_ConnectionTester->Update();
    StartNextPing();
    while (m_Packet != nullptr)
    {
        uint8_t identifier = m_Packet->length > 0 ? m_Packet->data[0] : 0;
        // A timestamped packet has its real identifier at byte 9, so at least 10 bytes must be
        // there; a shorter one keeps ID_TIMESTAMP.
        if (identifier == RakNet::ID_TIMESTAMP && m_Packet->length >= 10)
            identifier = m_Packet->data[9];
        MasterServerInterface* masterServer = GetMasterServerInterface();
        // Chosen by sender and not by identifier: the master server shares this peer, and its
        // connection messages would otherwise be taken for those of a game server or player.
        if (masterServer != nullptr && m_Packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->ProcessPacket(*m_Packet);
        else
            DispatchPacket(identifier);
        // The packet goes back to the peer whoever handled it, so handlers must copy what they
        // want to keep.
        m_Peer->DeallocatePacket(m_Packet);
        m_Packet = nullptr;
        // A handler may have stopped the queue; the remaining packets then stay in the peer until
        // it runs again.
        if (!m_MessageQueueRunning)
            break;
        m_Packet = m_Peer->ReceiveIgnoreRPC();
    }
    m_Packet = nullptr;
    if (!m_Peer->IsActive())
        return;
    double now = NetworkRealTime();
    // At the default rate of 15 the gap is about 0.067 seconds; a rate of 0 turns state sending
    // off. Without players the time is not advanced, so a newly joined one need not wait out a
    // gap.
    if (m_Sendrate > 0.0f && now > m_LastSendTime + 1.0 / m_Sendrate && !m_Players.empty())
    {
        RakNet::SystemAddress own = m_Peer->GetInternalID();
        ForEachView(m_Sources, [&](NetworkView& view) {
            // The mask keeps the shift below 32, beyond which it would be undefined; group 33
            // therefore shares bit 1 with group 1.
            if ((m_SendingEnabled & (1u << (uint32_t(view.GetGroup()) & 31))) == 0)
                return;
            // A client sends only the views it owns, and only to the server, while the server
            // sends every enabled view on to all.
            if (IsClient() && view.GetOwnerAddress() == own)
                view.SendState(m_ServerAddress, false);
            else if (IsServer())
                view.SendStateToAll();
        });
        // Set to the current time rather than advanced by one gap, so a long frame is not followed
        // by a burst of catch-up sends.
        m_LastSendTime = now;
    }
    RakNet::RakSleep(0);
}

void NetworkManager::AddToAllViews(NetworkView& view)
{
    // Unlinking first makes a repeated call harmless to the list; inserting before the head
    // appends at the end.
    view.GetAllNode().RemoveFromList();
    view.GetAllNode().InsertBefore(m_AllSources);
}

void NetworkManager::AddToSyncLists(NetworkView& view, bool synchronised)
{
    // The one node can be in just one of the two lists, so calling this with the other flag moves
    // the view.
    view.GetSyncNode().RemoveFromList();
    view.GetSyncNode().InsertBefore(synchronised ? m_Sources : m_NonSyncSources);
}

// --- player table ------------------------------------------------------------------------------

int32_t NetworkManager::GetIndexFromSystemAddress(const RakNet::SystemAddress& address) const
{
    for (const NetworkPlayerRecord& player : m_Players)
        if (player.address == address)
            return player.playerIndex;
    return -1;
}

NetworkPlayerRecord* NetworkManager::GetPlayerRecord(const RakNet::SystemAddress& address)
{
    // The result points into m_Players; do not hold it across a change to the table.
    for (NetworkPlayerRecord& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

bool NetworkManager::MayReceiveGroup(const RakNet::SystemAddress& address, int32_t group)
{
    NetworkPlayerRecord* player = GetPlayerRecord(address);
    // An unknown address may receive nothing, and unlike in MaySendToGroup this is not logged.
    return player != nullptr && (player->receiveGroups & (1u << (uint32_t(group) & 31))) != 0;
}

bool NetworkManager::MaySendToGroup(const RakNet::SystemAddress& address, int32_t group)
{
    NetworkPlayerRecord* player = GetPlayerRecord(address);
    if (player == nullptr)
    {
        NetworkInfo(0, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return (player->sendGroups & (1u << (uint32_t(group) & 31))) != 0;
}

RakNet::SystemAddress NetworkManager::GetPlayerAddress(int32_t playerIndex) const
{
    for (const NetworkPlayerRecord& player : m_Players)
        if (player.playerIndex == playerIndex)
            return player.address;
    return RakNet::kUnassignedSystemAddress;
}

RakNet::SystemAddress NetworkManager::GetOwnAddress() const
{
    return m_Peer->GetInternalID();
}

// --- NetworkPlayer accessors -------------------------------------------------------------------

std::string NetworkManager::GetIPAddress(int32_t player) const
{
    // Index -2 is answered from the proxy fields only on a server that uses the proxy; otherwise
    // it is looked up like any other index. GetPort and GetGUID follow the same rule.
    if (player == -2 && IsServer() && m_UseProxy)
        return m_ProxyAddress.ToString(false);
    RakNet::SystemAddress address = GetPlayerAddress(player);
    return address != RakNet::kUnassignedSystemAddress ? address.ToString(false) : std::string();
}

int32_t NetworkManager::GetPort(int32_t player) const
{
    if (player == -2 && IsServer() && m_UseProxy)
        return m_RelayPort;
    RakNet::SystemAddress address = GetPlayerAddress(player);
    // 0 stands for an unknown player, as the empty string does in GetIPAddress and "0" in GetGUID.
    return address != RakNet::kUnassignedSystemAddress ? address.port : 0;
}

std::string NetworkManager::GetExternalIP() const
{
    return m_Peer->GetExternalID(RakNet::kUnassignedSystemAddress).ToString(false);
}

int32_t NetworkManager::GetExternalPort() const
{
    return m_Peer->GetExternalID(RakNet::kUnassignedSystemAddress).port;
}

int32_t NetworkManager::GetLocalPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

std::string NetworkManager::GetGUID(int32_t player) const
{
    if (player == -2 && IsServer() && m_UseProxy)
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const NetworkPlayerRecord& record : m_Players)
        if (record.playerIndex == player)
            return record.guid;
    return "0";
}

std::string NetworkManager::GetLocalGUID() const
{
    return m_Peer->GetMyGUID().ToString();
}

// --- logging and messages ----------------------------------------------------------------------

void NetworkManager::LogAtLevel(int32_t level, int32_t instanceID, const char* format, va_list args) const
{
    // Tested before formatting, so suppressed lines cost little. At debug level 1, errors and
    // NetworkInfo lines pass and NetworkLog lines do not.
    if (m_DebugLevel < level)
        return;
    core::string text = FormatStringV(format, args);
    if (level == 0)
        ErrorStringObject(text.c_str(), instanceID);
    else
        LogStringObject(text.c_str(), instanceID);
}

void NetworkManager::NetworkError(int32_t instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogAtLevel(0, instanceID, format, args);
    va_end(args);
}

void NetworkManager::NetworkInfo(int32_t instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogAtLevel(1, instanceID, format, args);
    va_end(args);
}

void NetworkManager::NetworkLog(int32_t instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogAtLevel(2, instanceID, format, args);
    va_end(args);
}

void NetworkManager::SendToAllObjects(const BuiltinMessage& message)
{
    MessageData data;
    SendMessageToAllObjects(message, data);
}

void NetworkManager::SendToAllObjects(const BuiltinMessage& message, int32_t value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToAllObjects(message, data);
}

void NetworkManager::FreeRPCBuffer()
{
    // The buffer owns its records; clearing it alone would leak them.
    for (BufferedRPC* record : m_RPCBuffer)
        delete record;
    m_RPCBuffer.clear();
}

double NetworkRealTime()
{
    // The fallback converts RakNet's milliseconds to seconds. The two clocks may start at
    // different moments, so times taken from one should not be compared with the other.
    if (GetManagerFromContext(kTimeManagerSlot) != nullptr)
        return GetTimeManager().GetRealtimeSinceStartup();
    return double(RakNet::GetTime()) / 1000.0;
}

NetworkManager* GetNetworkManager()
{
    // The cast is unchecked, so the slot must hold a NetworkManager; an empty slot stays null.
    return static_cast<NetworkManager*>(GetManagerFromContext(kNetworkManagerSlot));
}
