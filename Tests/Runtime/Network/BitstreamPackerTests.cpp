/*
 * Checks the packer that writes and reads network values through one Serialize call per type, the
 * direction being set at construction. In plain mode the values go straight into the bit stream.
 * In delta mode each value is compared with its place in a previous state, an unchanged one costs
 * a single bit, and the resulting state is appended to a new buffer that serves as the next
 * previous state. Values carry no tags, so both sides have to serialize the same types in the same
 * order and start from the same previous state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"

namespace
{
// A previous state built the way a packer appends it.
struct StateBuilder
{
    std::vector<uint8_t> bytes;
    template<class T>
    StateBuilder& Add(T value)
    {
        // Copies the value's bytes as they lie in memory and without padding, so T has to be
        // trivially copyable, and the width of the argument decides the layout. That is why
        // callers write int32_t(9) and not a plain 9.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
        return *this;
    }
    StateBuilder& AddText(const std::string& text)
    {
        // In the state a text is a 32-bit length and its characters without a terminator. On the
        // wire the length takes 16 bits.
        Add(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// Copies the value out, because the state is packed and an offset need not suit the alignment of
// T.
template<class T>
T StateValue(const std::vector<uint8_t>& state, size_t offset)
{
    T value{};
    std::memcpy(&value, state.data() + offset, sizeof(T));
    return value;
}
}

TEST(BitstreamPacker, DeltaFloatWithinToleranceKeepsTheLastValueSent)
{
    struct Case
    {
        float value;
        float prior;
        float maxDelta;
        size_t bits;
        float stored;
        bool changed;
    };
    // 1.0 is within 0.1 of 1.05, so one bit is sent and 1.05 stays in the state; 1.2 is too far
    // away and costs 1 + 32 = 33 bits. Keeping the value last sent, and not the current one, stops
    // a slow drift from going unsent for ever through many small steps. With tolerance 0 an equal
    // value still counts as unchanged.
    const Case cases[] = {
        {1.0f, 1.05f, 0.1f, 1, 1.05f, false},
        {1.0f, 1.2f, 0.1f, 33, 1.0f, true},
        {2.0f, 2.0f, 0.0f, 1, 2.0f, false},
    };
    for (const Case& c : cases)
    {
        StateBuilder previous;
        previous.Add(c.prior);
        RakNet::BitStream stream;
        std::vector<uint8_t> next;
        BitstreamPacker packer(stream, &next, previous.bytes.data(), int32_t(previous.bytes.size()), false);
        float value = c.value;
        packer.Serialize(value, c.maxDelta);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits);
        ASSERT_EQ(next.size(), 4u);
        EXPECT_EQ(StateValue<float>(next, 0), c.stored);
        EXPECT_EQ(packer.HasChanged(), c.changed);
        if (c.bits == 1)
        {
            // Bits fill a byte from the top, so the first bit written is 0x80.
            EXPECT_EQ(stream.GetData()[0] & 0x80, 0);
        }
        // The receiver ends with the same state as the sender.
        RakNet::BitStream wire(stream.GetData(), stream.GetNumberOfBytesUsed());
        std::vector<uint8_t> received;
        BitstreamPacker reader(wire, &received, previous.bytes.data(), int32_t(previous.bytes.size()), true);
        // A value none of the cases uses, so a match shows that the reader assigned it. In the
        // one-bit cases it comes from the previous state.
        float read = -7.0f;
        reader.Serialize(read, c.maxDelta);
        EXPECT_EQ(read, c.stored);
        EXPECT_EQ(received, next);
        EXPECT_TRUE(reader.NoErrors());
    }
}

TEST(BitstreamPacker, EmptyPreviousStateReadsZeroPriors)
{
    // Every changed bit is 0: each value is its prior.
    RakNet::BitStream stream;
    // More bits than the five values use, so no read runs out and NoErrors can stay true.
    for (int i = 0; i < 16; ++i)
        stream.Write0();
    std::vector<uint8_t> next;
    BitstreamPacker packer(stream, &next, nullptr, 0, true);
    int32_t number = 5;
    float real = 5.0f;
    NetworkViewID id{1, 2, 1};
    std::string text = "old";
    Vector3f vector(1, 2, 3);
    packer.Serialize(number);
    packer.Serialize(real);
    packer.Serialize(id);
    packer.Serialize(text);
    packer.Serialize(vector);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(real, 0.0f);
    EXPECT_TRUE(id.IsUnassigned());
    EXPECT_EQ(text, "");
    EXPECT_EQ(vector, Vector3f(0, 0, 0));
    EXPECT_TRUE(packer.NoErrors());
    // int 4, float 4, view ID 12, text 4 + 0, vector 12.
    EXPECT_EQ(next.size(), 36u);
    EXPECT_EQ(packer.GetWritePosition(), 36);
}

TEST(BitstreamPacker, NothingChangedLeavesChangedFalseButBoolsWriteTheirBit)
{
    StateBuilder previous;
    // Laid out in the order of the Serialize calls below, since the packer finds each prior only
    // by its position.
    previous.Add(int32_t(9)).Add(uint8_t(1)).AddText("abc").Add(int16_t(-2));
    RakNet::BitStream stream;
    std::vector<uint8_t> next;
    BitstreamPacker packer(stream, &next, previous.bytes.data(), int32_t(previous.bytes.size()), false);
    int32_t number = 9;
    bool flag = true;
    std::string text = "abc";
    int16_t small = -2;
    packer.Serialize(number);
    packer.Serialize(flag);
    packer.Serialize(text);
    packer.Serialize(small);
    EXPECT_FALSE(packer.HasChanged());
    // Changed bit 0, the bool's own bit 1, then two changed bits 0.
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 4u);
    // The four bits from the top are 0100, which is 4 after the shift.
    EXPECT_EQ(stream.GetData()[0] >> 4, 0x4);
    // The new state is written in full even when nothing changed, so it can take the place of the
    // previous one.
    EXPECT_EQ(next, previous.bytes);

    // A bool sends its own bit either way, as a changed bit in front would cost as much as the
    // value. Whether it differs from its prior therefore shows only in HasChanged.
    flag = false;
    RakNet::BitStream again;
    std::vector<uint8_t> after;
    BitstreamPacker changedBool(again, &after, previous.bytes.data(), int32_t(previous.bytes.size()), false);
    changedBool.Serialize(number);
    changedBool.Serialize(flag);
    EXPECT_TRUE(changedBool.HasChanged());
}

TEST(BitstreamPacker, PlainRoundTripOfEveryType)
{
    RakNet::BitStream stream;
    BitstreamPacker writer(stream, false);
    bool flag = true;
    char letter = 'q';
    int16_t small = -300;
    int32_t number = -123456;
    float real = 2.5f;
    Vector3f vector(1, -2, 3);
    Quaternionf rotation(0.5f, 0.5f, 0.5f, 0.5f);
    NetworkViewID id = NetworkViewID::Allocated(20000);
    std::string text = "abc";
    uint8_t bytes[3] = {1, 2, 3};
    writer.Serialize(flag);
    writer.Serialize(letter);
    writer.Serialize(small);
    writer.Serialize(number);
    // Without a previous state there is nothing to compare with, so the tolerance has no effect
    // and all 32 bits are sent.
    writer.Serialize(real, 10.0f);
    writer.Serialize(vector);
    writer.Serialize(rotation);
    writer.Serialize(id);
    writer.Serialize(text);
    writer.Serialize(bytes, 3);
    EXPECT_TRUE(writer.HasChanged());
    // Bools take one bit, numbers their width, the text a 16-bit length and its bytes.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 8 + 16 + 32 + 32 + 96 + 128 + 32 + 16 + 24 + 24);

    // Reads from the same stream the writer filled. The 409 bits are all values and lengths, so
    // the calls below have to repeat the writer's order exactly.
    BitstreamPacker reader(stream, true);
    bool flag2 = false;
    char letter2 = 0;
    int16_t small2 = 0;
    int32_t number2 = 0;
    float real2 = 0;
    Vector3f vector2;
    Quaternionf rotation2;
    NetworkViewID id2;
    std::string text2;
    uint8_t bytes2[3] = {};
    reader.Serialize(flag2);
    reader.Serialize(letter2);
    reader.Serialize(small2);
    reader.Serialize(number2);
    reader.Serialize(real2, 10.0f);
    reader.Serialize(vector2);
    reader.Serialize(rotation2);
    reader.Serialize(id2);
    reader.Serialize(text2);
    reader.Serialize(bytes2, 3);
    EXPECT_TRUE(reader.NoErrors());
    EXPECT_EQ(flag2, flag);
    EXPECT_EQ(letter2, letter);
    EXPECT_EQ(small2, small);
    EXPECT_EQ(number2, number);
    EXPECT_EQ(real2, real);
    EXPECT_EQ(vector2, vector);
    EXPECT_EQ(rotation2, rotation);
    EXPECT_EQ(id2, id);
    EXPECT_EQ(text2, "abc");
    EXPECT_EQ(std::memcmp(bytes2, bytes, 3), 0);
}

TEST(BitstreamPacker, ReadsPastTheEndClearNoErrorsAndKeepValues)
{
    RakNet::BitStream empty;
    BitstreamPacker plain(empty, true);
    int32_t number = 11;
    bool flag = true;
    std::string text = "kept?";
    // The stream is empty, so the number and the bool keep what the caller had and NoErrors turns
    // false. A text behaves differently: it is emptied when its length cannot be read.
    plain.Serialize(number);
    plain.Serialize(flag);
    EXPECT_EQ(number, 11);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(!plain.NoErrors());
    plain.Serialize(text);
    EXPECT_EQ(text, "");

    StateBuilder previous;
    previous.Add(int32_t(4)).Add(1.5f);
    RakNet::BitStream oneBit;
    oneBit.Write1();  // announces a change whose value is missing
    std::vector<uint8_t> next;
    BitstreamPacker delta(oneBit, &next, previous.bytes.data(), int32_t(previous.bytes.size()), true);
    int32_t a = 0;
    float b = 0;
    // The changed bit is 1 but no value follows, so the prior 4 is used. For the second value even
    // the changed bit is missing, and its prior 1.5 is used too. The new state then equals the
    // previous one, while NoErrors tells the caller that the data was short.
    delta.Serialize(a);
    delta.Serialize(b);
    EXPECT_FALSE(delta.NoErrors());
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 1.5f);
    EXPECT_EQ(next, previous.bytes);
}

TEST(BitstreamPacker, BadStringLengthsInThePreviousStateExhaustIt)
{
    struct Case
    {
        int32_t announced;
    };
    // Only four bytes follow the length, so neither a negative length nor 1000 can be met.
    const Case cases[] = {{-5}, {1000}};
    for (const Case& c : cases)
    {
        StateBuilder previous;
        previous.Add(c.announced).Add(int32_t(77));
        RakNet::BitStream stream;
        stream.Write0();
        stream.Write0();
        std::vector<uint8_t> next;
        BitstreamPacker packer(stream, &next, previous.bytes.data(), int32_t(previous.bytes.size()), true);
        std::string text = "x";
        int32_t after = 1;
        packer.Serialize(text);
        packer.Serialize(after);
        EXPECT_EQ(text, "");
        // After a bad length the place of the next value is unknown, so the rest of the state is
        // given up and the number reads as 0, not as the 77 stored there.
        EXPECT_EQ(after, 0) << c.announced;
        EXPECT_LE(packer.GetReadPosition(), int32_t(previous.bytes.size()) + 4);
    }
}
