// Vertex data: layouts and strides, channel conversions, resizing, the stored form with its
// older channel arrays and the short-block check, byte swapping and shared vertex formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
// Under this layout positions, normals and tangents lie in stream 0, colours and texture
// coordinates in stream 1.
VertexStreamMasks SkinnedLayout()
{
    return kSkinnedStreamLayout;
}

TEST(VertexDataLayout, DefaultFormatsOfMask15LieInOneStreamOfStride36)
{
    VertexData data;
    // Mask 15 is position, normal, colour and the first coordinate set: 12 + 12 + 4 + 8 = 36
    // bytes. Each offset is the sum of the sizes before it.
    data.UpdateStreams(3, 15, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    EXPECT_EQ(36u, data.GetStream(0).stride);
    EXPECT_EQ(0u, data.GetChannel(kVertexChannelPosition).offset);
    EXPECT_EQ(12u, data.GetChannel(kVertexChannelNormal).offset);
    EXPECT_EQ(24u, data.GetChannel(kVertexChannelColor).offset);
    EXPECT_EQ(28u, data.GetChannel(kVertexChannelTexCoord0).offset);
    EXPECT_EQ(15u, data.GetChannelMask());
    EXPECT_EQ(108u, data.GetVertexSize() * 3);
    EXPECT_TRUE(data.IsBatchable());

    uint8_t offsets[8] = {};
    // The free function works out the same stride and offsets from mask and formats alone, with
    // one offset slot for each of the eight channels.
    EXPECT_EQ(36u, GetVertexStreamStrides(15, kDefaultVertexChannelFormats, offsets));
    EXPECT_EQ(28u, offsets[kVertexChannelTexCoord0]);
}

TEST(VertexDataLayout, TheSecondStreamStartsAtTheNextMultipleOf16)
{
    VertexData data;
    // Bit 128 is channel 7, the tangent. Stream 0 holds 12 + 12 + 16 = 40 bytes per vertex, stream
    // 1 holds 4 + 8 = 12.
    data.Resize(3, 1 | 2 | 4 | 8 | 128, 0, SkinnedLayout(), kDefaultVertexChannelFormats);
    EXPECT_EQ(40u, data.GetStream(0).stride);
    EXPECT_EQ(12u, data.GetStream(1).stride);
    // Three vertices of 40 bytes end at 120, which rounds up to 128. The second stream adds 3 * 12
    // = 36, and the total of 164 is not rounded.
    EXPECT_EQ(128u, data.GetStream(1).offset);
    EXPECT_EQ(164u, data.GetDataSize());
    EXPECT_EQ(1u, data.GetChannel(kVertexChannelColor).stream);
    // Channel offsets count from the start of the vertex within their own stream, so the
    // coordinates follow the 4-byte colour.
    EXPECT_EQ(4u, data.GetChannel(kVertexChannelTexCoord0).offset);
}

TEST(VertexDataLayout, BatchableNeedsFloatPositionsAndWholeWordsOfTexCoords)
{
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    // One half float is 2 bytes, half a word. With two components the set fills 4 bytes and the
    // data becomes batchable.
    formats.channels[kVertexChannelTexCoord0] = {kFormatFloat16, 1};
    VertexData data;
    data.UpdateStreams(1, 1 | 8, 0, kDefaultStreamLayout, formats);
    EXPECT_FALSE(data.IsBatchable());
    formats.channels[kVertexChannelTexCoord0] = {kFormatFloat16, 2};
    data.UpdateStreams(1, 8, 0, kDefaultStreamLayout, formats);
    EXPECT_TRUE(data.IsBatchable());
}

TEST(VertexDataLayout, VectorKernelsTakeFloatDirectionsAndWholeWordsOfTexCoords)
{
    struct Case
    {
        int32_t channel;
        ChannelInfo info;
        bool expected;
    };
    // The fields of each channel are stream, offset, format and dimension. Directions must be
    // 32-bit floats, and coordinates must fill whole 4-byte words: two halves make 4 bytes and
    // pass, three bytes or a lone pair of bytes do not. A colour of four bytes passes.
    const Case cases[] = {
        {kVertexChannelNormal, {0, 12, kFormatFloat32, 3}, true},
        {kVertexChannelNormal, {0, 12, kFormatFloat16, 3}, false},
        {kVertexChannelTangent, {0, 12, kFormatSNorm8, 4}, false},
        {kVertexChannelColor, {0, 12, kFormatUNorm8, 4}, true},
        {kVertexChannelTexCoord1, {0, 12, kFormatFloat16, 2}, true},
        {kVertexChannelTexCoord1, {0, 12, kFormatUNorm8, 3}, false},
        {kVertexChannelTexCoord3, {0, 12, kFormatUNorm8, 2}, false},
    };
    for (const Case& c : cases)
    {
        // Starts from an empty layout with float positions, which are acceptable, so the one added
        // channel decides the answer.
        VertexChannelLayout layout = {};
        layout.channels[kVertexChannelPosition] = {0, 0, kFormatFloat32, 3};
        layout.channels[c.channel] = c.info;
        EXPECT_EQ(c.expected, VertexData::CanUseVectorKernels(layout)) << "channel " << c.channel;
    }
    // Two byte-sized pairs fill one word together.
    VertexChannelLayout pairs = {};
    // The pairs lie at offsets 0 and 2. It is the sum over the coordinate sets that counts, since
    // a single pair was refused above.
    pairs.channels[kVertexChannelTexCoord0] = {0, 0, kFormatUNorm8, 2};
    pairs.channels[kVertexChannelTexCoord1] = {0, 2, kFormatUNorm8, 2};
    EXPECT_TRUE(VertexData::CanUseVectorKernels(pairs));
    // The coordinates still fill their word, so the half-float position alone turns the answer to
    // false.
    pairs.channels[kVertexChannelPosition] = {0, 4, kFormatFloat16, 3};
    EXPECT_FALSE(VertexData::CanUseVectorKernels(pairs));
}

// Gives the floats as raw bytes in the machine's own order, which lets one table compare float and
// byte formats alike.
std::vector<uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// One vertex of one channel. Source and expected are raw bytes whose lengths follow from format
// and dimension.
struct Conversion
{
    const char* name;
    int32_t channel;
    VertexChannelFormat2 from;
    std::vector<uint8_t> source;
    VertexChannelFormat2 to;
    std::vector<uint8_t> expected;
};

TEST(VertexDataConversion, ComponentConversionsFollowTheTable)
{
    // The last value is 2 to the power of -24, about 5.96e-08. It is an ordinary float once
    // widened, so a conversion that flushes subnormal halves to zero would fail the table.
    const uint16_t halves[3] = {0x3C00, 0xC000, 0x0001};  // 1, -2, the smallest subnormal
    std::vector<uint8_t> halfBytes(6);
    std::memcpy(halfBytes.data(), halves, 6);
    // Values are clamped, scaled and rounded: 0.5 * 255 = 127.5 becomes 128, 0.5 * 127 = 63.5
    // becomes 64, and -2 stops at -127 rather than -128. When a real conversion widens a position,
    // the missing w becomes 1 (255 as a byte), while a normal gets 0. Float to float is a plain
    // copy, so there even a position's w is filled with 0.
    const Conversion cases[] = {
        {"1.5 -2 0.5 to unorm8", kVertexChannelTexCoord0, {kFormatFloat32, 3}, Floats({1.5f, -2.0f, 0.5f}),
         {kFormatUNorm8, 3}, {255, 0, 128}},
        {"1.5 -2 0.5 to snorm8", kVertexChannelTexCoord0, {kFormatFloat32, 3}, Floats({1.5f, -2.0f, 0.5f}),
         {kFormatSNorm8, 3}, {127, uint8_t(-127), 64}},
        {"half position gets w 1", kVertexChannelPosition, {kFormatFloat16, 3}, halfBytes, {kFormatFloat32, 4},
         Floats({1.0f, -2.0f, 5.9604645e-08f, 1.0f})},
        {"half normal gets w 0", kVertexChannelNormal, {kFormatFloat16, 3}, halfBytes, {kFormatFloat32, 4},
         Floats({1.0f, -2.0f, 5.9604645e-08f, 0.0f})},
        {"float copy 3 to 4 zero-fills", kVertexChannelPosition, {kFormatFloat32, 3}, Floats({1, 2, 3}),
         {kFormatFloat32, 4}, Floats({1, 2, 3, 0})},
        {"float copy 4 to 2 truncates", kVertexChannelTexCoord1, {kFormatFloat32, 4}, Floats({1, 2, 3, 4}),
         {kFormatFloat32, 2}, Floats({1, 2})},
        {"unorm8 to float", kVertexChannelColor, {kFormatUNorm8, 2}, {255, 0}, {kFormatFloat32, 2}, Floats({1, 0})},
        {"snorm8 position to float gets w 1", kVertexChannelPosition, {kFormatSNorm8, 3}, {127, 0, 0},
         {kFormatFloat32, 4}, Floats({127 * 0.007874016f, 0, 0, 1})},
        {"float position to unorm8 gets w 255", kVertexChannelPosition, {kFormatFloat32, 1}, Floats({0.25f}),
         {kFormatUNorm8, 4}, {64, 0, 0, 255}},
    };
    for (const Conversion& c : cases)
    {
        std::vector<uint8_t> source = c.source;
        // Sized to exactly the bytes expected and prefilled, so a component that is not written
        // stays at 0xAB.
        std::vector<uint8_t> destination(c.expected.size(), 0xAB);
        VertexData from;
        VertexData to;
        // Both objects work directly on the caller's memory, so the result can be read from the
        // destination vector once the conversion is done.
        from.InitExternalChannel(source.data(), 1, c.channel, c.from);
        to.InitExternalChannel(destination.data(), 1, c.channel, c.to);
        // The mask selects channels by bit, here just the one under test.
        from.ConvertChannels(1, 1u << c.channel, to);
        EXPECT_EQ(c.expected, destination) << c.name;
    }
}

// A colour channel packed on its own converts as one flat run; one sharing its stream with
// positions converts vertex by vertex. Both give every component the same byte, over a count that
// is no multiple of a vector's width and values on both sides of each clamp and rounding edge.
TEST(VertexDataConversion, PackedAndInterleavedColoursConvertAlike)
{
    // 37 vertices give 148 components, which is 9 * 16 + 4, so a loop over sixteen at a time has a
    // remainder to finish.
    constexpr uint32_t kVertices = 37;
    // The two small values lie around the first rounding step: 0.49 / 255 gives 0.99 after scaling
    // and adding a half, and is cut to 0. At the top, 0.998 gives 254.99 and is cut to 254.
    const float edges[] = {-0.5f, -0.0f, 0.0f, 0.5f / 255.0f, 0.49f / 255.0f, 0.25f, 0.5f, 0.998f, 1.0f, 1.0001f, 7.0f};
    std::vector<float> colours(kVertices * 4);
    // The list of eleven repeats, and each later round is shifted by another 0.001. Component 23,
    // for example, takes entry 1 in round 2 and gets 0.002 added.
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = edges[i % std::size(edges)] + (i >= std::size(edges) ? float(i / std::size(edges)) * 0.001f : 0.0f);
    VertexData from;
    from.InitExternalChannel(colours.data(), kVertices, kVertexChannelColor, {kFormatFloat32, 4});

    std::vector<uint8_t> packed(kVertices * 4, 0xAB);
    VertexData packedTo;
    packedTo.InitExternalChannel(packed.data(), kVertices, kVertexChannelColor, {kFormatUNorm8, 4});
    from.ConvertChannels(kVertices, 1u << kVertexChannelColor, packedTo);

    VertexData interleaved;
    interleaved.Resize(kVertices, (1u << kVertexChannelPosition) | (1u << kVertexChannelColor), 0, kDefaultStreamLayout,
                       kDefaultVertexChannelFormats);
    // Position and colour share the stream, so the colour's stride must exceed its own 4 bytes.
    // Without that the second conversion would also run on packed data and the comparison would
    // prove nothing.
    ASSERT_GT(interleaved.GetChannelStride(kVertexChannelColor), 4u);
    from.ConvertChannels(kVertices, 1u << kVertexChannelColor, interleaved);

    for (uint32_t i = 0; i < kVertices * 4; ++i)
    {
        const float v = colours[i];
        // The reference rule in scalar form. 0.25 gives 63.75 + 0.5 = 64.25 and is cut to 64;
        // exactly 1 gives 255.5 and is cut to 255, so only values above 1 need the clamp.
        const uint8_t expected = v <= 0.0f ? 0 : v > 1.0f ? 255 : uint8_t(v * 255.0f + 0.5f);
        EXPECT_EQ(expected, packed[i]) << "packed component " << i << " of " << v;
        // Component i belongs to vertex i / 4, found by the stream's stride, and is byte i % 4 of
        // that vertex's colour.
        const uint8_t* colour = interleaved.GetChannelPointer(kVertexChannelColor) +
                                (i / 4) * interleaved.GetChannelStride(kVertexChannelColor);
        EXPECT_EQ(expected, colour[i % 4]) << "interleaved component " << i << " of " << v;
    }
}

TEST(VertexDataConversion, AnUnsupportedPairLogsAndLeavesThatChannelAlone)
{
    // The first two bytes are the half float 1.0 in little-endian order. A conversion that went
    // ahead would change the nines in the destination.
    uint8_t source[8] = {0x00, 0x3C, 0, 0, 1, 2, 3, 4};
    uint8_t destination[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    VertexData from;
    VertexData to;
    from.InitExternalChannel(source, 1, kVertexChannelTexCoord0, {kFormatFloat16, 2});
    to.InitExternalChannel(destination, 1, kVertexChannelTexCoord0, {kFormatUNorm8, 2});
    // Created before the conversion so that it catches the message, of which one is expected for
    // the one channel asked for.
    meshtest::LogLines log;
    from.ConvertChannels(1, 1u << kVertexChannelTexCoord0, to);
    EXPECT_EQ(1, log.Count("Unsupported conversion of vertex formats"));
    EXPECT_EQ(9, destination[0]);
}

// Takes the values in threes: value i goes to vertex i / 3, component i % 3. The data must already
// hold enough vertices with 32-bit float positions. Going through the channel's stride makes it
// work for any stream layout.
void WritePositions(VertexData& data, std::initializer_list<float> values)
{
    uint8_t* p = data.GetChannelPointer(kVertexChannelPosition);
    const uint32_t stride = data.GetChannelStride(kVertexChannelPosition);
    size_t i = 0;
    for (float v : values)
    {
        std::memcpy(p + (i / 3) * stride + (i % 3) * 4, &v, 4);
        ++i;
    }
}

float ReadPosition(const VertexData& data, uint32_t vertex, uint32_t component)
{
    float v;
    // Channel 0 is the position, so this is the same stride that WritePositions uses. Copying by
    // memcpy asks nothing of the pointer's alignment.
    std::memcpy(&v, data.GetChannelPointer(kVertexChannelPosition) + vertex * data.GetChannelStride(0) + component * 4, 4);
    return v;
}

TEST(VertexDataResize, ValuesStayThroughCountAndLayoutChanges)
{
    VertexData data;
    // The second argument names channels to add, not the final set: the calls below pass 0 or a
    // new bit and still keep the positions.
    data.Resize(2, 1, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    WritePositions(data, {1, 2, 3, 4, 5, 6});
    // Same layout: the block grows in place and the new vertex is zero.
    data.Resize(3, 0, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    EXPECT_EQ(6.0f, ReadPosition(data, 1, 2));
    EXPECT_EQ(0.0f, ReadPosition(data, 2, 0));
    // A new channel: positions are converted into the new layout, normals start at zero.
    data.Resize(3, 2, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    EXPECT_EQ(24u, data.GetStream(0).stride);
    EXPECT_EQ(4.0f, ReadPosition(data, 1, 0));
    float normal[3];
    // Byte 24 is one stride on, so this reads the normal of vertex 1.
    std::memcpy(normal, data.GetChannelPointer(kVertexChannelNormal) + 24, 12);
    EXPECT_EQ(0.0f, normal[0]);
    // Defaults: colours white, everything else zero.
    data.Resize(3, 4, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    // Fills two vertices from vertex 1 on, for the colour channel only. Vertex 0 therefore still
    // holds the zero from the resize, and the byte one stride later is 0xFF.
    data.FillDefaults(1, 2, 4);
    EXPECT_EQ(0u, data.GetChannelPointer(kVertexChannelColor)[0]);
    EXPECT_EQ(0xFFu, data.GetChannelPointer(kVertexChannelColor)[data.GetStream(0).stride]);
    // A vertex count of zero releases the block, and the data pointer becomes null.
    data.Resize(0, 0, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    EXPECT_EQ(nullptr, data.GetData());
}

TEST(VertexDataResize, CopyWithChannelsKeepsOnlyTheMask)
{
    VertexData data;
    data.Resize(2, 1 | 2, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    WritePositions(data, {1, 2, 3, 4, 5, 6});
    VertexData copy;
    // Dropping the normals halves the stride from 24 to 12, so the positions have to be moved to
    // new places. The y of vertex 1 is still 5.
    copy.CopyWithChannels(data, 1);
    EXPECT_EQ(1u, copy.GetChannelMask());
    EXPECT_EQ(12u, copy.GetStream(0).stride);
    EXPECT_EQ(5.0f, ReadPosition(copy, 1, 1));
    VertexData other;
    // Exchanges the contents with an empty object, so the source is left with that object's null
    // block.
    other.Swap(copy);
    EXPECT_EQ(nullptr, copy.GetData());
    EXPECT_EQ(5.0f, ReadPosition(other, 1, 1));
}

TEST(VertexDataResize, SwapEndiannessReversesFloatsButNotBytes)
{
    VertexData data;
    data.Resize(1, 1 | 4, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    WritePositions(data, {1, 0, 0});
    // Four different byte values, so that a colour wrongly reversed as one word would show.
    std::memcpy(data.GetChannelPointer(kVertexChannelColor), "\x01\x02\x03\x04", 4);
    data.SwapEndianness();
    // 1.0f is 0x3F800000, stored little-endian as 00 00 80 3F. Reversed it starts with 3F 80. The
    // colour has one-byte components, which have no byte order.
    EXPECT_EQ(0x3Fu, data.GetData()[0]);
    EXPECT_EQ(0x80u, data.GetData()[1]);
    EXPECT_EQ(0x00u, data.GetData()[3]);
    EXPECT_EQ(1u, data.GetChannelPointer(kVertexChannelColor)[0]);
}

// The stored layout with any number of channel records, as older files hold them.
struct StoredChannel
{
    // Four single bytes, written in this order as one 4-byte record.
    uint8_t stream, offset, format, dimension;
    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
struct StoredVertexData
{
    // Unlike VertexData, this form lets a test choose mask, records and block independently,
    // including combinations that do not fit together.
    uint32_t mask = 0;
    uint32_t count = 0;
    dynamic_array<StoredChannel> channels{kMemTempAlloc};
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "VertexData"; }
    template<class T>
    void Transfer(T& transfer)
    {
        // A binary transfer goes by position, so the order of these calls is what makes the bytes
        // readable as VertexData.
        transfer.Transfer(mask, "m_CurrentChannels");
        transfer.Transfer(count, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
        // The size comes from the byte vector, which is not resized here. The struct is meant for
        // writing; a reading transfer would need the vector to be large enough already.
        int32_t size = int32_t(bytes.size());
        transfer.TransferTypelessDataHeader(size, "m_DataSize");
        transfer.TransferTypelessData(uint32_t(size), bytes.data());
    }
};

TEST(VertexDataStoredForm, WritesEightRecordsAndReadsBackTheSameBlock)
{
    VertexData data;
    // Positions take 2 * 12 = 24 bytes and the second stream starts at 32; two vertices of colour
    // and coordinates add 24, so the block has 56 bytes and needs no padding. The whole record
    // comes to 104.
    data.Resize(2, 1 | 4 | 8, 0, SkinnedLayout(), kDefaultVertexChannelFormats);
    WritePositions(data, {1, 2, 3, 4, 5, 6});
    // Puts a non-zero byte into the second stream, so the comparison of the blocks covers more
    // than the positions.
    data.GetChannelPointer(kVertexChannelColor)[0] = 77;
    dynamic_array<uint8_t> bytes = meshtest::WriteRecord(data, "VertexData");
    // mask, count, 8 records of 4 bytes, size, the block padded to 4.
    EXPECT_EQ(4u + 4 + 4 + 32 + 4 + ((data.GetDataSize() + 3) & ~3u), bytes.size());
    VertexData read;
    meshtest::ReadRecord<BinaryReadTransfer>(read, bytes, "VertexData");
    EXPECT_EQ(13u, read.GetChannelMask());
    // The stream number is part of each record, so the split into two streams survives without the
    // reader being told the layout.
    EXPECT_EQ(1u, read.GetChannel(kVertexChannelColor).stream);
    ASSERT_EQ(data.GetDataSize(), read.GetDataSize());
    EXPECT_EQ(0, std::memcmp(data.GetData(), read.GetData(), data.GetDataSize()));
}

TEST(VertexDataStoredForm, SixRecordsPutTheTangentInChannel7AndWidenTheColour)
{
    StoredVertexData stored;
    stored.count = 1;
    // Bits 0, 2 and 5: position, colour and, in the six-record form, the tangent.
    stored.mask = 0x25;
    stored.channels.push_back({0, 0, kFormatFloat32, 3});
    stored.channels.push_back({0, 0, 0, 0});
    // Stored with dimension 1 yet occupying 4 bytes, as the tangent's offset of 16 shows. It is
    // read back as four byte components.
    stored.channels.push_back({0, 12, kFormatUNorm8, 1});
    stored.channels.push_back({0, 0, 0, 0});
    stored.channels.push_back({0, 0, 0, 0});
    stored.channels.push_back({0, 16, kFormatFloat32, 4});
    // One vertex of 12 + 4 + 16 = 32 bytes, just enough for the layout the reader arrives at.
    stored.bytes.assign(32, 0);
    VertexData read;
    meshtest::ReadRecord<BinaryReadTransfer>(read, meshtest::WriteRecord(stored, "VertexData"), "VertexData");
    EXPECT_EQ(1u | 4u | 128u, read.GetChannelMask());
    EXPECT_EQ(4u, read.GetChannel(kVertexChannelColor).dimension);
    EXPECT_EQ(4u, read.GetChannel(kVertexChannelTangent).dimension);
    // Channel 5 means the third coordinate set in the current numbering, so it has to be empty
    // once the tangent has moved to 7.
    EXPECT_FALSE(read.HasChannel(kVertexChannelTexCoord2));
    EXPECT_EQ(32u, read.GetStream(0).stride);
}

TEST(VertexDataStoredForm, NoRecordsConvertTheOldMaskToDefaultFormats)
{
    StoredVertexData stored;
    stored.count = 1;
    // Bits 0, 1, 3, 4 and 5. Bit 5 is the tangent again and becomes bit 7, while the others keep
    // their places, giving 0b10011011.
    stored.mask = 0b111011;
    // The default formats need 56 bytes for the one vertex, so a stored block of 60 is long
    // enough.
    stored.bytes.assign(60, 0);
    VertexData read;
    meshtest::ReadRecord<BinaryReadTransfer>(read, meshtest::WriteRecord(stored, "VertexData"), "VertexData");
    EXPECT_EQ(0b10011011u, read.GetChannelMask());
    EXPECT_EQ(12u + 12 + 8 + 8 + 16, read.GetStream(0).stride);
}

TEST(VertexDataStoredForm, OtherRecordCountsAndShortBlocksAreRefused)
{
    StoredVertexData stored;
    stored.count = 1;
    stored.mask = 1;
    // Three is none of the record counts that the other tests read successfully: none, six or
    // eight.
    stored.channels.resize(3);
    stored.bytes.assign(12, 0);
    VertexData read;
    {
        // Lives only in this scope, so the second part counts messages in a log of its own.
        meshtest::LogLines log;
        meshtest::ReadRecord<BinaryReadTransfer>(read, meshtest::WriteRecord(stored, "VertexData"), "VertexData");
        EXPECT_EQ(1, log.Count("Unknown shader channel count"));
        EXPECT_EQ(0u, read.GetChannelMask());
    }
    // Eight records describing 3 vertices of stride 12, but only 20 bytes stored.
    stored.channels.clear();
    // Cleared beforehand, so none of the three earlier records carries over into the eight.
    stored.channels.resize(8);
    stored.channels[0] = {0, 0, kFormatFloat32, 3};
    stored.count = 3;
    // Three vertices of 12 bytes need 36, more than the 20 stored here.
    stored.bytes.assign(20, 1);
    meshtest::LogLines log;
    meshtest::ReadRecord<BinaryReadTransfer>(read, meshtest::WriteRecord(stored, "VertexData"), "VertexData");
    EXPECT_EQ(1, log.Count("no vertex data is read"));
    // A refused block leaves the object empty as a whole. Count and mask are reset too, so nothing
    // describes vertices that have no data.
    EXPECT_EQ(nullptr, read.GetData());
    EXPECT_EQ(0u, read.GetVertexCount());
    EXPECT_EQ(0u, read.GetChannelMask());
}

TEST(VertexDataStoredForm, TheSwappedReadReversesTheFloatComponents)
{
    VertexData data;
    data.Resize(1, 1, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    WritePositions(data, {1, 2, 3});
    VertexData swapped;
    swapped.Resize(1, 1, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    // The block is copied as it is and then reversed, so the record holds floats of the other byte
    // order under a channel layout that is unchanged.
    std::memcpy(swapped.GetData(), data.GetData(), 12);
    swapped.SwapEndianness();
    // The numbers to reverse are the mask at 0, the vertex count at 4, the record count at 8 and
    // the data size at 44, which is 12 + 8 * 4. The channel records between them are single bytes
    // and stay as they are.
    dynamic_array<uint8_t> bytes = meshtest::WriteRecord(swapped, "VertexData");
    // The record's numbers in the other byte order too.
    for (size_t at : {size_t(0), size_t(4), size_t(8), size_t(44)})
        std::reverse(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + 4));
    VertexData read;
    meshtest::ReadRecord<SwappedBinaryReadTransfer>(read, bytes, "VertexData");
    ASSERT_NE(nullptr, read.GetData());
    EXPECT_EQ(2.0f, ReadPosition(read, 0, 1));
}

TEST(VertexFormats, EqualLayoutsShareOneFormatAndStaticFormatsResolve)
{
    MeshVertexFormatManager& manager = *GetMeshVertexFormatManager();
    VertexChannelLayout a = {};
    VertexChannelLayout b = {};
    // Mask 13 is position, colour and the first coordinate set, at offsets 0, 12 and 16 of one
    // stream.
    VertexData::BuildChannelsFromMask(13, kDefaultVertexChannelFormats, a);
    // Reaches the same layout by another route: channel 1 from the first set of formats and
    // channels 4 and 8 from the second.
    VertexData::CopyChannelsFromLayout(1, kDefaultVertexChannelFormats, 12, kDefaultVertexChannelFormats, b);
    VertexFormat* first = manager.GetVertexFormat(a);
    // Comparing pointers is the point here: equal layouts must give the same object, not just an
    // equal one.
    EXPECT_EQ(first, manager.GetVertexFormat(b));
    EXPECT_NE(0u, first->GetID());
    EXPECT_EQ(13u, first->GetChannelMask());
    EXPECT_EQ(1u, first->GetStreamCount());
    VertexChannelLayout other = a;
    // Places the normal in a stream of its own, which gives a different layout and raises the
    // stream count to 2.
    other.channels[kVertexChannelNormal] = ChannelInfo{1, 0, kFormatFloat32, 3};
    VertexFormat* second = manager.GetVertexFormat(other);
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_EQ(2u, second->GetStreamCount());

    // The static formats are resolved here, before the first one is asked for its vertex format.
    StaticVertexFormat::InitializeAll();
    ASSERT_NE(nullptr, GetPreviousPositionVertexFormat().GetVertexFormat());
    // Mask 2 is the normal's channel, so this format carries its one attribute there and not in
    // the position channel.
    EXPECT_EQ(2u, GetPreviousPositionVertexFormat().GetVertexFormat()->GetChannelMask());
}
}
