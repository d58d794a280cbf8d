// The network manager's handling of each received packet, the connection handshake, the relay
// through a proxy and the removal of players.
#include <cstring>

#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Logging.h"

namespace networkdispatch
{
// This number goes out in every handshake message built here. The receiving code below reads the
// other side's version and at most logs it, so a mismatch refuses nobody.
constexpr int32_t kProtocolVersion = 1;
// A relayed packet starts with its identifier at byte 0 and the player's address in bytes 1 to 6,
// so the wrapped message's own identifier is at byte 7.
constexpr size_t kRelayedInnerOffset = 7;
// When the wrapped message starts with a timestamp, its real identifier comes after the timestamp
// identifier and an 8-byte time: 7 + 1 + 8 = 16.
constexpr size_t kRelayedTimestampedInnerOffset = 16;
constexpr size_t kFacilitatorTextLength = 32;

// Gives the GUID that follows the identifier byte as text for the NAT failure messages. A packet
// too short to hold one yields the text of the unassigned GUID, so the caller can still log its
// line.
std::string ReadGuidText(const RakNet::Packet& packet)
{
    RakNet::BitStream in(packet.data, packet.length);
    in.IgnoreBytes(1);
    RakNet::RakNetGUID guid;
    if (!in.Read(guid.g))
        return RakNet::kUnassignedGUID.ToString();
    return guid.ToString();
}
} // namespace networkdispatch

// Reports a failed connection attempt twice: the text to the log and the code to every game
// object. DispatchPacket passes the packet identifier as the code, so scripts can tell the causes
// apart.
void NetworkManager::LogFailure(const char* text, int32_t messageCode)
{
    ErrorString(text);
    SendToAllObjects(kOnFailedToConnect, messageCode);
}

// Works on m_Packet, which must be set before the call. The identifier is a separate argument
// because it need not be the packet's first byte, as when a timestamp comes first. A case that
// returns has dealt with the packet; one that breaks falls through to the unhandled message error
// at the end.
void NetworkManager::DispatchPacket(uint8_t identifier)
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    const std::string senderText = sender.ToString();
    switch (identifier)
    {
        case RakNet::ID_INTERNAL_PING:
            return;
        case RakNet::ID_RPC:
            // HandleRPCPacket returns null on success and an error text otherwise, so the
            // declaration inside the condition logs failures only.
            if (const char* error = m_Peer->HandleRPCPacket(m_Packet->data, m_Packet->length, sender))
                NetworkError(0, "%s", error);
            return;
        case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
            return HandleConnectionAccepted();
        case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
            // The formatted string is a temporary that lives until LogFailure returns, which is
            // long enough for the c_str() pointer passed to it.
            return LogFailure(FormatString("The connection request to %s failed. Are you sure the server can be connected to?",
                                           senderText.c_str()).c_str(),
                              identifier);
        case RakNet::ID_ALREADY_CONNECTED:
            NetworkError(0, "Failed to connect to %s because this system is already connected. This can occur when the network "
                            "connection is disconnected too quickly for the remote system to receive the disconnect "
                            "notification, for example when using Network.Disconnect(0).",
                         senderText.c_str());
            return SendToAllObjects(kOnFailedToConnect, identifier);
        case RakNet::ID_NEW_INCOMING_CONNECTION:
            // The connection tester connects in from outside as part of its test. It is checked
            // before the server test so that it is neither announced as a client nor closed when
            // this system is not a server.
            if (sender == m_ConnectionTesterAddress)
            {
                if (m_ConnectionTester != nullptr)
                {
                    m_ConnectionTester->ReportConnected();
                    // The status is copied at once, so GetConnectionTesterStatus shows the result
                    // without waiting for the next frame update.
                    m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
                }
                return;
            }
            // A new connection is only logged here. The player gets its record, index and view IDs
            // later, when its kClientInitRequest arrives.
            if (IsServer())
                return NetworkInfo(0, "New connection established (%s)", senderText.c_str());
            m_Peer->CloseConnection(sender, true, 0, RakNet::LOW_PRIORITY);
            return NetworkError(0, "New incoming connection but not a server.");
        case RakNet::ID_NO_FREE_INCOMING_CONNECTIONS:
            return LogFailure("The system we attempted to connect to is not accepting new connections.", identifier);
        case RakNet::ID_DISCONNECTION_NOTIFICATION:
        case RakNet::ID_CONNECTION_LOST:
            return HandleDisconnection(identifier);
        case RakNet::ID_RSA_PUBLIC_KEY_MISMATCH:
            return LogFailure("We preset an RSA public key which does not match what the system we connected to is using.", identifier);
        case RakNet::ID_CONNECTION_BANNED:
            return LogFailure("We are banned from the system we attempted to connect to.", identifier);
        case RakNet::ID_INVALID_PASSWORD:
            return LogFailure(sender == m_ProxyAddress
                                  ? "The proxy server is using a password and has refused our connection because we did not set it correctly."
                                  : "The remote system is using a password and has refused our connection because we did not set the correct password.",
                              identifier);
        case RakNet::ID_MODIFIED_PACKET:
            return ErrorString("A packet has been tampered with in transit.");
        case RakNet::ID_PONG:
            LogStringMsg("Received pong from %s", senderText.c_str());
            // A pong matters beyond the log line only while a NAT connect is pending. The flag is
            // cleared before connecting, so a second pong does not start a second attempt.
            if (m_PendingNATConnect)
            {
                m_PendingNATConnect = false;
                ConnectToServer(sender.ToString(false), sender.port, m_ServerPassword);
            }
            return;
        case RakNet::ID_NAT_TARGET_NOT_CONNECTED:
            return LogFailure(FormatString("NAT target %s not connected to NAT facilitator %s\n",
                                           networkdispatch::ReadGuidText(*m_Packet).c_str(), m_FacilitatorAddress.ToString().c_str()).c_str(),
                              identifier);
        case RakNet::ID_NAT_CONNECTION_TO_TARGET_LOST:
            return LogFailure(FormatString("Connection to target %s lost\n", networkdispatch::ReadGuidText(*m_Packet).c_str()).c_str(),
                              identifier);
        case RakNet::ID_NAT_PUNCHTHROUGH_FAILED:
        {
            RakNet::BitStream in(m_Packet->data, m_Packet->length);
            in.IgnoreBytes(1);
            bool initiated = false;
            in.ReadBit(initiated);
            // The bit after the identifier tells which side started the punchthrough. Only the
            // initiator was trying to connect, so only it sends kOnFailedToConnect; the receiving
            // side just logs the failure.
            if (initiated)
                return LogFailure(FormatString("Initiating NAT punchthrough attempt to target %s failed\n", m_Packet->guid.ToString().c_str()).c_str(),
                                  identifier);
            return ErrorStringMsg("Receiving NAT punchthrough attempt from target %s failed\n", m_Packet->guid.ToString().c_str());
        }
        case RakNet::ID_NAT_PUNCHTHROUGH_SUCCEEDED:
            // A nonzero byte after the identifier marks the initiating side, which now opens the
            // real connection. The other side only logs, since the connection will come in to it.
            if (m_Packet->length > 1 && m_Packet->data[1] != 0)
            {
                NetworkInfo(0, "Successfully performed NAT punchthrough to %s\n", senderText.c_str());
                // The address the punchthrough opened becomes the server address, which
                // HandleClientInit later compares with the sender of the initialisation.
                m_ServerAddress = sender;
                if (!m_Peer->Connect(sender.ToString(false).c_str(), sender.port, m_ServerPassword.data(), int32_t(m_ServerPassword.size()),
                                     kConnectAttempts, kConnectIntervalMs))
                    ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
                return;
            }
            return NetworkInfo(0, "Successfully accepted NAT punchthrough connection from %s\n", senderText.c_str());
        case kStateUpdateInitial:
        case kStateUpdate:
            // m_BitStream carries the payload to ReceiveStateUpdate and here starts at the message
            // identifier. HandleRelayedMessage leaves the stream at the same point of the wrapped
            // message, so both paths hand over the same layout.
            m_BitStream = RakNet::BitStream(m_Packet->data, m_Packet->length);
            return ReceiveStateUpdate(sender);
        case kClientInit:
            return HandleClientInit();
        case kRemoveRPCs:
        {
            m_BitStream = RakNet::BitStream(m_Packet->data, m_Packet->length);
            m_BitStream.IgnoreBytes(1);
            int32_t player = 0;
            NetworkViewID viewID;
            uint32_t mask = 0;
            // The index is negative for an address that is not in the player table, which refuses
            // peers that are connected but have not been initialised as players.
            int32_t senderIndex = GetIndexFromSystemAddress(sender);
            if (!IsServer() || senderIndex < 0)
                return NetworkError(0, "Remove RPCs request from %s refused: it is not a connected player of this server", senderText.c_str());
            // The player index is read although it is not used, because it stands before the view
            // ID and the mask in the stream.
            if (!m_BitStream.Read(player) || !viewID.Read(m_BitStream) || !m_BitStream.Read(mask))
                return NetworkError(0, "Malformed remove RPCs request from %s", senderText.c_str());
            // A player removes only its own buffered RPCs, whatever index it sent.
            return RemoveRPCs(senderIndex, viewID, mask);
        }
        case kClientInitRequest:
            // A system that is not a server breaks out of the switch, so the request is logged as
            // an unhandled message.
            if (!IsServer())
                break;
            m_BitStream = RakNet::BitStream(m_Packet->data, m_Packet->length);
            m_BitStream.IgnoreBytes(1);
            // The unassigned address says that the request came directly, so the player is
            // registered under the packet's own sender address.
            return HandleClientInitRequest(RakNet::kUnassignedSystemAddress);
        case kRelayedMessage:
            return HandleRelayedMessage();
        case kProxyServerInit:
            return HandleProxyReply();
        default:
            break;
    }
    NetworkError(0, "Unhandled message %d from %s", int(identifier), senderText.c_str());
}

// Decides by the sender's address and this system's role what the new connection is for: the NAT
// facilitator, the proxy of a server, or a client's way to its server. The order matters, because
// the last part takes whatever remains as the server or its proxy and sends it a client request.
void NetworkManager::HandleConnectionAccepted()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    if (m_UseNAT && sender == m_FacilitatorAddress && !IsServer())
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        NetworkInfo(0, "Doing NAT punch through to %s using %s\n", m_NATTargetGUID.ToString().c_str(),
                    m_FacilitatorAddress.ToString().substr(0, networkdispatch::kFacilitatorTextLength).c_str());
        // The facilitator is only a step on the way. The connection to the server itself starts
        // when ID_NAT_PUNCHTHROUGH_SUCCEEDED arrives, and this method then runs again for that
        // connection.
        m_NATPunchthroughClient->OpenNAT(m_NATTargetGUID, m_FacilitatorAddress);
        return;
    }
    if (sender == m_FacilitatorAddress && IsServer())
        return NetworkInfo(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
    if (sender == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
            return ErrorString("Connected to proxy server but proxy support not enabled.");
        // The server asks the proxy for a relay port. The answer comes back as kProxyServerInit
        // and is handled by HandleProxyReply.
        RakNet::BitStream out;
        out.Write(uint8_t(kProxyServerInit));
        out.Write(networkdispatch::kProtocolVersion);
        if (!m_Peer->Send(&out, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_ProxyAddress, false))
            return ErrorString("Failed to send server init to proxy server.");
        return NetworkInfo(0, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
    }
    // A client reached its server, or the proxy in front of it.
    RakNet::BitStream out;
    bool sent = false;
    if (m_UseProxy)
    {
        out.Write(uint8_t(kProxiedClientInitRequest));
        out.Write(networkdispatch::kProtocolVersion);
        // The proxy needs the real server's address to know where to forward the request.
        // ConnectToServer stored it, since the sender here is the proxy.
        m_ServerAddress.Write(out);
        // The layer runs without security: the password travels as it is (and is never logged).
        out.Write(!m_ServerPassword.empty());
        if (!m_ServerPassword.empty())
        {
            out.Write(uint64_t(m_ServerPassword.size()));
            out.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
        }
        out.Write(m_UseNAT);
        out.Write(networkdispatch::kProtocolVersion);
        NetworkInfo(0, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
        sent = m_Peer->Send(&out, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, sender, false);
    }
    else
    {
        out.Write(uint8_t(kClientInitRequest));
        out.Write(networkdispatch::kProtocolVersion);
        // For a direct connection the address that answered is taken as the server's, so the check
        // in HandleClientInit compares like with like even when the host was given as a name.
        m_ServerAddress = sender;
        sent = m_Peer->Send(&out, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, sender, false);
    }
    if (!sent)
        return ErrorString("Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", sender.ToString().c_str());
}

// Sorts the lost connection by address before treating it as a player or the server. The service
// addresses must be tested first: on a server the last step is RemovePlayer, which would log an
// error for an address that is not in the table.
void NetworkManager::HandleDisconnection(uint8_t identifier)
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    if (IsServer() && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress))
        return;
    if (sender == m_ConnectionTesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        // Success here means only that the attempt has started. Its outcome arrives later as a
        // packet of its own, such as ID_CONNECTION_REQUEST_ACCEPTED.
        if (m_Peer->Connect(sender.ToString(false).c_str(), sender.port, "", 0, kConnectAttempts,
                            kConnectIntervalMs))
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            ErrorStringMsg("Failed to reconnect to NAT facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (sender == m_ProxyAddress)
    {
        NetworkLog(0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendToAllObjects(kOnDisconnectedFromServer, identifier);
        return;
    }
    if (IsServer())
    {
        // The log line must come before RemovePlayer, because the player index is looked up in the
        // table that call erases from.
        NetworkInfo(0, "A client has disconnected from this server. Player ID %d, IP %s", GetIndexFromSystemAddress(sender),
                    sender.ToString().c_str());
        return RemovePlayer(sender);
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    HandleServerLost(identifier);
}

// The message goes out before the state is reset, so script handlers still find this system a
// client with its player table filled.
void NetworkManager::HandleServerLost(int32_t reason)
{
    SendToAllObjects(kOnDisconnectedFromServer, reason);
    m_PeerType = kDisconnected;
    m_Players.clear();
}

// Starts the connection and returns without waiting. Success means only that the attempt was
// accepted by the peer; m_PeerType becomes kClient much later, in HandleClientInit.
int32_t NetworkManager::ConnectToServer(const std::string& host, uint16_t port, const std::string& password)
{
    // The plugin is attached only while NAT is in use, so it is detached before the flag is
    // cleared. With the flag off, HandleConnectionAccepted no longer takes an accepted connection
    // for a facilitator step.
    if (m_UseNAT)
        m_Peer->DetachPlugin(m_NATPunchthroughClient);
    m_UseNAT = false;
    if (m_UseProxy)
    {
        if (!ResolveDefaultAddress(m_ProxyAddress, GetNetworkDefaultHosts().proxy,
                                   "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server."))
            return -2;
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.data(),
                             int32_t(m_ProxyPassword.size()), kConnectAttempts, kConnectIntervalMs))
        {
            ErrorStringMsg("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return -2;
        }
        NetworkInfo(0, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        // The connection goes to the proxy, so the target server has to be remembered separately.
        // HandleConnectionAccepted writes it into the proxied request.
        m_ServerAddress.SetFromHost(host.c_str(), port);
    }
    else if (!m_Peer->Connect(host.c_str(), port, password.data(), int32_t(password.size()), kConnectAttempts,
                              kConnectIntervalMs))
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        return -3;
    }
    if (!password.empty())
        m_ServerPassword = password;
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return 0;
}

// Returns the lowest free index and marks it used, so indices of departed players are reused and
// the table stays small. With 0 and 2 in use it returns 1; with 0, 1 and 2 in use it adds an entry
// and returns 3.
int32_t NetworkManager::AllocateInitIndex()
{
    int32_t index = -1;
    for (size_t i = 0; i < m_UsedInitIndices.size() && index < 0; ++i)
        if (!m_UsedInitIndices[i])
            index = int32_t(i);
    if (index < 0)
    {
        m_UsedInitIndices.push_back(false);
        index = int32_t(m_UsedInitIndices.size() - 1);
    }
    m_UsedInitIndices[size_t(index)] = true;
    // A reused index may still carry state from the player who had it before, so every view resets
    // its entry for that index.
    ForEachView(m_AllSources, [index](NetworkView& view) { view.ResetPlayerIndex(index); });
    return index;
}

// Registers a new player and answers with its ID and view-ID batches. m_BitStream must stand at
// the client's protocol version. relayedPlayer is the unassigned address for a direct client, else
// the client's address behind the proxy.
void NetworkManager::HandleClientInitRequest(const RakNet::SystemAddress& relayedPlayer)
{
    const bool relayed = relayedPlayer != RakNet::kUnassignedSystemAddress;
    int32_t version = 0;
    if (!m_BitStream.Read(version))
        return NetworkError(0, "Malformed client initialisation request from %s", m_Packet->systemAddress.ToString().c_str());
    // The ID is taken only after the version was read, so a malformed request uses none up. IDs
    // count upwards and are not reused here, unlike init indices.
    int32_t playerIndex = ++m_HighestPlayerID;
    NetworkLog(0, "Network protocol version %d connected", version);

    NetworkPlayerRecord player;
    player.playerIndex = playerIndex;
    player.initIndex = AllocateInitIndex();
    player.address = relayed ? relayedPlayer : m_Packet->systemAddress;
    player.relayed = relayed;
    player.guid = m_Packet->guid.ToString();
    RakNet::BitStream out;
    if (relayed)
    {
        NetworkInfo(0, "Registering new proxied client %s", relayedPlayer.ToString().c_str());
        // For a client behind the proxy the reply is wrapped: this identifier and the client's
        // address come first, telling the proxy whom to pass the rest to.
        out.Write(uint8_t(RakNet::ID_RELAYED_RPC));
        relayedPlayer.Write(out);
    }
    m_Players.push_back(player);

    int32_t batchSize = m_NetworkViewIDAllocator.GetBatchSize();
    // Rounds up to enough batches to cover the minimum, and to at least one for a minimum of 1 or
    // more. With a batch size of 50, a minimum of 100 gives 99 / 50 + 1 = 2 and 101 gives 100 / 50
    // + 1 = 3. A batch size of 0 skips the division and gives 1.
    int32_t batches = (batchSize != 0 ? (m_MinimumAllocatableViewIDs - 1) / batchSize : 0) + 1;
    // The fields from here on must keep the order in which HandleClientInit reads them: version,
    // server index, player ID, batch size, batch count, then the batches.
    out.Write(uint8_t(kClientInit));
    out.Write(networkdispatch::kProtocolVersion);
    out.Write(m_PlayerID);
    out.Write(playerIndex);
    out.Write(uint32_t(batchSize));
    out.Write(uint32_t(batches));
    for (int32_t i = 0; i < batches; ++i)
        out.Write(m_NetworkViewIDAllocator.AllocateBatch(playerIndex));
    NetworkLog(0, "Allocated %d batches of size %d for player %d", batches, batchSize, playerIndex);
    // The packet's sender is right in both cases: it is the client itself or the proxy that
    // forwards the wrapped reply.
    if (m_Peer->Send(&out, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_Packet->systemAddress, false))
        NetworkInfo(0, "Sent initalization to player %d", playerIndex);
    else
        ErrorString("Failed to send initialization message to new client");
    // Buffered RPCs follow the initialisation, which gives the client the player ID and view IDs
    // it needs first. The record was added to the table above, so back() is this player.
    SendBufferedRPCs(m_Players.back());
    SendToAllObjects(kOnPlayerConnected, playerIndex);
}

// The client's end of the handshake: takes over the player ID and view-ID batches the server
// assigned, records the server as a player and only then counts as connected.
void NetworkManager::HandleClientInit()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    // Through a proxy the reply arrives from the proxy's address, while m_ServerAddress still
    // holds the real server until the end of this method.
    const RakNet::SystemAddress expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    if (sender != expected || IsServer())
        return NetworkError(0, "Client initialisation from %s refused: it is not the server this system connected to",
                            sender.ToString().c_str());
    RakNet::BitStream in(m_Packet->data, m_Packet->length);
    in.IgnoreBytes(1);
    int32_t version = 0, serverIndex = 0, playerID = 0;
    uint32_t batchSize = 0, batchCount = 0;
    // All checks come before any state changes. The batch size must fit the signed value passed to
    // Clear, and the stream must hold 32 bits for each batch, so 3 batches need 96 unread bits.
    // This is why the loop below need not check its reads.
    if (!in.Read(version) || !in.Read(serverIndex) || !in.Read(playerID) || !in.Read(batchSize) || !in.Read(batchCount) ||
        batchSize > 0x7FFFFFFF || in.GetNumberOfUnreadBits() < size_t(batchCount) * 32)
        return NetworkError(0, "Malformed client initialisation from %s", sender.ToString().c_str());
    m_PlayerID = playerID;
    // Clear has to come before AddOwnedBatch, as it sets the allocator up anew with the server's
    // batch size and both player indices.
    m_NetworkViewIDAllocator.Clear(int32_t(batchSize), m_MinimumAllocatableViewIDs, serverIndex, m_PlayerID);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        in.Read(batch);
        m_NetworkViewIDAllocator.AddOwnedBatch(batch);
    }
    NetworkPlayerRecord server;
    server.playerIndex = serverIndex;
    server.initIndex = 0;
    server.address = sender;
    server.guid = m_Packet->guid.ToString();
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendingEnabled = 0xFFFFFFFF;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToAllObjects(kOnConnectedToServer);
    NetworkInfo(0, "Set player ID to %d\n", m_PlayerID);
}

// Unwraps a client's message forwarded by the proxy and handles it with the client's address in
// place of the proxy's, so the player table works alike for direct and relayed players.
void NetworkManager::HandleRelayedMessage()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    // Only the proxy this server registered with relays for its clients.
    if (!IsServer() || !m_UseProxy || sender != m_ProxyAddress)
        return NetworkError(0, "Relayed message from %s refused: it is not this server's proxy", sender.ToString().c_str());
    m_BitStream = RakNet::BitStream(m_Packet->data, m_Packet->length);
    m_BitStream.IgnoreBytes(1);
    RakNet::SystemAddress player;
    // Reading the address leaves the stream at the wrapped identifier. The length must exceed 7,
    // because the byte at index 7 is read next.
    if (!player.Read(m_BitStream) || m_Packet->length <= networkdispatch::kRelayedInnerOffset)
        return NetworkError(0, "Malformed relayed message from %s", sender.ToString().c_str());
    m_ProxyAddress = sender;
    uint8_t inner = m_Packet->data[networkdispatch::kRelayedInnerOffset];
    if (inner == RakNet::ID_TIMESTAMP)
    {
        if (m_Packet->length <= networkdispatch::kRelayedTimestampedInnerOffset)
            return NetworkError(0, "Malformed relayed message from %s", sender.ToString().c_str());
        inner = m_Packet->data[networkdispatch::kRelayedTimestampedInnerOffset];
    }
    switch (inner)
    {
        case RakNet::ID_RPC:
            // Only the wrapped part is passed on, with the length shortened by the same 7 bytes,
            // and the player is given as the sender instead of the proxy.
            if (const char* error = m_Peer->HandleRPCPacket(m_Packet->data + networkdispatch::kRelayedInnerOffset,
                                                            uint32_t(m_Packet->length - networkdispatch::kRelayedInnerOffset), player))
                NetworkError(0, "Error receiving proxy RPC: %s", error);
            return;
        case RakNet::ID_DISCONNECTION_NOTIFICATION:
            NetworkInfo(0, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                        GetIndexFromSystemAddress(player), player.ToString().c_str());
            return RemovePlayer(player);
        case kStateUpdateInitial:
        case kStateUpdate:
            NetworkLog(0, "State update from client %s, through proxy", player.ToString().c_str());
            return ReceiveStateUpdate(player);
        case kClientInitRequest:
        {
            // Skips the wrapped identifier. Two versions follow: the proxy's is read here, and the
            // client's is left for HandleClientInitRequest.
            m_BitStream.IgnoreBytes(1);
            int32_t proxyVersion = 0;
            if (!m_BitStream.Read(proxyVersion))
                return NetworkError(0, "Malformed relayed message from %s", sender.ToString().c_str());
            NetworkLog(0, "Proxy version %d", proxyVersion);
            return HandleClientInitRequest(player);
        }
        default:
            return NetworkError(0, "Unhandled relayed message %d from %s", int(inner), sender.ToString().c_str());
    }
}

// Finishes the relay request that HandleConnectionAccepted sent. Scripts get kOnServerInitialized
// either way: with -2, the player number that stands for this server as relayed, when a port was
// assigned, and with -1 when the port is 0.
void NetworkManager::HandleProxyReply()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    if (!IsServer() || !m_UseProxy || sender != m_ProxyAddress)
        return NetworkError(0, "Proxy reply from %s refused: it is not this server's proxy", sender.ToString().c_str());
    RakNet::BitStream in(m_Packet->data, m_Packet->length);
    in.IgnoreBytes(1);
    int32_t version = 0;
    uint16_t port = 0;
    if (!in.Read(version) || !in.Read(port))
        return NetworkError(0, "Malformed proxy reply from %s", sender.ToString().c_str());
    NetworkLog(0, "Proxy version %d", version);
    if (port != 0)
    {
        m_RelayPort = port;
        NetworkLog(0, "Successfully initialized relay service from proxy server. Using port %u.", unsigned(port));
        return SendToAllObjects(kOnServerInitialized, -2);
    }
    NetworkLog(0, "Failed to initialize relay service from proxy server. No available ports reported.");
    SendToAllObjects(kOnServerInitialized, -1);
}

// Tells scripts first and erases the record afterwards, so handlers can still look the player up,
// already marked as disconnected.
void NetworkManager::RemovePlayer(const RakNet::SystemAddress& address)
{
    for (auto player = m_Players.begin(); player != m_Players.end(); ++player)
    {
        if (player->address != address)
            continue;
        player->disconnected = true;
        // Both indices are copied before the message goes out, because a handler that changes the
        // table would leave the iterator invalid.
        int32_t index = player->playerIndex;
        int32_t initIndex = player->initIndex;
        SendToAllObjects(kOnPlayerDisconnected, index);
        // Frees the index for the next AllocateInitIndex. The range check covers a record whose
        // index has no entry in the table.
        if (initIndex >= 0 && size_t(initIndex) < m_UsedInitIndices.size())
            m_UsedInitIndices[size_t(initIndex)] = false;
        // The message may have changed the table: erase by address again.
        for (auto again = m_Players.begin(); again != m_Players.end(); ++again)
            if (again->address == address)
            {
                m_Players.erase(again);
                break;
            }
        // The loop must end here, since the erase has invalidated its iterator. Only an address
        // with no record reaches the error below.
        return;
    }
    ErrorString("A client which was not in the connected player list disconnected. ???");
}
