// Fixture blocks for each ETC mode, with pixels worked out by hand from the block fields.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/ETCDecoder.h"

namespace
{
// Builds one 64-bit block field by field. Bit 63 is the top bit of the first byte, so shifts match
// the bit numbers of the format's tables, and fields that are never set stay 0.
struct BlockBuilder
{
    uint64_t word = 0;

    // Replaces `count` bits starting at bit `shift`. Old bits are cleared first, so a later call
    // overrides an earlier one, and bits of the value that don't fit are cut off. Count must be
    // below 64 for the mask's shift to be defined.
    BlockBuilder& Set(int shift, int count, uint64_t value)
    {
        const uint64_t mask = ((uint64_t(1) << count) - 1) << shift;
        word = (word & ~mask) | ((value << shift) & mask);
        return *this;
    }
    // The 2-bit index of pixel (x, y).
    BlockBuilder& Index(int x, int y, int index)
    {
        // Pixels run down the columns, and the two bits of an index lie 16 apart. For (2, 1) the
        // pixel number is 4 * 2 + 1 = 9, so index 2 sets bit 25 and clears bit 9.
        Set(16 + 4 * x + y, 1, index >> 1);
        return Set(4 * x + y, 1, index & 1);
    }
    // Alpha indices are 3 bits each, also down the columns but from the top: (0, 0) starts at bit
    // 45, (1, 0) at bit 33 and (3, 3) at bit 0.
    BlockBuilder& Alpha(int x, int y, int index) { return Set(45 - 12 * x - 3 * y, 3, index); }

    void WriteTo(uint8_t* bytes) const
    {
        // Top byte first through shifts, so the result doesn't depend on the host's byte order.
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(word >> (56 - 8 * i));
    }
};

using Pixel = std::array<int, 4>;
using BlockPixels = std::array<Pixel, 16>; // y * 4 + x

enum class Decoder
{
    kRGB,
    kPunchthrough,
    kRGBA,
};

// Decodes a single 4x4 block. With kRGBA `alpha` must not be null, since it is dereferenced; the
// other decoders ignore it.
BlockPixels DecodeOne(Decoder decoder, const BlockBuilder& colour, const BlockBuilder* alpha = nullptr)
{
    uint8_t source[16];
    uint8_t pixels[64];
    if (decoder == Decoder::kRGBA)
    {
        // An RGBA block is 16 bytes: the alpha half first, then the colour half.
        alpha->WriteTo(source);
        colour.WriteTo(source + 8);
        DecodeETC2RGBAImage(pixels, source, 4, 4, 4, 4);
    }
    else
    {
        colour.WriteTo(source);
        if (decoder == Decoder::kRGB)
            DecodeETCRGBImage(pixels, source, 4, 4, 4, 4);
        else
            DecodeETC2PunchthroughImage(pixels, source, 4, 4, 4, 4);
    }
    BlockPixels out;
    for (int i = 0; i < 16; ++i)
        out[i] = {pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]};
    return out;
}

// Every pixel is `fill` except the listed (x, y, pixel) ones.
void ExpectPixels(const BlockPixels& actual, const Pixel& fill, std::initializer_list<std::pair<std::pair<int, int>, Pixel>> except)
{
    // Builds the whole expected block first, so pixels that aren't listed are checked as well. If
    // a position is listed twice, the last entry wins.
    BlockPixels expected;
    expected.fill(fill);
    for (const auto& e : except)
        expected[e.first.second * 4 + e.first.first] = e.second;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "pixel x=" << i % 4 << " y=" << i / 4;
}

// Differential colours R 20 + (-3), G 10 + 2, B 31 + 0, tables 1 and 2, flipped (top and bottom
// halves). Bit 33, the differential flag, is left to the caller.
BlockBuilder DifferentialBlock()
{
    // The 3-bit deltas are two's complement, so 0b101 is -3. The sums 17, 12 and 31 all stay
    // within 0-31, which keeps the block out of the T, H and planar modes. Five bits widen by
    // repeating the top ones: 17 becomes 17 * 8 + 4 = 140.
    BlockBuilder b;
    b.Set(59, 5, 20).Set(56, 3, 0b101).Set(51, 5, 10).Set(48, 3, 2).Set(43, 5, 31).Set(40, 3, 0);
    return b.Set(37, 3, 1).Set(34, 3, 2).Set(32, 1, 1);
}

// T mode (differential flag set, R overflows: 30 + 3); colours (11, 2, 3) and (8, 8, 8), distance
// index 5 (32).
BlockBuilder TModeBlock()
{
    BlockBuilder b;
    // Bits 63-59 read 11110 = 30 and bits 58-56 read 011 = 3, so red overflows at 33. The first
    // colour's red skips bit 58: 10 and 11 join to 1011 = 11. The distance index joins bits 35-34
    // (10) with bit 32 (1) to give 5.
    b.Set(61, 3, 0b111).Set(59, 2, 0b10).Set(58, 1, 0).Set(56, 2, 0b11);
    b.Set(52, 4, 2).Set(48, 4, 3).Set(44, 4, 8).Set(40, 4, 8).Set(36, 4, 8).Set(34, 2, 0b10).Set(33, 1, 1).Set(32, 1, 1);
    return b.Index(1, 0, 1).Index(2, 0, 2).Index(3, 0, 3);
}
} // namespace

TEST(ETCDecoder, IndividualModeAddsEachSubBlockModifier)
{
    BlockBuilder b;
    // Bit 33 clear selects two independent 4-bit colours, widened by 17: red 8 becomes 136 and red
    // 1 becomes 17. Bit 32 clear puts the halves side by side.
    b.Set(60, 4, 8).Set(56, 4, 1).Set(52, 4, 4).Set(48, 4, 3).Set(44, 4, 2).Set(40, 4, 5);
    b.Set(37, 3, 0).Set(34, 3, 7).Set(33, 1, 0).Set(32, 1, 0);
    b.Index(0, 0, 1).Index(3, 3, 3).Index(2, 1, 2);
    // Left half (136, 68, 34) with table 0 (+2, +8); right half (17, 51, 85) with table 7.
    const BlockPixels pixels = DecodeOne(Decoder::kRGB, b);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // Index 0 adds the table's small step and index 1 the large one; 2 and 3 subtract
            // them. Table 7 has steps 47 and 183, so index 2 gives 17 - 47, clamped to 0, then 51
            // - 47 = 4 and 85 - 47 = 38. Index 3 clamps all three channels to 0.
            Pixel expected = x < 2 ? Pixel{138, 70, 36, 255} : Pixel{64, 98, 132, 255};
            if (x == 0 && y == 0)
                expected = {144, 76, 42, 255};
            if (x == 3 && y == 3)
                expected = {0, 0, 0, 255};
            if (x == 2 && y == 1)
                expected = {0, 4, 38, 255};
            EXPECT_EQ(pixels[y * 4 + x], expected) << x << "," << y;
        }
    }
}

TEST(ETCDecoder, DifferentialModeWithoutOverflowDecodesAsETC1)
{
    // With bit 33 set and no overflow the block is plain differential. Blue is already 255, so its
    // modifier is lost to the clamp.
    BlockBuilder b = DifferentialBlock().Set(33, 1, 1);
    // Base colours (165, 82, 255) and (140, 99, 255); index 0 adds 5 and 9.
    const BlockPixels pixels = DecodeOne(Decoder::kRGB, b);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[i], (i / 4 < 2 ? Pixel{170, 87, 255, 255} : Pixel{149, 108, 255, 255})) << i;
}

// Index 0 is the first colour unchanged; 1, 2 and 3 are the second colour plus 32, as it is, and
// minus 32. Pixels whose index isn't set take index 0.
TEST(ETCDecoder, RedOverflowSelectsTMode)
{
    // Paint colours: (187, 34, 51), (136, 136, 136) +- 32.
    ExpectPixels(DecodeOne(Decoder::kRGB, TModeBlock()), {187, 34, 51, 255},
                 {{{1, 0}, {168, 168, 168, 255}}, {{2, 0}, {136, 136, 136, 255}}, {{3, 0}, {104, 104, 104, 255}}});
}

TEST(ETCDecoder, GreenOverflowSelectsHMode)
{
    BlockBuilder b;
    // R 4 + 1 fits; G 31 + 1 overflows.
    b.Set(63, 1, 0).Set(59, 4, 0b0100).Set(56, 3, 0b001).Set(53, 3, 0b111).Set(52, 1, 1).Set(51, 1, 1).Set(50, 1, 0).Set(47, 3, 0b010);
    // Green's delta is bits 50-48, and its lowest bit comes from the 3-bit field at 47. The second
    // colour is 2 in each channel, widened to 34. Distance bits 34 and 32 give 01, and the order
    // of the two colours supplies the lowest bit: 011 = 3.
    b.Set(43, 4, 2).Set(39, 4, 2).Set(35, 4, 2).Set(34, 1, 0).Set(33, 1, 1).Set(32, 1, 1);
    b.Index(0, 1, 1).Index(0, 2, 2).Index(0, 3, 3);
    // Colours (68, 51, 170) and (34, 34, 34); the first orders higher, distance index 3 (16).
    ExpectPixels(DecodeOne(Decoder::kRGB, b), {84, 67, 186, 255},
                 {{{0, 1}, {52, 35, 154, 255}}, {{0, 2}, {50, 50, 50, 255}}, {{0, 3}, {18, 18, 18, 255}}});
}

TEST(ETCDecoder, BlueOverflowSelectsPlanarMode)
{
    BlockBuilder b;
    // Origin (0, 0, 26), horizontal (63, 0, 26), vertical (0, 127, 26); B 31 + 1 overflows.
    b.Set(57, 6, 0).Set(56, 1, 0).Set(49, 6, 0).Set(48, 1, 0).Set(45, 3, 0b111).Set(43, 2, 0b11).Set(42, 1, 0).Set(39, 3, 0b010);
    // Horizontal red is split around the flag in bit 33: five bits at 34 and the last one in bit
    // 32, together 63. The other fields follow without gaps.
    b.Set(34, 5, 0b11111).Set(33, 1, 1).Set(32, 1, 1).Set(25, 7, 0).Set(19, 6, 26).Set(13, 6, 0).Set(6, 7, 127).Set(0, 6, 26);
    const BlockPixels pixels = DecodeOne(Decoder::kRGB, b);
    // Each step adds a quarter of the difference, rounded: (255 * x + 2) >> 2 gives 0, 64, 128 and
    // 191. Blue is 26 in all three colours, so it stays at 26 * 4 + 1 = 105.
    const int ramp[4] = {0, 64, 128, 191};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], (Pixel{ramp[x], ramp[y], 105, 255})) << x << "," << y;
    }
}

// In this format bit 33 is the opaque flag and no longer chooses between individual and
// differential. A block with the bit clear is still read as base plus delta, so an overflow still
// selects T mode.
TEST(ETCDecoder, PunchthroughMarksIndexTwoTransparentWhenNotOpaque)
{
    // Opaque flag clear: index 2 is transparent and index 0 takes no modifier.
    BlockBuilder b = DifferentialBlock().Set(33, 1, 0).Index(1, 1, 2).Index(0, 3, 1);
    // The fill is the top half's base colour, so all eight pixels of the bottom half have to be
    // listed. There (0, 3) has index 1, which keeps its modifier: 140 + 29 = 169 and 99 + 29 =
    // 128. A transparent pixel is zero in all four channels.
    ExpectPixels(DecodeOne(Decoder::kPunchthrough, b), {165, 82, 255, 255},
                 {{{1, 1}, {0, 0, 0, 0}}, {{0, 3}, {169, 128, 255, 255}}, {{1, 3}, {140, 99, 255, 255}},
                  {{2, 3}, {140, 99, 255, 255}}, {{3, 3}, {140, 99, 255, 255}}, {{0, 2}, {140, 99, 255, 255}},
                  {{1, 2}, {140, 99, 255, 255}}, {{2, 2}, {140, 99, 255, 255}}, {{3, 2}, {140, 99, 255, 255}}});

    // Opaque flag set: the same block decodes as the plain differential one.
    const BlockPixels opaque = DecodeOne(Decoder::kPunchthrough, DifferentialBlock().Set(33, 1, 1));
    EXPECT_EQ(opaque, DecodeOne(Decoder::kRGB, DifferentialBlock().Set(33, 1, 1)));

    // T mode without the opaque flag: paint colour 2 becomes transparent.
    ExpectPixels(DecodeOne(Decoder::kPunchthrough, TModeBlock().Set(33, 1, 0)), {187, 34, 51, 255},
                 {{{1, 0}, {168, 168, 168, 255}}, {{2, 0}, {0, 0, 0, 0}}, {{3, 0}, {104, 104, 104, 255}}});
}

TEST(ETCDecoder, EACAlphaScalesTheTableModifier)
{
    BlockBuilder alpha;
    // Alpha is base + modifier * multiplier. Table 0 gives 14 for index 7, -15 for index 3, 2 for
    // index 4 and -3 for index 0, so the values are 100 + 42, 100 - 45, 100 + 6 and 100 - 9.
    alpha.Set(56, 8, 100).Set(52, 4, 3).Set(48, 4, 0).Alpha(0, 0, 7).Alpha(1, 0, 3).Alpha(0, 1, 4);
    const BlockBuilder colour = DifferentialBlock().Set(33, 1, 1);
    const BlockPixels pixels = DecodeOne(Decoder::kRGBA, colour, &alpha);
    const BlockPixels rgb = DecodeOne(Decoder::kRGB, colour);
    for (int i = 0; i < 16; ++i)
    {
        const int expected = i == 0 ? 142 : (i == 1 ? 55 : (i == 4 ? 106 : 91));
        EXPECT_EQ(pixels[i][3], expected) << i;
        // The colour half must decode as it does alone; 255 stands in for alpha because the RGB
        // decoder writes that.
        EXPECT_EQ((Pixel{pixels[i][0], pixels[i][1], pixels[i][2], 255}), rgb[i]) << i;
    }

    // Results clamp to 0-255.
    BlockBuilder bright;
    bright.Set(56, 8, 250).Set(52, 4, 15).Set(48, 4, 0).Alpha(0, 0, 7).Alpha(1, 0, 3);
    // 250 + 14 * 15 = 460 is cut to 255, while 250 - 225 = 25 and 250 - 45 = 205 fit.
    const BlockPixels clamped = DecodeOne(Decoder::kRGBA, colour, &bright);
    EXPECT_EQ(clamped[0][3], 255);
    EXPECT_EQ(clamped[1][3], 25);
    EXPECT_EQ(clamped[2][3], 205);
}

TEST(ETCDecoder, BlocksAreClippedToTheDestination)
{
    // A 6x6 image: 2 x 2 blocks, each a different flat colour.
    uint8_t source[32];
    const int reds[4] = {1, 5, 9, 13};
    for (int i = 0; i < 4; ++i)
    {
        BlockBuilder b;
        // Both halves get the same red with table 0, and index 0 adds 2, so a red of 5 decodes to
        // 5 * 17 + 2 = 87.
        b.Set(60, 4, reds[i]).Set(56, 4, reds[i]).Set(37, 3, 0).Set(34, 3, 0);
        b.WriteTo(source + 8 * i);
    }
    // The 64 extra bytes are a guard. Blocks in the right column and bottom row cover pixels 6 and
    // 7, which lie outside the image and must not be written.
    std::vector<uint8_t> destination(6 * 6 * 4 + 64, 0xEE);
    DecodeETCRGBImage(destination.data(), source, 6, 6, 6, 6);
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            // Blocks are stored row by row, two to a row: pixel (5, 2) lies in block 1 and pixel
            // (0, 4) in block 2.
            const int block = (y / 4) * 2 + x / 4;
            EXPECT_EQ(destination[(y * 6 + x) * 4], reds[block] * 17 + 2) << x << "," << y;
            EXPECT_EQ(destination[(y * 6 + x) * 4 + 3], 255);
        }
    }
    for (size_t i = 6 * 6 * 4; i < destination.size(); ++i)
        ASSERT_EQ(destination[i], 0xEE) << i;

    // Fewer destination rows than the image has: the rows below stay untouched.
    std::vector<uint8_t> shorter(6 * 6 * 4, 0xEE);
    DecodeETCRGBImage(shorter.data(), source, 6, 6, 6, 3);
    // The last row kept, row 2, lies inside the first row of blocks, so a block cut in the middle
    // still writes its upper rows.
    EXPECT_EQ(shorter[(2 * 6 + 5) * 4], 5 * 17 + 2);
    for (size_t i = 3 * 6 * 4; i < shorter.size(); ++i)
        ASSERT_EQ(shorter[i], 0xEE) << i;
}

// EAC R and RG: 11-bit values (base x 8, steps x 8, a zero multiplier stepping by the bare
// modifier) stored as 8 bits; signed blocks read -128 as -127 and store two's-complement bytes.
TEST(ETCDecoder, EACChannelsScaleElevenBitValuesToBytes)
{
    struct Case
    {
        int base, multiplier, index;
        bool signedValues;
        uint8_t stored;
        uint8_t alpha;
    };
    // Unsigned bases get 4 added after the scaling: 10 * 8 + 4 = 84. Bytes come from rescaling the
    // full range, not from dropping three bits: -1016 + 112 = -904, and -904 * 127 / 1023 is about
    // -112, where -904 / 8 would be -113.
    const Case cases[] = {
        {10, 0, 7, false, 12, 255},  // 84 + 14
        {255, 15, 7, false, 255, 255}, // clamped at 2047
        {100, 3, 0, false, 91, 255},   // 804 - 72
        {0x80, 1, 7, true, uint8_t(-112), 127}, // -1016 + 112
        {0x7F, 15, 7, true, 127, 127},          // clamped at 1023
    };
    for (const Case& c : cases)
    {
        for (int channels : {1, 2})
        {
            BlockBuilder block;
            block.Set(56, 8, uint64_t(c.base)).Set(52, 4, uint64_t(c.multiplier)).Set(48, 4, 0);
            for (int i = 0; i < 16; ++i)
                block.Alpha(i % 4, i / 4, c.index);
            // Each channel has its own 8-byte block. Both get the same content, so green must
            // equal red with two channels and be 0 with one.
            std::vector<uint8_t> source(8 * channels);
            for (int channel = 0; channel < channels; ++channel)
                block.WriteTo(source.data() + 8 * channel);
            std::vector<uint8_t> pixels(16 * 4, 0xEE);
            DecodeEACImage(pixels.data(), source.data(), 4, 4, 4, 4, channels, c.signedValues);
            SCOPED_TRACE(testing::Message() << c.base << " " << c.multiplier << " " << channels);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ((std::array<uint8_t, 4>{pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]}),
                          (std::array<uint8_t, 4>{c.stored, channels == 2 ? c.stored : uint8_t(0), 0, c.alpha}))
                    << i;
        }
    }
}
