/*
 * Checks the parser for compiled GPU program data with blobs put together by hand, word by word.
 * BlobBuilder lays down the bytes, FullBlob uses it to fill every section, and Parse hands a heap
 * copy of a chosen length to the parser. One test compares a complete record with its blob; the
 * others cut, damage or empty the input. The order of the builder calls is the format itself, so
 * moving one call shifts the meaning of the words behind it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Resources/GpuProgramData.h"

namespace
{
class BlobBuilder
{
public:
    BlobBuilder& U32(uint32_t value)
    {
        // Bytes go out lowest first whatever the host's byte order: 0x302 is stored as 02 03 00
        // 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    BlobBuilder& String(const std::string& text)
    {
        U32(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        // Alignment counts from the start of the blob, not of the string. The two agree while only
        // whole words come before: the 5 bytes of "CODE!" get 3 bytes of padding.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0xEE); // padding content is never looked at
        return *this;
    }
    BlobBuilder& Header(uint32_t type)
    {
        return U32(kGpuProgramDataMagic).U32(type).U32(0).U32(0).U32(0);
    }
    BlobBuilder& Parameter(const std::string& name, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5)
    {
        return String(name).U32(w0).U32(w1).U32(w2).U32(w3).U32(w4).U32(w5);
    }

    std::vector<uint8_t> bytes;
};

// Every section used once or more.
std::vector<uint8_t> FullBlob()
{
    BlobBuilder b;
    b.Header(7).U32(2).String("FOG_ON").String("SHADOWS");
    b.String("CODE!"); // code of 5 bytes, padded to 8
    b.U32(0x10);       // flags
    b.U32(1).U32(3).U32(9);
    b.U32(2);
    // Parameters of $Globals are expected in the record's own tables, so only PerDraw appears in
    // constantBuffers although the count above is 2.
    b.String("$Globals").U32(64).U32(2);
    // The third word is a vector's dimension, 4, and the last its index, 16. For _World the second
    // word is the row count, 4, and the fifth the array size, 2.
    b.Parameter("_Color", 0, 0, 4, 0, 1, 16);
    b.Parameter("_World", 0, 4, 0, 1, 2, 32);
    b.String("PerDraw").U32(128).U32(1);
    b.Parameter("_Tint", 0, 0, 3, 0, 0, 0);
    b.U32(4);
    // The word after the name picks the table: 0 texture, 1 constant buffer binding, 2 buffer. A
    // texture's last word packs two values: 0x302 gives dimension 2 from the low byte and sampler
    // 3 from the bits above.
    b.String("_MainTex").U32(0).U32(1).U32(0x302);
    // The upper 24 bits count as signed, so 0xFFFFFF02 gives dimension 2 and sampler -1.
    b.String("_Shadow").U32(0).U32(2).U32(0xFFFFFF02);
    b.String("PerDraw").U32(1).U32(5).U32(0);
    b.String("_Data").U32(2).U32(6).U32(0);
    return b.bytes;
}

std::unique_ptr<CompiledProgramParameters> Parse(const std::vector<uint8_t>& bytes, size_t length)
{
    // An exact-size copy, so a read past the end would leave the allocation.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[length == 0 ? 1 : length]);
    // The copy is freed on return, so the record must own whatever the tests read from it.
    std::copy(bytes.begin(), bytes.begin() + length, copy.get());
    return std::unique_ptr<CompiledProgramParameters>(ParseGpuProgramData(copy.get(), copy.get() + length));
}
}

TEST(GpuProgramData, FullBlobFillsEveryTable)
{
    std::vector<uint8_t> bytes = FullBlob();
    EXPECT_EQ(ReadGpuProgramDataType(bytes.data(), bytes.data() + bytes.size()), 7u);
    std::unique_ptr<CompiledProgramParameters> record = Parse(bytes, bytes.size());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->programType, 7);
    EXPECT_EQ(record->index, -1);
    EXPECT_EQ(std::string(record->code.begin(), record->code.end()), "CODE!");
    EXPECT_EQ(record->flags, 0x10u);
    ASSERT_EQ(record->channelBindings.size(), 1u);
    EXPECT_EQ(record->channelBindings[0].target, 9u);
    int keywordBits = 0;
    for (int i = 0; i < 256; ++i)
        keywordBits += record->HasKeyword(i) ? 1 : 0;
    EXPECT_EQ(keywordBits, 2);

    ASSERT_EQ(record->vectorParameters.size(), 1u);
    EXPECT_EQ(record->vectorParameters[0].name, "_Color");
    EXPECT_EQ(record->vectorParameters[0].index, 16);
    EXPECT_EQ(record->vectorParameters[0].dimension, 4);
    ASSERT_EQ(record->matrixParameters.size(), 1u);
    EXPECT_EQ(record->matrixParameters[0].name, "_World");
    EXPECT_EQ(record->matrixParameters[0].arraySize, 2);
    EXPECT_EQ(record->matrixParameters[0].rowCount, 4);
    ASSERT_EQ(record->constantBuffers.size(), 1u);
    EXPECT_EQ(record->constantBuffers[0].name, "PerDraw");
    EXPECT_EQ(record->constantBuffers[0].size, 128);
    ASSERT_EQ(record->constantBuffers[0].vectorParameters.size(), 1u);

    ASSERT_EQ(record->textureParameters.size(), 2u);
    EXPECT_EQ(record->textureParameters[0].sampler, 3);
    EXPECT_EQ(record->textureParameters[0].dimension, 2);
    EXPECT_EQ(record->textureParameters[1].sampler, -1);
    EXPECT_EQ(record->textureParameters[1].dimension, 2);
    ASSERT_EQ(record->constantBufferBindings.size(), 1u);
    EXPECT_EQ(record->constantBufferBindings[0].index, 5);
    ASSERT_EQ(record->bufferParameters.size(), 1u);
    EXPECT_EQ(record->bufferParameters[0].name, "_Data");
}

TEST(GpuProgramData, EveryTruncationIsRefused)
{
    std::vector<uint8_t> bytes = FullBlob();
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(Parse(bytes, length), nullptr) << length;
}

TEST(GpuProgramData, RefusedBlobs)
{
    const uint8_t magicOnly[4] = { 0x60, 0xCD, 0x02, 0x0C };
    EXPECT_EQ(ReadGpuProgramDataType(magicOnly, magicOnly + 4), 0u);
    EXPECT_EQ(ParseGpuProgramData(magicOnly, magicOnly + 4), nullptr);

    std::vector<uint8_t> wrongMagic = FullBlob();
    wrongMagic[0] ^= 1;
    EXPECT_EQ(ReadGpuProgramDataType(wrongMagic.data(), wrongMagic.data() + wrongMagic.size()), 0u);
    EXPECT_EQ(Parse(wrongMagic, wrongMagic.size()), nullptr);

    // A keyword of length 5 needs 8 body bytes; the blob ends after 5.
    BlobBuilder shortString;
    shortString.Header(1).U32(1).U32(5);
    for (char c : std::string("ABCDE"))
        shortString.bytes.push_back(uint8_t(c));
    EXPECT_EQ(Parse(shortString.bytes, shortString.bytes.size()), nullptr);

    // A huge count or length never reads past the end.
    BlobBuilder hugeCode;
    // The length is the largest 32-bit value. Rounding it up to a whole word in 32 bits would
    // wrap, as 0xFFFFFFFF + 3 is 2, and make it look tiny.
    hugeCode.Header(1).U32(0).U32(0xFFFFFFFFu);
    EXPECT_EQ(Parse(hugeCode.bytes, hugeCode.bytes.size()), nullptr);
}

TEST(GpuProgramData, CodePaddingMayReachPastTheEndButNothingFollows)
{
    // Code of 1 byte and the blob ends with it: the padding runs off the end, flags fail.
    BlobBuilder b;
    b.Header(1).U32(0).U32(1);
    b.bytes.push_back(0xAB);
    EXPECT_EQ(Parse(b.bytes, b.bytes.size()), nullptr);

    // Minimal complete blob: empty tables everywhere.
    BlobBuilder minimal;
    // After the five header words come six zeros: keyword count, code length, flags, channel
    // count, constant buffer count and resource count.
    minimal.Header(2).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    std::unique_ptr<CompiledProgramParameters> record = Parse(minimal.bytes, minimal.bytes.size());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->programType, 2);
    EXPECT_TRUE(record->code.empty());
}
