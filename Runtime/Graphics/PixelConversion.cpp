/*
 * Converts runs of pixels by gathering each integer pixel into a 32-bit word, whose channels are
 * masked and shifted out or in, and by copying half and float channels directly. The byte
 * functions first try a plain copy for RGBA32 and otherwise walk the layout's channels. The float
 * functions use loops with a compile-time pixel width for integer layouts of one to four bytes and
 * a general loop for the rest. The fast loops apply the same formulas as the general one, so a
 * change to one must be made to the other.
 */
#include "Runtime/Graphics/PixelConversion.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Math/HalfFloat.h"

namespace pixelconversion
{
// The count must not exceed 4, the size of the word. Starting from zero clears the bytes above a
// narrower pixel: the bytes 11, 22, 33 (hex) give 0x00332211. The copy also works for a pixel at
// an unaligned address.
inline uint32_t ReadWord(const uint8_t* pixel, int32_t bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, pixel, bytes); // little-endian host
    return word;
}

// Stores the low bytes only, so a 3-byte pixel does not touch the first byte of the next one.
inline void WriteWord(uint8_t* pixel, int32_t bytes, uint32_t word) { std::memcpy(pixel, &word, bytes); }

// Moves the field to the top of the byte, then fills the low bits with copies of it, doubling the
// filled width each round. The 5-bit value 22 becomes 176, then 176 | (176 >> 5) = 181; a single 1
// bit goes 128, 192, 240, 255. The width must be 1 to 8: with 0 the shift would stay 0 and the
// loop would not end, so callers handle absent channels first.
inline uint8_t WidenField(uint32_t value, int32_t bits)
{
    uint32_t widened = value << (8 - bits);
    for (int32_t shift = bits; shift < 8; shift *= 2)
        widened |= widened >> shift;
    return static_cast<uint8_t>(widened);
}

// A layout's red, green, blue and alpha channels in working-form order.
struct LayoutChannels
{
    // Keeps pointers into the layout, which must outlive this object.
    explicit LayoutChannels(const TextureFormatLayout& layout) : of{&layout.red, &layout.green, &layout.blue, &layout.alpha} {}
    const TextureFormatChannel& operator[](int32_t c) const { return *of[c]; }

    const TextureFormatChannel* of[4];
};

// The byte conversions' working form is RGBA32's own byte order: that format is copied whole
// (true); any other is left to the caller (false).
inline bool CopyRGBA32(TextureFormat format, const uint8_t* from, int32_t count, uint8_t* to)
{
    if (format != kTexFormatRGBA32)
        return false;
    std::memcpy(to, from, static_cast<size_t>(count) * 4);
    return true;
}

// A comparison with NaN is false, which selects the last branch. The bounded result also keeps the
// writers' conversion to an unsigned integer defined for negative and infinite input.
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
        const LayoutChannels channels(layout);
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = channels[c];
            masks[c] = static_cast<uint32_t>(ch.mask);
            shifts[c] = ch.shift;
            // A 5-bit channel gives 31, the divisor that maps a full field to 1. The value 0
            // serves the loops as the mark of an absent channel, so it must be tested before
            // dividing.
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
    // An absent channel has maximum 0 and fails here, so a four-byte format with fewer than four
    // channels goes through the word loop, which fills in 1.
    for (int c = 0; c < 4; ++c)
        if (ch.maximums[c] != 255.0f || ch.shifts[c] % 8 != 0 || ch.masks[c] != 0xFFu << ch.shifts[c])
            return false;
    return true;
}

void ReadFourByteChannels(const IntegerChannels& ch, const uint8_t* source, int32_t count, float* rgba)
{
    // On a little-endian host the shift divided by 8 is the byte's offset in the pixel: shift 16
    // is byte 2.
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
        // The 5-bit field 16 reads as 16 / 31, about 0.516.
        for (int c = 0; c < 4; ++c)
            rgba[c] = ch.maximums[c] == 0.0f ? 1.0f : static_cast<float>((word & ch.masks[c]) >> ch.shifts[c]) / ch.maximums[c];
    }
}

template<int32_t kBytes>
void WriteIntegerPixels(const IntegerChannels& ch, const float* rgba, int32_t count, uint8_t* destination)
{
    for (int32_t i = 0; i < count; ++i, destination += kBytes, rgba += 4)
    {
        // Bits that belong to no channel are stored as 0.
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
            if (ch.maximums[c] != 0.0f)
                word |= static_cast<uint32_t>(ClampUnit(rgba[c]) * ch.maximums[c] + 0.5f) << ch.shifts[c];
        WriteWord(destination, kBytes, word);
    }
}

// Runs the step with the pixel width of an integer layout as a constant (1 to 4 bytes); false
// for another width, which the general loops take.
template<class Step>
bool WithIntegerWidth(int32_t bytesPerPixel, Step step)
{
    // The width travels in the argument's type, so a generic lambda can use it as a template
    // argument; each case instantiates the step once.
    switch (bytesPerPixel)
    {
        case 1: step(std::integral_constant<int32_t, 1>()); return true;
        case 2: step(std::integral_constant<int32_t, 2>()); return true;
        case 3: step(std::integral_constant<int32_t, 3>()); return true;
        case 4: step(std::integral_constant<int32_t, 4>()); return true;
        default: return false;
    }
}
} // namespace pixelconversion

void ReadPixelsAsBytes(TextureFormat format, const uint8_t* source, int32_t count, uint8_t* rgba)
{
    using namespace pixelconversion;
    if (CopyRGBA32(format, source, count, rgba))
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    const LayoutChannels channels(layout);
    for (int32_t i = 0; i < count; ++i, source += layout.bytesPerPixel, rgba += 4)
    {
        // The pixel must fit the 4-byte word, so half and float layouts do not belong here.
        const uint32_t word = ReadWord(source, layout.bytesPerPixel);
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = channels[c];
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
    const LayoutChannels channels(layout);
    for (int32_t i = 0; i < count; ++i, destination += layout.bytesPerPixel, rgba += 4)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = channels[c];
            // Keeps the top bits, which are the original field in a widened value: 181 >> 3 is 22
            // again, so reading and writing back unchanged bytes preserves each channel.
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
        // Tested before the width switch, which would also accept these formats but go through
        // masks.
        if (FourByteChannels(layout, channels))
        {
            ReadFourByteChannels(channels, source, count, rgba);
            return;
        }
        if (WithIntegerWidth(layout.bytesPerPixel, [&](auto bytes) { ReadIntegerPixels<decltype(bytes)::value>(channels, source, count, rgba); }))
            return;
    }
    // Reached by half and float layouts and by integer widths the switch refuses.
    const LayoutChannels channels(layout);
    for (int32_t i = 0; i < count; ++i, source += layout.bytesPerPixel, rgba += 4)
    {
        const uint32_t word = layout.kind == kTexFormatLayoutInteger ? ReadWord(source, layout.bytesPerPixel) : 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = channels[c];
            if (ch.bits == 0)
                rgba[c] = 1.0f;
            else if (layout.kind == kTexFormatLayoutInteger)
                rgba[c] = static_cast<float>((word & static_cast<uint32_t>(ch.mask)) >> ch.shift) / static_cast<float>((1u << ch.bits) - 1);
            else if (layout.kind == kTexFormatLayoutHalf)
            {
                uint16_t half;
                // For half and float layouts the shift counts elements, not bits: shift 2 is byte
                // 4 of a half pixel and byte 8 of a float pixel.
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
        if (WithIntegerWidth(layout.bytesPerPixel, [&](auto bytes) { WriteIntegerPixels<decltype(bytes)::value>(channels, rgba, count, destination); }))
            return;
    }
    const LayoutChannels channels(layout);
    for (int32_t i = 0; i < count; ++i, destination += layout.bytesPerPixel, rgba += 4)
    {
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const TextureFormatChannel& ch = channels[c];
            // In half and float layouts nothing is written for an absent channel; in integer
            // layouts its bits stay 0.
            if (ch.bits == 0)
                continue;
            if (layout.kind == kTexFormatLayoutInteger)
            {
                const float maximum = static_cast<float>((1u << ch.bits) - 1);
                word |= static_cast<uint32_t>(ClampUnit(rgba[c]) * maximum + 0.5f) << ch.shift;
            }
            else if (layout.kind == kTexFormatLayoutHalf)
            {
                // Half and float channels are stored without the clamp, so values outside 0 to 1
                // survive here.
                const uint16_t half = FloatToHalf(rgba[c]);
                std::memcpy(destination + 2 * ch.shift, &half, sizeof(half));
            }
            else
                std::memcpy(destination + 4 * ch.shift, &rgba[c], sizeof(float));
        }
        // The other layouts have already stored their channels; writing the zero word would
        // destroy them.
        if (layout.kind == kTexFormatLayoutInteger)
            WriteWord(destination, layout.bytesPerPixel, word);
    }
}
