#include "Runtime/Graphics/ImageBlitter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace imageblitter
{
enum class ConversionPath
{
    kCopy,   // same format: bytes are copied
    kBytes,  // integer layouts through 8-bit channels
    kFloats, // through 32-bit floats
    kNone,   // a side without a channel layout
};

ConversionPath ChoosePath(TextureFormat source, TextureFormat destination)
{
    if (source == destination)
        return ConversionPath::kCopy;
    if (!HasTextureFormatLayout(source) || !HasTextureFormatLayout(destination))
        return ConversionPath::kNone;
    return IsIntegerLayoutFormat(source) && IsIntegerLayoutFormat(destination) ? ConversionPath::kBytes : ConversionPath::kFloats;
}

void ReportNoLayout(TextureFormat source, TextureFormat destination)
{
    ErrorStringMsg("Image blitter cannot convert texture format %d to %d: a format without channel layout", source, destination);
}

// Converts count pixels; scratch holds count working-form pixels.
void ConvertRow(ConversionPath path, TextureFormat sourceFormat, const uint8_t* source, TextureFormat destinationFormat,
                uint8_t* destination, int32_t count, uint8_t* scratch)
{
    if (path == ConversionPath::kCopy)
        std::memcpy(destination, source, static_cast<size_t>(count) * GetBytesPerPixel(sourceFormat));
    else if (path == ConversionPath::kBytes)
    {
        ReadPixelsAsBytes(sourceFormat, source, count, scratch);
        WritePixelsFromBytes(destinationFormat, scratch, count, destination);
    }
    else
    {
        float* floats = reinterpret_cast<float*>(scratch);
        ReadPixelsAsFloats(sourceFormat, source, count, floats);
        WritePixelsFromFloats(destinationFormat, floats, count, destination);
    }
}

constexpr size_t kWorkingPixelBytes = 4 * sizeof(float);

void BlitUnscaled(const ImageView& source, ImageView& destination, ConversionPath path)
{
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    dynamic_array<uint8_t> scratch(path == ConversionPath::kCopy ? 0 : width * kWorkingPixelBytes, kMemTempAlloc);
    for (int32_t y = 0; y < height; ++y)
        ConvertRow(path, source.GetFormat(), source.GetRowPtr(y), destination.GetFormat(), destination.GetRowPtr(y), width, scratch.data());
}

// Nearest sampling: step = source / destination in 16.16, first sample at half a step.
void NearestTaps(int32_t sourceSize, int32_t destinationSize, int32_t* taps)
{
    const int64_t step = (static_cast<int64_t>(sourceSize) << 16) / destinationSize;
    for (int32_t i = 0; i < destinationSize; ++i)
        taps[i] = static_cast<int32_t>(std::min<int64_t>((step / 2 + i * step) >> 16, sourceSize - 1));
}

void BlitNearest(const ImageView& source, ImageView& destination, ConversionPath path)
{
    const int32_t width = destination.GetWidth(), height = destination.GetHeight();
    const int32_t sourceBytes = GetBytesPerPixel(source.GetFormat());
    dynamic_array<int32_t> columns(width, kMemTempAlloc), rows(height, kMemTempAlloc);
    NearestTaps(source.GetWidth(), width, columns.data());
    NearestTaps(source.GetHeight(), height, rows.data());
    // Pixels are gathered in the source format, then converted a row at a time.
    dynamic_array<uint8_t> gathered(path == ConversionPath::kCopy ? 0 : width * sourceBytes, kMemTempAlloc);
    dynamic_array<uint8_t> scratch(path == ConversionPath::kCopy ? 0 : width * kWorkingPixelBytes, kMemTempAlloc);
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* in = source.GetRowPtr(rows[y]);
        uint8_t* out = path == ConversionPath::kCopy ? destination.GetRowPtr(y) : gathered.data();
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(out + x * sourceBytes, in + columns[x] * sourceBytes, sourceBytes);
        if (path != ConversionPath::kCopy)
            ConvertRow(path, source.GetFormat(), gathered.data(), destination.GetFormat(), destination.GetRowPtr(y), width, scratch.data());
    }
}

struct BilinearTap
{
    int32_t first, second;
    int32_t fraction; // 16-bit fraction of the way from first to second
};

// Shrinking: step = source / destination, first sample at half a step minus half a pixel.
// Enlarging: step = (source - 1) / (destination - 1) from 0, so the corners map exactly.
void BilinearTaps(int32_t sourceSize, int32_t destinationSize, BilinearTap* taps)
{
    const bool enlarging = destinationSize > sourceSize;
    for (int32_t i = 0; i < destinationSize; ++i)
    {
        int64_t position;
        if (enlarging)
            position = (static_cast<int64_t>(i) * (sourceSize - 1) << 16) / (destinationSize - 1);
        else
            position = ((static_cast<int64_t>(2 * i + 1) * sourceSize << 16) / (2 * destinationSize)) - 0x8000;
        position = std::max<int64_t>(position, 0);
        BilinearTap& tap = taps[i];
        tap.first = static_cast<int32_t>(position >> 16);
        tap.fraction = static_cast<int32_t>(position & 0xFFFF);
        if (tap.first >= sourceSize - 1)
        {
            tap.first = sourceSize - 1;
            tap.fraction = 0;
        }
        tap.second = std::min(tap.first + 1, sourceSize - 1);
    }
}

inline uint8_t LerpByte(uint8_t a, uint8_t b, int32_t fraction)
{
    const int32_t w = fraction >> 8;
    return static_cast<uint8_t>((a * (256 - w) + b * w + 128) >> 8);
}

inline float LerpFloat(float a, float b, int32_t fraction)
{
    const float w = static_cast<float>(fraction) * (1.0f / 65536.0f);
    return a + (b - a) * w;
}

// One working-form element type: bytes for integer layouts, floats for a float or half format
// filtered into itself.
template<typename Element>
struct BilinearKernel;

template<>
struct BilinearKernel<uint8_t>
{
    static void Read(TextureFormat format, const uint8_t* pixels, int32_t count, uint8_t* out) { ReadPixelsAsBytes(format, pixels, count, out); }
    static void Write(TextureFormat format, const uint8_t* in, int32_t count, uint8_t* pixels) { WritePixelsFromBytes(format, in, count, pixels); }
    static uint8_t Lerp(uint8_t a, uint8_t b, int32_t fraction) { return LerpByte(a, b, fraction); }
};

template<>
struct BilinearKernel<float>
{
    static void Read(TextureFormat format, const uint8_t* pixels, int32_t count, float* out) { ReadPixelsAsFloats(format, pixels, count, out); }
    static void Write(TextureFormat format, const float* in, int32_t count, uint8_t* pixels) { WritePixelsFromFloats(format, in, count, pixels); }
    static float Lerp(float a, float b, int32_t fraction) { return LerpFloat(a, b, fraction); }
};

template<typename Element>
void BlitBilinearIn(const ImageView& source, ImageView& destination)
{
    using Kernel = BilinearKernel<Element>;
    const int32_t sourceWidth = source.GetWidth(), width = destination.GetWidth(), height = destination.GetHeight();
    dynamic_array<BilinearTap> columns(width, kMemTempAlloc), rows(height, kMemTempAlloc);
    BilinearTaps(sourceWidth, width, columns.data());
    BilinearTaps(source.GetHeight(), height, rows.data());

    // Two converted source rows (kept while consecutive destination rows share them), their
    // vertical blend and one destination row, four elements per pixel.
    dynamic_array<Element> work((3 * static_cast<size_t>(sourceWidth) + width) * 4, kMemTempAlloc);
    Element* converted[2] = {work.data(), work.data() + sourceWidth * 4};
    int32_t convertedRow[2] = {-1, -1};
    Element* blend = work.data() + 2 * sourceWidth * 4;
    Element* out = blend + sourceWidth * 4;
    auto rowFor = [&](int32_t row) -> const Element* {
        for (int i = 0; i < 2; ++i)
        {
            if (convertedRow[i] == row)
                return converted[i];
        }
        // Rows come in ascending order: the older one makes room.
        const int slot = convertedRow[0] <= convertedRow[1] ? 0 : 1;
        Kernel::Read(source.GetFormat(), source.GetRowPtr(row), sourceWidth, converted[slot]);
        convertedRow[slot] = row;
        return converted[slot];
    };

    for (int32_t y = 0; y < height; ++y)
    {
        const BilinearTap& tapY = rows[y];
        const Element* lower = rowFor(tapY.first);
        const Element* upper = rowFor(tapY.second);
        for (int32_t i = 0; i < sourceWidth * 4; ++i)
            blend[i] = Kernel::Lerp(lower[i], upper[i], tapY.fraction);
        for (int32_t x = 0; x < width; ++x)
        {
            const BilinearTap& tapX = columns[x];
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = Kernel::Lerp(blend[tapX.first * 4 + c], blend[tapX.second * 4 + c], tapX.fraction);
        }
        Kernel::Write(destination.GetFormat(), out, width, destination.GetRowPtr(y));
    }
}

void BlitBilinear(const ImageView& source, ImageView& destination)
{
    const TextureFormat sourceFormat = source.GetFormat(), destinationFormat = destination.GetFormat();
    if (!HasTextureFormatLayout(sourceFormat) || !HasTextureFormatLayout(destinationFormat))
    {
        ReportNoLayout(sourceFormat, destinationFormat);
        return;
    }
    if (IsIntegerLayoutFormat(sourceFormat) && IsIntegerLayoutFormat(destinationFormat))
        BlitBilinearIn<uint8_t>(source, destination);
    else if (sourceFormat == destinationFormat)
        BlitBilinearIn<float>(source, destination);
    else
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
}
} // namespace imageblitter

void ImageBlitter::Blit(const ImageView& source, ImageView& destination, int32_t mode)
{
    using namespace imageblitter;
    if (!source.HasData() || !destination.HasData())
        return;
    const bool sameSize = source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight();
    if (mode == kImageBlitBilinear && !sameSize)
    {
        BlitBilinear(source, destination);
        return;
    }
    const ConversionPath path = ChoosePath(source.GetFormat(), destination.GetFormat());
    if (path == ConversionPath::kNone)
        ReportNoLayout(source.GetFormat(), destination.GetFormat());
    else if (mode == kImageBlitConvert || sameSize)
        BlitUnscaled(source, destination, path);
    else if (mode == kImageBlitNearest)
        BlitNearest(source, destination, path);
}

void ImageBlitter::Clear(ImageView& image, ColorRGBA32 color, int32_t channels)
{
    if (!image.HasData())
        return;
    const TextureFormat format = image.GetFormat();
    if (IsHalfTextureFormat(format) || IsFloatTextureFormat(format))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    if (!IsIntegerLayoutFormat(format))
    {
        imageblitter::ReportNoLayout(format, format);
        return;
    }
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    uint32_t selected = 0;
    if (channels & kImageClearColor)
        selected |= static_cast<uint32_t>(layout.red.mask | layout.green.mask | layout.blue.mask);
    if (channels & kImageClearAlpha)
        selected |= static_cast<uint32_t>(layout.alpha.mask);
    const uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    uint32_t value = 0;
    WritePixelsFromBytes(format, rgba, 1, reinterpret_cast<uint8_t*>(&value));
    value &= selected;
    const int32_t bytes = layout.bytesPerPixel;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* pixel = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, pixel += bytes)
        {
            uint32_t word = 0;
            std::memcpy(&word, pixel, bytes);
            word = (word & ~selected) | value;
            std::memcpy(pixel, &word, bytes);
        }
    }
}

void ImageBlitter::CopyRegion(const ImageView& source, ImageView& destination, int32_t x, int32_t y)
{
    if (!source.HasData() || !destination.HasData())
        return;
    const int32_t destinationX = std::max(x, 0), destinationY = std::max(y, 0);
    const int32_t sourceX = destinationX - x, sourceY = destinationY - y;
    const int32_t width = std::min(source.GetWidth() - sourceX, destination.GetWidth() - destinationX);
    const int32_t height = std::min(source.GetHeight() - sourceY, destination.GetHeight() - destinationY);
    if (width <= 0 || height <= 0)
        return;
    const ImageView from = source.ClipRect(sourceX, sourceY, width, height);
    ImageView to = destination.ClipRect(destinationX, destinationY, width, height);
    Blit(from, to, kImageBlitConvert);
}

void ImageBlitter::FlipY(ImageView& image)
{
    if (!image.HasData())
        return;
    const size_t bytes = static_cast<size_t>(image.GetWidth()) * GetBytesPerPixel(image.GetFormat());
    for (int32_t i = 0, j = image.GetHeight() - 1; i < j; ++i, --j)
        std::swap_ranges(image.GetRowPtr(i), image.GetRowPtr(i) + bytes, image.GetRowPtr(j));
}
