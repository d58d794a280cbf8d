// The float and half formats' row routines: pixels read into R, G, B, A floats (a missing
// channel is 1.0, halves widened exactly) and written back (halves narrowed with Imath's rounding
// in conversions, by truncation after bilinear scaling), and the bilinear float scaler.
#include <algorithm>
#include <cstring>

#include <half.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageRowConverters.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace imagefloatrows
{
// The bytes are copied out, so p needs no alignment.
inline float ReadHalf(const uint8_t* p)
{
    uint16_t bits;
    std::memcpy(&bits, p, 2);
    Imath::half h;
    h.setBits(bits);
    return float(h);
}

// Rounds to the nearest half, unlike WriteHalfTruncated: 1.0009 becomes 0x3C01 here and 0x3C00
// there.
inline void WriteHalf(uint8_t* p, float value)
{
    const uint16_t bits = Imath::half(value).bits();
    std::memcpy(p, &bits, 2);
}

// Exponent-indexed base and shift over sign and exponent: below the smallest subnormal gives 0,
// above the largest finite value infinity, and the mantissa is cut, never rounded.
struct TruncatingHalfTable
{
    // Indexed by the float's top nine bits: the sign as bit 8, the biased exponent below it.
    uint16_t base[512];
    uint8_t shift[512];
};

const TruncatingHalfTable& Truncating()
{
    static const TruncatingHalfTable s_Table = [] {
        TruncatingHalfTable table{};
        for (int32_t i = 0; i < 256; ++i)
        {
            // The unbiased exponent. Zero and float subnormals have i = 0, so e = -127 and they
            // take the first branch.
            const int32_t e = i - 127;
            uint16_t base;
            uint8_t shift;
            if (e < -24)
            {
                base = 0;
                // A shift of 24 clears the whole 23-bit mantissa.
                shift = 24;
            }
            else if (e < -14)
            {
                // The result is a half subnormal, which has no implicit leading one, so the base
                // supplies that bit and the mantissa is shifted in behind it. For 1.5 x 2^-15 the
                // base is 0x0200 and the shift 14, which gives 0x0200 + 0x0100 = 0x0300.
                base = uint16_t(0x0400 >> (-e - 14));
                shift = uint8_t(-e - 1);
            }
            else if (e <= 15)
            {
                // Moves the exponent bias from 127 to 15 and keeps the top 10 of the 23 mantissa
                // bits; e = 0 gives 0x3C00, which is 1.0. Values between 65504 and 65536 still
                // land here and are cut to 65504.
                base = uint16_t((e + 15) << 10);
                shift = 13;
            }
            else if (e < 128)
            {
                base = 0x7C00;
                shift = 24;
            }
            else
            {
                // Exponent 255 is infinity or NaN. The top mantissa bits are kept, so infinity
                // stays infinity and a quiet NaN stays a NaN.
                base = 0x7C00;
                shift = 13;
            }
            table.base[i] = base;
            table.base[i | 0x100] = uint16_t(base | 0x8000);
            table.shift[i] = table.shift[i | 0x100] = shift;
        }
        return table;
    }();
    return s_Table;
}

inline void WriteHalfTruncated(uint8_t* p, float value)
{
    uint32_t f;
    std::memcpy(&f, &value, 4);
    const TruncatingHalfTable& t = Truncating();
    const uint32_t index = (f >> 23) & 0x1FF;
    // For 1.5 (0x3FC00000) the index is 127, the base 0x3C00 and the shifted mantissa 0x0200,
    // together 0x3E00.
    const uint16_t bits = uint16_t(t.base[index] + ((f & 0x007FFFFF) >> t.shift[index]));
    std::memcpy(p, &bits, 2);
}

inline float ReadFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void WriteFloat(uint8_t* p, float v)
{
    std::memcpy(p, &v, 4);
}

// Channel positions in memory (R, G, B, A; -1 missing) and the element size.
template<int32_t Element, int32_t R, int32_t G, int32_t B, int32_t A>
struct ChannelLayout
{
    // kAt is indexed by channel in R, G, B, A order and gives the element position in memory: for
    // ARGB floats it is {1, 2, 3, 0}, as alpha comes first.
    static constexpr int32_t kElement = Element, kCount = (R >= 0) + (G >= 0) + (B >= 0) + (A >= 0), kAt[4] = {R, G, B, A};
};
// Left undefined on purpose of the specialisations below: a format without one does not compile in
// FPx.
template<TextureFormat F>
struct Layout;
template<>
struct Layout<kTexFormatRFloat> : ChannelLayout<4, 0, -1, -1, -1>
{
};
template<>
struct Layout<kTexFormatRGFloat> : ChannelLayout<4, 0, 1, -1, -1>
{
};
template<>
struct Layout<kTexFormatRGBFloat> : ChannelLayout<4, 0, 1, 2, -1>
{
};
template<>
struct Layout<kTexFormatRGBAFloat> : ChannelLayout<4, 0, 1, 2, 3>
{
};
template<>
struct Layout<kTexFormatARGBFloat> : ChannelLayout<4, 1, 2, 3, 0>
{
};
template<>
struct Layout<kTexFormatRHalf> : ChannelLayout<2, 0, -1, -1, -1>
{
};
template<>
struct Layout<kTexFormatRGHalf> : ChannelLayout<2, 0, 1, -1, -1>
{
};
template<>
struct Layout<kTexFormatRGBAHalf> : ChannelLayout<2, 0, 1, 2, 3>
{
};

// Reads and writes one pixel of format F by way of four floats in R, G, B, A order, which lets any
// format here convert to any other.
template<TextureFormat F>
struct FPx
{
    using L = Layout<F>;
    static constexpr int32_t kBytes = L::kElement * L::kCount;
    static void Read(const uint8_t* p, float (&rgba)[4])
    {
        for (int32_t c = 0; c < 4; ++c)
        {
            const int32_t at = L::kAt[c];
            // Missing colour channels also read as 1.0, so a one-channel pixel of 0.25 becomes
            // (0.25, 1, 1, 1).
            rgba[c] = at < 0 ? 1.0f : (L::kElement == 2 ? ReadHalf(p + 2 * at) : ReadFloat(p + 4 * at));
        }
    }
    // Truncate matters for half formats only; 32-bit floats are stored unchanged either way.
    template<bool Truncate>
    static void Write(uint8_t* p, const float (&rgba)[4])
    {
        for (int32_t c = 0; c < 4; ++c)
        {
            const int32_t at = L::kAt[c];
            if (at < 0)
                continue;
            if constexpr (L::kElement == 4)
                WriteFloat(p + 4 * at, rgba[c]);
            else if constexpr (Truncate)
                WriteHalfTruncated(p + 2 * at, rgba[c]);
            else
                WriteHalf(p + 2 * at, rgba[c]);
        }
    }
};

template<TextureFormat S, TextureFormat D>
void ConvertFloats(const ImageRowJob& job)
{
    const uint8_t* in = job.source;
    uint8_t* out = job.destination;
    float rgba[4];
    for (int32_t i = 0; i < job.count; ++i, in += FPx<S>::kBytes, out += FPx<D>::kBytes)
    {
        FPx<S>::Read(in, rgba);
        FPx<D>::template Write<false>(out, rgba);
    }
}

inline uint8_t ToByte(float v)
{
    // NaN becomes 0.
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, cut to
    // 255.
    return uint8_t(int32_t(clamped * 255.0f + 0.5f));
}

template<TextureFormat S>
void FloatsToARGB32(const ImageRowJob& job)
{
    const uint8_t* in = job.source;
    uint8_t* out = job.destination;
    float rgba[4];
    for (int32_t i = 0; i < job.count; ++i, in += FPx<S>::kBytes, out += 4)
    {
        FPx<S>::Read(in, rgba);
        // ARGB32 keeps alpha in byte 0, so the last float is written first.
        out[0] = ToByte(rgba[3]);
        out[1] = ToByte(rgba[0]);
        out[2] = ToByte(rgba[1]);
        out[3] = ToByte(rgba[2]);
    }
}

template<TextureFormat D>
void ARGB32ToFloats(const ImageRowJob& job)
{
    const uint8_t* in = job.source;
    uint8_t* out = job.destination;
    constexpr float kScale = 1.0f / 255.0f;
    for (int32_t i = 0; i < job.count; ++i, in += 4, out += FPx<D>::kBytes)
    {
        // The reverse of the order in FloatsToARGB32: byte 0 is alpha and moves to the end.
        const float rgba[4] = {float(in[1]) * kScale, float(in[2]) * kScale, float(in[3]) * kScale, float(in[0]) * kScale};
        FPx<D>::template Write<false>(out, rgba);
    }
}

// Rows widened to R, G, B, A floats, blended, written back with truncated halves.
template<TextureFormat F>
void ScaleBilinear(const ImageView& source, ImageView& destination)
{
    const int32_t sourceWidth = source.GetWidth(), width = destination.GetWidth(), height = destination.GetHeight();
    int32_t startX, stepX, startY, stepY;
    GetBilinearStep(sourceWidth, width, startX, stepX);
    GetBilinearStep(source.GetHeight(), height, startY, stepY);
    const int32_t lastX = sourceWidth - 1, lastY = source.GetHeight() - 1;
    // Room for two source rows of four floats per pixel, the pair that one output row blends.
    dynamic_array<float> rows(size_t(sourceWidth) * 8, kMemTempAlloc);
    float* cached[2] = {rows.data(), rows.data() + size_t(sourceWidth) * 4};
    // -1 marks an empty slot; it matches no real row and sorts below all of them, so empty slots
    // are filled first.
    int32_t cachedRow[2] = {-1, -1};
    const auto rowFor = [&](int32_t row) -> const float* {
        for (int32_t i = 0; i < 2; ++i)
            if (cachedRow[i] == row)
                return cached[i];
        // Replaces the lower-numbered row. Source rows are visited in rising order, so that row is
        // already behind the pair in use, and loading q does not overwrite the row p points to.
        // Visiting rows in another order would break this.
        const int32_t slot = cachedRow[0] <= cachedRow[1] ? 0 : 1;
        const uint8_t* in = source.GetRowPtr(row);
        for (int32_t x = 0; x < sourceWidth; ++x)
            FPx<F>::Read(in + x * FPx<F>::kBytes, *reinterpret_cast<float(*)[4]>(cached[slot] + 4 * x));
        cachedRow[slot] = row;
        return cached[slot];
    };
    int32_t positionY = startY;
    for (int32_t y = 0; y < height; ++y, positionY += stepY)
    {
        // Positions are 16.16 fixed point: 81920 is row 1 with a fraction of 0.25.
        const int32_t y0 = std::min(positionY >> 16, lastY);
        const float* p = rowFor(y0);
        // On the last row both pointers name the same row, which then blends with itself instead
        // of reading past the image.
        const float* q = rowFor(std::min(y0 + 1, lastY));
        const float a = float(positionY & 0xFFFF) * (1.0f / 65536.0f);
        uint8_t* out = destination.GetRowPtr(y);
        int32_t positionX = startX;
        for (int32_t x = 0; x < width; ++x, positionX += stepX)
        {
            const int32_t x0 = std::min(positionX >> 16, lastX), x1 = std::min(x0 + 1, lastX);
            const float d = float(positionX & 0xFFFF) * (1.0f / 65536.0f);
            float rgba[4];
            for (int32_t c = 0; c < 4; ++c)
                rgba[c] = (1.0f - a) * ((1.0f - d) * p[4 * x0 + c] + d * p[4 * x1 + c]) + a * ((1.0f - d) * q[4 * x0 + c] + d * q[4 * x1 + c]);
            // Halves are cut here rather than rounded, so a scaled half can be one step below what
            // ConvertFloats would write for the same value.
            FPx<F>::template Write<true>(out + x * FPx<F>::kBytes, rgba);
        }
    }
}

// The position in this list is the slot that indexes kSlotBytes and every table in FloatTables, so
// the lists must change together.
constexpr TextureFormat kSlots[8] = {kTexFormatRFloat,    kTexFormatRGFloat, kTexFormatRGBFloat, kTexFormatRGBAFloat,
                                     kTexFormatARGBFloat, kTexFormatRHalf,   kTexFormatRGHalf,   kTexFormatRGBAHalf};
constexpr int32_t kSlotBytes[8] = {4, 8, 12, 16, 16, 2, 4, 8};

struct FloatTables
{
    // Indexed by source slot, then destination slot.
    ImageRowRoutine direct[8][8];
    ImageRowRoutine toARGB32[8];
    ImageRowRoutine fromARGB32[8];
    void (*scale[8])(const ImageView&, ImageView&);
};

// Recurses over the destination slots at compile time, because the slots are template arguments
// and a run-time loop could not supply them. FillSlot does the same over the sources.
template<int32_t S, int32_t D>
void FillPair(FloatTables& tables)
{
    tables.direct[S][D] = &ConvertFloats<kSlots[S], kSlots[D]>;
    if constexpr (D + 1 < 8)
        FillPair<S, D + 1>(tables);
}

template<int32_t S>
void FillSlot(FloatTables& tables)
{
    FillPair<S, 0>(tables);
    tables.toARGB32[S] = &FloatsToARGB32<kSlots[S]>;
    tables.fromARGB32[S] = &ARGB32ToFloats<kSlots[S]>;
    tables.scale[S] = &ScaleBilinear<kSlots[S]>;
    if constexpr (S + 1 < 8)
        FillSlot<S + 1>(tables);
}

const FloatTables& Tables()
{
    // Built once, on the first call.
    static const FloatTables s_Tables = [] {
        FloatTables tables{};
        FillSlot<0>(tables);
        return tables;
    }();
    return s_Tables;
}
} // namespace imagefloatrows

int32_t GetFloatImageSlot(TextureFormat format)
{
    for (int32_t slot = 0; slot < 8; ++slot)
        if (imagefloatrows::kSlots[slot] == format)
            return slot;
    return -1;
}

// 0 means the format is not a float or half format.
int32_t GetFloatImagePixelBytes(TextureFormat format)
{
    const int32_t slot = GetFloatImageSlot(format);
    return slot < 0 ? 0 : imagefloatrows::kSlotBytes[slot];
}

ImageRowRoutine GetFloatRowConverter(TextureFormat source, TextureFormat destination)
{
    const int32_t from = GetFloatImageSlot(source), to = GetFloatImageSlot(destination);
    // Null when either side is not a float or half format; a mixed pair goes through the ARGB32
    // converters instead.
    return from < 0 || to < 0 ? nullptr : imagefloatrows::Tables().direct[from][to];
}

ImageRowRoutine GetFloatToARGB32Converter(TextureFormat source)
{
    const int32_t from = GetFloatImageSlot(source);
    return from < 0 ? nullptr : imagefloatrows::Tables().toARGB32[from];
}

ImageRowRoutine GetARGB32ToFloatConverter(TextureFormat destination)
{
    const int32_t to = GetFloatImageSlot(destination);
    return to < 0 ? nullptr : imagefloatrows::Tables().fromARGB32[to];
}

void ScaleFloatImageBilinear(const ImageView& source, ImageView& destination)
{
    const int32_t slot = GetFloatImageSlot(source.GetFormat());
    // Scaling does not convert: with differing or non-float formats the destination is left
    // untouched.
    if (slot >= 0 && source.GetFormat() == destination.GetFormat())
        imagefloatrows::Tables().scale[slot](source, destination);
}
