// Floating-point and packed 8-bit colours.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Math/TransferMetaFlags.h"

struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// Four bytes red, green, blue, alpha; as a little-endian word red is the low byte.
struct ColorRGBA32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    explicit ColorRGBA32(uint32_t packed) { SetUInt32(packed); }

    // The four bytes as they lie in memory.
    uint32_t GetUInt32() const
    {
        uint32_t packed;
        std::memcpy(&packed, this, sizeof(packed));
        return packed;
    }
    void SetUInt32(uint32_t packed) { std::memcpy(this, &packed, sizeof(packed)); }

    bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    // Version 2 (the float colour shares the type name as version 1). One "rgba" word: the
    // bytes as they lie in memory. A swapped read reverses the word, so it is reversed back and
    // the four bytes keep their stored order in every stream.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba", kMathMetaFlagHideInEditor);
        if (transfer.IsReading() && transfer.ConvertEndianess())
            rgba = __builtin_bswap32(rgba);
        SetUInt32(rgba);
    }
};

static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is four bytes");

// Each channel: 0 when ≤ 0 or NaN, 255 when > 1, else the integer part of c × 255 + 0.5.
ColorRGBA32 ColorToRGBA32(const ColorRGBAf& color);
// Each channel divided by 255.
ColorRGBAf RGBA32ToColor(const ColorRGBA32& color);
