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

void BM_DecodePVRTC4Image(benchmark::State& state)
{
    RunDecoderBenchmark(state, GetPVRTCDataSize(kSide, kSide, false), [](uint8_t* out, const uint8_t* in) {
        DecodePVRTCImage(out, in, kSide, kSide, false, kSide, kSide);
    });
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
