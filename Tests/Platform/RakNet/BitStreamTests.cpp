/*
 * Pins down the byte layout that peers exchange: how bits pack, how strings carry their length and
 * how an address is stored. Values go into a BitStream, its raw bytes are compared with
 * hand-computed ones, and the same stream is then read back. Reading keeps its own position, which
 * starts at the front, so no rewind is needed after writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Platform/RakNet/StringCompressor.h"

using namespace RakNet;

TEST(BitStream, BitsFillFromTheMostSignificantAndNumbersAreBigEndian)
{
    BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.Write1();
    stream.Write(uint16_t(0x1234));
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 19u);
    // 101 then 0001 0010 0011 0100.
    EXPECT_EQ(stream.GetData()[0], 0xA2);
    // The 19 bits split as 1010 0010, 0100 0110 and 100, the last filled up with five zero bits.
    EXPECT_EQ(stream.GetData()[1], 0x46);
    EXPECT_EQ(stream.GetData()[2], 0x80);
    bool a = false, b = true, c = false;
    uint16_t value = 0;
    ASSERT_TRUE(stream.ReadBit(a) && stream.ReadBit(b) && stream.ReadBit(c) && stream.Read(value));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_EQ(value, 0x1234);
    // Five filler bits remain in the third byte, but reading ends at the 19 bits written.
    EXPECT_FALSE(stream.ReadBit(a));
}

TEST(BitStream, RightAlignedBitsTakeMemoryOrderAndTheLowBitsOfTheLastByte)
{
    // 10 bits of 0x2C5 on a little-endian machine: the low byte 0xC5 whole, then the low 2 bits of 0x02.
    uint32_t id = 0x2C5;
    BitStream stream;
    stream.WriteBits(&id, 10, true);
    EXPECT_EQ(stream.GetData()[0], 0xC5);
    EXPECT_EQ(stream.GetData()[1], 0x80);
    uint32_t back = 0;
    ASSERT_TRUE(stream.ReadBits(&back, 10, true));
    EXPECT_EQ(back, id);
}

TEST(BitStream, ShortReadsFailWithoutConsuming)
{
    BitStream stream;
    stream.Write(uint8_t(7));
    uint32_t wide = 0;
    // 32 bits are asked of 8. The refusal leaves the offset at 0, so the narrow read below still
    // gets its byte.
    EXPECT_FALSE(stream.Read(wide));
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint8_t narrow = 0;
    EXPECT_TRUE(stream.Read(narrow));
    EXPECT_EQ(narrow, 7);
}

TEST(StringCompressor, LengthAndBytesWithTheLimit)
{
    struct Case
    {
        std::string text;
        int32_t maxChars;
        std::string decoded;
    };
    // maxChars counts the terminator: a limit of 4 keeps "abc" of "abcdef", and 4096 keeps 4095 of
    // 5000 characters.
    const Case cases[] = {{"abc", 4096, "abc"}, {"", 4096, ""}, {"abcdef", 4, "abc"}, {std::string(5000, 'x'), 4096, std::string(4095, 'x')}};
    for (const Case& c : cases)
    {
        BitStream stream;
        StringCompressor::Instance()->EncodeString(c.text.c_str(), c.maxChars, &stream);
        // A two-byte length comes first, so "abc" takes 5 bytes and the empty text 2.
        EXPECT_EQ(stream.GetNumberOfBytesUsed(), 2 + c.decoded.size());
        char out[4096];
        ASSERT_TRUE(StringCompressor::Instance()->DecodeString(out, 4096, &stream));
        EXPECT_EQ(std::string(out), c.decoded);
    }
}

TEST(StringCompressor, LengthsThatOverrunFail)
{
    BitStream stream;
    stream.Write(uint16_t(10));
    stream.WriteBytes("abc", 3);
    char out[16] = "untouched";
    EXPECT_FALSE(StringCompressor::Instance()->DecodeString(out, 16, &stream));
    // The two length bytes, already read when the shortage shows, are given back too.
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    BitStream longer;
    StringCompressor::Instance()->EncodeString("abcdefgh", 4096, &longer);
    // Encoding shortens a long text, but decoding refuses it: eight characters do not fit in 4
    // bytes.
    EXPECT_FALSE(StringCompressor::Instance()->DecodeString(out, 4, &longer));
}

TEST(SystemAddress, TextAndWireForms)
{
    SystemAddress address;
    ASSERT_TRUE(address.SetFromHost("127.0.0.1", 25000));
    EXPECT_EQ(address.ToString(), "127.0.0.1:25000");
    EXPECT_EQ(address.ToString(false), "127.0.0.1");
    BitStream stream;
    address.Write(stream);
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 6u);
    // The inverted address as stored, then the port.
    EXPECT_EQ(stream.GetData()[0], uint8_t(~127));
    EXPECT_EQ(stream.GetData()[3], uint8_t(~1));
    // 25000 is 0x61A8, and its high byte 0x61 goes first.
    EXPECT_EQ(stream.GetData()[4], 25000 >> 8);
    SystemAddress back;
    ASSERT_TRUE(back.Read(stream));
    EXPECT_EQ(back, address);
    EXPECT_FALSE(back.Read(stream));
}
