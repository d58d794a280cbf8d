#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/PackedBitVector.h"

namespace
{
uint32_t StoredWord(const dynamic_array<uint8_t>& data, size_t index)
{
    uint32_t word = 0;
    std::memcpy(&word, data.data() + index * 4, 4);
    return word;
}

TEST(PackedIntVector, PacksLeastSignificantBitFirstInTheBitsOfTheLargestValue)
{
    struct Case
    {
        std::vector<uint32_t> values;
        uint8_t bitSize;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {{0, 50, 50}, 6, {0x80, 0x2C, 0x03}},
        {{1, 2, 3}, 2, {0x39}},
        {{0, 0, 0, 0}, 0, {}},
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        PackedIntVector vector;
        vector.PackInts(c.values.data(), int32_t(c.values.size()));
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bitSize);
        EXPECT_EQ(std::vector<uint8_t>(vector.m_Data.begin(), vector.m_Data.end()), c.bytes);
        std::vector<uint32_t> back(c.values.size(), 77);
        ASSERT_TRUE(vector.UnpackInts(back.data()));
        EXPECT_EQ(back, c.values);
    }
    const uint16_t indices[] = {3, 1000, 65535};
    PackedIntVector shorts;
    shorts.PackInts(indices, 3);
    uint16_t back[3] = {};
    ASSERT_TRUE(shorts.UnpackInts(back));
    EXPECT_EQ(back[1], 1000);
    EXPECT_EQ(back[2], 65535);
}

// Every width from 1 to 32 bits, items at every bit offset: those read in one load away from the
// stream's end and those read byte by byte near it come back alike, with set bytes after the last
// item ignored.
TEST(PackedIntVector, ItemsOfEveryWidthAndOffsetReadBackWholeAnywhereInTheStream)
{
    for (uint32_t bits = 1; bits <= 32; ++bits)
    {
        const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        std::vector<uint32_t> values(37);
        uint32_t state = 0x9E3779B9u * bits;
        for (uint32_t& value : values)
        {
            state = state * 1664525u + 1013904223u;
            value = state & mask;
        }
        values[5] = mask;
        PackedIntVector vector;
        vector.PackInts(values.data(), int32_t(values.size()));
        ASSERT_EQ(vector.m_BitSize, bits);
        std::vector<uint32_t> back(values.size());
        ASSERT_TRUE(vector.UnpackInts(back.data()));
        EXPECT_EQ(back, values) << bits << " bits";
        for (int i = 0; i < 3; ++i)
            vector.m_Data.push_back(0xFF);
        std::fill(back.begin(), back.end(), 0u);
        ASSERT_TRUE(vector.UnpackInts(back.data()));
        EXPECT_EQ(back, values) << bits << " bits, with bytes after the items";
    }
}

TEST(PackedFloatVector, QuantisesOverTheRangeOfItsItems)
{
    const float values[] = {0.0f, 0.5f, 1.0f};
    PackedFloatVector vector;
    vector.PackFloats(values, 1, 4, 3, 6, false);
    EXPECT_EQ(vector.m_BitSize, 6);
    EXPECT_EQ(vector.m_Start, 0.0f);
    EXPECT_EQ(vector.m_Range, 1.0f);
    EXPECT_EQ(vector.m_Data.size(), 3u);
    float back[3];
    ASSERT_TRUE(vector.UnpackFloats(back, 1, 4));
    EXPECT_EQ(back[0], 0.0f);
    // truncate(63 × 0.5 + 0.5) = 32, read back as 32 / 63.
    EXPECT_EQ(back[1], float(32.0 / 63.0));
    EXPECT_EQ(back[2], 1.0f);
    float second;
    ASSERT_TRUE(vector.UnpackFloats(&second, 1, 4, 1, 1));
    EXPECT_EQ(second, back[1]);

    // Chunks of two items 12 bytes apart.
    const float strided[] = {1, 2, -7, 3, 4, -7};
    PackedFloatVector chunks;
    chunks.PackFloats(strided, 2, 12, 2, 16, false);
    EXPECT_EQ(chunks.m_NumItems, 4u);
    float out[6] = {};
    ASSERT_TRUE(chunks.UnpackFloats(out, 2, 12));
    EXPECT_FLOAT_EQ(out[3], 3.0f);
    EXPECT_EQ(out[2], 0.0f);

    PackedFloatVector wide;
    const float far[] = {0.0f, 100.0f};
    wide.PackFloats(far, 1, 4, 2, 8, true);
    EXPECT_EQ(wide.m_BitSize, 8 + 7);

    PackedFloatVector full;
    full.PackFloats(values, 1, 4, 3, 32, false);
    ASSERT_TRUE(full.UnpackFloats(back, 1, 4));
    EXPECT_EQ(StoredWord(full.m_Data, 2), 0xFFFFFFFFu);
    EXPECT_EQ(back[2], 1.0f);
}

TEST(PackedFloatVector, EqualItemsStoreNoBitsAndDecodeToTheStart)
{
    const float values[] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedFloatVector vector;
    vector.PackFloats(values, 1, 4, 4, 6, false);
    EXPECT_EQ(vector.m_BitSize, 0);
    EXPECT_TRUE(vector.m_Data.empty());
    float back[4] = {};
    ASSERT_TRUE(vector.UnpackFloats(back, 1, 4));
    for (float value : back)
        EXPECT_EQ(value, 2.5f);
}

// What a widened record decodes to packs back into the same record: a range far below the
// precision asked for takes no bits (every item reads back as the start) and keeps no range; a
// range far above it takes no more bits than a float's steps tell apart. (Both records once
// changed when packed again: the range was kept without bits, and 32-bit steps re-quantised.)
TEST(PackedFloatVector, WidenedRecordsPackBackTheSame)
{
    struct Case
    {
        float values[4];
        int32_t bits;
    };
    for (const Case& c : {Case{{2.5e-29f, 7.3e-12f, 1.0e-20f, 2.5e-29f}, 0},
                          Case{{2.5e-29f, 1.7e38f, 3.1e37f, 9.9e30f}, 20}})
    {
        PackedFloatVector vector;
        vector.PackFloats(c.values, 1, 4, 4, 16, true);
        EXPECT_EQ(vector.m_BitSize, c.bits) << c.values[1];
        EXPECT_EQ(vector.m_Range == 0.0f, c.bits == 0) << c.values[1];
        float back[4] = {};
        ASSERT_TRUE(vector.UnpackFloats(back, 1, 4));
        PackedFloatVector again;
        again.PackFloats(back, 1, 4, 4, 16, true);
        EXPECT_EQ(again.m_BitSize, vector.m_BitSize) << c.values[1];
        EXPECT_EQ(again.m_Range, vector.m_Range) << c.values[1];
        EXPECT_EQ(again.m_Start, vector.m_Start) << c.values[1];
        EXPECT_EQ(std::vector<uint8_t>(again.m_Data.begin(), again.m_Data.end()),
                  std::vector<uint8_t>(vector.m_Data.begin(), vector.m_Data.end()))
            << c.values[1];
    }
}

TEST(PackedQuatVector, PacksTheLargestComponentsIndexAndTheOtherThree)
{
    const Quaternionf values[] = {Quaternionf(0, 0, 0, -1), Quaternionf(0.5f, -0.5f, 0.5f, 0.5f)};
    PackedQuatVector vector;
    vector.PackQuats(values, 2);
    ASSERT_EQ(vector.m_Data.size(), 8u);
    const uint32_t word = StoredWord(vector.m_Data, 0);
    EXPECT_EQ(word & 7, 7u);
    EXPECT_EQ((word >> 3) & 511, 255u);
    EXPECT_EQ((word >> 12) & 1023, 511u);
    EXPECT_EQ((word >> 22) & 1023, 511u);
    // Ties keep the earlier component.
    EXPECT_EQ(StoredWord(vector.m_Data, 1) & 7, 0u);

    Quaternionf back[2];
    ASSERT_TRUE(vector.UnpackQuats(back));
    EXPECT_NEAR(back[0].x, -0.00196, 0.00001);
    EXPECT_NEAR(back[0].y, -0.00098, 0.00001);
    EXPECT_NEAR(back[0].z, -0.00098, 0.00001);
    EXPECT_NEAR(back[0].w, -1.0, 0.00001);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back[1][i], values[1][i], 0.003) << i;
}

// Items not packed from unit quaternions still decode to numbers.
TEST(PackedQuatVector, DamagedItemsDecodeToNumbers)
{
    PackedQuatVector vector;
    vector.m_NumItems = 1;
    vector.m_Data.resize(4, 0xFF);
    Quaternionf back;
    ASSERT_TRUE(vector.UnpackQuats(&back));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(std::isnan(back[i])) << i;
}

TEST(PackedBitVector, DataShorterThanItsItemsNeedIsRefused)
{
    PackedQuatVector quats;
    quats.m_NumItems = 2;
    quats.m_Data.resize(7);
    Quaternionf quatOut[2];
    EXPECT_FALSE(quats.IsComplete());
    EXPECT_FALSE(quats.UnpackQuats(quatOut));

    PackedIntVector ints;
    ints.m_NumItems = 3;
    ints.m_BitSize = 6;
    ints.m_Data.resize(2);
    uint32_t intOut[3];
    EXPECT_FALSE(ints.UnpackInts(intOut));
    ints.m_Data.resize(3);
    EXPECT_TRUE(ints.UnpackInts(intOut));
    ints.m_BitSize = 40;
    ints.m_Data.resize(64);
    EXPECT_FALSE(ints.UnpackInts(intOut));

    PackedFloatVector floats;
    floats.m_NumItems = 4;
    floats.m_BitSize = 8;
    floats.m_Data.resize(3);
    float floatOut[4];
    EXPECT_FALSE(floats.UnpackFloats(floatOut, 1, 4));
    // A part that lies in the data is still read; one past the items is not.
    EXPECT_TRUE(floats.UnpackFloats(floatOut, 1, 4, 0, 3));
    EXPECT_FALSE(floats.UnpackFloats(floatOut, 1, 4, 2, 3));
}
}
