// The integer formats' row routines: each format reads into and writes from A, R, G, B bytes
// (narrower channels keep their top bits, wider ones replicate theirs, a missing alpha is full),
// so a direct converter gives what the route through ARGB32 gives, without the scratch row.
#include <algorithm>
#include <array>
#include <cstring>

#include "Runtime/Graphics/ImageRowConverters.h"

namespace imageintegerrows
{
// Read functions fill this by position, so the member order a, r, g, b must not change.
struct Argb
{
    uint8_t a, r, g, b;
};

struct LuminanceTable
{
    // The row is a channel's byte value and the column tells whether it is red, green or blue.
    uint8_t weights[256][4];
};

const LuminanceTable& Luminance()
{
    static const LuminanceTable s_Table = [] {
        LuminanceTable table{};
        for (int32_t i = 0; i < 256; ++i)
        {
            // Each product is cut to an integer on its own, so white sums to 76 + 149 + 29 = 254
            // and the total in Luma cannot overflow a byte.
            table.weights[i][0] = uint8_t(int32_t(float(i) * 0.299f));
            table.weights[i][1] = uint8_t(int32_t(float(i) * 0.587f));
            table.weights[i][2] = uint8_t(int32_t(float(i) * 0.114f));
        }
        return table;
    }();
    return s_Table;
}

inline uint8_t Luma(const Argb& c)
{
    const LuminanceTable& t = Luminance();
    return uint8_t(t.weights[c.r][0] + t.weights[c.g][1] + t.weights[c.b][2]);
}

inline uint8_t Widen4(uint32_t v)
{
    // Multiplying by 17 repeats the nibble: 0xA becomes 0xAA, and 15 becomes 255.
    return uint8_t(v * 17);
}
inline uint8_t Widen5(uint32_t v)
{
    // The top bits are repeated in the gap below, so the range ends match: 31 gives 248 | 7 = 255,
    // and 16 gives 128 | 4 = 132.
    return uint8_t((v << 3) | (v >> 2));
}
inline uint8_t Widen6(uint32_t v)
{
    // The same for six bits: 63 gives 255 and 32 gives 130.
    return uint8_t((v << 2) | (v >> 4));
}
inline uint16_t Word(const uint8_t* p)
{
    // Copied rather than dereferenced, since a row pointer need not be aligned to two bytes.
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}
inline void PutWord(uint8_t* p, uint32_t w)
{
    // Bits above the low 16 are dropped.
    const uint16_t v = uint16_t(w);
    std::memcpy(p, &v, 2);
}

// Reads and writes one pixel of format F through Argb. Only the specialisations exist, so Convert
// does not compile for a format without one.
template<TextureFormat F>
struct Px;

template<>
struct Px<kImageFormatLuminance8>
{
    static constexpr int32_t kBytes = 1;
    static Argb Read(const uint8_t* p) { return {255, p[0], p[0], p[0]}; }
    static void Write(uint8_t* p, const Argb& c) { p[0] = Luma(c); }
};
template<>
struct Px<kTexFormatAlpha8>
{
    static constexpr int32_t kBytes = 1;
    // The colour is black, so an Alpha8 pixel of 200 turns into ARGB32 as (200, 0, 0, 0).
    static Argb Read(const uint8_t* p) { return {p[0], 0, 0, 0}; }
    static void Write(uint8_t* p, const Argb& c) { p[0] = c.a; }
};
template<>
struct Px<kTexFormatRGB565>
{
    static constexpr int32_t kBytes = 2;
    static Argb Read(const uint8_t* p)
    {
        const uint32_t w = Word(p);
        return {255, Widen5(w >> 11), Widen6((w >> 5) & 63), Widen5(w & 31)};
    }
    // Low bits are cut, not rounded: r 255, g 128, b 0 packs as 31, 32, 0, which is 0xFC00.
    static void Write(uint8_t* p, const Argb& c) { PutWord(p, (uint32_t(c.r >> 3) << 11) | (uint32_t(c.g >> 2) << 5) | (c.b >> 3)); }
};
// One byte per channel at the given offsets; three-byte layouts read full alpha.
template<int32_t A, int32_t R, int32_t G, int32_t B>
struct BytePx
{
    // The template arguments are byte offsets within the pixel: the BGRA32 layout passes A = 3 and
    // B = 0, so blue is the first byte.
    static constexpr int32_t kBytes = 4;
    static Argb Read(const uint8_t* p) { return {p[A], p[R], p[G], p[B]}; }
    static void Write(uint8_t* p, const Argb& c)
    {
        p[A] = c.a;
        p[R] = c.r;
        p[G] = c.g;
        p[B] = c.b;
    }
};
template<int32_t R, int32_t G, int32_t B>
struct BytePx3
{
    static constexpr int32_t kBytes = 3;
    static Argb Read(const uint8_t* p) { return {255, p[R], p[G], p[B]}; }
    // Alpha has no place in this layout and is dropped.
    static void Write(uint8_t* p, const Argb& c)
    {
        p[R] = c.r;
        p[G] = c.g;
        p[B] = c.b;
    }
};
// Four bits per channel in a 16-bit word, each channel's shift given.
template<int32_t A, int32_t R, int32_t G, int32_t B>
struct NibblePx
{
    static constexpr int32_t kBytes = 2;
    static Argb Read(const uint8_t* p)
    {
        const uint32_t w = Word(p);
        // With the ARGB4444 shifts, 0xF80F reads as a 255, r 136, g 0, b 255.
        return {Widen4((w >> A) & 15), Widen4((w >> R) & 15), Widen4((w >> G) & 15), Widen4((w >> B) & 15)};
    }
    static void Write(uint8_t* p, const Argb& c)
    {
        PutWord(p, (uint32_t(c.a >> 4) << A) | (uint32_t(c.r >> 4) << R) | (uint32_t(c.g >> 4) << G) | (uint32_t(c.b >> 4) << B));
    }
};
template<>
struct Px<kTexFormatRGB24> : BytePx3<0, 1, 2>
{
};
template<>
struct Px<kTexFormatBGR24> : BytePx3<2, 1, 0>
{
};
template<>
struct Px<kTexFormatARGB32> : BytePx<0, 1, 2, 3>
{
};
template<>
struct Px<kTexFormatABGR32> : BytePx<0, 3, 2, 1>
{
};
template<>
struct Px<kTexFormatBGRA32> : BytePx<3, 2, 1, 0>
{
};
template<>
struct Px<kTexFormatRGBA32> : BytePx<3, 0, 1, 2>
{
};
template<>
struct Px<kTexFormatARGB4444> : NibblePx<12, 8, 4, 0>
{
};
template<>
struct Px<kTexFormatRGBA4444> : NibblePx<0, 12, 8, 4>
{
};

template<TextureFormat S, TextureFormat D>
void Convert(const ImageRowJob& job)
{
    const uint8_t* in = job.source;
    uint8_t* out = job.destination;
    // Each pixel is read whole before its output is written.
    for (int32_t i = 0; i < job.count; ++i, in += Px<S>::kBytes, out += Px<D>::kBytes)
        Px<D>::Write(out, Px<S>::Read(in));
}

template<int32_t N>
void PointSample(const ImageRowJob& job)
{
    // The position is 16.16 fixed point and its fraction is ignored: from 0 with a step of 131072
    // the pixels 0, 2, 4 are taken. The clamp to lastX keeps the last samples inside the row.
    // Pixels are copied as N opaque bytes, so this serves every format of that size.
    int32_t position = job.start;
    for (int32_t i = 0; i < job.count; ++i, position += job.step)
        std::memcpy(job.destination + i * N, job.source + std::min(position >> 16, job.lastX) * N, N);
}

// Fields of `bits` bits blended with weights of as many bits: (a (2^b - w) + b w) >> bits.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight, int32_t bits)
{
    // For 100 and 200 with weight 64 of 256 this gives (19200 + 12800) >> 8 = 125. The weight
    // stays below 2^bits, equal inputs come back unchanged, and the result lies between the two
    // inputs.
    return (a * ((1u << bits) - weight) + b * weight) >> bits;
}

// Formats of whole bytes: every byte is a channel of 8 bits.
template<int32_t N>
void BilinearBytes(const ImageRowJob& job)
{
    // The 16-bit fraction is cut to the 8-bit weight that Blend expects.
    const uint32_t wy = uint32_t(job.verticalFraction) >> 8;
    int32_t position = job.start;
    for (int32_t i = 0; i < job.count; ++i, position += job.step)
    {
        // At the right edge both indices name the last pixel, which then blends with itself.
        const int32_t x0 = std::min(position >> 16, job.lastX), x1 = std::min(x0 + 1, job.lastX);
        const uint32_t wx = uint32_t(position & 0xFFFF) >> 8;
        for (int32_t c = 0; c < N; ++c)
        {
            // Blends along x in both rows first, then between the rows. Both steps cut the
            // fraction, so swapping them could change results.
            const uint32_t top = Blend(job.source[x0 * N + c], job.source[x1 * N + c], wx, 8);
            const uint32_t bottom = Blend(job.second[x0 * N + c], job.second[x1 * N + c], wx, 8);
            job.destination[i * N + c] = uint8_t(Blend(top, bottom, wy, 8));
        }
    }
}

// 16-bit formats of packed fields, weights of weightBits bits.
template<int32_t FieldCount>
void BilinearWords(const ImageRowJob& job, const int32_t (&shifts)[FieldCount], const int32_t (&widths)[FieldCount], int32_t weightBits)
{
    // Keeps the top weightBits of the fraction: with 5 bits, one half (0x8000) becomes 16 of 32.
    const uint32_t wy = uint32_t(job.verticalFraction) >> (16 - weightBits);
    int32_t position = job.start;
    for (int32_t i = 0; i < job.count; ++i, position += job.step)
    {
        const int32_t x0 = std::min(position >> 16, job.lastX), x1 = std::min(x0 + 1, job.lastX);
        const uint32_t wx = uint32_t(position & 0xFFFF) >> (16 - weightBits);
        const uint32_t p00 = Word(job.source + 2 * x0), p01 = Word(job.source + 2 * x1);
        const uint32_t p10 = Word(job.second + 2 * x0), p11 = Word(job.second + 2 * x1);
        uint32_t out = 0;
        for (int32_t f = 0; f < FieldCount; ++f)
        {
            // Fields are isolated before blending, because arithmetic on the whole word would
            // carry from one channel into the next.
            const uint32_t mask = (1u << widths[f]) - 1;
            const auto field = [&](uint32_t w) { return (w >> shifts[f]) & mask; };
            const uint32_t top = Blend(field(p00), field(p01), wx, weightBits);
            const uint32_t bottom = Blend(field(p10), field(p11), wx, weightBits);
            // A blended field is no larger than its inputs, so it fits its own bits and the fields
            // can simply be joined with OR.
            out |= Blend(top, bottom, wy, weightBits) << shifts[f];
        }
        PutWord(job.destination + 2 * i, out);
    }
}

void Bilinear565(const ImageRowJob& job)
{
    static constexpr int32_t kShifts[3] = {11, 5, 0};
    static constexpr int32_t kWidths[3] = {5, 6, 5};
    // Weights have 5 bits, also for the 6-bit green: red 31 and 0 at weight 16 blend to 496 >> 5 =
    // 15.
    BilinearWords(job, kShifts, kWidths, 5);
}

// Serves ARGB4444 and RGBA4444 alike: all four fields have the same width, so it does not matter
// which channel each one holds.
void Bilinear4444(const ImageRowJob& job)
{
    static constexpr int32_t kShifts[4] = {12, 8, 4, 0};
    static constexpr int32_t kWidths[4] = {4, 4, 4, 4};
    BilinearWords(job, kShifts, kWidths, 4);
}

// Slot order; slots 0 and 5 hold no format.
constexpr TextureFormat kSlotFormats[13] = {0,
                                            kImageFormatLuminance8,
                                            kTexFormatAlpha8,
                                            kTexFormatRGB565,
                                            kTexFormatRGB24,
                                            0,
                                            kTexFormatARGB4444,
                                            kTexFormatARGB32,
                                            kTexFormatBGR24,
                                            kTexFormatABGR32,
                                            kTexFormatRGBA4444,
                                            kTexFormatBGRA32,
                                            kTexFormatRGBA32};
// Parallel to kSlotFormats. The zeros mark slots without a format, and the sizes also select the
// samplers below.
constexpr int32_t kSlotBytes[13] = {0, 1, 1, 2, 3, 0, 2, 4, 3, 4, 2, 4, 4};

struct ConverterEntry
{
    TextureFormat source, destination;
    ImageRowRoutine routine;
};

// Names the pair once for both the key and the template instance, so the two cannot disagree.
#define DIRECT(S, D) ConverterEntry{S, D, &Convert<S, D>}
constexpr TextureFormat kL = kImageFormatLuminance8, kA = kTexFormatAlpha8, k565 = kTexFormatRGB565, kRGB = kTexFormatRGB24,
                        k4444 = kTexFormatARGB4444, kHub = kTexFormatARGB32, kBGR = kTexFormatBGR24, kABGR = kTexFormatABGR32,
                        kRGBA4 = kTexFormatRGBA4444, kBGRA = kTexFormatBGRA32, kRGBA = kTexFormatRGBA32;
// The direct pairs; every other pair goes through ARGB32.
const ConverterEntry kDirect[] = {
    DIRECT(kL, k565),      DIRECT(kL, kRGB),       DIRECT(kL, k4444),     DIRECT(kL, kHub),      DIRECT(kA, kHub),
    DIRECT(k565, kL),      DIRECT(k565, kRGB),     DIRECT(k565, k4444),   DIRECT(k565, kHub),    DIRECT(k565, kBGR),
    DIRECT(kRGB, kL),      DIRECT(kRGB, k565),     DIRECT(kRGB, k4444),   DIRECT(kRGB, kHub),    DIRECT(k4444, kL),
    DIRECT(k4444, k565),   DIRECT(k4444, kRGB),    DIRECT(k4444, kHub),   DIRECT(k4444, kABGR),  DIRECT(kHub, kL),
    DIRECT(kHub, kA),      DIRECT(kHub, k565),     DIRECT(kHub, kRGB),    DIRECT(kHub, k4444),   DIRECT(kHub, kBGR),
    DIRECT(kHub, kABGR),   DIRECT(kHub, kRGBA4),   DIRECT(kHub, kBGRA),   DIRECT(kHub, kRGBA),   DIRECT(kBGR, kHub),
    DIRECT(kABGR, kHub),   DIRECT(kRGBA4, kHub),   DIRECT(kRGBA4, kABGR), DIRECT(kBGRA, kHub),   DIRECT(kBGRA, kABGR),
    DIRECT(kRGBA, kHub),   DIRECT(kRGBA, kABGR),
};
#undef DIRECT

struct ConverterTable
{
    // Indexed by source slot, then destination slot; null means the pair has no direct routine.
    ImageRowRoutine direct[13][13] = {};
    ImageRowRoutine bilinear[13] = {};
};

const ConverterTable& Table()
{
    static const ConverterTable s_Table = [] {
        ConverterTable table;
        for (const ConverterEntry& entry : kDirect)
            table.direct[GetIntegerImageSlot(entry.source)][GetIntegerImageSlot(entry.destination)] = entry.routine;
        // Slot 5 matches none of the cases, as its size is 0, and its entry stays null.
        for (int32_t slot = 1; slot < 13; ++slot)
        {
            const TextureFormat format = kSlotFormats[slot];
            // The two-byte formats are told apart by format, not by size, because their channels
            // do not fall on byte boundaries and BilinearBytes would mix neighbouring fields.
            if (format == k565)
                table.bilinear[slot] = &Bilinear565;
            else if (format == k4444 || format == kRGBA4)
                table.bilinear[slot] = &Bilinear4444;
            else if (kSlotBytes[slot] == 1)
                table.bilinear[slot] = &BilinearBytes<1>;
            else if (kSlotBytes[slot] == 3)
                table.bilinear[slot] = &BilinearBytes<3>;
            else if (kSlotBytes[slot] == 4)
                table.bilinear[slot] = &BilinearBytes<4>;
        }
        return table;
    }();
    return s_Table;
}
} // namespace imageintegerrows

int32_t GetIntegerImageSlot(TextureFormat format)
{
    using namespace imageintegerrows;
    // Starts at 1 because 0 is the answer for an unknown format. The test against 0 keeps a format
    // value of 0 from matching the empty slot 5.
    for (int32_t slot = 1; slot < 13; ++slot)
        if (kSlotFormats[slot] == format && format != 0)
            return slot;
    return 0;
}

int32_t GetIntegerImagePixelBytes(TextureFormat format)
{
    // An unknown format maps to slot 0, whose size is 0.
    return imageintegerrows::kSlotBytes[GetIntegerImageSlot(format)];
}

ImageRowRoutine GetRowConverter(TextureFormat source, TextureFormat destination, int32_t kind)
{
    using namespace imageintegerrows;
    const int32_t from = GetIntegerImageSlot(source);
    if (from == 0)
        return nullptr;
    // Samplers keep the source format, so the destination argument is not looked at for either of
    // them.
    if (kind == kImageRowPointSampler)
    {
        static constexpr ImageRowRoutine kPoint[5] = {nullptr, &PointSample<1>, &PointSample<2>, &PointSample<3>, &PointSample<4>};
        // A slot found here has a size from 1 to 4, which is within the table.
        return kPoint[kSlotBytes[from]];
    }
    if (kind == kImageRowBilinearSampler)
        return Table().bilinear[from];
    const int32_t to = GetIntegerImageSlot(destination);
    // Null for an unknown destination, for equal formats, which kDirect does not list, and for
    // pairs that need the two steps through ARGB32.
    return to != 0 ? Table().direct[from][to] : nullptr;
}

void PrepareLuminanceTable()
{
    // The call is made for its side effect: it builds the static table now instead of during the
    // first conversion that needs it.
    imageintegerrows::Luminance();
}

uint8_t LuminanceOf(uint8_t r, uint8_t g, uint8_t b)
{
    // The 255 only fills the alpha member, which Luma ignores.
    return imageintegerrows::Luma({255, r, g, b});
}

bool GetIntegerChannelMasks(TextureFormat format, IntegerChannelMasks& masks)
{
    if (format == kImageFormatLuminance8 || format == kTexFormatAlpha8)
    {
        const bool alpha = format == kTexFormatAlpha8;
        // The single byte stands for all the channels, so the shifts are 0; an alpha width is
        // given for Alpha8 alone.
        masks = {{8, 8, 8, alpha ? 8 : 0}, {0, 0, 0, 0}, true};
        return true;
    }
    // R, G, B, A widths and shifts of the pixel as a little-endian word.
    struct Row
    {
        TextureFormat format;
        IntegerChannelMasks masks;
    };
    // The shifts follow from byte order: ARGB32 has alpha in byte 0 and red in byte 1, hence
    // shifts 0 and 8.
    static constexpr Row kRows[] = {
        {kTexFormatRGB565, {{5, 6, 5, 0}, {11, 5, 0, 0}, false}},  {kTexFormatRGB24, {{8, 8, 8, 0}, {0, 8, 16, 0}, false}},
        {kTexFormatARGB4444, {{4, 4, 4, 4}, {8, 4, 0, 12}, false}}, {kTexFormatARGB32, {{8, 8, 8, 8}, {8, 16, 24, 0}, false}},
        {kTexFormatBGR24, {{8, 8, 8, 0}, {16, 8, 0, 0}, false}},    {kTexFormatABGR32, {{8, 8, 8, 8}, {24, 16, 8, 0}, false}},
        {kTexFormatRGBA4444, {{4, 4, 4, 4}, {12, 8, 4, 0}, false}}, {kTexFormatBGRA32, {{8, 8, 8, 8}, {16, 8, 0, 24}, false}},
        {kTexFormatRGBA32, {{8, 8, 8, 8}, {0, 8, 16, 24}, false}},
    };
    for (const Row& row : kRows)
        if (row.format == format)
        {
            masks = row.masks;
            return true;
        }
    // The masks are left as they were when the format is not found.
    return false;
}

// Gives the 16.16 source position of the first output pixel and the distance between samples. Both
// sizes must be at least 1.
void GetBilinearStep(int32_t sourceSize, int32_t destinationSize, int32_t& start, int32_t& step)
{
    if (destinationSize < sourceSize)
    {
        // Shrinking samples at the centre of each covered span: 4 to 2 gives step 131072 and start
        // 32768, so the samples lie at 0.5 and 2.5. The step is at least 65536 here, so start is
        // not negative. The product is taken in 64 bits because a size of 32768 would already
        // overflow 32.
        step = int32_t((int64_t(sourceSize) * 65536) / destinationSize);
        start = step / 2 - 32768;
    }
    else
    {
        // Enlarging maps the first pixel to the first and the last to the last: 2 to 5 gives step
        // 16384, with samples at 0, 0.25, 0.5, 0.75 and 1. Equal sizes give a step of exactly
        // 65536. The max avoids dividing by zero when the destination is one pixel wide.
        step = int32_t((int64_t(sourceSize - 1) * 65536) / std::max(destinationSize - 1, 1));
        start = 0;
    }
}
