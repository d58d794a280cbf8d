// The RPC packet: ID_RPC, a timestamp bit (and the 64-bit milliseconds when set), the name, the
// argument bit count, then the argument bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;

struct RPCCall
{
    std::string name;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    uint32_t bitCount = 0;
    std::vector<uint8_t> arguments;
};

constexpr int32_t kMaxRPCNameLength = 256;

void WriteRPCPacket(BitStream& out, const char* name, const BitStream* arguments, const uint64_t* timestamp);
// False when the packet is not an RPC or its lengths overrun it.
bool ReadRPCPacket(const uint8_t* data, uint32_t length, RPCCall& call);
}
