// The peer's datagrams on the wire: the first byte says what follows (BitStream fields in order).
#pragma once

#include <cstdint>

namespace RakNet
{
enum UdpDatagramKind : uint8_t
{
    kConnectRequest = 0xA1,  // guid, password length, password
    kConnectReply = 0xA2,    // result id, guid, the requester's address as seen
    kData = 0xA3,            // reliability, sequence, length, payload
    kAck = 0xA4,             // sequence
    kDisconnect = 0xA5,
    kPing = 0xA6,            // sender's time
    kPong = 0xA7,            // the pinger's time echoed
    kHeartbeat = 0xA8,
};
}
