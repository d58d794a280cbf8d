// CPU texture decoding and image scaling, each against a plain baseline in the same run; the
// "speedup" counter is baseline time / measured time over the same output. Decoders compare with
// a memcpy of their output size; resampling and mip generation with nearest (mode 1) blits of
// the same images.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Graphics/ETCDecoder.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PVRTCDecoder.h"

namespace
{
constexpr int32_t kSide = 512;

// Deterministic block bytes: every mode of the decoders shows up.
std::vector<uint8_t> PseudoRandomBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 0x12345678u;
    for (uint8_t& b : bytes)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

template<class Decode>
void RunDecoderBenchmark(benchmark::State& state, size_t sourceBytes, Decode decode)
{
    const std::vector<uint8_t> source = PseudoRandomBytes(sourceBytes);
    const std::vector<uint8_t> copySource = PseudoRandomBytes(static_cast<size_t>(kSide) * kSide * 4);
    std::vector<uint8_t> destination(static_cast<size_t>(kSide) * kSide * 4);
    auto measured = [&] {
        decode(destination.data(), source.data());
        benchmark::DoNotOptimize(destination.data());
    };
    auto baseline = [&] {
        std::memcpy(destination.data(), copySource.data(), destination.size());
        benchmark::DoNotOptimize(destination.data());
    };
    for (auto _ : state)
        measured();
    // Items are pixels: the rate reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    ReportSpeedup(state, measured, baseline, 20);
}

void BM_DecodeETC2RGBAImage(benchmark::State& state)
{
    RunDecoderBenchmark(state, static_cast<size_t>(kSide / 4) * (kSide / 4) * 16, [](uint8_t* out, const uint8_t* in) {
        DecodeETC2RGBAImage(out, in, kSide, kSide, kSide, kSide);
    });
}
BENCHMARK(BM_DecodeETC2RGBAImage);

// PVRTC 4 bits per pixel decoded plainly: the words read in Morton order into colour pairs
// once, then per pixel the four words whose centres surround it (wrapping), both colours
// bilinear and widened to 8 bits, blended by the pixel's modulation weight (punch-through alpha
// in the alternate mode).
void PlainPVRTC4(uint8_t* out, const uint8_t* in, int32_t side)
{
    const int32_t words = side / 4;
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
            for (int32_t bit = 0; (1 << bit) < words; ++bit)
                morton |= (((uint32_t(y) >> bit) & 1u) << (2 * bit)) | (((uint32_t(x) >> bit) & 1u) << (2 * bit + 1));
            uint32_t half[2];
            std::memcpy(half, in + 8 * size_t(morton), 8);
            PlainWord& w = grid[size_t(y) * words + x];
            const uint32_t d = half[1];
            w.bits = half[0];
            w.alternate = (d & 1) != 0;
            if (d & 0x8000)
                w.a[0] = (d >> 10) & 0x1F, w.a[1] = (d >> 5) & 0x1F, w.a[2] = (d & 0x1E) | ((d & 0x1E) >> 4), w.a[3] = 0xF;
            else
                w.a[0] = ((d & 0xF00) >> 7) | ((d & 0xF00) >> 11), w.a[1] = ((d & 0xF0) >> 3) | ((d & 0xF0) >> 7),
                w.a[2] = ((d & 0xE) << 1) | ((d & 0xE) >> 2), w.a[3] = (d & 0x7000) >> 11;
            if (d & 0x80000000u)
                w.b[0] = (d >> 26) & 0x1F, w.b[1] = (d >> 21) & 0x1F, w.b[2] = (d >> 16) & 0x1F, w.b[3] = 0xF;
            else
                w.b[0] = ((d & 0xF000000) >> 23) | ((d & 0xF000000) >> 27), w.b[1] = ((d & 0xF00000) >> 19) | ((d & 0xF00000) >> 23),
                w.b[2] = ((d & 0xF0000) >> 15) | ((d & 0xF0000) >> 19), w.b[3] = (d & 0x70000000) >> 27;
        }
    static constexpr int kWeight[4] = {0, 3, 5, 8};
    for (int32_t py = 0; py < side; ++py)
        for (int32_t px = 0; px < side; ++px)
        {
            // The quad's top-left word: the one whose centre is at or before the pixel.
            const int32_t qx = (px - 2) >> 2, qy = (py - 2) >> 2;
            const int32_t lx = px - (qx * 4 + 2), ly = py - (qy * 4 + 2);
            const int32_t x0 = (qx + words) % words, x1 = (qx + 1 + words) % words;
            const int32_t y0 = (qy + words) % words, y1 = (qy + 1 + words) % words;
            const PlainWord& p = grid[size_t(y0) * words + x0];
            const PlainWord& q = grid[size_t(y0) * words + x1];
            const PlainWord& r = grid[size_t(y1) * words + x0];
            const PlainWord& t = grid[size_t(y1) * words + x1];
            const int wp = (4 - lx) * (4 - ly), wq = lx * (4 - ly), wr = (4 - lx) * ly, ws = lx * ly;
            const PlainWord& own = grid[size_t(py >> 2) * words + (px >> 2)];
            const int value = int((own.bits >> (2 * ((py & 3) * 4 + (px & 3)))) & 3);
            const int weight = own.alternate ? (value == 0 ? 0 : (value == 3 ? 8 : 4)) : kWeight[value];
            uint8_t* o = out + 4 * (size_t(py) * side + px);
            for (int c = 0; c < 4; ++c)
            {
                const int a = p.a[c] * wp + q.a[c] * wq + r.a[c] * wr + t.a[c] * ws;
                const int b = p.b[c] * wp + q.b[c] * wq + r.b[c] * wr + t.b[c] * ws;
                const int ca = c < 3 ? (a >> 6) + (a >> 1) : (a >> 4) + a;
                const int cb = c < 3 ? (b >> 6) + (b >> 1) : (b >> 4) + b;
                o[c] = static_cast<uint8_t>((ca * (8 - weight) + cb * weight) / 8);
            }
            if (own.alternate && value == 2)
                o[3] = 0;
        }
}

void BM_DecodePVRTC4Image(benchmark::State& state)
{
    const std::vector<uint8_t> source = PseudoRandomBytes(GetPVRTCDataSize(kSide, kSide, false));
    std::vector<uint8_t> destination(static_cast<size_t>(kSide) * kSide * 4), plain(destination.size());
    auto measured = [&] {
        DecodePVRTCImage(destination.data(), source.data(), kSide, kSide, false, kSide, kSide);
        benchmark::DoNotOptimize(destination.data());
    };
    auto baseline = [&] {
        PlainPVRTC4(plain.data(), source.data(), kSide);
        benchmark::DoNotOptimize(plain.data());
    };
    measured();
    baseline();
    if (destination != plain)
        state.SkipWithError("the plain decoder's pixels differ");
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_DecodePVRTC4Image);

Image MakeNoiseImage(int32_t width, int32_t height, TextureFormat format)
{
    Image image(width, height, format);
    const std::vector<uint8_t> bytes = PseudoRandomBytes(static_cast<size_t>(image.GetRowBytes()) * height);
    std::memcpy(image.GetImageData(), bytes.data(), bytes.size());
    return image;
}

// Mode 3 down to half size and up to one and a half times, against mode 1 on the same pairs.
void BM_ResampleImageMode3(benchmark::State& state)
{
    const Image source = MakeNoiseImage(kSide, kSide, kTexFormatRGBA32);
    Image smaller(kSide / 2, kSide / 2, kTexFormatRGBA32), larger(kSide * 3 / 2, kSide * 3 / 2, kTexFormatRGBA32);
    auto blitBoth = [&](int32_t mode) {
        ImageView::BlitImage(smaller, source, mode);
        ImageView::BlitImage(larger, source, mode);
        benchmark::DoNotOptimize(smaller.GetImageData());
        benchmark::DoNotOptimize(larger.GetImageData());
    };
    auto measured = [&] { blitBoth(kImageBlitResample); };
    auto baseline = [&] { blitBoth(kImageBlitNearest); };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * (smaller.GetWidth() * smaller.GetHeight() + larger.GetWidth() * larger.GetHeight()));
    ReportSpeedup(state, measured, baseline, 5);
}
BENCHMARK(BM_ResampleImageMode3)->Unit(benchmark::kMillisecond);

// A full RGBA32 mip chain (bilinear, mode 2) against nearest blits of the same levels.
void BM_GenerateMipChainMode2(benchmark::State& state)
{
    const uint32_t chainBytes = CalculateFullMipChainSize(kSide, kSide, kTexFormatRGBA32);
    std::vector<uint8_t> chain = PseudoRandomBytes(chainBytes);
    auto measured = [&] {
        GenerateMipChain(chain.data(), kSide, kSide, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    };
    auto baseline = [&] {
        uint8_t* level = chain.data();
        for (int32_t side = kSide; side > 1; side /= 2)
        {
            const ImageView from(side, side, side * 4, kTexFormatRGBA32, level);
            level += static_cast<size_t>(side) * side * 4;
            ImageView to(side / 2, side / 2, side / 2 * 4, kTexFormatRGBA32, level);
            ImageView::BlitImage(to, from, kImageBlitNearest);
        }
        benchmark::DoNotOptimize(chain.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * (chainBytes / 4 - kSide * kSide));
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_GenerateMipChainMode2);
} // namespace
