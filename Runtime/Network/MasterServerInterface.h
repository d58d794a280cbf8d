// The master-server client (manager-context slot 14): a server lists its game in the master
// server's table of its game type and keeps the row up to date; anybody asks for the hosts of a
// game type. Registration travels on the network manager's own peer (the master server sees the
// game's real address and port), queries on a peer of the interface's own that shuts down when it
// has been idle for 20 seconds. Outcomes reach scripts as "OnMasterServerEvent",
// "OnFailedToConnectToMasterServer" and "OnDisconnectedFromMasterServer" sent to every game object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/RakNet/LightweightDatabase.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Network/MasterServerMessages.h"

class NetworkManager;
struct BuiltinMessage;
namespace RakNet
{
class RakPeerInterface;
}

class MasterServerInterface : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, 155)
public:
    // "OnMasterServerEvent" values.
    enum Event : int32_t
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };
    static constexpr uint16_t kMasterServerPort = 23466;
    static constexpr double kRegistrationInterval = 2.0;
    static constexpr double kIdleQueryPeerSeconds = 20.0;
    static constexpr int32_t kDefaultUpdateRate = 10;
    static constexpr size_t kRowCellCount = 8;
    using Clock = double (*)();

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void CleanupBeforeDestroy() override;
    void NetworkShutdownOnQuit() override;
    void NetworkUpdate() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void DisconnectQueryPeer();
    void QueryHostList(const std::string& gameType);
    void ProcessPacket(const RakNet::Packet& packet);

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    const RakNet::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const RakNet::SystemAddress& address) { m_MasterServerAddress = address; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsHostRegistered() const { return m_HostRegistered; }
    bool IsQueryPending() const { return m_PendingQuery; }
    bool IsRegistrationPending() const { return m_PendingRegistration; }
    double GetLastQueryTime() const { return m_LastQueryTime; }
    const std::vector<RakNet::DatabaseCell>& GetRow() const { return m_Row; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    RakNet::RakPeerInterface* GetQueryPeer() const { return m_Peer; }
    // Seconds; null is the real time since start-up.
    void SetClock(Clock clock);

private:
    // Detaches the registration client from the network manager's peer and destroys the query peer.
    void ReleasePeers();
    // True when the network manager's peer is connected to the master server; otherwise a
    // connection is asked for (or is already under way) and the registration waits for it.
    bool ConnectRegistrationPeer(NetworkManager& manager);
    // False (and an error record) when the address is unset and the default host cannot be resolved.
    bool ResolveMasterServerAddress();
    // Sets the eight cells again unless every one already holds its value; true when they changed.
    bool RebuildRow(NetworkManager& manager);
    void ReceiveHostList(RakNet::BitStream& stream);
    void Redirect(RakNet::BitStream& stream);
    void SendToAllObjects(const BuiltinMessage& message, int32_t value);
    // Level 1 and 2 lines go through the network manager's debug level; none without a manager.
    void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Detail(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    RakNet::RakPeerInterface* m_Peer;
    RakNet::LightweightDatabaseClient m_QueryClient;
    RakNet::LightweightDatabaseClient m_RegistrationClient;
    bool m_PendingRegistration;
    bool m_PendingQuery;
    bool m_PendingHostUpdate;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostIdentifier;
    bool m_HostRegistered;
    double m_LastHostUpdateTime;
    RakNet::SystemAddress m_MasterServerAddress;
    int32_t m_UpdateRate;
    std::vector<RakNet::DatabaseCell> m_Row;
    bool m_DedicatedServer;
    Clock m_Clock;
    double m_LastQueryTime;
};

// Manager-context slot 14; null while no global managers are loaded.
MasterServerInterface* GetMasterServerInterface();
