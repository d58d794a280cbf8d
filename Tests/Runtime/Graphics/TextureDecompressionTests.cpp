/*
 * Decodes small hand-made compressed images to RGBA bytes and checks which formats count as
 * unsupported, what is warned about them and what is refused. Support is read from the capability
 * record of a recording device that the fixture installs for each test, so a test can switch a
 * format on or off. Destinations are usually filled with 0xEE beforehand, which shows both that a
 * refusal wrote nothing and that a decode stayed inside its image. Two entry points,
 * DecompressTextureImage and DecompressTextureForCPU, take the same facts in a different argument
 * order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/UnsupportedTextureFormats.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// The formats the device samples come from its capability record: a test device of its own.
class TextureDecompression : public testing::Test
{
protected:
    // The previous device is remembered and reinstalled in TearDown, because m_Device is destroyed
    // with the fixture and must not stay installed.
    void SetUp() override
    {
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
    }
    void TearDown() override { InstallGfxDevice(m_Previous); }
    void SetTextureFormatSupportedByDevice(TextureFormat format, bool supported)
    {
        // Ids outside the capability table are ignored, since writing them would run past the
        // array. One test passes 1000 and relies on this.
        if (format >= 0 && format < kCapsTextureFormatCount)
            m_Device.MutableCaps().textureFormatSupported[format] = supported;
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
};

// An ASTC void-extent block: one constant colour, 16-bit channels with the byte repeated.
void WriteConstantASTCBlock(uint8_t* block, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // The header marks the block as one constant colour with no extent given. The channels follow
    // as four 16-bit values in the order r, g, b, a. Doubling the byte, for example 0x20 to
    // 0x2020, makes each decode back to exactly that byte.
    const uint8_t header[8] = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(block, header, 8);
    const uint8_t channels[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c)
        block[8 + 2 * c] = block[9 + 2 * c] = channels[c];
}

struct Colour
{
    uint8_t r, g, b, a;
};
} // namespace

TEST_F(TextureDecompression, UnsupportedMeansCompressedAndNotSampledByTheDevice)
{
    // By default formats 0-21 are supported, so DXT counts as sampled and ETC does not.
    EXPECT_FALSE(IsUnsupportedCompressedTextureFormat(kTexFormatDXT1));
    EXPECT_TRUE(IsUnsupportedCompressedTextureFormat(kTexFormatETC_RGB4));
    EXPECT_TRUE(IsUnsupportedCompressedTextureFormat(kTexFormatASTC_RGBA_8x8));
    // The answer follows the device's record at the time of the call, so switching a format
    // changes it both ways.
    SetTextureFormatSupportedByDevice(kTexFormatETC_RGB4, true);
    EXPECT_FALSE(IsUnsupportedCompressedTextureFormat(kTexFormatETC_RGB4));
    SetTextureFormatSupportedByDevice(kTexFormatDXT1, false);
    EXPECT_TRUE(IsUnsupportedCompressedTextureFormat(kTexFormatDXT1));
    // Uncompressed ids never count, supported or not; nor do 60 and 61.
    for (TextureFormat format : std::initializer_list<TextureFormat>{kTexFormatRGBA32, kTexFormatRGBFloat, kTexFormatETC_RGB4_Min8, kTexFormatETC_RGBA8_Min8, TextureFormat(0), TextureFormat(1000)})
    {
        SetTextureFormatSupportedByDevice(format, false);
        EXPECT_FALSE(IsUnsupportedCompressedTextureFormat(format)) << format;
    }
}

// The warning goes to the console and not to the log. Each case has a capture of its own, so
// exactly one line is expected each time. An id outside the named families gets the general text
// with its number.
TEST_F(TextureDecompression, WarningNamesTheFormatFamily)
{
    const struct
    {
        TextureFormat format;
        const char* line;
    } cases[] = {
        {kTexFormatDXT3, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA2, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatATC_RGBA8, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {kTexFormatEAC_RG_SIGNED, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGBA1, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {kTexFormatASTC_RGB_10x10, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {kTexFormatCrunch29, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4_Min8, "WARNING: Compressed texture format (60) is not supported, decompressing texture\n"},
    };
    for (const auto& c : cases)
    {
        GraphicsOutputCapture capture;
        WarnUnsupportedCompressedFormat(c.format);
        ASSERT_EQ(capture.Console().size(), 1u) << c.format;
        EXPECT_EQ(capture.Console()[0], c.line);
        EXPECT_TRUE(capture.Logs().empty());
    }
}

TEST_F(TextureDecompression, FormatsNotDecodedHereAnswerFalseAndLeaveTheDestination)
{
    // 1024 bytes is 8 x 8 pixels at 16 bytes each, so the source is large enough for an
    // uncompressed image of the widest format and the refusals come from the format, not the
    // length.
    std::vector<uint8_t> source(1024, 0x5A);
    for (TextureFormat format : {0, 1, 4, 10, 11, 12, 21, 22, 28, 29, 35, 36, 37, 40, 41, 42, 43, 44, 60, 61, 62, 1000})
    {
        std::vector<uint8_t> destination(8 * 8 * 4, 0xEE);
        EXPECT_FALSE(DecompressTextureImage(format, 8, 8, source.data(), 1024, 8, 8, destination.data())) << format;
        EXPECT_FALSE(DecompressTextureForCPU(source.data(), 1024, format, 8, 8, destination.data(), 8, 8)) << format;
        EXPECT_EQ(destination, std::vector<uint8_t>(8 * 8 * 4, 0xEE)) << format;
    }
    // Empty images of decoded formats succeed without writing (PVRTC with no rows, too).
    std::vector<uint8_t> destination(16, 0xEE);
    // A source length of 0 is accepted here because an image with no rows or no columns needs no
    // data.
    EXPECT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 4, 0, source.data(), 0, 4, 1, destination.data()));
    EXPECT_TRUE(DecompressTextureImage(kTexFormatETC2_RGBA8, 0, 4, source.data(), 0, 4, 1, destination.data()));
    EXPECT_EQ(destination, std::vector<uint8_t>(16, 0xEE));
}

// The needed size is an exact limit: one byte less is refused and that many is enough. PVRTC at 4
// x 4, for example, is stored as at least 8 x 8 pixels of 4 bits, which is 32 bytes.
TEST_F(TextureDecompression, ShortSourcesAreRefusedWithoutWriting)
{
    const struct
    {
        TextureFormat format;
        int32_t width, height;
        uint32_t needed;
    } cases[] = {
        {kTexFormatPVRTC_RGB4, 4, 4, 32},
        {kTexFormatPVRTC_RGBA2, 16, 8, 32},
        // Sides that are not powers of two read the words of the power-of-two grid around them:
        // more than the 72 bytes of the image size rule (reading past those was a fuzzer's find).
        {kTexFormatPVRTC_RGBA4, 12, 12, 128},
        {kTexFormatETC_RGB4, 8, 8, 32},
        // 6x6 reads four whole blocks, more than the image size rule's 18 bytes.
        {kTexFormatETC2_RGB, 6, 6, 32},
        {kTexFormatETC2_RGBA8, 6, 6, 64},
        {kTexFormatASTC_RGBA_6x6, 10, 10, 64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(GetDecompressionSourceSize(c.format, c.width, c.height), c.needed);
        std::vector<uint8_t> source(c.needed, 0);
        // The ASTC case needs well-formed blocks to decode to a colour; the other formats take the
        // same bytes as ordinary block data. Every needed size is a multiple of 16, so the blocks
        // fill the source.
        for (size_t i = 0; i + 16 <= source.size(); i += 16)
            WriteConstantASTCBlock(&source[i], 1, 2, 3, 4);
        const size_t bytes = static_cast<size_t>(c.width) * c.height * 4;
        std::vector<uint8_t> destination(bytes, 0xEE);
        // The short call has to come first: the same destination must still be all 0xEE after it
        // and must have changed after the full one.
        EXPECT_FALSE(DecompressTextureImage(c.format, c.width, c.height, source.data(), c.needed - 1, c.width, c.height, destination.data()));
        EXPECT_EQ(destination, std::vector<uint8_t>(bytes, 0xEE));
        EXPECT_TRUE(DecompressTextureForCPU(source.data(), c.needed, c.format, c.width, c.height, destination.data(), c.width, c.height));
        EXPECT_NE(destination, std::vector<uint8_t>(bytes, 0xEE));
    }
}

TEST_F(TextureDecompression, DispatchesETCAndPVRTCToTheirDecoders)
{
    // An ETC1 individual block of one colour (R 4 -> 68, G 8 -> 136, B 12 -> 204, +2 each).
    const uint8_t etc[8] = {0x44, 0x88, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (TextureFormat format : {kTexFormatETC_RGB4, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1})
    {
        uint8_t out[64];
        ASSERT_TRUE(DecompressTextureImage(format, 4, 4, etc, sizeof(etc), 4, 4, out)) << format;
        // Punch-through reads bit 33 (clear here) as "not opaque": still differential, all index 0.
        if (format != kTexFormatETC2_RGBA1)
        {
            // Index 0 of the first modifier table adds 2 to each base colour, so 68 becomes 70,
            // and a format without alpha decodes as opaque.
            EXPECT_EQ(out[0], 70);
            EXPECT_EQ(out[1], 138);
            EXPECT_EQ(out[2], 206);
            EXPECT_EQ(out[3], 255);
        }
    }
    // PVRTC: an opaque white colour A everywhere.
    std::vector<uint8_t> pvrtc(32, 0);
    // Each 8-byte PVRTC word holds its modulation bits first and its colours after them. Zero
    // modulation selects colour A everywhere, so colour B, left at zero, never shows. A 4 x 4
    // image still needs four words, because the smallest grid is 8 x 8.
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t colour = 0x8000u | 0x7FFEu;
        std::memcpy(&pvrtc[8 * i + 4], &colour, 4);
    }
    uint8_t out[64];
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGBA4, 4, 4, pvrtc.data(), 32, 4, 4, out));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[i], 255) << i;
}

TEST_F(TextureDecompression, ASTCDecodesWholeImagesAtTheDestinationPitch)
{
    // A 10x10 image of 6x6 blocks: 2 x 2 blocks of constant colours.
    const Colour colours[4] = {{16, 32, 48, 255}, {64, 80, 96, 128}, {112, 128, 144, 0}, {192, 208, 224, 240}};
    uint8_t source[64];
    for (int i = 0; i < 4; ++i)
        WriteConstantASTCBlock(source + 16 * i, colours[i].r, colours[i].g, colours[i].b, colours[i].a);
    // Rows of 12 pixels, 11 of them: the two extra columns and the extra row stay untouched.
    std::vector<uint8_t> destination(12 * 11 * 4, 0xEE);
    // The last two sizes describe the destination, and its width sets the distance between rows:
    // 12 pixels, or 48 bytes.
    ASSERT_TRUE(DecompressTextureImage(kTexFormatASTC_RGBA_6x6, 10, 10, source, sizeof(source), 12, 11, destination.data()));
    for (int y = 0; y < 11; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            const uint8_t* p = &destination[(y * 12 + x) * 4];
            if (x >= 10 || y >= 10)
            {
                ASSERT_EQ(p[0] & p[1] & p[2] & p[3], 0xEE) << x << "," << y;
                continue;
            }
            // Finds the block a pixel belongs to: x 7, y 3 gives 0 * 2 + 1, the second colour.
            // Blocks at the right and bottom edges are cut to 4 pixels.
            const Colour& c = colours[(y / 6) * 2 + x / 6];
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{c.r, c.g, c.b, c.a})) << x << "," << y;
        }
    }
}

// Both threads decode the same read-only source into buffers of their own, so a decoder that
// shared working state between calls could mix up their results.
TEST_F(TextureDecompression, ASTCDecodesOnSeveralThreadsAtOnce)
{
    uint8_t source[16 * 9];
    // Blue rises with the block number, so the first pixel must read 30 and the last, in block 8,
    // must read 38.
    for (int i = 0; i < 9; ++i)
        WriteConstantASTCBlock(source + 16 * i, 10, 20, static_cast<uint8_t>(30 + i), 255);
    // Each thread writes only its own element, and the results are read after both joins, so no
    // lock is needed. Once false, an element stays false.
    bool ok[2] = {true, true};
    auto decode = [&](int thread) {
        std::vector<uint8_t> out(12 * 12 * 4);
        for (int round = 0; round < 50; ++round)
        {
            ok[thread] = ok[thread] && DecompressTextureImage(kTexFormatASTC_RGB_4x4, 12, 12, source, sizeof(source), 12, 12, out.data());
            ok[thread] = ok[thread] && out[(11 * 12 + 11) * 4 + 2] == 38 && out[2] == 30;
        }
    };
    std::thread first(decode, 0), second(decode, 1);
    first.join();
    second.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
}
