/*
 * Turns view IDs into log text and into a compact bit form and back. Write picks the shortest form
 * that holds the values, and Read learns size and type from the leading bits, so the two must
 * change together.
 */
#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

#include "Platform/RakNet/BitStream.h"

namespace
{
// Each limit is the largest value its field can hold in Write: 10 bits give 1023, 4 give 15, 14
// give 16383, 15 give 32767 and 29 give 536870911.
constexpr uint32_t kMaxSmallSceneID = 1023;
constexpr uint32_t kMaxSmallPrefix = 15;
constexpr uint32_t kMaxSceneID = 16383;
constexpr uint32_t kMaxPrefix = 32767;
constexpr uint32_t kMaxSmallAllocatedID = 16383;
constexpr uint32_t kMaxAllocatedID = 536870911;
}

std::string NetworkViewID::ToString() const
{
    char text[128];
    if (type == kSceneType)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return text;
}

void NetworkViewID::Write(RakNet::BitStream& stream) const
{
    if (type != kAllocatedType)
    {
        // The short form is 2 marker bits + 4 + 10 = 16 bits. Scene ID 1024 needs 11 bits and so
        // goes to the long form, 3 + 15 + 14 = 32, even with prefix 0.
        if (id <= kMaxSmallSceneID && levelPrefix <= kMaxSmallPrefix)
        {
            stream.Write0();
            stream.Write0();
            stream.WriteBits(&levelPrefix, 4, true);
            stream.WriteBits(&id, 10, true);
        }
        else if (id <= kMaxSceneID && levelPrefix <= kMaxPrefix)
        {
            stream.Write1();
            stream.Write0();
            stream.Write0();
            stream.WriteBits(&levelPrefix, 15, true);
            stream.WriteBits(&id, 14, true);
        }
        return;
    }
    if (id <= kMaxSmallAllocatedID)
    {
        stream.Write0();
        stream.Write1();
        stream.WriteBits(&id, 14, true);
    }
    else if (id <= kMaxAllocatedID)
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        stream.WriteBits(&id, 29, true);
    }
}

bool NetworkViewID::Read(RakNet::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool bit = false;
    int size = 16;
    stream.ReadBit(bit);
    if (bit)
    {
        stream.ReadBit(bit);
        size = bit ? 64 : 32;
        // Two bits are already consumed, which leaves 30 of 32 or 62 of 64.
        if (stream.GetNumberOfUnreadBits() < size_t(size == 32 ? 30 : 62))
            return false;
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    if (size == 64)
    {
        // Only the type is taken here; id and levelPrefix keep the 0 they were reset to.
        type = allocated ? kAllocatedType : kSceneType;
        return true;
    }
    if (allocated)
    {
        type = kAllocatedType;
        return stream.ReadBits(&id, size == 32 ? 29 : 14, true);
    }
    type = kSceneType;
    // The prefix comes before the ID, as in Write, and && keeps that order.
    return size == 32 ? stream.ReadBits(&levelPrefix, 15, true) && stream.ReadBits(&id, 14, true)
                      : stream.ReadBits(&levelPrefix, 4, true) && stream.ReadBits(&id, 10, true);
}
