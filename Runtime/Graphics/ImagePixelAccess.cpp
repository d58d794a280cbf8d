/*
 * Reads and writes pixels in the raw bytes of one mip level, as float or 8-bit colours. Reads
 * divide by format: ETC, ASTC and whole PVRTC levels are first decoded to temporary RGBA bytes by
 * DecompressRegion, while uncompressed formats are read straight through an ImageView.
 * ReadRectangle makes that choice for both rectangle reads, which differ in the two callbacks they
 * pass. Rectangle calls report failure by returning false, single-pixel reads by returning white.
 */
#include "Runtime/Graphics/ImagePixelAccess.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace imagepixelaccess
{
const char* const kReadFormatMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
                                       "RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char* const kWriteFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Formats the rectangle reads accept without decoding. The list differs from the writable one:
// one- and two-channel half and float formats can be written but not read as rectangles, and
// BGRA32 the reverse. GetImagePixel does not consult it.
bool IsDirectReadFormat(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8:
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatRGB565:
        case kTexFormatBGRA32:
        case kTexFormatRGBAHalf:
        case kTexFormatRGBAFloat: return true;
        default: return false;
    }
}

bool IsWritableFormat(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8:
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatRGB565:
        case kTexFormatRHalf:
        case kTexFormatRGHalf:
        case kTexFormatRGBAHalf:
        case kTexFormatRFloat:
        case kTexFormatRGFloat:
        case kTexFormatRGBAFloat: return true;
        default: return false;
    }
}

// The view does not own or copy the bytes, and its rows are as long as the format needs for this
// width. The const is cast away because ImageView takes a mutable pointer; writing through the
// view is valid only when the buffer was mutable to begin with, as in SetImagePixels.
ImageView LevelView(const uint8_t* data, int32_t width, int32_t height, TextureFormat format)
{
    return ImageView(width, height, int32_t(GetRowBytesForFormat(width, format)), format, const_cast<uint8_t*>(data));
}

// Block edge in pixels, used for both width and height. ETC and ETC2 blocks are 4x4.
int32_t BlockFootprint(TextureFormat format)
{
    return IsASTCTextureFormat(format) ? GetASTCBlockFootprint(format) : 4;
}

// Holds just for the formats DecompressRegion decodes block by block: ASTC and ETC2 RGBA8 blocks
// take 16 bytes, the other ETC kinds 8.
uint32_t BlockBytes(TextureFormat format)
{
    return format == kTexFormatETC2_RGBA8 || IsASTCTextureFormat(format) ? 16 : 8;
}

// The bounds message: the last of the four tests that applies.
bool CheckRectangle(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Later tests overwrite earlier messages, and an empty string at the end means that the
    // rectangle fits.
    core::string message;
    if (x < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    // Added in 64 bits, since x = 2147483647 with w = 1 would overflow 32 bits and could pass as
    // in range.
    if (int64_t(x) + w > width)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, w, width);
    if (int64_t(y) + h > height)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, h, height);
    if (message.empty())
        return true;
    ErrorString(message.c_str());
    return false;
}

// Pixels are fetched by level coordinates but stored by their index in the packed rectangle: with
// w = 3, row 1 and column 2 give index 5. Nothing is stored unless the whole region was decoded,
// and the region frees its buffer on either return.
template<class Store>
bool ReadDecodedRectangle(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                          int32_t w, int32_t h, Store store)
{
    DecompressedRegion region;
    if (!DecompressRegion(data, width, height, format, x, y, w, h, region))
        return false;
    for (int32_t row = 0; row < h; ++row)
        for (int32_t column = 0; column < w; ++column)
            store(row * w + column, region.PixelAt(x + column, y + row));
    return true;
}

// Hands each row of the level's rectangle, h rows from (x, y), to step with the level, the row's
// first pixel and the row's index.
template<class Step>
void ForEachRectangleRow(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t h,
                         Step step)
{
    const ImageView level = LevelView(data, width, height, format);
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    // The offset is in bytes and computed in 64 bits: x = 5 in RGB24 starts 15 bytes into the row.
    for (int32_t row = 0; row < h; ++row)
        step(level, level.GetRowPtr(y + row) + int64_t(x) * bytesPerPixel, row);
}

// The rectangle read of both colour kinds: formats decoded on the CPU go through store(index,
// RGBA bytes), formats read directly row by row through readRow(level, first pixel, row).
template<class Store, class ReadRow>
bool ReadRectangle(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                   int32_t h, Store store, ReadRow readRow)
{
    if (!CheckRectangle(width, height, x, y, w, h))
        return false;
    // PVRTC is decodable only as a whole level, so a partial rectangle of it falls through to the
    // unsupported-format error below.
    const bool wholeLevel = x == 0 && y == 0 && w == width && h == height;
    if (IsCPUDecodableRegionFormat(format, wholeLevel))
        return ReadDecodedRectangle(data, width, height, format, x, y, w, h, store);
    if (!IsDirectReadFormat(format))
    {
        ErrorString(kReadFormatMessage);
        return false;
    }
    ForEachRectangleRow(data, width, height, format, x, y, h, readRow);
    return true;
}
} // namespace imagepixelaccess

// The region owns its buffer, which lets DecompressRegion return early after a failed strip
// without freeing. DecompressRegion overwrites the pointer without releasing an earlier buffer, so
// each call needs a fresh region.
DecompressedRegion::~DecompressedRegion()
{
    if (pixels != nullptr)
        VORNA_FREE(kMemTempAlloc, pixels);
}

// PVRTC pixels blend data from neighbouring blocks, so a part of the level cannot be decoded on
// its own as it can with ETC and ASTC.
bool IsCPUDecodableRegionFormat(TextureFormat format, bool wholeLevel)
{
    if (IsPVRTCTextureFormat(format))
        return wholeLevel;
    return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
           format == kTexFormatETC2_RGBA8 || IsASTCTextureFormat(format);
}

bool DecompressRegion(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, DecompressedRegion& region)
{
    using namespace imagepixelaccess;
    // PVRTC decodes the full level whatever rectangle was asked for, as a single strip as high as
    // the level.
    if (IsPVRTCTextureFormat(format))
    {
        region.pixels = static_cast<uint8_t*>(VORNA_MALLOC(kMemTempAlloc, size_t(width) * height * 4));
        region.regionWidth = width;
        region.blockHeight = height;
        return DecompressTextureImage(format, width, height, data, CalculateCompressedImageSize(width, height, format), width,
                                      height, region.pixels);
    }
    if (!IsCPUDecodableRegionFormat(format, false))
        return false;
    const int32_t footprint = BlockFootprint(format);
    // The rectangle is widened to whole blocks. With footprint 4, x = 5 and w = 6, x0 is 4 and the
    // width is (5 + 6 - 4 + 3) / 4 * 4 = 8, so pixels 4 to 11 are decoded to serve 5 to 10. The
    // region can reach past the level's edge when its size is not a multiple of the footprint.
    region.x0 = x / footprint * footprint;
    region.y0 = y / footprint * footprint;
    region.regionWidth = (x + w - region.x0 + footprint - 1) / footprint * footprint;
    const int32_t regionHeight = (y + h - region.y0 + footprint - 1) / footprint * footprint;
    region.blockHeight = footprint;
    region.pixels = static_cast<uint8_t*>(VORNA_MALLOC(kMemTempAlloc, size_t(region.regionWidth) * regionHeight * 4));
    // Blocks in a full row of the level, counting a partly used last one: a width of 6 with
    // 4-pixel blocks has 2.
    const uint32_t rowBlocks = uint32_t((width + footprint - 1) / footprint);
    const uint32_t stripBlocks = uint32_t(region.regionWidth / footprint);
    // One block row is decoded at a time, because the region's blocks are contiguous only within a
    // row; the next row starts rowBlocks further on, not stripBlocks.
    for (int32_t strip = 0; strip < regionHeight / footprint; ++strip)
    {
        const uint32_t blockRow = uint32_t(region.y0 / footprint + strip);
        // For a level 16 pixels wide with 4x4 blocks of 8 bytes, a region at (4, 4) starts at
        // block 1 * 4 + 1 = 5, which is byte 40.
        const uint8_t* source = data + (size_t(blockRow) * rowBlocks + uint32_t(region.x0 / footprint)) * BlockBytes(format);
        uint8_t* destination = region.pixels + size_t(strip) * footprint * region.regionWidth * 4;
        if (!DecompressTextureImage(format, region.regionWidth, footprint, source, stripBlocks * BlockBytes(format),
                                    region.regionWidth, footprint, destination))
            return false;
    }
    return true;
}

// Brings any coordinate into the level, by clamping to the edge or by repeating. For size 4, -1
// becomes 0 clamped and 3 repeated, and 5 becomes 3 clamped and 1 repeated. An empty dimension
// gives 0, which also keeps the modulo from dividing by zero.
int32_t MapPixelCoordinate(int32_t value, int32_t size, bool clamp)
{
    if (clamp)
        return size < 1 ? 0 : std::clamp(value, 0, size - 1);
    if (size == 0)
        return 0;
    // The remainder takes the sign of the value in C++, so negative results are moved up by one
    // size.
    const int32_t wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp, int32_t x,
                         int32_t y)
{
    using namespace imagepixelaccess;
    // Mapping comes first, so the 1x1 region below lies inside a non-empty level without a bounds
    // check.
    x = MapPixelCoordinate(x, width, clamp);
    y = MapPixelCoordinate(y, height, clamp);
    // Asked with wholeLevel false, so PVRTC is not decoded in full for one pixel; it ends in the
    // compressed-format error and white.
    if (IsCPUDecodableRegionFormat(format, false))
    {
        DecompressedRegion region;
        if (!DecompressRegion(data, width, height, format, x, y, 1, 1, region))
            return kWhite;
        const uint8_t* pixel = region.PixelAt(x, y);
        return ColorRGBAf(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
    }
    if (IsAnyCompressedTextureFormat(format))
    {
        ErrorString(kReadFormatMessage);
        return kWhite;
    }
    ColorRGBAf color = kWhite;
    ImageView::ReadPixel(LevelView(data, width, height, format), x, y, color);
    return color;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v)
{
    using namespace imagepixelaccess;
    // There is no half-pixel shift: with width 4, u = 0.5 gives 2.0, which is exactly pixel 2 with
    // no share of pixel 3.
    const float px = u * float(width);
    const float py = v * float(height);
    // Casting truncates toward zero, so negative positions are first lowered by almost one to
    // round down. For -0.25 this gives pixel -1 and a fraction of 0.75, which keeps the blend
    // continuous across zero.
    const int32_t x0 = px >= 0.0f ? int32_t(px) : int32_t(px - 0.99999994f);
    const int32_t y0 = py >= 0.0f ? int32_t(py) : int32_t(py - 0.99999994f);
    const float fx = px - float(x0);
    const float fy = py - float(y0);
    const bool decodable = IsCPUDecodableRegionFormat(format, false);
    if (IsAnyCompressedTextureFormat(format) && !decodable)
    {
        ErrorString(kReadFormatMessage);
        return kWhite;
    }
    ColorRGBAf taps[4];
    // When all four taps lie inside the level, a single 2x2 read decodes the blocks once instead
    // of once per tap. At the edges each tap has to be clamped or repeated separately. Both ways
    // fill the taps in the same order: bit 0 of the index steps x, bit 1 steps y.
    if (decodable && x0 >= 0 && x0 + 1 < width && y0 >= 0 && y0 + 1 < height)
        GetImagePixels(data, width, height, format, x0, y0, 2, 2, taps);
    else
        for (int32_t i = 0; i < 4; ++i)
            taps[i] = GetImagePixel(data, width, height, format, clamp, x0 + (i & 1), y0 + (i >> 1));
    auto mix = [](const ColorRGBAf& a, const ColorRGBAf& b, float t) {
        return ColorRGBAf(a.r * (1.0f - t) + b.r * t, a.g * (1.0f - t) + b.g * t, a.b * (1.0f - t) + b.b * t,
                          a.a * (1.0f - t) + b.a * t);
    };
    // Blends along x within each row, then along y. With fx = 0.25 and fy = 0.5 the tap weights
    // are 0.375, 0.125, 0.375 and 0.125.
    return mix(mix(taps[0], taps[1], fx), mix(taps[2], taps[3], fx), fy);
}

// The output must have room for w * h colours and is filled row by row without gaps; it is left
// untouched when the result is false.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* colors)
{
    return imagepixelaccess::ReadRectangle(
        data, width, height, format, x, y, w, h,
        [colors](int32_t index, const uint8_t* pixel) {
            colors[index] = ColorRGBAf(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
        },
        [format, w, colors](const ImageView&, const uint8_t* first, int32_t row) {
            // The cast relies on ColorRGBAf being four consecutive floats, so a whole row converts
            // in one call.
            ReadPixelsAsFloats(format, first, w, reinterpret_cast<float*>(colors + int64_t(row) * w));
        });
}

bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, ColorRGBA32* colors)
{
    return imagepixelaccess::ReadRectangle(
        data, width, height, format, x, y, w, h,
        [colors](int32_t index, const uint8_t* pixel) { colors[index] = ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]); },
        [format, x, y, w, colors](const ImageView& level, const uint8_t* first, int32_t row) {
            ColorRGBA32* out = colors + int64_t(row) * w;
            // Integer layouts convert a whole row at once. The others go pixel by pixel, and
            // ReadPixel32 takes coordinates in the level, hence x and y are added back instead of
            // using the row pointer.
            if (IsIntegerLayoutFormat(format))
                ReadPixelsAsBytes(format, first, w, reinterpret_cast<uint8_t*>(out));
            else
                for (int32_t column = 0; column < w; ++column)
                    ImageView::ReadPixel32(level, x + column, y + row, out[column]);
        });
}

// Every check runs before the first write, so a false result leaves the level unchanged. The order
// of the checks decides which message is logged when several would apply.
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arrayLength, const ColorRGBAf* colors)
{
    using namespace imagepixelaccess;
    if (IsAnyCompressedTextureFormat(format))
    {
        ErrorString(kWriteFormatMessage);
        return false;
    }
    if (w <= 0 || h <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is taken in 64 bits: 65536 * 65536 would not fit in 32 and could let a short
    // array through.
    if (int64_t(arrayLength) < int64_t(w) * h)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t(x) + w > width || int64_t(y) + h > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!IsWritableFormat(format))
    {
        ErrorString(kWriteFormatMessage);
        return false;
    }
    // Source colours are packed w to a row, while the target rows keep the level's own stride, so
    // pixels outside the rectangle are not addressed.
    ForEachRectangleRow(data, width, height, format, x, y, h, [&](const ImageView&, uint8_t* first, int32_t row) {
        WritePixelsFromFloats(format, reinterpret_cast<const float*>(colors + int64_t(row) * w), w, first);
    });
    return true;
}
