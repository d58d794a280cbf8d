/*
 * Answers questions about texture formats from constant tables: a byte-per-pixel array indexed by
 * id, 64-bit masks holding one bit per id, and one channel record per uncompressed layout.
 * Predicates are single mask tests, so a new id must be entered in each mask and table that
 * applies to it. Byte sizes build on one another: a full mip chain sums its levels, and each level
 * is sized by CalculateCompressedImageSize, which falls back to row bytes times height. Nothing
 * here keeps mutable state, so calls may come in any order.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace texformat
{
// Indexed by format id. A zero means the id has no whole-byte pixel size, as with the
// block-compressed ids, and row sizes derived from it are then zero too.
constexpr int32_t kBytesPerPixel[kTexFormatTableCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 4, 2, 4, 8, 4, 8, 16, 2, 0, 12, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

constexpr uint64_t Bit(int32_t id) { return uint64_t(1) << id; }
// Sets bits first to last, both included: Range(10, 12) is 0x1FFF with the low ten bits cleared,
// 0x1C00. Shifting 2 by last, instead of 1 by last + 1, stays defined for last = 63.
constexpr uint64_t Range(int32_t first, int32_t last) { return ((uint64_t(2) << last) - 1) & ~(Bit(first) - 1); }

constexpr uint64_t kValidMask = Range(1, 22) | Range(30, 36) | Range(41, 61);
constexpr uint64_t kBlock4Mask = Range(10, 12) | Range(28, 29) | Range(34, 36) | Range(41, 47);
constexpr uint64_t kMinimum4Mask = Range(10, 12) | Range(34, 36) | Range(41, 47);
constexpr uint64_t kMinimum8Mask = Range(32, 33) | Range(60, 61);
constexpr uint64_t kAlphaMask = Bit(1) | Bit(2) | Bit(4) | Bit(5) | Bit(6) | Bit(9) | Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(17) |
                                Bit(20) | Bit(31) | Bit(33) | Bit(36) | Bit(46) | Bit(47) | Range(54, 59) | Bit(61);
constexpr uint64_t kHalfMask = Range(15, 17);
constexpr uint64_t kFloatMask = Bit(6) | Range(18, 20) | Bit(23);
constexpr uint64_t kLayoutMask = Range(1, 8) | Range(13, 20) | Bit(23);
// Ids whose blocks take 8 bytes; ConvertCompressedBlocks derives its row pitches from this.
constexpr uint64_t kEightByteBlockMask = Bit(10) | Bit(34) | Bit(35) | Bit(41) | Bit(42) | Bit(45) | Bit(46);

inline bool InMask(uint64_t mask, TextureFormat format)
{
    // The range test must come first, since shifting by a negative count or by 64 and more is
    // undefined.
    return format >= 0 && format < 64 && (mask & Bit(format)) != 0;
}

// Layout rows: kind, bytes, three zero words, then alpha, red, green, blue.
constexpr TextureFormatLayout kAlpha8 = {1, 1, {}, {8, 0, 0xFF}, {}, {}, {}};
// Each mask is the bit count moved up by the shift: 5 bits at 11 give 0x1F << 11 = 0xF800. The
// three numbers must agree.
constexpr TextureFormatLayout kRGB565 = {1, 2, {}, {}, {5, 11, 0xF800}, {6, 5, 0x07E0}, {5, 0, 0x001F}};
constexpr TextureFormatLayout kRGBA4444 = {1, 2, {}, {4, 0, 0x000F}, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}};
constexpr TextureFormatLayout kARGB4444 = {1, 2, {}, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}, {4, 0, 0x000F}};
constexpr TextureFormatLayout kRGB24 = {1, 3, {}, {}, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}};
constexpr TextureFormatLayout kBGR24 = {1, 3, {}, {}, {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF}};
// The top-byte mask is negative once stored as int32_t, so code that shifts it right must convert
// to unsigned first or the sign bit smears down.
constexpr TextureFormatLayout kRGBA32 = {1, 4, {}, {8, 24, int32_t(0xFF000000)}, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}};
constexpr TextureFormatLayout kABGR32 = {1, 4, {}, {8, 0, 0xFF}, {8, 24, int32_t(0xFF000000)}, {8, 16, 0xFF0000}, {8, 8, 0xFF00}};
constexpr TextureFormatLayout kARGB32 = {1, 4, {}, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000}, {8, 24, int32_t(0xFF000000)}};
constexpr TextureFormatLayout kBGRA32 = {1, 4, {}, {8, 24, int32_t(0xFF000000)}, {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF}};
constexpr TextureFormatLayout kRHalf = {65536, 2, {}, {}, {1, 0, 1}, {}, {}};
constexpr TextureFormatLayout kRGHalf = {65536, 4, {}, {}, {1, 0, 1}, {1, 1, 2}, {}};
constexpr TextureFormatLayout kRGBAHalf = {65536, 8, {}, {1, 3, 8}, {1, 0, 1}, {1, 1, 2}, {1, 2, 4}};
constexpr TextureFormatLayout kRFloat = {256, 4, {}, {}, {1, 0, 1}, {}, {}};
constexpr TextureFormatLayout kRGFloat = {256, 8, {}, {}, {1, 0, 1}, {1, 1, 2}, {}};
constexpr TextureFormatLayout kRGBFloat = {256, 12, {}, {}, {1, 0, 1}, {1, 1, 2}, {1, 2, 4}};
constexpr TextureFormatLayout kRGBAFloat = {256, 16, {}, {1, 3, 8}, {1, 0, 1}, {1, 1, 2}, {1, 2, 4}};
constexpr TextureFormatLayout kARGBFloat = {256, 16, {}, {1, 0, 1}, {1, 1, 2}, {1, 2, 4}, {1, 3, 8}};

// Rounds up for non-negative values and positive divisors: 5 pixels in blocks of 4 give (5 + 3) /
// 4 = 2.
inline int64_t CeilDivide(int64_t value, int64_t divisor) { return (value + divisor - 1) / divisor; }
} // namespace texformat

int32_t GetBytesPerPixel(TextureFormat format)
{
    if (format >= 0 && format < kTexFormatTableCount)
        return texformat::kBytesPerPixel[format];
    // ABGR32 is answered from its layout record, apart from the table.
    return format == kTexFormatABGR32 ? texformat::kABGR32.bytesPerPixel : 0;
}

uint32_t GetRowBytesForFormat(int32_t width, TextureFormat format)
{
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(GetBytesPerPixel(format));
}

bool IsValidTextureFormat(TextureFormat format) { return texformat::InMask(texformat::kValidMask, format); }

int32_t GetASTCBlockFootprint(TextureFormat format)
{
    static constexpr int32_t kFootprints[6] = {4, 5, 6, 8, 10, 12};
    if (!IsASTCTextureFormat(format))
        return 0;
    // The ids run through the six footprints once for RGB and once more for RGBA, so the remainder
    // picks the same entry for both: offset 7 gives 7 % 6 = 1, a 5x5 block.
    return kFootprints[(format - kTexFormatASTC_RGB_4x4) % 6];
}

int32_t GetTextureFormatBlockSize(TextureFormat format) { return texformat::InMask(texformat::kBlock4Mask, format) ? 4 : 1; }

int32_t GetTextureFormatMinimumSize(TextureFormat format)
{
    // Tested ahead of the masks; 16 covers both the 16-pixel width and the 8-pixel height that the
    // size calculation pads these two formats to.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (texformat::InMask(texformat::kMinimum8Mask, format))
        return 8;
    return texformat::InMask(texformat::kMinimum4Mask, format) ? 4 : 1;
}

bool HasAlphaTextureFormat(TextureFormat format) { return texformat::InMask(texformat::kAlphaMask, format); }
bool IsHalfTextureFormat(TextureFormat format) { return texformat::InMask(texformat::kHalfMask, format); }
bool IsFloatTextureFormat(TextureFormat format) { return texformat::InMask(texformat::kFloatMask, format); }

bool HasTextureFormatLayout(TextureFormat format)
{
    return format == kTexFormatABGR32 || texformat::InMask(texformat::kLayoutMask, format);
}

// Returns a reference to a constant of static lifetime, so callers may keep it.
const TextureFormatLayout& GetTextureFormatLayout(TextureFormat format)
{
    using namespace texformat;
    switch (format)
    {
        case kTexFormatAlpha8: return kAlpha8;
        case kTexFormatRGB565: return kRGB565;
        case kTexFormatRGBA4444: return kRGBA4444;
        case kTexFormatARGB4444: return kARGB4444;
        case kTexFormatRGB24: return kRGB24;
        case kTexFormatBGR24: return kBGR24;
        case kTexFormatABGR32: return kABGR32;
        case kTexFormatARGB32: return kARGB32;
        case kTexFormatBGRA32: return kBGRA32;
        case kTexFormatRHalf: return kRHalf;
        case kTexFormatRGHalf: return kRGHalf;
        case kTexFormatRGBAHalf: return kRGBAHalf;
        case kTexFormatRFloat: return kRFloat;
        case kTexFormatRGFloat: return kRGFloat;
        case kTexFormatRGBFloat: return kRGBFloat;
        case kTexFormatRGBAFloat: return kRGBAFloat;
        case kTexFormatARGBFloat: return kARGBFloat;
        default: return kRGBA32;
    }
}

uint32_t CalculateCompressedImageSize(int32_t width, int32_t height, TextureFormat format)
{
    using texformat::CeilDivide;
    if (width <= 0 || height <= 0)
        return 0;
    // The products are formed in 64 bits because bit counts outgrow 32 bits sooner than byte
    // counts: 32768x32768 at 4 bits is 2^32 bits but only 2^29 bytes.
    const int64_t w = width, h = height;
    const int64_t blocks4 = CeilDivide(w, 4) * CeilDivide(h, 4);
    int64_t size;
    switch (format)
    {
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8: size = blocks4 * 16; break;
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4: size = blocks4 * 8; break;
        case kTexFormatPVRTC_RGB2:
        // Small images are padded to the minimum before the bits are counted: 8x8 is sized as
        // 16x8, 256 bits, 32 bytes.
        case kTexFormatPVRTC_RGBA2: size = (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8; break;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: size = (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8; break;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        // Four bits per pixel with at least 4x4 pixels, so a 1x1 level still takes 64 bits, one
        // 8-byte block.
        case kTexFormatETC_RGB4_Min8: size = (std::max<int64_t>(w, 4) * 4 * std::max<int64_t>(h, 4) + 7) / 8; break;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
        case kTexFormatETC_RGBA8_Min8: size = std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4); break;
        case kTexFormatPacked16: size = w * h * 2; break;
        default:
            if (IsASTCTextureFormat(format))
            {
                const int32_t n = GetASTCBlockFootprint(format);
                // Each ASTC block is 16 bytes whatever its footprint: 12x12 pixels in 5x5 blocks
                // need 3 * 3 * 16 = 144 bytes.
                size = CeilDivide(w, n) * CeilDivide(h, n) * 16;
            }
            else
                size = h * static_cast<int64_t>(GetRowBytesForFormat(width, format));
            break;
    }
    return static_cast<uint32_t>(size);
}

int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth)
{
    const int32_t largest = std::max(width, std::max(height, depth));
    if (largest <= 0)
        return 0;
    // Counts the bits of the largest side, which equals the halvings down to 1 plus one: 256 and
    // 300 both give 9. The guard above is needed because __builtin_clz(0) is undefined.
    return 32 - __builtin_clz(static_cast<uint32_t>(largest));
}

uint32_t CalculateMipChainSize(int32_t width, int32_t height, TextureFormat format, int32_t count)
{
    if (width <= 0 || height <= 0)
        return 0;
    uint32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // A 32-bit shift by 32 or more is undefined, hence the cap. Sides stop at 1, so 8x2 goes
        // 4x1, 2x1, 1x1, and a larger count keeps adding 1x1 levels. In DXT1 a full 4x4 chain
        // costs 3 * 8 = 24 bytes, as each level takes a whole block.
        const int32_t shift = std::min(i, 31);
        total += CalculateCompressedImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return total;
}

uint32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

void ConvertCompressedBlocks(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                             uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight, bool zeroFill)
{
    using texformat::CeilDivide;
    const int64_t blockBytes = texformat::InMask(texformat::kEightByteBlockMask, format) ? 8 : 16;
    const int64_t footprint = IsASTCTextureFormat(format) ? GetASTCBlockFootprint(format) : 4;
    // Pitches are in bytes per row of blocks, not of pixels. A DXT1 source 4 wide going to a
    // destination 16 wide has pitches 8 and 32, leaving 24 bytes per row to clear.
    const int64_t sourcePitch = CeilDivide(sourceWidth, footprint) * blockBytes;
    const int64_t destinationPitch = CeilDivide(destinationWidth, footprint) * blockBytes;
    const int64_t copiedRows = CeilDivide(sourceHeight, footprint);
    const int64_t destinationRows = CeilDivide(destinationHeight, footprint);
    for (int64_t row = 0; row < copiedRows; ++row)
    {
        uint8_t* out = destination + row * destinationPitch;
        // The two buffers must not overlap. A destination narrower than the source would make the
        // byte count of the clear below negative, which memset takes as a huge size.
        std::memcpy(out, source + row * sourcePitch, sourcePitch);
        if (zeroFill)
            std::memset(out + sourcePitch, 0, destinationPitch - sourcePitch);
    }
    if (zeroFill && destinationRows > copiedRows)
        std::memset(destination + copiedRows * destinationPitch, 0, (destinationRows - copiedRows) * destinationPitch);
}

bool IsDepthRenderTextureFormat(int32_t renderTextureFormat) { return renderTextureFormat == 1 || renderTextureFormat == 3; }

// The depth ids 1 and 3 are included, so a caller that wants half formats alone must rule those
// out with IsDepthRenderTextureFormat.
bool IsHalfOrDepthRenderTextureFormat(int32_t renderTextureFormat)
{
    return renderTextureFormat == 1 || renderTextureFormat == 2 || renderTextureFormat == 3 || renderTextureFormat == 13 ||
           renderTextureFormat == 15;
}

bool IsFloatRenderTextureFormat(int32_t renderTextureFormat)
{
    return renderTextureFormat == 11 || renderTextureFormat == 12 || renderTextureFormat == 14;
}
