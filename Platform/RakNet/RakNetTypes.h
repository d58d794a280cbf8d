// The transport's value types: system addresses, GUIDs, packets, the message identifiers the layers
// above rely on, send priorities and reliabilities, and the millisecond clock.
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;

// IPv4 address as stored by the socket layer (network byte order in memory) and a host-order port.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFF;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    // "a.b.c.d:port", or without the port.
    std::string ToString(bool withPort = true) const;
    // Parses "a.b.c.d" (or a host name) and sets the port; false when it cannot be resolved.
    bool SetFromHost(const char* host, uint16_t hostPort);
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // The inverted address as stored, then the port.
    void Write(BitStream& stream) const;
    bool Read(BitStream& stream);
};
extern const SystemAddress kUnassignedSystemAddress;

struct RakNetGUID
{
    uint64_t g = ~uint64_t(0);
    uint16_t systemIndex = 0xFFFF;

    std::string ToString() const;
    bool operator==(const RakNetGUID& other) const { return g == other.g; }
    bool operator!=(const RakNetGUID& other) const { return g != other.g; }
};
extern const RakNetGUID kUnassignedGUID;

struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

enum MessageID : uint8_t
{
    ID_INTERNAL_PING = 1,
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
    ID_NAT_TYPE_DETECTION_RESULT = 108,
    ID_RELAYED_RPC = 134,
    ID_USER_PACKET_ENUM = 127,
};

enum PacketPriority : int32_t
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum PacketReliability : int32_t
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
};

// What an RPC handler gets: the argument bits, the sender and the sender's timestamp.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    // Milliseconds of the sender's clock; 0 when the call carried none.
    uint64_t remoteTimestamp = 0;
    const char* functionName = "";
    void* recipient = nullptr;
};
using RPCHandler = void (*)(RPCParameters* parameters);

// Milliseconds of a steady clock.
uint64_t GetTime();
void RakSleep(uint32_t milliseconds);
}
