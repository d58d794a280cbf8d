/*
 * Copies, converts, scales, clears and flips pixel rectangles one row at a time. The main entry
 * sorts each request by two questions, whether the sizes must be scaled and whether the formats
 * differ, and by whether either side is floating point. Integer formats without a direct converter
 * meet in ARGB32, and so do integer and float formats. Scaling samples in one working format, with
 * conversions before or after it as needed. Temporary rows live only for the duration of a call,
 * and unsupported format pairs leave the destination as it was.
 */
#include "Runtime/Graphics/ImageBlitter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageRowConverters.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace imageblitter
{
bool IsHalf(TextureFormat format)
{
    return format >= kTexFormatRHalf && format <= kTexFormatRGBAHalf;
}

bool IsFloatLike(TextureFormat format)
{
    return GetFloatImageSlot(format) >= 0;
}

// The blitter's own formats, then any other uncompressed one of 1-4 bytes; 0 for the rest.
int32_t PixelBytes(TextureFormat format)
{
    if (IsFloatLike(format))
        return GetFloatImagePixelBytes(format);
    if (const int32_t bytes = GetIntegerImagePixelBytes(format))
        return bytes;
    const int32_t bytes = IsValidTextureFormat(format) && !IsAnyCompressedTextureFormat(format) ? GetBytesPerPixel(format) : 0;
    return bytes >= 1 && bytes <= 4 ? bytes : 0;
}

// Shared early-out of the public operations: the row loops behind it may then assume a real buffer
// and positive sides, which the scaling code also needs as divisors.
bool IsEmpty(const ImageView& view)
{
    return view.GetWidth() <= 0 || view.GetHeight() <= 0 || !view.HasData();
}

// A row from one integer format into another: the direct converter, else through ARGB32 in the
// scratch row (every format has converters to and from it).
class IntegerRowConversion
{
public:
    // Looks the converters up once, so that running a row costs no search.
    IntegerRowConversion(TextureFormat source, TextureFormat destination)
        : m_Copy(source == destination), m_Bytes(GetIntegerImagePixelBytes(source)),
          m_Direct(m_Copy ? nullptr : GetRowConverter(source, destination, kImageRowConvert)),
          m_ToHub(GetRowConverter(source, kTexFormatARGB32, kImageRowConvert)),
          m_FromHub(GetRowConverter(kTexFormatARGB32, destination, kImageRowConvert))
    {
    }
    // Lets a caller skip the scratch memory when the conversion copies or goes direct; only the
    // route through ARGB32 touches it.
    bool NeedsScratch() const { return !m_Copy && m_Direct == nullptr; }
    // The count is in pixels. If neither a direct converter nor both halves of the ARGB32 route
    // exist, the destination row stays unchanged.
    void Run(uint8_t* destination, const uint8_t* source, int32_t count, uint8_t* scratch) const
    {
        if (m_Copy)
            std::memcpy(destination, source, size_t(count) * m_Bytes);
        else if (m_Direct != nullptr)
            m_Direct(ImageRowJob{destination, source, nullptr, count, 0, 0, 0, 0});
        else if (m_ToHub != nullptr && m_FromHub != nullptr)
        {
            // The scratch row holds ARGB32, so it needs at least 4 bytes for each pixel, whatever
            // the two outer formats are.
            m_ToHub(ImageRowJob{scratch, source, nullptr, count, 0, 0, 0, 0});
            m_FromHub(ImageRowJob{destination, scratch, nullptr, count, 0, 0, 0, 0});
        }
    }

private:
    // Has to stay declared before m_Direct: members are initialised in declaration order, and the
    // initialiser of m_Direct reads this flag.
    bool m_Copy;
    int32_t m_Bytes;
    ImageRowRoutine m_Direct;
    ImageRowRoutine m_ToHub;
    ImageRowRoutine m_FromHub;
};

// Slot 0 means that a format is not one of the integer formats, unlike the float slots, where a
// negative number says so and 0 is valid.
bool IsIntegerPair(TextureFormat source, TextureFormat destination)
{
    return GetIntegerImageSlot(source) != 0 && GetIntegerImageSlot(destination) != 0;
}

void ConvertUnscaled(const ImageView& source, ImageView& destination)
{
    if (!IsIntegerPair(source.GetFormat(), destination.GetFormat()))
        return;
    const IntegerRowConversion conversion(source.GetFormat(), destination.GetFormat());
    // Without scaling only the overlap is converted: a 10 x 4 source into a 6 x 8 destination
    // fills 6 x 4 pixels and leaves the others alone.
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    dynamic_array<uint8_t> scratch(conversion.NeedsScratch() ? size_t(width + 1) * 4 : 0, kMemTempAlloc);
    for (int32_t y = 0; y < height; ++y)
        conversion.Run(destination.GetRowPtr(y), source.GetRowPtr(y), width, scratch.data());
}

// The format both sides are sampled in.
TextureFormat WorkingFormat(TextureFormat source, TextureFormat destination, int32_t filter, bool destinationNarrower)
{
    if (source == destination)
        return source;
    // Nearest sampling blends nothing, so the choice only decides which rows get converted. Going
    // from 100 to 25 pixels it samples in the source format and converts 25 pixels a row instead
    // of 100; otherwise the source rows are converted once and the samples land directly in the
    // destination's format.
    if (filter == kImageBlitNearest)
        return destinationNarrower ? source : destination;
    static constexpr TextureFormat kPreference[] = {kTexFormatARGB32,  kTexFormatABGR32, kTexFormatBGRA32,      kTexFormatRGBA32,
                                                    kTexFormatRGB24,   kTexFormatBGR24,    kTexFormatRGB565,      kTexFormatARGB4444,
                                                    kTexFormatRGBA4444, kTexFormatAlpha8,  kImageFormatLuminance8};
    // The earlier entry of the list wins when both formats are in it: RGB24 with RGB565 is
    // filtered as RGB24, and RGB24 with ARGB32 as ARGB32.
    for (TextureFormat format : kPreference)
        if (format == source || format == destination)
            return format;
    return kTexFormatARGB32;
}

// Point or bilinear scaling between integer formats: source rows converted into the working format
// (two cached, so the next destination row reuses them), sampled, and converted out.
void ScaleIntegers(const ImageView& source, ImageView& destination, int32_t filter)
{
    const TextureFormat from = source.GetFormat(), to = destination.GetFormat();
    if (!IsIntegerPair(from, to))
        return;
    const int32_t kind = filter == kImageBlitNearest ? kImageRowPointSampler : kImageRowBilinearSampler;
    TextureFormat working = WorkingFormat(from, to, filter, destination.GetWidth() < source.GetWidth());
    // Not every working format need have a sampler of this kind; ARGB32 takes over then, and both
    // conversions below are set up for the replacement.
    if (GetRowConverter(working, working, kind) == nullptr)
        working = kTexFormatARGB32;
    const ImageRowRoutine sampler = GetRowConverter(working, working, kind);
    const IntegerRowConversion in(from, working), out(working, to);
    const int32_t sourceWidth = source.GetWidth(), width = destination.GetWidth(), height = destination.GetHeight();
    const int32_t workingBytes = GetIntegerImagePixelBytes(working);
    const bool convertIn = from != working, convertOut = to != working;

    // One allocation: two converted source rows, the sampled row and the hub scratch row.
    const size_t rowBytes = size_t(sourceWidth) * workingBytes;
    const size_t sampledBytes = size_t(width) * workingBytes;
    // One scratch row serves the conversions on both sides, so it is sized for the wider of the
    // two images.
    const size_t scratchBytes = size_t(std::max(sourceWidth, width) + 1) * 4;
    dynamic_array<uint8_t> memory((convertIn ? 2 * rowBytes : 0) + (convertOut ? sampledBytes : 0) + scratchBytes, kMemTempAlloc);
    uint8_t* cached[2] = {memory.data(), memory.data() + rowBytes};
    uint8_t* sampled = memory.data() + (convertIn ? 2 * rowBytes : 0);
    uint8_t* scratch = sampled + (convertOut ? sampledBytes : 0);
    // Marks both slots as empty, since -1 is below the real row numbers.
    int32_t cachedRow[2] = {-1, -1};
    // Returns a source row in the working format. The pointer stays good while the neighbouring
    // row is fetched, which is what lets two rows be sampled together.
    const auto rowFor = [&](int32_t row) -> const uint8_t* {
        if (!convertIn)
            return source.GetRowPtr(row);
        for (int32_t i = 0; i < 2; ++i)
            if (cachedRow[i] == row)
                return cached[i];
        // Gives up the lower row, because the rows asked for rise with the destination row. With
        // rows 4 and 5 cached and 5 and 6 wanted, 5 is found and 6 replaces 4; if 7 and 8 are
        // wanted, 7 replaces 4 and then 8 replaces 5.
        const int32_t slot = cachedRow[0] <= cachedRow[1] ? 0 : 1;
        in.Run(cached[slot], source.GetRowPtr(row), sourceWidth, scratch);
        cachedRow[slot] = row;
        return cached[slot];
    };

    int32_t startX, stepX, startY, stepY;
    if (filter == kImageBlitNearest)
    {
        // Positions are 16.16 fixed point, and starting half a step in samples the middle of each
        // destination pixel. Scaling 2 rows to 4 gives a step of 32768 and a start of 16384, so
        // the rows read are 0, 0, 1, 1. The 64-bit shift keeps large sizes from overflowing before
        // the division.
        stepX = int32_t((int64_t(sourceWidth) << 16) / width);
        stepY = int32_t((int64_t(source.GetHeight()) << 16) / height);
        startX = stepX / 2;
        startY = stepY / 2;
    }
    else
    {
        GetBilinearStep(sourceWidth, width, startX, stepX);
        GetBilinearStep(source.GetHeight(), height, startY, stepY);
    }
    const int32_t lastY = source.GetHeight() - 1;
    int32_t positionY = startY;
    for (int32_t y = 0; y < height; ++y, positionY += stepY)
    {
        // The whole part of the position picks the row and the low 16 bits go to the sampler as
        // the fraction: 0x18000 means row 1 with fraction 0x8000, half way to row 2.
        const int32_t row = std::min(positionY >> 16, lastY);
        const uint8_t* first = rowFor(row);
        // The second row is the next one up, held at the last row so that the top edge pairs with
        // itself and nothing beyond the image is read.
        const uint8_t* second = filter == kImageBlitNearest ? first : rowFor(std::min(row + 1, lastY));
        // If the destination already has the working format, the sampler writes into it directly
        // and the final conversion is skipped.
        uint8_t* target = convertOut ? sampled : destination.GetRowPtr(y);
        sampler(ImageRowJob{target, first, second, width, startX, stepX, positionY & 0xFFFF, sourceWidth - 1});
        if (convertOut)
            out.Run(destination.GetRowPtr(y), sampled, width, scratch);
    }
}

// Float and half on either side: direct float rows, or through ARGB32 to and from integer ones.
void ConvertFloatUnscaled(const ImageView& source, ImageView& destination)
{
    const TextureFormat from = source.GetFormat(), to = destination.GetFormat();
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    if (IsFloatLike(from) && IsFloatLike(to))
    {
        const ImageRowRoutine direct = GetFloatRowConverter(from, to);
        for (int32_t y = 0; y < height; ++y)
            direct(ImageRowJob{destination.GetRowPtr(y), source.GetRowPtr(y), nullptr, width, 0, 0, 0, 0});
        return;
    }
    // Exactly one side is floating point from here on, so the other one must be an integer format
    // known to the converters.
    const TextureFormat integer = IsFloatLike(from) ? to : from;
    if (GetIntegerImageSlot(integer) == 0)
        return;
    // Covers the integer half of the trip; it is a plain copy when that side is already ARGB32.
    // Values passing between float and integer are therefore limited to 8 bits a channel on the
    // way.
    const IntegerRowConversion hub = IsFloatLike(from) ? IntegerRowConversion(kTexFormatARGB32, to) : IntegerRowConversion(from, kTexFormatARGB32);
    // Holds two separate rows: the ARGB32 row itself and the scratch row its conversion may need.
    // They must not share memory, because the conversion can read one while it writes the other.
    dynamic_array<uint8_t> scratch(size_t(width + 1) * 4 * 2, kMemTempAlloc);
    uint8_t* hubRow = scratch.data();
    uint8_t* hubScratch = scratch.data() + size_t(width + 1) * 4;
    for (int32_t y = 0; y < height; ++y)
    {
        if (IsFloatLike(from))
        {
            GetFloatToARGB32Converter(from)(ImageRowJob{hubRow, source.GetRowPtr(y), nullptr, width, 0, 0, 0, 0});
            hub.Run(destination.GetRowPtr(y), hubRow, width, hubScratch);
        }
        else
        {
            hub.Run(hubRow, source.GetRowPtr(y), width, hubScratch);
            GetARGB32ToFloatConverter(to)(ImageRowJob{destination.GetRowPtr(y), hubRow, nullptr, width, 0, 0, 0, 0});
        }
    }
}

// The filter is not passed in, so nearest and bilinear requests both scale bilinearly here.
void BlitFloat(const ImageView& source, ImageView& destination, bool scaling)
{
    const TextureFormat from = source.GetFormat(), to = destination.GetFormat();
    if (!scaling)
    {
        ConvertFloatUnscaled(source, destination);
        return;
    }
    if (IsFloatLike(from) && IsFloatLike(to))
    {
        if (from != to)
        {
            ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
            return;
        }
        ScaleFloatImageBilinear(source, destination);
        return;
    }
    if (GetIntegerImageSlot(IsFloatLike(from) ? to : from) == 0)
        return;
    // The scaling happens on the float side: after the conversion into a float destination's
    // format, before the conversion out of a float source's.
    const bool floatSource = IsFloatLike(from);
    // The temporary has the size of the integer side and the format of the float side. A 64 x 64
    // half-float source going into a 16 x 16 RGBA32 destination is scaled to a 16 x 16 half-float
    // image first, so the unscaled conversion afterwards covers every pixel.
    const int32_t width = floatSource ? destination.GetWidth() : source.GetWidth();
    const int32_t height = floatSource ? destination.GetHeight() : source.GetHeight();
    const TextureFormat format = floatSource ? from : to;
    Image temporary(width, height, format);
    if (floatSource)
    {
        ScaleFloatImageBilinear(source, temporary);
        ConvertFloatUnscaled(temporary, destination);
    }
    else
    {
        ConvertFloatUnscaled(source, temporary);
        ScaleFloatImageBilinear(temporary, destination);
    }
}

// Expects equal formats on both sides. Rows are copied one by one because the two strides may
// differ, and padding after the copied pixels stays untouched.
void CopyRows(const ImageView& source, ImageView& destination)
{
    const int32_t pixelBytes = PixelBytes(source.GetFormat());
    const size_t bytes = size_t(std::min(source.GetWidth(), destination.GetWidth())) *
                         (pixelBytes != 0 ? pixelBytes : GetBytesPerPixel(source.GetFormat()));
    for (int32_t y = 0, height = std::min(source.GetHeight(), destination.GetHeight()); y < height; ++y)
        std::memcpy(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
}
} // namespace imageblitter

void ImageBlitter::Blit(const ImageView& source, ImageView& destination, int32_t mode)
{
    using namespace imageblitter;
    PrepareLuminanceTable();
    if (IsEmpty(source) || IsEmpty(destination))
        return;
    // Only the two filter modes can scale. The convert mode with different sizes works on the
    // overlap instead, and a filter mode with equal sizes becomes a plain copy or conversion.
    const bool filtered = mode == kImageBlitNearest || mode == kImageBlitBilinear;
    const bool scaling = filtered && (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    const bool converting = source.GetFormat() != destination.GetFormat();
    if (!scaling && !converting)
        CopyRows(source, destination);
    else if (IsFloatLike(source.GetFormat()) || IsFloatLike(destination.GetFormat()))
        BlitFloat(source, destination, scaling);
    else if (!scaling)
        ConvertUnscaled(source, destination);
    else
        ScaleIntegers(source, destination, mode);
}

void ImageBlitter::Clear(ImageView& image, ColorRGBA32 color, int32_t channels)
{
    using namespace imageblitter;
    if (IsEmpty(image))
        return;
    const TextureFormat format = image.GetFormat();
    if (IsFloatLike(format))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    IntegerChannelMasks masks;
    // Formats without channel masks cannot be cleared bit by bit, and the image keeps its pixels.
    if (!GetIntegerChannelMasks(format, masks))
        return;
    PrepareLuminanceTable();
    // A format whose one byte serves every colour channel takes the colour's luminance.
    const uint8_t single = LuminanceOf(color.r, color.g, color.b);
    const uint8_t values[4] = {masks.singleColor ? single : color.r, masks.singleColor ? single : color.g,
                               masks.singleColor ? single : color.b, color.a};
    uint32_t value = 0, selected = 0;
    for (int32_t c = 0; c < 4; ++c)
    {
        const bool chosen = (channels & (c == 3 ? kImageClearAlpha : kImageClearColor)) != 0;
        // Channels that were not chosen, or that the format lacks, add nothing to either word. If
        // none remains, the loop below writes each pixel back as it was.
        if (!chosen || masks.bits[c] == 0)
            continue;
        const uint32_t mask = ((1u << masks.bits[c]) - 1) << masks.shift[c];
        selected |= mask;
        // Keeps the highest bits of the 8-bit value: 200 in a five-bit field becomes 200 >> 3 =
        // 25, which is then moved to the channel's place.
        value |= (uint32_t(values[c]) >> (8 - masks.bits[c])) << masks.shift[c];
    }
    value &= selected;
    const int32_t bytes = GetIntegerImagePixelBytes(format);
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* pixel = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, pixel += bytes)
        {
            // The word starts at zero because only the pixel's own 1 to 4 bytes are loaded. Going
            // through memcpy also allows 3-byte pixels, which do not lie on word boundaries.
            uint32_t word = 0;
            std::memcpy(&word, pixel, bytes);
            // Bits outside the selected channels come from the old pixel, so clearing alpha alone
            // keeps the colour.
            word = value | (word & ~selected);
            std::memcpy(pixel, &word, bytes);
        }
    }
}

void ImageBlitter::CopyRegion(const ImageView& source, ImageView& destination, int32_t x, int32_t y)
{
    if (imageblitter::IsEmpty(source) || imageblitter::IsEmpty(destination))
        return;
    const int32_t destinationX = std::max(x, 0), destinationY = std::max(y, 0);
    // A negative target position skips that many source pixels: x = -3 with a 10-pixel source
    // starts at source column 3 and leaves 7 to copy into column 0, if the destination is wide
    // enough.
    const int32_t sourceX = destinationX - x, sourceY = destinationY - y;
    const int32_t width = std::min(source.GetWidth() - sourceX, destination.GetWidth() - destinationX);
    const int32_t height = std::min(source.GetHeight() - sourceY, destination.GetHeight() - destinationY);
    if (width <= 0 || height <= 0)
        return;
    // Both rectangles already lie inside their images and have the same size, so the clipping
    // changes nothing and the blit never needs to scale.
    const ImageView from = source.ClipRect(sourceX, sourceY, width, height);
    ImageView to = destination.ClipRect(destinationX, destinationY, width, height);
    Blit(from, to, kImageBlitConvert);
}

void ImageBlitter::FlipY(ImageView& image)
{
    using namespace imageblitter;
    const int32_t pixelBytes = PixelBytes(image.GetFormat());
    // Formats for which PixelBytes gives no size are left unflipped.
    if (IsEmpty(image) || pixelBytes == 0)
        return;
    // Whole rows swap: the same bytes as swapping them in the format's words or pixels.
    const size_t bytes = size_t(image.GetWidth()) * pixelBytes;
    // The indexes move towards each other and stop at the middle: with 5 rows, 0 swaps with 4 and
    // 1 with 3, while row 2 stays. Swapping in place needs no spare row.
    for (int32_t i = 0, j = image.GetHeight() - 1; i < j; ++i, --j)
        std::swap_ranges(image.GetRowPtr(i), image.GetRowPtr(i) + bytes, image.GetRowPtr(j));
}
