// CPU texture decoding and image scaling, each against a plain baseline in the same run; the
// "speedup" counter is baseline time / measured time over the same output. Decoders compare with
// plain decoders giving the same pixels (checked equal; they once compared with a memcpy of
// their output size); resampling with the resizing library called directly, and mip generation
// with nearest (mode 1) blits of the same images.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Graphics/PlainBilinear.h"

#include "Runtime/Graphics/ETCDecoder.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PVRTCDecoder.h"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#undef STB_IMAGE_RESIZE_IMPLEMENTATION
#undef STB_IMAGE_RESIZE_STATIC

namespace
{
// Each benchmark wraps the engine call and its plain counterpart in two lambdas, measured and
// baseline, which read equal input and write separate buffers. Google Benchmark's loop times
// measured alone, then both go to ReportSpeedup for the ratio. The decoder and resampling
// benchmarks run both lambdas once and compare bytes before the loop, while the mip benchmark
// compares after ReportSpeedup. The side has to stay a power of two and a multiple of 4, because
// the plain decoders work in 4 x 4 blocks, PVRTC words are addressed by interleaved bits, and the
// mip loop halves down to 1.
constexpr int32_t kSide = 512;

// Deterministic block bytes: every mode of the decoders shows up.
std::vector<uint8_t> PseudoRandomBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // The fixed seed gives every call the same sequence, so a shorter request is a prefix of a
    // longer one and runs stay comparable.
    uint32_t state = 0x12345678u;
    for (uint8_t& b : bytes)
    {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of a generator modulo 2^32 repeat quickly;
        // with this odd multiplier and odd increment the lowest bit simply alternates.
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// ETC2 RGBA decoded plainly, block by block straight into the image: the colour half in its
// individual, differential, T, H or planar mode, then the EAC alpha half.
void PlainETC2RGBA(uint8_t* out, const uint8_t* in, int32_t side)
{
    // Rows are chosen by a sub-block's 3-bit table number, columns by the 2-bit pixel index: the
    // index's high bit gives the sign and its low bit picks the larger step.
    static constexpr int kMod[8][4] = {{2, 8, -2, -8}, {5, 17, -5, -17}, {9, 29, -9, -29}, {13, 42, -13, -42},
                                       {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183}};
    static constexpr int kDist[8] = {3, 6, 11, 16, 23, 32, 41, 64};
    static constexpr int kAlpha[16][8] = {
        {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
        {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
        {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
        {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
        {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
        {-3, -5, -7, -9, 2, 4, 6, 8}};
    // Fields are named by their lowest bit, with bit 63 the top of the block's first byte. The
    // count must stay below 32 for the mask to be valid.
    auto bits = [](uint64_t w, int shift, int count) { return int((w >> shift) & ((1u << count) - 1)); };
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    // The four widenings repeat a value's high bits in the freed low bits, so that full scale
    // reaches 255: 15 * 17 = 255, and 31 in five bits gives 248 | 7 = 255.
    auto e4 = [](int v) { return v * 17; };
    auto e5 = [](int v) { return (v << 3) | (v >> 2); };
    auto e6 = [](int v) { return (v << 2) | (v >> 4); };
    auto e7 = [](int v) { return (v << 1) | (v >> 6); };
    const size_t pitch = size_t(side) * 4;
    for (int32_t by = 0; by < side / 4; ++by)
        for (int32_t bx = 0; bx < side / 4; ++bx, in += 16)
        {
            uint64_t alpha, colour;
            std::memcpy(&alpha, in, 8);
            std::memcpy(&colour, in + 8, 8);
            // Blocks are stored most significant byte first. The swap turns a little-endian load
            // into a word whose bit positions match the shifts used below.
            alpha = __builtin_bswap64(alpha);
            colour = __builtin_bswap64(colour);
            uint8_t* block = out + size_t(by) * 4 * pitch + size_t(bx) * 16;
            // Writes only the three colour bytes; the alpha byte of the same pixel is filled by
            // the loop at the end of the block. Clamping here lets callers pass sums below 0 or
            // above 255.
            auto put = [&](int x, int y, int r, int g, int b) {
                uint8_t* p = block + size_t(y) * pitch + size_t(x) * 4;
                p[0] = clamp(r), p[1] = clamp(g), p[2] = clamp(b);
            };
            // Indices run down the columns, so pixel (1, 2) is number 6: its low bit is bit 6 and
            // its high bit is bit 22.
            auto index = [&](int x, int y) { return (bits(colour, 16 + 4 * x + y, 1) << 1) | bits(colour, 4 * x + y, 1); };
            int base[2][3];
            bool subBlocks = true;
            // With bit 33 clear, both base colours are independent 4-bit values. With it set, the
            // second is a signed offset from the first, and offsets that leave the 0 to 31 range
            // select the other three modes.
            if (!bits(colour, 33, 1))
            {
                for (int c = 0; c < 3; ++c)
                    base[0][c] = e4(bits(colour, 60 - 8 * c, 4)), base[1][c] = e4(bits(colour, 56 - 8 * c, 4));
            }
            else
            {
                int first[3], second[3];
                for (int c = 0; c < 3; ++c)
                {
                    first[c] = bits(colour, 59 - 8 * c, 5);
                    // Shifting the 3-bit field to the top and back extends its sign: 6 becomes -2.
                    // With a first value of 1 the sum is then -1, which is out of range and so
                    // marks a special mode.
                    second[c] = first[c] + (int(uint32_t(bits(colour, 56 - 8 * c, 3)) << 29) >> 29);
                }
                // Red is tested before green and green before blue. The order matters, because
                // once red has overflowed the green and blue bits hold other data and their sums
                // mean nothing.
                if (second[0] < 0 || second[0] > 31 || second[1] < 0 || second[1] > 31)
                {
                    subBlocks = false;
                    int paint[4][3];
                    if (second[0] < 0 || second[0] > 31)
                    {
                        // T mode. The first colour's red is split around bit 58, since the bits
                        // left out are needed to force the red overflow.
                        const int c1[3] = {e4((bits(colour, 59, 2) << 2) | bits(colour, 56, 2)), e4(bits(colour, 52, 4)), e4(bits(colour, 48, 4))};
                        const int c2[3] = {e4(bits(colour, 44, 4)), e4(bits(colour, 40, 4)), e4(bits(colour, 36, 4))};
                        // Bit 33 is skipped because it is the mode flag, so the distance index
                        // joins bits 35 and 34 with bit 32.
                        const int d = kDist[(bits(colour, 34, 2) << 1) | bits(colour, 32, 1)];
                        for (int c = 0; c < 3; ++c)
                            paint[0][c] = c1[c], paint[1][c] = c2[c] + d, paint[2][c] = c2[c], paint[3][c] = c2[c] - d;
                    }
                    else
                    {
                        // H mode. The first colour's green and blue are scattered around the bits
                        // that keep red in range and push green out of it.
                        const int r1 = bits(colour, 59, 4), g1 = (bits(colour, 56, 3) << 1) | bits(colour, 52, 1);
                        const int b1 = (bits(colour, 51, 1) << 3) | bits(colour, 47, 3);
                        const int r2 = bits(colour, 43, 4), g2 = bits(colour, 39, 4), b2 = bits(colour, 35, 4);
                        // The lowest bit of the distance index is not stored but comes from the
                        // order of the two colours. With both stored bits 0, colours 0x123 then
                        // 0x122 give index 1 and distance 6; swapped, they give index 0 and
                        // distance 3.
                        const int order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
                        const int d = kDist[(bits(colour, 34, 1) << 2) | (bits(colour, 32, 1) << 1) | order];
                        const int c1[3] = {e4(r1), e4(g1), e4(b1)}, c2[3] = {e4(r2), e4(g2), e4(b2)};
                        for (int c = 0; c < 3; ++c)
                            paint[0][c] = c1[c] + d, paint[1][c] = c1[c] - d, paint[2][c] = c2[c] + d, paint[3][c] = c2[c] - d;
                    }
                    for (int x = 0; x < 4; ++x)
                        for (int y = 0; y < 4; ++y)
                        {
                            // In the T and H modes the pixel index picks one of four finished
                            // colours instead of a brightness step.
                            const int* p = paint[index(x, y)];
                            put(x, y, p[0], p[1], p[2]);
                        }
                }
                else if (second[2] < 0 || second[2] > 31)
                {
                    subBlocks = false;
                    // Planar mode has no pixel indices: the whole half holds three colours in 6, 7
                    // and 6 bits, for the origin, the point four pixels right and the point four
                    // pixels down.
                    const int o[3] = {e6(bits(colour, 57, 6)), e7((bits(colour, 56, 1) << 6) | bits(colour, 49, 6)),
                                      e6((bits(colour, 48, 1) << 5) | (bits(colour, 43, 2) << 3) | bits(colour, 39, 3))};
                    const int h[3] = {e6((bits(colour, 34, 5) << 1) | bits(colour, 32, 1)), e7(bits(colour, 25, 7)), e6(bits(colour, 19, 6))};
                    const int v[3] = {e6(bits(colour, 13, 6)), e7(bits(colour, 6, 7)), e6(bits(colour, 0, 6))};
                    // Each channel is a plane through the three colours, with 2 added to round
                    // before dividing by 4. With an origin of 100 and a right colour of 140, pixel
                    // (3, 0) gets (120 + 400 + 2) >> 2 = 130. Slopes can leave the byte range,
                    // which put clamps.
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x)
                            put(x, y, (x * (h[0] - o[0]) + y * (v[0] - o[0]) + 4 * o[0] + 2) >> 2,
                                (x * (h[1] - o[1]) + y * (v[1] - o[1]) + 4 * o[1] + 2) >> 2, (x * (h[2] - o[2]) + y * (v[2] - o[2]) + 4 * o[2] + 2) >> 2);
                }
                else
                    for (int c = 0; c < 3; ++c)
                        base[0][c] = e5(first[c]), base[1][c] = e5(second[c]);
            }
            // The T, H and planar modes have already written their pixels and use these table bits
            // for colour data, so they must not come through here.
            if (subBlocks)
            {
                const int tables[2] = {bits(colour, 37, 3), bits(colour, 34, 3)};
                const bool flip = bits(colour, 32, 1) != 0;
                for (int x = 0; x < 4; ++x)
                    for (int y = 0; y < 4; ++y)
                    {
                        // The flip bit stacks two 4 x 2 halves one above the other; without it two
                        // 2 x 4 halves stand side by side.
                        const int sub = flip ? (y >= 2) : (x >= 2);
                        const int m = kMod[tables[sub]][index(x, y)];
                        put(x, y, base[sub][0] + m, base[sub][1] + m, base[sub][2] + m);
                    }
            }
            // Alpha is a base plus a table step times a multiplier, and a multiplier of 0 makes
            // the block uniform. The 3-bit indices also run down the columns, from bit 45 for the
            // first pixel to bit 0 for the last. Base 250, multiplier 2 and a step of 14 give 278,
            // clamped to 255.
            const int alphaBase = bits(alpha, 56, 8), multiplier = bits(alpha, 52, 4);
            const int* modifiers = kAlpha[bits(alpha, 48, 4)];
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y)
                    block[size_t(y) * pitch + size_t(x) * 4 + 3] = clamp(alphaBase + modifiers[bits(alpha, 45 - 12 * x - 3 * y, 3)] * multiplier);
        }
}

// Times an engine decoder against its plain decoder over the same pseudo-random blocks; both
// must give the same pixels first.
template<class Decode, class PlainDecode>
void CompareDecoders(benchmark::State& state, size_t sourceSize, Decode&& decode, PlainDecode&& plainDecode)
{
    // One source serves both decoders, so any difference in the output comes from the decoding.
    const std::vector<uint8_t> source = PseudoRandomBytes(sourceSize);
    std::vector<uint8_t> destination(static_cast<size_t>(kSide) * kSide * 4), plain(destination.size());
    auto measured = [&] {
        decode(destination.data(), source.data());
        benchmark::DoNotOptimize(destination.data());
    };
    auto baseline = [&] {
        plainDecode(plain.data(), source.data());
        benchmark::DoNotOptimize(plain.data());
    };
    // Both run once before timing because the check below needs two finished images.
    measured();
    baseline();
    // SkipWithError marks the run as failed but does not leave the function; the timed loop that
    // follows then makes no passes.
    if (destination != plain)
        state.SkipWithError("the plain decoder's pixels differ");
    for (auto _ : state)
        measured();
    // An item is one pixel, so the reported rate is decoded pixels per second.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    ReportSpeedup(state, measured, baseline, 20);
}

void BM_DecodeETC2RGBAImage(benchmark::State& state)
{
    // Each 4 x 4 block takes 16 bytes, 8 for alpha and 8 for colour, so 128 x 128 blocks need
    // 262144 bytes.
    CompareDecoders(
        state, static_cast<size_t>(kSide / 4) * (kSide / 4) * 16,
        [](uint8_t* out, const uint8_t* in) { DecodeETC2RGBAImage(out, in, kSide, kSide, kSide, kSide); },
        [](uint8_t* out, const uint8_t* in) { PlainETC2RGBA(out, in, kSide); });
}
BENCHMARK(BM_DecodeETC2RGBAImage);

// PVRTC 4 bits per pixel decoded plainly: the words read in Morton order into colour pairs
// once, then per pixel the four words whose centres surround it (wrapping), both colours
// bilinear and widened to 8 bits, blended by the pixel's modulation weight (punch-through alpha
// in the alternate mode).
void PlainPVRTC4(uint8_t* out, const uint8_t* in, int32_t side)
{
    // One word covers 4 x 4 pixels, giving 128 words a side. This count must be a power of two for
    // the Morton index to reach each word exactly once.
    const int32_t words = side / 4;
    // Colours stay in their reduced range here, 5 bits for red, green and blue and 4 for alpha,
    // and are widened only after interpolation.
    struct PlainWord
    {
        int a[4], b[4];
        uint32_t bits;
        bool alternate;
    };
    std::vector<PlainWord> grid(static_cast<size_t>(words) * words);
    for (int32_t y = 0; y < words; ++y)
        for (int32_t x = 0; x < words; ++x)
        {
            uint32_t morton = 0;
            // The bits of y go to the even places and those of x to the odd ones: x = 3, y = 1
            // gives 10 + 1 = 11. The loop stops after the bits that words needs, seven for 128.
            for (int32_t bit = 0; (1 << bit) < words; ++bit)
                morton |= (((uint32_t(y) >> bit) & 1u) << (2 * bit)) | (((uint32_t(x) >> bit) & 1u) << (2 * bit + 1));
            uint32_t half[2];
            std::memcpy(half, in + 8 * size_t(morton), 8);
            PlainWord& w = grid[size_t(y) * words + x];
            // The second half holds both colours and the mode bit, the first the 2-bit modulation
            // values of the 16 pixels.
            const uint32_t d = half[1];
            w.bits = half[0];
            w.alternate = (d & 1) != 0;
            // Bit 15 marks colour a as opaque. Its blue has only four bits, as bit 0 is the mode
            // flag, so the top bit is repeated below. The translucent form has 4, 4 and 3 colour
            // bits widened to five the same way: red 9 becomes 18 | 1 = 19. Its 3-bit alpha is
            // just doubled, so it ends at 14 instead of 15.
            if (d & 0x8000)
                w.a[0] = (d >> 10) & 0x1F, w.a[1] = (d >> 5) & 0x1F, w.a[2] = (d & 0x1E) | ((d & 0x1E) >> 4), w.a[3] = 0xF;
            else
                w.a[0] = ((d & 0xF00) >> 7) | ((d & 0xF00) >> 11), w.a[1] = ((d & 0xF0) >> 3) | ((d & 0xF0) >> 7),
                w.a[2] = ((d & 0xE) << 1) | ((d & 0xE) >> 2), w.a[3] = (d & 0x7000) >> 11;
            // Colour b follows the same scheme in the upper 16 bits, but no flag shares its blue,
            // which keeps five bits when opaque and four when translucent.
            if (d & 0x80000000u)
                w.b[0] = (d >> 26) & 0x1F, w.b[1] = (d >> 21) & 0x1F, w.b[2] = (d >> 16) & 0x1F, w.b[3] = 0xF;
            else
                w.b[0] = ((d & 0xF000000) >> 23) | ((d & 0xF000000) >> 27), w.b[1] = ((d & 0xF00000) >> 19) | ((d & 0xF00000) >> 23),
                w.b[2] = ((d & 0xF0000) >> 15) | ((d & 0xF0000) >> 19), w.b[3] = (d & 0x70000000) >> 27;
        }
    // Weights are in eighths of colour b.
    static constexpr int kWeight[4] = {0, 3, 5, 8};
    for (int32_t py = 0; py < side; ++py)
        for (int32_t px = 0; px < side; ++px)
        {
            // The quad's top-left word: the one whose centre is at or before the pixel.
            const int32_t qx = (px - 2) >> 2, qy = (py - 2) >> 2;
            // Offsets from the word's centre run from 0 to 3. Pixel 0 belongs to quad -1 with
            // offset 2, pixel 5 to quad 0 with offset 3.
            const int32_t lx = px - (qx * 4 + 2), ly = py - (qy * 4 + 2);
            // Adding words before the remainder keeps the left operand from going negative: quad
            // -1 becomes word 127, so the image's edges blend with the opposite side.
            const int32_t x0 = (qx + words) % words, x1 = (qx + 1 + words) % words;
            const int32_t y0 = (qy + words) % words, y1 = (qy + 1 + words) % words;
            const PlainWord& p = grid[size_t(y0) * words + x0];
            const PlainWord& q = grid[size_t(y0) * words + x1];
            const PlainWord& r = grid[size_t(y1) * words + x0];
            const PlainWord& t = grid[size_t(y1) * words + x1];
            // The four weights add up to 16, so the sums below are 16 times the interpolated
            // colour.
            const int wp = (4 - lx) * (4 - ly), wq = lx * (4 - ly), wr = (4 - lx) * ly, ws = lx * ly;
            // Modulation and mode come from the word that contains the pixel, which need not be
            // the quad's top-left word.
            const PlainWord& own = grid[size_t(py >> 2) * words + (px >> 2)];
            const int value = int((own.bits >> (2 * ((py & 3) * 4 + (px & 3)))) & 3);
            const int weight = own.alternate ? (value == 0 ? 0 : (value == 3 ? 8 : 4)) : kWeight[value];
            uint8_t* o = out + 4 * (size_t(py) * side + px);
            for (int c = 0; c < 4; ++c)
            {
                const int a = p.a[c] * wp + q.a[c] * wq + r.a[c] * wr + t.a[c] * ws;
                const int b = p.b[c] * wp + q.b[c] * wq + r.b[c] * wr + t.b[c] * ws;
                // Removes the factor 16 and widens to 8 bits in one step. Full colour is 31 * 16 =
                // 496, giving 7 + 248 = 255; full alpha is 15 * 16 = 240, giving 15 + 240 = 255.
                const int ca = c < 3 ? (a >> 6) + (a >> 1) : (a >> 4) + a;
                const int cb = c < 3 ? (b >> 6) + (b >> 1) : (b >> 4) + b;
                o[c] = static_cast<uint8_t>((ca * (8 - weight) + cb * weight) / 8);
            }
            // This has to follow the channel loop, which writes a blended alpha first. The colour
            // keeps its half-and-half mix.
            if (own.alternate && value == 2)
                o[3] = 0;
        }
}

void BM_DecodePVRTC4Image(benchmark::State& state)
{
    // The plain decoder reads 8 bytes for each of 128 x 128 words, 131072 in all, so the source
    // must be at least that long.
    CompareDecoders(
        state, GetPVRTCDataSize(kSide, kSide, false),
        [](uint8_t* out, const uint8_t* in) { DecodePVRTCImage(out, in, kSide, kSide, false, kSide, kSide); },
        [](uint8_t* out, const uint8_t* in) { PlainPVRTC4(out, in, kSide); });
}
BENCHMARK(BM_DecodePVRTC4Image);

Image MakeNoiseImage(int32_t width, int32_t height, TextureFormat format)
{
    Image image(width, height, format);
    // Sized by the row stride, so the copy fills whole rows, including any padding.
    const std::vector<uint8_t> bytes = PseudoRandomBytes(static_cast<size_t>(image.GetRowBytes()) * height);
    std::memcpy(image.GetImageData(), bytes.data(), bytes.size());
    return image;
}

// Mode 3 down to half size and up to one and a half times, against the resizing library called
// directly with the same filters, edges and alpha handling (checked to give the same pixels; it
// once compared with nearest blits of the same pairs).
void BM_ResampleImageMode3(benchmark::State& state)
{
    const Image source = MakeNoiseImage(kSide, kSide, kTexFormatRGBA32);
    Image smaller(kSide / 2, kSide / 2, kTexFormatRGBA32), larger(kSide * 3 / 2, kSide * 3 / 2, kTexFormatRGBA32);
    // The direct resize writes rows side * 4 bytes apart, so the flat comparison below depends on
    // the images' rows having that same stride.
    std::vector<uint8_t> plainSmaller(size_t(smaller.GetRowBytes()) * smaller.GetHeight());
    std::vector<uint8_t> plainLarger(size_t(larger.GetRowBytes()) * larger.GetHeight());
    auto measured = [&] {
        ImageView::BlitImage(smaller, source, kImageBlitResample);
        ImageView::BlitImage(larger, source, kImageBlitResample);
        benchmark::DoNotOptimize(smaller.GetImageData());
        benchmark::DoNotOptimize(larger.GetImageData());
    };
    auto resize = [&source](uint8_t* out, int32_t side, stbir_filter filter) {
        // Four channels with alpha at index 3. The premultiplied flag stops the library from
        // weighting colours by alpha, and the linear colour space stops gamma conversion; changing
        // either would change the bytes compared below.
        stbir_resize(source.GetImageData(), kSide, kSide, source.GetRowBytes(), out, side, side, side * 4, STBIR_TYPE_UINT8, 4, 3,
                     STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter, STBIR_COLORSPACE_LINEAR, nullptr);
    };
    auto baseline = [&] {
        // The filter depends on direction: Mitchell for shrinking, cubic B-spline for enlarging.
        // These must match what the blit uses or the check fails.
        resize(plainSmaller.data(), kSide / 2, STBIR_FILTER_MITCHELL);
        resize(plainLarger.data(), kSide * 3 / 2, STBIR_FILTER_CUBICBSPLINE);
        benchmark::DoNotOptimize(plainSmaller.data());
        benchmark::DoNotOptimize(plainLarger.data());
    };
    measured();
    baseline();
    if (std::memcmp(smaller.GetImageData(), plainSmaller.data(), plainSmaller.size()) != 0 ||
        std::memcmp(larger.GetImageData(), plainLarger.data(), plainLarger.size()) != 0)
        state.SkipWithError("the direct resize's pixels differ");
    for (auto _ : state)
        measured();
    // Each pass writes 256 x 256 plus 768 x 768 pixels, 655360 together.
    state.SetItemsProcessed(state.iterations() * (smaller.GetWidth() * smaller.GetHeight() + larger.GetWidth() * larger.GetHeight()));
    ReportSpeedup(state, measured, baseline, 5);
}
BENCHMARK(BM_ResampleImageMode3)->Unit(benchmark::kMillisecond);

// A full RGBA32 mip chain (bilinear, mode 2) against a plain bilinear halving loop over the same
// levels, which must write the same bytes. (The baseline was once nearest blits, which blend
// nothing.)
void BM_GenerateMipChainMode2(benchmark::State& state)
{
    const uint32_t chainBytes = CalculateFullMipChainSize(kSide, kSide, kTexFormatRGBA32);
    // Only the first level's noise serves as input; the smaller levels are overwritten.
    std::vector<uint8_t> chain = PseudoRandomBytes(chainBytes);
    auto measured = [&] {
        GenerateMipChain(chain.data(), kSide, kSide, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    };
    // Copied before either side runs, so both start from the same top level.
    std::vector<uint8_t> plainChain = chain;
    auto baseline = [&] {
        uint8_t* level = plainChain.data();
        // Each pass reads the level the previous one wrote, so errors would carry downwards. The
        // last pass goes from side 2 to side 1, nine passes in all.
        for (int32_t side = kSide; side > 1; side /= 2)
        {
            const ImageView from(side, side, side * 4, kTexFormatRGBA32, level);
            // Moves on only after the source view has taken the current address; the destination
            // is the level directly behind it.
            level += static_cast<size_t>(side) * side * 4;
            ImageView to(side / 2, side / 2, side / 2 * 4, kTexFormatRGBA32, level);
            PlainBilinearFourBytes(from, to);
        }
        benchmark::DoNotOptimize(plainChain.data());
    };
    for (auto _ : state)
        measured();
    // The top level is given, not generated, so it is subtracted: 349525 - 262144 = 87381 pixels
    // per pass.
    state.SetItemsProcessed(state.iterations() * (chainBytes / 4 - kSide * kSide));
    ReportSpeedup(state, measured, baseline, 20);
    // The comparison waits until here because the baseline is run only through ReportSpeedup;
    // before that, plainChain still holds noise below the top level.
    if (plainChain != chain)
        state.SkipWithError("the plain mip levels differ");
}
BENCHMARK(BM_GenerateMipChainMode2);
} // namespace
