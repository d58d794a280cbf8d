/*
 * Packs a named call with its argument bits into one packet and unpacks it with the lengths
 * checked; the reader must take the fields in the writer's order.
 */
#include "Platform/RakNet/RPCPacket.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Platform/RakNet/StringCompressor.h"

namespace RakNet
{
void WriteRPCPacket(BitStream& out, const char* name, const BitStream* arguments, const uint64_t* timestamp)
{
    out.Write(uint8_t(ID_RPC));
    out.Write(timestamp != nullptr);
    if (timestamp != nullptr)
        out.Write(*timestamp);
    // EncodeString cuts the name to 255 bytes, so longer names must differ within them.
    StringCompressor::Instance()->EncodeString(name, kMaxRPCNameLength, &out);
    uint32_t bits = arguments != nullptr ? uint32_t(arguments->GetNumberOfBitsUsed()) : 0;
    out.Write(bits);
    if (arguments != nullptr)
        out.WriteBits(arguments->GetData(), bits, false);
}

bool ReadRPCPacket(const uint8_t* data, uint32_t length, RPCCall& call)
{
    BitStream in(data, length);
    uint8_t id = 0;
    char name[kMaxRPCNameLength];
    if (!in.Read(id) || id != ID_RPC || !in.Read(call.hasTimestamp) || (call.hasTimestamp && !in.Read(call.timestamp)) ||
        !StringCompressor::Instance()->DecodeString(name, kMaxRPCNameLength, &in) || !in.Read(call.bitCount) ||
        in.GetNumberOfUnreadBits() < call.bitCount)
        return false;
    call.name = name;
    // The buffer starts zeroed, rounded up to whole bytes: 13 bits need (13 + 7) / 8 = 2.
    call.arguments.assign((call.bitCount + 7) / 8, 0);
    in.ReadBits(call.arguments.data(), call.bitCount, false);
    return true;
}
}
