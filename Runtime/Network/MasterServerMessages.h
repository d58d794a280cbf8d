// What the master server sends, read from the bytes after a message's id: the host list of a query
// reply, the identifier of a registered host, a redirect and a text message. Every count and
// length is checked against the bytes there are before it is used; what cannot be read is
// reported as an error record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class BitStream;
}

// The master server's messages beside the database replies.
enum MasterServerMessageID : uint8_t
{
    kMasterServerHostIdentifier = 200,
    kMasterServerRedirect = 201,
    kMasterServerMessage = 202,
};

// One game host of a query reply.
struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// Appends the hosts of a reply table. A row without a game name, addresses, a port or a GUID is
// skipped; a row whose address cell is not whole 16-byte slots of terminated texts keeps no
// addresses. False when the table itself was malformed (the rows before the fault are kept).
bool ReadHostList(RakNet::BitStream& stream, const std::string& gameType, std::vector<HostData>& hosts);
bool ReadHostIdentifier(RakNet::BitStream& stream, uint32_t& identifier);
bool ReadRedirect(RakNet::BitStream& stream, RakNet::SystemAddress& masterServer, RakNet::SystemAddress& facilitator);
// A 32-bit length and that many bytes; an empty text for a length below 1.
bool ReadMasterServerText(RakNet::BitStream& stream, std::string& text);
