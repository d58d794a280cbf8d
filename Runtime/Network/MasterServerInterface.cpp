#include "Runtime/Network/MasterServerInterface.h"

#include <cstdarg>
#include <limits>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Network/LocalAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace masterserver
{
// Nothing beyond the base manager's fields, under the class's own root name.
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface, s_MasterServerInterfaceTransfer);

void InitializeClass()
{
    RegisterObjectTransferFunctions(MasterServerInterface::kClassID, &s_MasterServerInterfaceTransfer);
}

void CleanupClass()
{
    RegisterObjectTransferFunctions(MasterServerInterface::kClassID, nullptr);
}

constexpr RakNet::DatabaseVersion kDatabaseVersion = {2, 0, 0};
constexpr uint32_t kQueryShutdownMs = 200;
constexpr uint32_t kIdleShutdownMs = 50;
constexpr uint32_t kQuitShutdownMs = 100;
constexpr int32_t kQueryThreadSleepMs = 30;
constexpr int32_t kQueryThreadPriority = -99999;
// "OnFailedToConnectToMasterServer" values of the interface's own failures.
constexpr int32_t kQueryPeerStartFailed = -2;
constexpr int32_t kQueryConnectRefused = -3;
constexpr int32_t kRegistrationConnectRefused = -5;
// Before any registration or update: the first one is never held back by the 2-second rule.
constexpr double kNever = -std::numeric_limits<double>::infinity();

RakNet::SystemAddress DefaultAddress()
{
    return RakNet::SystemAddress{0, MasterServerInterface::kMasterServerPort, 0xFFFF};
}
} // namespace masterserver

IMPLEMENT_OBJECT_CLASS(MasterServerInterface, &masterserver::InitializeClass, nullptr, &masterserver::CleanupClass)

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Peer(RakNet::RakNetworkFactory::GetRakPeerInterface())
    , m_PendingRegistration(false)
    , m_PendingQuery(false)
    , m_PendingHostUpdate(false)
    , m_HostIdentifier(-1)
    , m_HostRegistered(false)
    , m_LastHostUpdateTime(masterserver::kNever)
    , m_MasterServerAddress(masterserver::DefaultAddress())
    , m_UpdateRate(kDefaultUpdateRate)
    , m_DedicatedServer(false)
    , m_Clock(&NetworkRealTime)
    , m_LastQueryTime(m_Clock())
{
    m_QueryClient.SetVersion(masterserver::kDatabaseVersion);
    m_RegistrationClient.SetVersion(masterserver::kDatabaseVersion);
}

MasterServerInterface::~MasterServerInterface()
{
    ReleasePeers();
}

void MasterServerInterface::CleanupBeforeDestroy()
{
    ReleasePeers();
    Super::CleanupBeforeDestroy();
}

void MasterServerInterface::ReleasePeers()
{
    // The registration client leaves the manager's peer while that peer still lives.
    NetworkManager* manager = GetNetworkManager();
    if (manager != nullptr && manager->GetPeer() != nullptr && m_RegistrationClient.GetPeer() == manager->GetPeer())
        manager->GetPeer()->DetachPlugin(&m_RegistrationClient);
    if (m_Peer != nullptr)
    {
        m_Peer->DetachPlugin(&m_QueryClient);
        RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
        m_Peer = nullptr;
    }
}

void MasterServerInterface::SetClock(Clock clock)
{
    m_Clock = clock != nullptr ? clock : &NetworkRealTime;
}

void MasterServerInterface::NetworkShutdownOnQuit()
{
    if (m_Peer != nullptr)
        m_Peer->Shutdown(masterserver::kQuitShutdownMs, 0, RakNet::LOW_PRIORITY);
    m_HostList.clear();
    m_MasterServerAddress = masterserver::DefaultAddress();
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = m_PendingQuery = m_PendingHostUpdate = false;
    m_HostIdentifier = -1;
    m_HostRegistered = false;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_Peer == nullptr)
        return;
    const double now = m_Clock();
    if (m_UpdateRate >= 1 && m_HostRegistered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    if (!m_HostRegistered && !m_PendingRegistration && now - m_LastQueryTime > kIdleQueryPeerSeconds)
        m_Peer->Shutdown(masterserver::kIdleShutdownMs, 0, RakNet::LOW_PRIORITY);
    for (RakNet::Packet* packet = m_Peer->Receive(); packet != nullptr; packet = m_Peer->Receive())
    {
        ProcessPacket(*packet);
        m_Peer->DeallocatePacket(packet);
    }
}

// --- registration ------------------------------------------------------------------------------

bool MasterServerInterface::ResolveMasterServerAddress()
{
    return ResolveDefaultAddress(m_MasterServerAddress, GetNetworkDefaultHosts().masterServer,
                                 "Cannot resolve master server address, you must be connected to the internet before "
                                 "using it or set the address to something accessible to you.");
}

bool MasterServerInterface::ConnectRegistrationPeer(NetworkManager& manager)
{
    if (!ResolveMasterServerAddress())
        return false;
    RakNet::RakPeerInterface& peer = *manager.GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    // A connection already under way is waited for rather than asked for again (which the peer refuses).
    if (!peer.IsConnected(m_MasterServerAddress, true))
    {
        const std::string host = m_MasterServerAddress.ToString(false);
        if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, "", 0, NetworkManager::kConnectAttempts,
                          NetworkManager::kConnectIntervalMs))
        {
            ErrorString("Internal error while attempting to connect to master server\n");
            SendToAllObjects(kOnFailedToConnectToMasterServer, masterserver::kRegistrationConnectRefused);
            return false;
        }
        Info("Attempting to connect to master server at %s:%d", host.c_str(), int32_t(m_MasterServerAddress.port));
    }
    m_PendingRegistration = true;
    return false;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    const double now = m_Clock();
    if (m_PendingRegistration || now - m_LastHostUpdateTime < kRegistrationInterval)
        return;
    NetworkManager* manager = GetNetworkManager();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        return SendToAllObjects(kOnMasterServerEvent, kRegistrationFailedGameType);
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        return SendToAllObjects(kOnMasterServerEvent, kRegistrationFailedGameName);
    }
    if (manager == nullptr || manager->GetLocalPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        return SendToAllObjects(kOnMasterServerEvent, kRegistrationFailedNoServer);
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    manager->GetPeer()->AttachPlugin(&m_RegistrationClient);
    if (!ConnectRegistrationPeer(*manager))
        return;
    RebuildRow(*manager);
    m_LastHostUpdateTime = now;
    m_RegistrationClient.UpdateRow(m_GameType.c_str(), "", nullptr, m_Row, m_MasterServerAddress);
    Detail("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"",
           manager->GetUseNAT() ? "" : "non-", m_GameName.c_str(),
           int32_t(m_Row[2].number), int32_t(m_Row[3].number),
           m_Row[4].number != 0.0 ? "password protected" : "not password protected", m_Comment.c_str());
    m_HostRegistered = true;
}

bool MasterServerInterface::RebuildRow(NetworkManager& manager)
{
    char slots[kMaxLocalAddresses][kLocalAddressSlotSize];
    const int32_t count = GetLocalAddresses(slots);
    if (count == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    const double own = m_DedicatedServer ? 0.0 : 1.0;
    char password[256];
    int32_t passwordLength = int32_t(sizeof(password));
    manager.GetPeer()->GetIncomingPassword(password, &passwordLength);
    using Cell = RakNet::DatabaseCell;
    std::vector<Cell> row = {
        Cell::Number("NAT", manager.GetUseNAT() ? 1.0 : 0.0),
        Cell::Text("Game name", m_GameName),
        Cell::Number("Connected players", double(manager.GetPlayerCount()) + own),
        Cell::Number("Player limit", double(manager.GetMaxConnections()) + own),
        Cell::Number("Password protected", passwordLength > 0 ? 1.0 : 0.0),
        Cell::Binary("IP address", std::string(&slots[0][0], size_t(count) * kLocalAddressSlotSize)),
        Cell::Number("Port", double(manager.GetLocalPort())),
        Cell::Text("Comment", m_Comment),
    };
    if (row == m_Row)
        return false;
    m_Row = std::move(row);
    return true;
}

void MasterServerInterface::SendHostUpdate()
{
    if (m_PendingHostUpdate)
    {
        Info("Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr || !ConnectRegistrationPeer(*manager) || !RebuildRow(*manager))
        return;
    m_LastHostUpdateTime = m_Clock();
    if (m_HostIdentifier == -1)
    {
        m_RegistrationClient.UpdateRow(m_GameType.c_str(), "", nullptr, m_Row, m_MasterServerAddress);
        Info("Sent new host update to master server");
    }
    else
    {
        const uint32_t rowId = uint32_t(m_HostIdentifier);
        m_RegistrationClient.UpdateRow(m_GameType.c_str(), "", &rowId, m_Row, m_MasterServerAddress);
        Info("Sent host update to master server with identifier %d", m_HostIdentifier);
    }
    m_HostRegistered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = GetNetworkManager())
    {
        RakNet::RakPeerInterface& peer = *manager->GetPeer();
        // A row the master server never named cannot be removed.
        if (m_HostIdentifier != -1 && peer.IsConnected(m_MasterServerAddress))
            m_RegistrationClient.RemoveRow(m_GameType.c_str(), "", uint32_t(m_HostIdentifier), m_MasterServerAddress);
        if (manager->IsServer())
            peer.DetachPlugin(&m_RegistrationClient);
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_HostRegistered = false;
}

void MasterServerInterface::DisconnectQueryPeer()
{
    m_Peer->Shutdown(masterserver::kQueryShutdownMs, 0, RakNet::LOW_PRIORITY);
    m_Peer->DetachPlugin(&m_QueryClient);
}

// --- queries -----------------------------------------------------------------------------------

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = m_Clock();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    // Without an address nothing is sent (address 0 would reach this machine).
    if (!ResolveMasterServerAddress())
        return;
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_GameType.c_str(), "", m_MasterServerAddress);
        return;
    }
    if (!m_Peer->IsActive() &&
        !m_Peer->Startup(1, masterserver::kQueryThreadSleepMs, 0, masterserver::kQueryThreadPriority))
        SendToAllObjects(kOnFailedToConnectToMasterServer, masterserver::kQueryPeerStartFailed);
    m_Peer->AttachPlugin(&m_QueryClient);
    const std::string host = m_MasterServerAddress.ToString(false);
    if (m_Peer->Connect(host.c_str(), m_MasterServerAddress.port, "", 0, NetworkManager::kConnectAttempts,
                        NetworkManager::kConnectIntervalMs))
    {
        m_PendingQuery = true;
        return;
    }
    // A refused connect leaves nothing pending, so the next query tries again.
    if (m_Peer->NumberOfConnections() >= m_Peer->GetMaximumNumberOfPeers())
        ErrorString("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        ErrorString("Internal error while attempting to connect to master server.");
        SendToAllObjects(kOnFailedToConnectToMasterServer, masterserver::kQueryConnectRefused);
    }
}

// --- packets -----------------------------------------------------------------------------------

void MasterServerInterface::ProcessPacket(const RakNet::Packet& packet)
{
    const uint8_t id = packet.length > 0 ? packet.data[0] : 0;
    RakNet::BitStream stream(packet.data, packet.length);
    stream.IgnoreBytes(1);
    const std::string sender = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManager();
    const bool server = manager != nullptr && manager->IsServer();
    switch (id)
    {
        case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
            Info("Connected to master server at %s", sender.c_str());
            if (m_PendingRegistration)
            {
                m_PendingRegistration = false;
                RegisterHost(m_GameType, m_GameName, m_Comment);
            }
            if (m_PendingQuery)
            {
                m_PendingQuery = false;
                QueryHostList(m_GameType);
            }
            if (m_PendingHostUpdate)
            {
                m_PendingHostUpdate = false;
                SendHostUpdate();
            }
            break;
        case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
            ErrorStringMsg("Failed to connect to master server at %s", sender.c_str());
            SendToAllObjects(kOnFailedToConnectToMasterServer, id);
            // A failed query connection leaves no query pending either, or none could run again.
            m_PendingRegistration = m_PendingHostUpdate = m_HostRegistered = m_PendingQuery = false;
            break;
        case RakNet::ID_ALREADY_CONNECTED:
            ErrorString("Already connected to the master server, the server probably hasn't cleaned up because of an "
                        "abrupt disconnection.");
            SendToAllObjects(kOnFailedToConnectToMasterServer, id);
            m_PendingQuery = false;
            break;
        case RakNet::ID_DISCONNECTION_NOTIFICATION:
            Info("Disconnected from master server");
            SendToAllObjects(kOnDisconnectedFromMasterServer, id);
            m_PendingQuery = false;
            break;
        case RakNet::ID_CONNECTION_LOST:
            if (server)
            {
                Info("Lost connection to master server, reconnecting and resending host info");
                m_PendingRegistration = m_PendingHostUpdate = m_HostRegistered = false;
                SendHostUpdate();
            }
            else
            {
                ErrorString("Connection with master server lost");
                SendToAllObjects(kOnDisconnectedFromMasterServer, id);
                m_PendingQuery = false;
            }
            break;
        case RakNet::ID_CONNECTION_BANNED:
            ErrorString("Temporarily banned from the master server");
            SendToAllObjects(kOnFailedToConnectToMasterServer, id);
            break;
        case RakNet::ID_DATABASE_QUERY_REPLY: ReceiveHostList(stream); break;
        case RakNet::ID_DATABASE_UNKNOWN_TABLE: ErrorString("Unkown game type"); break;
        case RakNet::ID_DATABASE_INCORRECT_PASSWORD: ErrorString("Incorrect master server password"); break;
        case kMasterServerHostIdentifier:
        {
            uint32_t identifier = 0;
            if (!ReadHostIdentifier(stream, identifier))
                break;
            Info("Received identifier %u from master server", identifier);
            SendToAllObjects(kOnMasterServerEvent, kRegistrationSucceeded);
            m_HostIdentifier = int32_t(identifier);
            break;
        }
        case kMasterServerRedirect: Redirect(stream); break;
        case kMasterServerMessage:
        {
            std::string text;
            if (ReadMasterServerText(stream, text) && !text.empty())
                LogStringMsg("Message from master server: %s", text.c_str());
            break;
        }
        default:
            if (manager != nullptr)
                manager->NetworkError(0, "Unknown message from master server (%s) %d", sender.c_str(), int32_t(id));
            else
                ErrorStringMsg("Unknown message from master server (%s) %d", sender.c_str(), int32_t(id));
            break;
    }
}

void MasterServerInterface::ReceiveHostList(RakNet::BitStream& stream)
{
    Info("Incoming host list query response from master server.");
    m_HostList.clear();
    ReadHostList(stream, m_GameType, m_HostList);
    SendToAllObjects(kOnMasterServerEvent, kHostListReceived);
}

void MasterServerInterface::Redirect(RakNet::BitStream& stream)
{
    RakNet::SystemAddress masterServer;
    RakNet::SystemAddress facilitator;
    if (!ReadRedirect(stream, masterServer, facilitator))
        return;
    NetworkManager* manager = GetNetworkManager();
    if (manager != nullptr)
    {
        manager->ChangeFacilitator(facilitator);
        manager->SetOldMasterServerAddress(m_MasterServerAddress);
    }
    const RakNet::SystemAddress old = m_MasterServerAddress;
    m_MasterServerAddress = masterServer;
    m_PendingRegistration = m_PendingHostUpdate = m_HostRegistered = false;
    if (manager != nullptr && manager->IsServer())
    {
        manager->GetPeer()->CloseConnection(old, true, 0, RakNet::LOW_PRIORITY);
        Info("Redirecting master server host updates to %s", masterServer.ToString().c_str());
        Info("Changing facilitator location to %s", facilitator.ToString().c_str());
        // The new master server has no row of this host: the registration it gets is not held back.
        m_LastHostUpdateTime = masterserver::kNever;
        m_Row.clear();
        SendHostUpdate();
        return;
    }
    Info("Redirecting master server host list queries to %s", masterServer.ToString().c_str());
    Info("Changing facilitator location to %s", facilitator.ToString().c_str());
    DisconnectQueryPeer();
    QueryHostList(m_GameType);
}

// --- messages and logging ----------------------------------------------------------------------

void MasterServerInterface::SendToAllObjects(const BuiltinMessage& message, int32_t value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToAllObjects(message, data);
}

void MasterServerInterface::Info(const char* format, ...) const
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr || manager->GetDebugLevel() < 1)
        return;
    va_list args;
    va_start(args, format);
    const core::string text = FormatStringV(format, args);
    va_end(args);
    manager->NetworkInfo(0, "%s", text.c_str());
}

void MasterServerInterface::Detail(const char* format, ...) const
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr || manager->GetDebugLevel() < 2)
        return;
    va_list args;
    va_start(args, format);
    const core::string text = FormatStringV(format, args);
    va_end(args);
    manager->NetworkLog(0, "%s", text.c_str());
}

MasterServerInterface* GetMasterServerInterface()
{
    return static_cast<MasterServerInterface*>(GetManagerFromContext(kMasterServerInterfaceSlot));
}
