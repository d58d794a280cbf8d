/*
 * Checks who owns pixel memory and how views and images lay it out. An ImageView describes
 * borrowed memory by size, row bytes and format, while an Image owns an aligned buffer with
 * trailing bytes behind the pixels. The tests follow that buffer through moves, copies,
 * reformatting and reinitialising by comparing pointers and marker bytes. The rest covers
 * operations on a rectangle of pixels: clipping, edge extension, flipping, clearing and pasting.
 * Pointers kept from before a call are only compared with the new ones, to tell a reused buffer
 * from a replaced one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Image.h"

namespace
{
// Numbers the pixel bytes consecutively across rows, starting at first and wrapping past 255. Row
// padding is neither counted nor written, so the byte at offset i of row y is first + y * bytes +
// i.
void FillBytes(ImageView& image, uint8_t first)
{
    const int32_t bytes = image.GetWidth() * GetBytesPerPixel(image.GetFormat());
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (int32_t i = 0; i < bytes; ++i)
            image.GetRowPtr(y)[i] = static_cast<uint8_t>(first + y * bytes + i);
    }
}
} // namespace

TEST(ImageView, KeepsDataOnlyForFormatsAnImageMayHold)
{
    uint8_t pixels[64] = {};
    // Block-compressed formats are among those refused: they have no bytes for a single pixel.
    // HasData is false even though a valid pointer was passed.
    for (TextureFormat format : std::initializer_list<TextureFormat>{kTexFormatR16, kTexFormatDXT1, kTexFormatReserved22, kTexFormatETC2_RGBA8, TextureFormat(0), TextureFormat(24)})
        EXPECT_FALSE(ImageView(2, 2, 8, format, pixels).HasData()) << format;
    // Being storable does not mean being readable: Packed16 is accepted here although ReadPixel
    // and SetPixel have no rule for it.
    for (TextureFormat format : {kTexFormatRGBFloat, kTexFormatABGR32, kTexFormatPacked16, kTexFormatAlpha8, kTexFormatRGBAHalf})
        EXPECT_EQ(ImageView(2, 2, 8, format, pixels).GetImageData(), pixels) << format;
    // An empty or negative side, or a null pointer, also leaves the view without data.
    EXPECT_FALSE(ImageView(0, 2, 8, kTexFormatRGBA32, pixels).HasData());
    EXPECT_FALSE(ImageView(2, -1, 8, kTexFormatRGBA32, pixels).HasData());
    EXPECT_FALSE(ImageView(2, 2, 8, kTexFormatRGBA32, nullptr).HasData());
}

TEST(Image, AllocatesPixelsAndZeroedTrailingBytes)
{
    const Image empty(0, 4, kTexFormatRGBA32);
    EXPECT_FALSE(empty.HasData());
    EXPECT_EQ(empty.GetRowBytes(), 0);

    const Image compressed(8, 8, kTexFormatDXT5);
    EXPECT_FALSE(compressed.HasData());

    const Image image(3, 1, kTexFormatRGB24);
    ASSERT_TRUE(image.HasData());
    // Rows of a new image are packed, 3 pixels x 3 bytes, with no rounding up to the alignment of
    // the buffer.
    EXPECT_EQ(image.GetRowBytes(), 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    // Reads 16 bytes past the 9 pixel bytes, which stays inside the buffer only while at least
    // that many trailing bytes are allocated.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image.GetImageData()[9 + i], 0) << i;
}

TEST(Image, MovesHandOverAndCopiesConvert)
{
    Image image(2, 2, kTexFormatRGBA32);
    FillBytes(image, 1);
    // Taken before the move, since the source gives up its buffer.
    uint8_t* const data = image.GetImageData();
    Image moved(std::move(image));
    EXPECT_EQ(moved.GetImageData(), data);
    EXPECT_FALSE(image.HasData());

    const Image copy(moved);
    ASSERT_TRUE(copy.HasData());
    // A copy needs a buffer of its own; sharing one would leave two owners.
    EXPECT_NE(copy.GetImageData(), data);
    EXPECT_EQ(std::memcmp(copy.GetImageData(), data, 16), 0);
}

TEST(ImageView, ClipRectClampsToTheImage)
{
    Image image(64, 64, kTexFormatRGBA32);
    // A negative origin moves to 0 without shortening the size, so x = -5 with width 10 still
    // gives 10 columns. A start past the edge is clamped to 64 and leaves width 0, while the other
    // side keeps its value.
    const struct
    {
        int32_t x, y, w, h;
        int32_t expectedX, expectedY, expectedW, expectedH;
    } cases[] = {
        {-5, 0, 10, 10, 0, 0, 10, 10}, {60, 60, 10, 10, 60, 60, 4, 4}, {10, 20, 5, 6, 10, 20, 5, 6},
        {70, 0, 5, 5, 64, 0, 0, 5},    {0, 0, -3, 4, 0, 0, 0, 4},      {-100, -100, 500, 500, 0, 0, 64, 64},
    };
    for (const auto& c : cases)
    {
        const ImageView clipped = image.ClipRect(c.x, c.y, c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        EXPECT_EQ(clipped.GetWidth(), c.expectedW);
        EXPECT_EQ(clipped.GetHeight(), c.expectedH);
        // The clipped view keeps the row bytes of the whole image, 64 x 4, because its rows are
        // still that far apart in memory.
        EXPECT_EQ(clipped.GetRowBytes(), 256);
        EXPECT_EQ(clipped.GetFormat(), kTexFormatRGBA32);
        // The start is offset by whole rows and pixels: for (60, 60) that is 256 * 60 + 4 * 60 =
        // 15600 bytes. An empty rectangle has no data pointer at all.
        if (c.expectedW > 0 && c.expectedH > 0)
            EXPECT_EQ(clipped.GetImageData(), image.GetImageData() + 256 * c.expectedY + 4 * c.expectedX);
        else
            EXPECT_FALSE(clipped.HasData());
    }
    // Clipping a view without data gives an empty view that still reports its format.
    const ImageView none = ImageView(4, 4, 16, kTexFormatDXT1, nullptr).ClipRect(0, 0, 2, 2);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetRowBytes(), 0);
    EXPECT_EQ(none.GetFormat(), kTexFormatDXT1);
}

TEST(Image, ReformatKeepsTheBufferWhileItIsLargeEnough)
{
    // Every byte of the old buffer, its trailing bytes too, is marked: a fresh buffer has zero
    // trailing bytes again.
    auto markedImage = [] {
        Image image(4, 4, kTexFormatRGBA32);
        std::memset(image.GetImageData(), 0xFF, 64 + GetImageTrailingBytes());
        return image;
    };
    Image image = markedImage();
    uint8_t* const data = image.GetImageData();
    // 4 x 16 + 4 = 68 bytes then; 8 x 8 + 1 = 65 now.
    image.ReformatFrom(8, 8, kTexFormatAlpha8, false);
    EXPECT_EQ(image.GetImageData(), data);
    // The marker proves reuse better than the pointer does, since an allocator may hand out the
    // same address again.
    EXPECT_EQ(image.GetImageData()[64], 0xFF);
    EXPECT_EQ(image.GetRowBytes(), 8);
    EXPECT_EQ(image.GetWidth(), 8);

    Image exact = markedImage();
    // With the last argument true, a larger buffer is not good enough: 68 bytes are not 65, so a
    // new one is allocated.
    exact.ReformatFrom(8, 8, kTexFormatAlpha8, true);
    ASSERT_TRUE(exact.HasData());
    for (uint32_t i = 0; i < GetImageTrailingBytes(); ++i)
        EXPECT_EQ(exact.GetImageData()[64 + i], 0) << i;
    // The same layout size keeps it even when exact.
    uint8_t* const again = exact.GetImageData();
    // Marks the first trailing byte again so that a reallocation would show as a zero.
    exact.GetImageData()[64] = 0xFF;
    exact.ReformatFrom(8, 8, kTexFormatAlpha8, true);
    EXPECT_EQ(exact.GetImageData(), again);
    EXPECT_EQ(exact.GetImageData()[64], 0xFF);

    // An image without a buffer gets one; a format that cannot hold pixels loses it.
    Image none(0, 0, kTexFormatRGBA32);
    none.ReformatFrom(1, 1, kTexFormatAlpha8, false);
    EXPECT_TRUE(none.HasData());
    none.ReformatFrom(1, 1, kTexFormatR16, false);
    EXPECT_FALSE(none.HasData());
}

TEST(Image, CopyFromAndReinitCarryThePixels)
{
    Image source(3, 2, kTexFormatRGB24);
    FillBytes(source, 10);
    Image target(1, 1, kTexFormatAlpha8);
    // The target takes on the size and format of the source, so no conversion happens and the
    // bytes must match.
    target.CopyFrom(source, false);
    ASSERT_EQ(target.GetFormat(), kTexFormatRGB24);
    ASSERT_EQ(target.GetWidth(), 3);
    EXPECT_EQ(std::memcmp(target.GetImageData(), source.GetImageData(), 18), 0);

    // A view into the image itself survives the reallocation.
    const ImageView part = target.ClipRect(1, 1, 2, 1);
    // The source view points into the buffer that is about to be replaced, so its pixels have to
    // be copied before the old memory is released.
    target.CopyFrom(part, true);
    ASSERT_EQ(target.GetWidth(), 2);
    ASSERT_EQ(target.GetHeight(), 1);
    // Row 1 starts 9 bytes in and pixel 1 another 3, so the first byte is 10 + 9 + 3 = 22.
    EXPECT_EQ(target.GetImageData()[0], 10 + 9 + 3);

    Image reinit(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(reinit.GetImageData(), pixels, 8);
    uint8_t* const before = reinit.GetImageData();
    // Nothing differs, so the buffer and its pixels stay as they are.
    reinit.ReinitIfChanged(2, 1, kTexFormatRGBA32, kImageBlitConvert);
    EXPECT_EQ(reinit.GetImageData(), before);
    reinit.Reinit(2, 1, kTexFormatARGB32, kImageBlitConvert);
    const uint8_t argb[8] = {4, 1, 2, 3, 8, 5, 6, 7};
    EXPECT_EQ(std::memcmp(reinit.GetImageData(), argb, 8), 0);
    reinit.ReinitIfChanged(4, 2, kTexFormatARGB32, kImageBlitNearest);
    // Row 1, pixel 3 of the enlarged image: byte 28 is the alpha of the second source pixel, 8.
    EXPECT_EQ(reinit.GetImageData()[4 * 4 + 4 * 3], 8);
}

TEST(ImageView, ExtendEdgesRepeatsTheValidRectangle)
{
    Image image(4, 3, kTexFormatAlpha8);
    std::memset(image.GetImageData(), 0, 12);
    // Valid 2x2: row 0 = 1 2, row 1 = 3 4.
    image.GetRowPtr(0)[0] = 1;
    image.GetRowPtr(0)[1] = 2;
    image.GetRowPtr(1)[0] = 3;
    image.GetRowPtr(1)[1] = 4;
    // Columns are extended to the right and the last valid row downward, so the corner outside
    // both repeats the pixel holding 4.
    ImageView::ExtendEdges(image, 2, 2);
    const uint8_t expected[12] = {1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4};
    EXPECT_EQ(std::memcmp(image.GetImageData(), expected, 12), 0);
    // No valid pixel: nothing to repeat.
    ImageView::ExtendEdges(image, 0, 3);
    EXPECT_EQ(std::memcmp(image.GetImageData(), expected, 12), 0);
}

TEST(ImageView, FlipPasteAndClear)
{
    // Rows padded to 8 bytes: the padding is not moved.
    uint8_t pixels[24] = {1, 2, 3, 0, 0, 0, 0, 90, 4, 5, 6, 0, 0, 0, 0, 91, 7, 8, 9, 0, 0, 0, 0, 92};
    // The last byte of the padding differs per row, 90 to 92, so a flip that swapped whole 8-byte
    // rows would be noticed.
    ImageView view(3, 3, 8, kTexFormatAlpha8, pixels);
    ImageView::FlipImageY(view);
    const uint8_t flipped[24] = {7, 8, 9, 0, 0, 0, 0, 90, 4, 5, 6, 0, 0, 0, 0, 91, 1, 2, 3, 0, 0, 0, 0, 92};
    EXPECT_EQ(std::memcmp(pixels, flipped, 24), 0);

    Image target(4, 4, kTexFormatRGBA32);
    ImageView::ClearImage(target, ColorRGBA32(9, 9, 9, 9), kImageClearAll);
    Image patch(3, 3, kTexFormatAlpha8);
    std::memset(patch.GetImageData(), 200, 9);
    // Column -1 and the third patch row fall outside the target, which leaves a 2x2 block at
    // columns 0 to 1 and rows 2 to 3.
    ImageView::PasteImage(target, -1, 2, patch);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = target.GetRowPtr(y) + 4 * x;
            const bool pasted = x < 2 && y >= 2;
            EXPECT_EQ(p[3], pasted ? 200 : 9) << x << "," << y;
            // An alpha image pastes black colour under its alpha.
            EXPECT_EQ(p[0], pasted ? 0 : 9) << x << "," << y;
        }
    }
}
