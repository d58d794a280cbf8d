#include <gtest/gtest.h>

#include <string>

#include "Platform/RakNet/BitStream.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/ViewIdAllocator.h"

namespace
{
std::string Bits(const RakNet::BitStream& stream)
{
    std::string bits;
    for (size_t i = 0; i < stream.GetNumberOfBitsUsed(); ++i)
        bits += (stream.GetData()[i / 8] & (0x80 >> (i % 8))) ? '1' : '0';
    return bits;
}
}

TEST(NetworkViewID, CompressedFormsByRange)
{
    struct Case
    {
        NetworkViewID id;
        size_t bits;
        const char* leading;
    };
    const Case cases[] = {
        {{3, 5, 1}, 16, "00"},
        {{3, 2000, 1}, 32, "100"},
        {{3, 20000, 1}, 0, ""},
        {{16, 5, 1}, 32, "100"},
        {{0, 16383, 0}, 16, "01"},
        {{0, 16384, 0}, 32, "101"},
        {{0, 536870912, 0}, 0, ""},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream stream;
        c.id.Write(stream);
        ASSERT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        EXPECT_EQ(Bits(stream).substr(0, std::strlen(c.leading)), c.leading);
        if (c.bits == 0)
            continue;
        NetworkViewID back{9, 9, 9};
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, c.id) << c.id.ToString();
    }
    // Scene 5 prefix 3: size bit, kind bit, prefix 3 in 4 bits, 5 in 10 right-aligned bits of its low byte.
    RakNet::BitStream stream;
    NetworkViewID{3, 5, 1}.Write(stream);
    EXPECT_EQ(Bits(stream), "00" "0011" "00000101" "00");
}

TEST(NetworkViewID, ReadFailuresAndTheLongSize)
{
    RakNet::BitStream fifteen;
    uint16_t ones = 0x3FFF;
    fifteen.WriteBits(&ones, 15, true);
    NetworkViewID id{1, 2, 1};
    EXPECT_FALSE(id.Read(fifteen));
    EXPECT_TRUE(id.IsUnassigned());

    // "10" announces 32 bits: fewer than 30 after it fail.
    RakNet::BitStream short32;
    short32.Write1();
    short32.Write0();
    uint16_t rest = 0;
    short32.WriteBits(&rest, 16, true);
    EXPECT_FALSE(id.Read(short32));

    // "11" is the 64-bit size: accepted with its kind and nothing more read.
    RakNet::BitStream long64;
    long64.Write1();
    long64.Write1();
    long64.Write1();
    uint64_t zero = 0;
    long64.WriteBits(&zero, 61, true);
    ASSERT_TRUE(id.Read(long64));
    EXPECT_EQ(id, NetworkViewID::Allocated(0));
    EXPECT_EQ(long64.GetReadOffset(), 3u);
}

TEST(NetworkViewID, TextsAndEquality)
{
    EXPECT_EQ((NetworkViewID{2, 7, 1}).ToString(), "SceneID: 7 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(51).ToString(), "AllocatedID: 51");
    EXPECT_NE((NetworkViewID{0, 7, 1}), (NetworkViewID{2, 7, 1}));
    EXPECT_NE(NetworkViewID::Scene(7), NetworkViewID::Allocated(7));
    EXPECT_EQ(NetworkViewID::Scene(7), (NetworkViewID{0, 7, 1}));
}

TEST(ViewIdAllocator, OwnersOnServerAndClient)
{
    NetworkViewID id149 = NetworkViewID::Allocated(149);
    ViewIdAllocator server;
    server.Clear(50, 100, 0, 0);
    EXPECT_EQ(server.AllocateBatch(1), 0u);
    EXPECT_EQ(server.AllocateBatch(1), 1u);
    EXPECT_EQ(server.FindOwner(id149), -1);
    EXPECT_EQ(server.AllocateBatch(2), 2u);
    EXPECT_EQ(server.FindOwner(id149), 2);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(149)), 0);

    ViewIdAllocator client;
    client.Clear(50, 100, 0, 3);
    client.AddOwnedBatch(1);
    EXPECT_EQ(client.FindOwner(id149), 0);
    client.AddOwnedBatch(2);
    EXPECT_EQ(client.FindOwner(id149), 3);
    ASSERT_EQ(client.GetAvailableRanges().size(), 2u);
    EXPECT_EQ(client.GetAvailableRanges()[1].first, 100u);
    EXPECT_EQ(client.GetAvailableRanges()[1].count, 50u);

    ViewIdAllocator noBatches;
    noBatches.Clear(0, 100, 0, -1);
    noBatches.AllocateBatch(4);
    EXPECT_EQ(noBatches.FindOwner(id149), 4);
}
