#include "Runtime/Graphics/PixelConversion.h"

#include <cstring>

#include "Runtime/Math/HalfFloat.h"

namespace pixelconversion
{
inline uint32_t ReadWord(const uint8_t* pixel, int32_t bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, pixel, bytes); // little-endian host
    return word;
}

inline void WriteWord(uint8_t* pixel, int32_t bytes, uint32_t word) { std::memcpy(pixel, &word, bytes); }

inline uint8_t WidenField(uint32_t value, int32_t bits)
{
    uint32_t widened = value << (8 - bits);
    for (int32_t shift = bits; shift < 8; shift *= 2)
        widened |= widened >> shift;
    return static_cast<uint8_t>(widened);
}

// Red, green, blue, alpha in working-form order.
inline void Channels(const TextureFormatLayout& layout, const TextureFormatChannel* (&out)[4])
{
    out[0] = &layout.red;
    out[1] = &layout.green;
    out[2] = &layout.blue;
    out[3] = &layout.alpha;
}

// The byte conversions' working form is RGBA32's own byte order: that format is copied whole
// (true); any other is left to the caller (false).
inline bool CopyRGBA32(TextureFormat format, const uint8_t* from, int32_t count, uint8_t* to)
{
    if (format != kTexFormatRGBA32)
        return false;
    std::memcpy(to, from, static_cast<size_t>(count) * 4);
    return true;
}

inline float ClampUnit(float value)
{
    // NaN becomes 0.
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// An integer layout's channels taken out of the layout once: each channel's mask, shift and the
// largest value of its bits (0 for a channel the format lacks), so that the per-pixel loops read
// a word of a fixed size and no table.
struct IntegerChannels
{
    explicit IntegerChannels(const TextureFormatLayout& layout)
    {
        const TextureFormatChannel* channels[4];
        Channels(layout, channels);
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = *channels[c];
            masks[c] = static_cast<uint32_t>(ch.mask);
            shifts[c] = ch.shift;
            maximums[c] = ch.bits == 0 ? 0.0f : static_cast<float>((1u << ch.bits) - 1);
        }
    }
    uint32_t masks[4];
    uint32_t shifts[4];
    float maximums[4];
};

// Whether every channel is one whole byte of a four-byte pixel (the 32-bit colour formats): their
// values are then read as bytes, four at a time.
inline bool FourByteChannels(const TextureFormatLayout& layout, const IntegerChannels& ch)
{
    if (layout.bytesPerPixel != 4)
        return false;
    for (int c = 0; c < 4; ++c)
        if (ch.maximums[c] != 255.0f || ch.shifts[c] % 8 != 0 || ch.masks[c] != 0xFFu << ch.shifts[c])
            return false;
    return true;
}

void ReadFourByteChannels(const IntegerChannels& ch, const uint8_t* source, int32_t count, float* rgba)
{
    const uint32_t r = ch.shifts[0] / 8, g = ch.shifts[1] / 8, b = ch.shifts[2] / 8, a = ch.shifts[3] / 8;
    for (int32_t i = 0; i < count; ++i, source += 4, rgba += 4)
    {
        const float values[4] = {float(source[r]), float(source[g]), float(source[b]), float(source[a])};
        for (int c = 0; c < 4; ++c)
            rgba[c] = values[c] / 255.0f;
    }
}

template<int32_t kBytes>
void ReadIntegerPixels(const IntegerChannels& ch, const uint8_t* source, int32_t count, float* rgba)
{
    for (int32_t i = 0; i < count; ++i, source += kBytes, rgba += 4)
    {
        const uint32_t word = ReadWord(source, kBytes);
        for (int c = 0; c < 4; ++c)
            rgba[c] = ch.maximums[c] == 0.0f ? 1.0f : static_cast<float>((word & ch.masks[c]) >> ch.shifts[c]) / ch.maximums[c];
    }
}

template<int32_t kBytes>
void WriteIntegerPixels(const IntegerChannels& ch, const float* rgba, int32_t count, uint8_t* destination)
{
    for (int32_t i = 0; i < count; ++i, destination += kBytes, rgba += 4)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
            if (ch.maximums[c] != 0.0f)
                word |= static_cast<uint32_t>(ClampUnit(rgba[c]) * ch.maximums[c] + 0.5f) << ch.shifts[c];
        WriteWord(destination, kBytes, word);
    }
}
} // namespace pixelconversion

void ReadPixelsAsBytes(TextureFormat format, const uint8_t* source, int32_t count, uint8_t* rgba)
{
    using namespace pixelconversion;
    if (CopyRGBA32(format, source, count, rgba))
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    const TextureFormatChannel* channels[4];
    Channels(layout, channels);
    for (int32_t i = 0; i < count; ++i, source += layout.bytesPerPixel, rgba += 4)
    {
        const uint32_t word = ReadWord(source, layout.bytesPerPixel);
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = *channels[c];
            rgba[c] = ch.bits == 0 ? 255 : WidenField((word & static_cast<uint32_t>(ch.mask)) >> ch.shift, ch.bits);
        }
    }
}

void WritePixelsFromBytes(TextureFormat format, const uint8_t* rgba, int32_t count, uint8_t* destination)
{
    using namespace pixelconversion;
    if (CopyRGBA32(format, rgba, count, destination))
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    const TextureFormatChannel* channels[4];
    Channels(layout, channels);
    for (int32_t i = 0; i < count; ++i, destination += layout.bytesPerPixel, rgba += 4)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = *channels[c];
            if (ch.bits != 0)
                word |= (static_cast<uint32_t>(rgba[c]) >> (8 - ch.bits)) << ch.shift;
        }
        WriteWord(destination, layout.bytesPerPixel, word);
    }
}

void ReadPixelsAsFloats(TextureFormat format, const uint8_t* source, int32_t count, float* rgba)
{
    using namespace pixelconversion;
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    if (layout.kind == kTexFormatLayoutInteger)
    {
        const IntegerChannels channels(layout);
        if (FourByteChannels(layout, channels))
        {
            ReadFourByteChannels(channels, source, count, rgba);
            return;
        }
        switch (layout.bytesPerPixel)
        {
            case 1: ReadIntegerPixels<1>(channels, source, count, rgba); return;
            case 2: ReadIntegerPixels<2>(channels, source, count, rgba); return;
            case 3: ReadIntegerPixels<3>(channels, source, count, rgba); return;
            case 4: ReadIntegerPixels<4>(channels, source, count, rgba); return;
            default: break;
        }
    }
    const TextureFormatChannel* channels[4];
    Channels(layout, channels);
    for (int32_t i = 0; i < count; ++i, source += layout.bytesPerPixel, rgba += 4)
    {
        const uint32_t word = layout.kind == kTexFormatLayoutInteger ? ReadWord(source, layout.bytesPerPixel) : 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = *channels[c];
            if (ch.bits == 0)
                rgba[c] = 1.0f;
            else if (layout.kind == kTexFormatLayoutInteger)
                rgba[c] = static_cast<float>((word & static_cast<uint32_t>(ch.mask)) >> ch.shift) / static_cast<float>((1u << ch.bits) - 1);
            else if (layout.kind == kTexFormatLayoutHalf)
            {
                uint16_t half;
                std::memcpy(&half, source + 2 * ch.shift, sizeof(half));
                rgba[c] = HalfToFloat(half);
            }
            else
                std::memcpy(&rgba[c], source + 4 * ch.shift, sizeof(float));
        }
    }
}

void WritePixelsFromFloats(TextureFormat format, const float* rgba, int32_t count, uint8_t* destination)
{
    using namespace pixelconversion;
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    if (layout.kind == kTexFormatLayoutInteger)
    {
        const IntegerChannels channels(layout);
        switch (layout.bytesPerPixel)
        {
            case 1: WriteIntegerPixels<1>(channels, rgba, count, destination); return;
            case 2: WriteIntegerPixels<2>(channels, rgba, count, destination); return;
            case 3: WriteIntegerPixels<3>(channels, rgba, count, destination); return;
            case 4: WriteIntegerPixels<4>(channels, rgba, count, destination); return;
            default: break;
        }
    }
    const TextureFormatChannel* channels[4];
    Channels(layout, channels);
    for (int32_t i = 0; i < count; ++i, destination += layout.bytesPerPixel, rgba += 4)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = *channels[c];
            if (ch.bits == 0)
                continue;
            if (layout.kind == kTexFormatLayoutInteger)
            {
                const float maximum = static_cast<float>((1u << ch.bits) - 1);
                word |= static_cast<uint32_t>(ClampUnit(rgba[c]) * maximum + 0.5f) << ch.shift;
            }
            else if (layout.kind == kTexFormatLayoutHalf)
            {
                const uint16_t half = FloatToHalf(rgba[c]);
                std::memcpy(destination + 2 * ch.shift, &half, sizeof(half));
            }
            else
                std::memcpy(destination + 4 * ch.shift, &rgba[c], sizeof(float));
        }
        if (layout.kind == kTexFormatLayoutInteger)
            WriteWord(destination, layout.bytesPerPixel, word);
    }
}
