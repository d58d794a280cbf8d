// Datagrams from other systems as the peer's receive thread handles them: a peer started on
// 127.0.0.1 takes each record of the input from one of four senders on the loopback address
// (a sender byte, a two-byte big-endian length, the datagram), so that connect requests, then
// reliable, ordered, sequenced data, acknowledgements, pings and disconnects meet connections in
// every state. What the peer then hands out (its packets, RPCs handled on the way) is the digest:
// each packet's first byte, length and sender. Answers go back to the senders' unused ports.
#include <string>

#include "Platform/RakNet/RakNetTypes.h"
#include "Platform/RakNet/UdpPeer.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
constexpr uint16_t kSenderPorts[4] = {9, 13, 17, 19};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    RakNet::UdpPeer peer;
    if (!peer.Startup(4, 0, 0, 0, "127.0.0.1"))
        return true;
    peer.SetMaximumIncomingConnections(3);
    peer.SetLogLevel(1);
    for (size_t at = 0; at + 3 <= size;)
    {
        RakNet::SystemAddress sender;
        sender.binaryAddress = 0x0100007Fu;
        sender.port = kSenderPorts[data[at] % 4];
        const size_t length = std::min<size_t>((size_t(data[at + 1]) << 8) | data[at + 2], size - at - 3);
        peer.DeliverDatagram(data + at + 3, length, sender);
        at += 3 + length;
    }
    while (RakNet::Packet* packet = peer.Receive())
    {
        AppendToDigest(digest, packet->length > 0 ? packet->data[0] : uint8_t(0));
        AppendToDigest(digest, packet->length);
        AppendToDigest(digest, packet->systemAddress.port);
        peer.DeallocatePacket(packet);
    }
    peer.Shutdown(0, 0, RakNet::HIGH_PRIORITY);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
