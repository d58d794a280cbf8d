// An RPC packet as a peer reads it off a connection: the packet id, the timestamp bit (and the
// time), the name, the argument bit count and the bits. The digest is what was read, and whether
// it read (a packet that is no RPC or overruns itself is refused, which the peer drops).
#include <string>

#include "Platform/RakNet/RPCPacket.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    RakNet::RPCCall call;
    const bool read = RakNet::ReadRPCPacket(data, uint32_t(std::min<size_t>(size, UINT32_MAX)), call);
    AppendToDigest(digest, read);
    if (!read)
        return true;
    AppendToDigest(digest, call.name.size());
    digest += call.name;
    AppendToDigest(digest, call.hasTimestamp);
    AppendToDigest(digest, call.timestamp);
    AppendToDigest(digest, call.bitCount);
    digest.append(call.arguments.begin(), call.arguments.end());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
