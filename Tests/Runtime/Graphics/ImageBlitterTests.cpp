// The CPU image blitter: every direct converter against the route through ARGB32, the channel
// rules, point and bilinear stepping with their integer weights, the float and half paths (Imath
// rounding in conversions, truncation after scaling), clearing by channel masks, clipped placing
// and flipping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <half.h>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Graphics/ImageRowConverters.h"

namespace
{
constexpr TextureFormat kIntegerFormats[] = {kImageFormatLuminance8, kTexFormatAlpha8, kTexFormatRGB565,     kTexFormatRGB24,
                                             kTexFormatARGB4444,     kTexFormatARGB32, kTexFormatBGR24,      kTexFormatABGR32,
                                             kTexFormatRGBA4444,     kTexFormatBGRA32, kTexFormatRGBA32};

// Pixels of any of the blitter's formats in plain memory.
struct Pixels
{
    // The given bytes fill the front of the buffer and the rest is padded with 0xEE, a marker that
    // later shows which destination bytes a blit left alone. Rows are packed without padding.
    Pixels(int32_t width, int32_t height, TextureFormat format, std::vector<uint8_t> bytes = {})
        : bytes(std::move(bytes)), width(width), height(height), format(format)
    {
        // A format the integer size function answers with 0 is looked up as a float format.
        const int32_t pixel = GetIntegerImagePixelBytes(format) != 0 ? GetIntegerImagePixelBytes(format) : GetFloatImagePixelBytes(format);
        this->bytes.resize(size_t(width * height * pixel), 0xEE);
        rowBytes = width * pixel;
    }
    // The view points into this object's bytes, so it must not outlive the object, and a copy of
    // the object needs a view of its own.
    ImageView View() { return ImageView(width, height, rowBytes, format, bytes.data()); }
    std::vector<int> Ints() const { return std::vector<int>(bytes.begin(), bytes.end()); }

    std::vector<uint8_t> bytes;
    int32_t width, height, rowBytes = 0;
    TextureFormat format;
};

// Lays the values out in memory order, so on a little-endian machine a 16-bit pixel appears low
// byte first, as the expected byte lists assume.
template<class T>
std::vector<uint8_t> BytesOf(std::initializer_list<T> values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Takes the source by value because View is not const, which lets callers pass constant pixels.
// The destination starts as all 0xEE, so whatever the blit skips keeps that value in the result.
Pixels Blitted(Pixels source, int32_t width, int32_t height, TextureFormat format, int32_t mode)
{
    Pixels destination(width, height, format);
    ImageView destinationView = destination.View();
    ImageBlitter::Blit(source.View(), destinationView, mode);
    return destination;
}

uint16_t HalfBits(float value)
{
    return Imath::half(value).bits();
}
} // namespace

TEST(ImageBlitter, EveryDirectConverterGivesWhatTheRouteThroughARGB32Gives)
{
    // The row converters are called directly here, without the blitter around them, so the
    // luminance table is prepared first.
    PrepareLuminanceTable();
    // 256 pixels of every byte value in each byte position.
    std::vector<uint8_t> source(256 * 4);
    // Within one byte position i grows by 4 per pixel, so the value grows by 4 * 37 + 1 = 149.
    // That is odd, so 256 steps modulo 256 meet every byte value once.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t((i * 37 + i / 4) & 0xFF);
    for (TextureFormat from : kIntegerFormats)
        for (TextureFormat to : kIntegerFormats)
        {
            const ImageRowRoutine direct = GetRowConverter(from, to, kImageRowConvert);
            // A null routine means the pair has no direct converter. Pairs with ARGB32 at either
            // end are skipped because they are themselves the legs of the route being compared
            // with.
            if (direct == nullptr || from == kTexFormatARGB32 || to == kTexFormatARGB32)
                continue;
            const int32_t bytes = GetIntegerImagePixelBytes(to);
            // The results are once for the direct converter and twice for the two legs, with hub
            // holding the ARGB32 row between them.
            std::vector<uint8_t> once(256 * size_t(bytes)), hub(256 * 4), twice(256 * size_t(bytes));
            direct(ImageRowJob{once.data(), source.data(), nullptr, 256, 0, 0, 0, 0});
            GetRowConverter(from, kTexFormatARGB32, kImageRowConvert)(ImageRowJob{hub.data(), source.data(), nullptr, 256, 0, 0, 0, 0});
            GetRowConverter(kTexFormatARGB32, to, kImageRowConvert)(ImageRowJob{twice.data(), hub.data(), nullptr, 256, 0, 0, 0, 0});
            EXPECT_EQ(once, twice) << from << " -> " << to;
        }
    // Listed pairs are direct, the others go through ARGB32.
    EXPECT_NE(GetRowConverter(kTexFormatARGB4444, kTexFormatABGR32, kImageRowConvert), nullptr);
    EXPECT_NE(GetRowConverter(kTexFormatRGB565, kTexFormatBGR24, kImageRowConvert), nullptr);
    EXPECT_EQ(GetRowConverter(kTexFormatAlpha8, kTexFormatRGB565, kImageRowConvert), nullptr);
    EXPECT_EQ(GetRowConverter(kTexFormatBGR24, kTexFormatRGB24, kImageRowConvert), nullptr);
    // Both legs must exist for each other format, or a pair without a direct converter would have
    // no route to fall back on.
    for (TextureFormat format : kIntegerFormats)
    {
        if (format == kTexFormatARGB32)
            continue;
        EXPECT_NE(GetRowConverter(format, kTexFormatARGB32, kImageRowConvert), nullptr) << format;
        EXPECT_NE(GetRowConverter(kTexFormatARGB32, format, kImageRowConvert), nullptr) << format;
    }
}

TEST(ImageBlitter, IntegerConversionsKeepTopBitsReplicateBitsAndFillAlpha)
{
    struct Case
    {
        const char* what;
        TextureFormat from;
        std::vector<uint8_t> source;
        TextureFormat to;
        std::vector<int> expected;
    };
    // Packed 16-bit results are listed low byte first. In the 4-bit case 0x1234 holds alpha 1, red
    // 2, green 3 and blue 4, which widen to 17, 34, 51 and 68. In the RGBA4444 case 16, 32 and 48
    // keep their top bits 1, 2 and 3 and alpha becomes 15, giving 0x123F. White comes to luminance
    // 254, not 255, because three whole-number table entries are added.
    const Case cases[] = {
        {"alpha into ARGB32", kTexFormatAlpha8, {77}, kTexFormatARGB32, {77, 0, 0, 0}},
        {"ARGB32 into alpha", kTexFormatARGB32, {9, 200, 100, 50}, kTexFormatAlpha8, {9}},
        // Red 31 widens to 255, green 32 to 130.
        {"RGB565 into RGB24", kTexFormatRGB565, BytesOf<uint16_t>({uint16_t((31 << 11) | (32 << 5))}), kTexFormatRGB24, {255, 130, 0}},
        {"4 bits widen by 17", kTexFormatARGB4444, BytesOf<uint16_t>({0x1234}), kTexFormatRGBA32, {34, 51, 68, 17}},
        {"a missing alpha is full", kTexFormatRGB24, {16, 32, 48}, kTexFormatRGBA4444, {0x3F, 0x12}},
        {"luminance from the table", kTexFormatRGB24, {255, 255, 255}, kImageFormatLuminance8, {76 + 149 + 29}},
        {"luminance into colour", kImageFormatLuminance8, {90}, kTexFormatBGRA32, {90, 90, 90, 255}},
        {"A, B, G, R bytes", kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatABGR32, {4, 3, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Blitted(Pixels(1, 1, c.from, c.source), 1, 1, c.to, kImageBlitConvert).Ints(), c.expected) << c.what;
}

TEST(ImageBlitter, BilinearSteppingAndWeights)
{
    // Start and step are 16.16 fixed point, where 65536 is one source pixel. Shrinking steps by
    // from / to and starts at half a step minus half a pixel: 4 to 1 gives step 4.0 and start 2 -
    // 0.5 = 1.5. Enlarging steps by (from - 1) / (to - 1): 2 to 5 gives 1/4, or 16384.
    struct Step
    {
        int32_t from, to, start, step;
    };
    // 4 to 1 samples once at 1.5; 4 to 2 half a pixel in; enlarging maps the corners.
    for (const Step& s : {Step{4, 1, 98304, 262144}, Step{4, 2, 32768, 131072}, Step{2, 5, 0, 16384}, Step{3, 3, 0, 65536}})
    {
        int32_t start = 0, step = 0;
        GetBilinearStep(s.from, s.to, start, step);
        EXPECT_EQ(start, s.start) << s.from << " -> " << s.to;
        EXPECT_EQ(step, s.step) << s.from << " -> " << s.to;
    }
    struct Case
    {
        const char* what;
        Pixels source;
        int32_t width, height;
        std::vector<int> expected;
    };
    // Shrinking 4 to 2 samples at 0.5 and 2.5, giving (0 + 100) / 2 = 50 and (200 + 240) / 2 =
    // 220. Enlarging 2 to 5 samples at quarters, where 255 * 64 / 256 = 63.75 is cut to 63. Fields
    // of packed pixels are weighted with fewer bits and cut the same way, each field by itself.
    const Case cases[] = {
        {"4 to 1 at 1.5", Pixels(4, 1, kTexFormatAlpha8, {0, 100, 200, 240}), 1, 1, {150}},
        {"4 to 2", Pixels(4, 1, kTexFormatAlpha8, {0, 100, 200, 240}), 2, 1, {50, 220}},
        // 8-bit weights, truncated; the last pixel is its own neighbour.
        {"2 to 5", Pixels(2, 1, kTexFormatAlpha8, {0, 255}), 5, 1, {0, 63, 127, 191, 255}},
        {"rows 2 to 3", Pixels(1, 2, kTexFormatAlpha8, {0, 255}), 1, 3, {0, 127, 255}},
        // 5-bit weights in RGB565: blue 0 and 31 at a quarter give 7.
        {"565 fields", Pixels(2, 1, kTexFormatRGB565, BytesOf<uint16_t>({0, 31})), 5, 1, {0, 0, 7, 0, 15, 0, 23, 0, 31, 0}},
        // 4-bit weights in ARGB4444: 0 and 15 at a quarter give 3.
        {"4444 fields", Pixels(2, 1, kTexFormatARGB4444, BytesOf<uint16_t>({0, 0x000F})), 5, 1, {0, 0, 3, 0, 7, 0, 11, 0, 15, 0}},
    };
    // The destination has the source's format, so only the sampling is tested and no conversion
    // can hide an error in it.
    for (const Case& c : cases)
        EXPECT_EQ(Blitted(c.source, c.width, c.height, c.source.format, kImageBlitBilinear).Ints(), c.expected) << c.what;

    // Between formats the rows are sampled in the working format and converted out.
    EXPECT_EQ(Blitted(Pixels(4, 1, kTexFormatAlpha8, {0, 100, 200, 240}), 2, 1, kTexFormatRGBA32, kImageBlitBilinear).Ints(),
              (std::vector<int>{0, 0, 0, 50, 0, 0, 0, 220}));
    // Same size and format: a plain copy.
    Pixels same(3, 2, kTexFormatABGR32);
    // The 24 bytes run from 0 to 253 without wrapping, so they are all different and a misplaced
    // byte would show.
    for (size_t i = 0; i < same.bytes.size(); ++i)
        same.bytes[i] = uint8_t(i * 11);
    EXPECT_EQ(Blitted(same, 3, 2, kTexFormatABGR32, kImageBlitBilinear).Ints(), same.Ints());
}

TEST(ImageBlitter, PointSamplingStepsInFixedPoint)
{
    // Point sampling starts half a step in and drops the fraction. From 4 to 2 the step is 2, so
    // pixels 1 and 3 are taken, which are 20 and 40.
    const Pixels source(4, 1, kTexFormatAlpha8, {10, 20, 30, 40});
    // The step 4/3 is cut to 87381 in 16.16 and the start is 43690. The second position is then
    // 131071, just below 2.0, so it takes pixel 1 and gives 20, not 30. The third lies at about
    // 3.33 and gives 40.
    EXPECT_EQ(Blitted(source, 3, 1, kTexFormatAlpha8, kImageBlitNearest).Ints(), (std::vector<int>{10, 20, 40}));
    // Step 2/5 in 16.16 puts the middle sample just below 1.
    EXPECT_EQ(Blitted(Pixels(2, 1, kTexFormatAlpha8, {1, 9}), 5, 1, kTexFormatAlpha8, kImageBlitNearest).Ints(),
              (std::vector<int>{1, 1, 1, 9, 9}));
    // Mode 0 converts only the overlapping lower-left pixels.
    EXPECT_EQ(Blitted(Pixels(3, 2, kTexFormatAlpha8, {1, 2, 3, 4, 5, 6}), 2, 3, kTexFormatAlpha8, kImageBlitConvert).Ints(),
              (std::vector<int>{1, 2, 4, 5, 0xEE, 0xEE}));
    // Shrinking into another format samples in the wider image's format.
    EXPECT_EQ(Blitted(source, 2, 1, kTexFormatRGBA32, kImageBlitNearest).Ints(), (std::vector<int>{0, 0, 0, 20, 0, 0, 0, 40}));
}

TEST(ImageBlitter, FloatAndHalfPaths)
{
    // Missing channels become 1.0 in float destinations and 255 in ARGB32.
    Pixels red(1, 1, kTexFormatRFloat, BytesOf<float>({0.25f}));
    // Red is copied as it is and the three channels the source lacks are filled in.
    Pixels wide = Blitted(red, 1, 1, kTexFormatRGBAFloat, kImageBlitConvert);
    EXPECT_EQ(wide.bytes, BytesOf<float>({0.25f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Blitted(red, 1, 1, kTexFormatRGFloat, kImageBlitConvert).bytes, BytesOf<float>({0.25f, 1.0f}));
    // Red comes second in ARGB32: 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(Blitted(red, 1, 1, kTexFormatARGB32, kImageBlitConvert).Ints(), (std::vector<int>{255, 64, 255, 255}));
    // Bytes widen by 1/255; floats clamp and round.
    EXPECT_EQ(Blitted(Pixels(1, 1, kTexFormatARGB32, {255, 0, 51, 255}), 1, 1, kTexFormatRGBAFloat, kImageBlitConvert).bytes,
              BytesOf<float>({0.0f, 51.0f * (1.0f / 255.0f), 255.0f * (1.0f / 255.0f), 255.0f * (1.0f / 255.0f)}));
    // 0.5 gives 127.5 and rounds up to 128, while 2.0 and -1.0 are clamped to 255 and 0 before
    // they become bytes.
    EXPECT_EQ(Blitted(Pixels(1, 1, kTexFormatRGBAFloat, BytesOf<float>({0.5f, 2.0f, -1.0f, 0.25f})), 1, 1, kTexFormatRGBA32, kImageBlitConvert).Ints(),
              (std::vector<int>{128, 255, 0, 64}));
    // Conversions narrow with Imath's rounding; bilinear scaling narrows by truncation: at three
    // quarters between 1 and the next half the scaled value stays 1.
    const float next = 1.0f + 1.0f / 1024.0f;
    // A half has ten fraction bits, so near 1 its steps are 1/1024. The value lies three quarters
    // of a step above 1 and rounds to the next half.
    EXPECT_EQ(Blitted(Pixels(1, 1, kTexFormatRFloat, BytesOf<float>({1.0f + 0.75f / 1024.0f})), 1, 1, kTexFormatRHalf, kImageBlitConvert).bytes,
              BytesOf<uint16_t>({HalfBits(next)}));
    // The samples fall at 0, 1/4, 1/2, 3/4 and 1 between the two halves. Truncation pulls the
    // three in the middle back to 1, so only the last, which needs no narrowing, reaches the next
    // half.
    EXPECT_EQ(Blitted(Pixels(2, 1, kTexFormatRHalf, BytesOf<uint16_t>({HalfBits(1.0f), HalfBits(next)})), 5, 1, kTexFormatRHalf, kImageBlitBilinear)
                  .bytes,
              BytesOf<uint16_t>({HalfBits(1.0f), HalfBits(1.0f), HalfBits(1.0f), HalfBits(1.0f), HalfBits(next)}));
    // The float scaler interpolates also for point filtering, and scales on the float side.
    EXPECT_EQ(Blitted(Pixels(2, 1, kTexFormatRFloat, BytesOf<float>({1.0f, 3.0f})), 3, 1, kTexFormatRFloat, kImageBlitNearest).bytes,
              BytesOf<float>({1.0f, 2.0f, 3.0f}));
    // Red 0 and 255 become 0.0 and 1.0 before they are scaled, so the middle is exactly 0.5.
    // Interpolating the bytes first would have given 127 / 255.
    EXPECT_EQ(Blitted(Pixels(2, 1, kTexFormatARGB32, {255, 0, 0, 0, 255, 255, 0, 0}), 3, 1, kTexFormatRFloat, kImageBlitBilinear).bytes,
              BytesOf<float>({0.0f, 0.5f, 1.0f}));

    // Scaling between two float formats is refused and leaves the destination.
    GraphicsOutputCapture capture;
    // Nine destination pixels of 8 bytes make the 72 marker bytes that must all remain.
    EXPECT_EQ(Blitted(Pixels(2, 1, kTexFormatRGBAFloat), 3, 3, kTexFormatRGBAHalf, kImageBlitBilinear).Ints(), std::vector<int>(72, 0xEE));
    EXPECT_EQ(capture.Logs(), std::vector<std::string>{"Bilinear floating-point blitter is not supported for different pixel formats"});
}

// Packed16 has no converter to RGBA32, so the blit must leave the destination as it was and log
// nothing. Callers can tell only from the pixels that nothing was copied.
TEST(ImageBlitter, FormatsWithoutARouteCopyNothingQuietly)
{
    uint16_t packed[4] = {1, 2, 3, 4};
    Image rgba(2, 2, kTexFormatRGBA32);
    // A known fill makes any written pixel visible in the check after the blit.
    std::memset(rgba.GetImageData(), 0x22, 16);
    GraphicsOutputCapture capture;
    // The row size of 4 bytes is two pixels of 2 bytes each.
    ImageBlitter::Blit(ImageView(2, 2, 4, kTexFormatPacked16, packed), rgba, kImageBlitConvert);
    EXPECT_EQ(rgba.GetImageData()[0], 0x22);
    EXPECT_TRUE(capture.Logs().empty());
    // Into itself it is copied.
    Image copy(2, 2, kTexFormatPacked16);
    ImageBlitter::Blit(ImageView(2, 2, 4, kTexFormatPacked16, packed), copy, kImageBlitNearest);
    EXPECT_EQ(std::memcmp(copy.GetImageData(), packed, 8), 0);
}

TEST(ImageBlitter, ClearSetsTheChosenChannelsByTheirMasks)
{
    struct Case
    {
        const char* what;
        TextureFormat format;
        std::vector<uint8_t> start;
        int32_t channels;
        std::vector<int> expected;
    };
    // The four channel values differ, so a mask that hits the wrong channel gives a wrong byte.
    const ColorRGBA32 color(255, 128, 0, 99);
    // For RGB565, red 255 gives 0xF800 and green 128 gives 32 << 5 = 0x0400, together 0xFC00. For
    // ARGB4444, alpha A stays from 0xA000 while F, 8 and 0 replace the colours, giving 0xAF80.
    // Alpha8 has a single byte, so its result depends on the mask: 99 for alpha, the luminance 151
    // for colour.
    const Case cases[] = {
        {"RGBA32 colour", kTexFormatRGBA32, {1, 2, 3, 4}, kImageClearColor, {255, 128, 0, 4}},
        {"ARGB32 alpha", kTexFormatARGB32, {1, 2, 3, 4}, kImageClearAlpha, {99, 2, 3, 4}},
        {"RGB565 all", kTexFormatRGB565, {0, 0}, kImageClearAll, {0x00, 0xF8 | 0x04}},
        {"ARGB4444 colour keeps alpha", kTexFormatARGB4444, BytesOf<uint16_t>({0xA000}), kImageClearColor, {0x80, 0xAF}},
        // One byte for every colour channel: the colour's luminance (76 + 75 + 0).
        {"luminance colour", kImageFormatLuminance8, {7}, kImageClearColor, {151}},
        {"alpha8 alpha", kTexFormatAlpha8, {7}, kImageClearAlpha, {99}},
        {"alpha8 colour", kTexFormatAlpha8, {7}, kImageClearColor, {151}},
    };
    for (const Case& c : cases)
    {
        Pixels pixels(1, 1, c.format, c.start);
        ImageView view = pixels.View();
        ImageBlitter::Clear(view, color, c.channels);
        EXPECT_EQ(pixels.Ints(), c.expected) << c.what;
    }
    Pixels half(1, 1, kTexFormatRGBAHalf);
    ImageView view = half.View();
    GraphicsOutputCapture capture;
    // Float formats are refused with a log message, and the 8 bytes of the one RGBAHalf pixel keep
    // their marker.
    ImageView::ClearImage(view, color, kImageClearAll);
    EXPECT_EQ(capture.Logs(), std::vector<std::string>{"Clearing float images not supported in player"});
    EXPECT_EQ(half.Ints(), std::vector<int>(8, 0xEE));
}

TEST(ImageBlitter, PlacingClipsAndFlippingKeepsTheMiddleRow)
{
    Pixels source(2, 2, kTexFormatAlpha8, {1, 2, 3, 4});
    struct Case
    {
        int32_t x, y;
        std::vector<int> expected;
    };
    // The first two offsets put the 2 by 2 source wholly outside the 3 by 3 destination. At (2, 1)
    // only source column 0 fits, so 1 and 3 land at indices 5 and 8. At (-1, 0) only column 1 is
    // left, so 2 and 4 land at indices 0 and 3.
    for (const Case& c : {Case{5, 0, std::vector<int>(9, 0xEE)}, Case{-2, -2, std::vector<int>(9, 0xEE)},
                          Case{2, 1, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 1, 0xEE, 0xEE, 3}}, Case{-1, 0, {2, 0xEE, 0xEE, 4, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}}})
    {
        Pixels destination(3, 3, kTexFormatAlpha8);
        ImageView to = destination.View();
        ImageBlitter::CopyRegion(source.View(), to, c.x, c.y);
        EXPECT_EQ(destination.Ints(), c.expected) << c.x << ", " << c.y;
    }
    // With three rows the outer two change places and the middle one has no partner. Two different
    // pixels per row also show that their order within the row is kept.
    Pixels odd(2, 3, kTexFormatRGB565, BytesOf<uint16_t>({1, 2, 3, 4, 5, 6}));
    ImageView view = odd.View();
    ImageBlitter::FlipY(view);
    EXPECT_EQ(odd.bytes, BytesOf<uint16_t>({5, 6, 3, 4, 1, 2}));
}

TEST(ImageBlitter, BlitImageNeedsPixelsOnBothSidesAndAKnownMode)
{
    // Source and destination differ, so a call that should do nothing but copied would change the
    // 7s.
    Pixels source(2, 1, kTexFormatAlpha8, {1, 2});
    Pixels destination(2, 1, kTexFormatAlpha8, {7, 7});
    // A default view has no pixels. It is tried as the source and then as the destination.
    ImageView none;
    ImageView to = destination.View();
    ImageView::BlitImage(to, none, kImageBlitConvert);
    ImageView::BlitImage(none, source.View(), kImageBlitConvert);
    // Mode 4 is not a known mode and must leave the destination unchanged.
    ImageView::BlitImage(to, source.View(), 4);
    EXPECT_EQ(destination.Ints(), (std::vector<int>{7, 7}));
    // The same two views do copy with a known mode, which shows that the calls before failed for
    // the reasons tested and not because of the views.
    ImageView::BlitImage(to, source.View(), kImageBlitBilinear);
    EXPECT_EQ(destination.Ints(), (std::vector<int>{1, 2}));
}
