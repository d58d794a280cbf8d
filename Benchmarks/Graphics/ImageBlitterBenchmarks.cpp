// The CPU image blitter on 1024 x 1024 images: conversions between integer formats, a bilinear
// halving and a float-to-half conversion, in destination megapixels per second, each against a
// plain loop over the same pixels writing the same bytes ("speedup" = loop time / blit time).
// The baselines were once a memcpy of the destination's bytes, which converts nothing.
#include <algorithm>
#include <cstring>

#include <half.h>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Graphics/PlainBilinear.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"

namespace
{
constexpr int32_t kBlitSide = 1024;

void FillBlitSourceBytes(Image& image)
{
    uint32_t state = 0x2468ACEu;
    uint8_t* bytes = image.GetImageData();
    for (size_t i = 0, n = size_t(image.GetRowBytes()) * image.GetHeight(); i < n; ++i)
    {
        state = state * 1664525u + 1013904223u;
        bytes[i] = uint8_t(state >> 24);
    }
}

// Floats in [0, 2): random bytes would be NaNs and infinities.
void FillBlitSourceFloats(Image& image)
{
    float* values = reinterpret_cast<float*>(image.GetImageData());
    for (size_t i = 0, n = size_t(image.GetWidth()) * image.GetHeight() * 4; i < n; ++i)
        values[i] = float((i * 2654435761u) % 2048u) / 1024.0f;
}

uint8_t Widen5(uint32_t v)
{
    return uint8_t((v << 3) | (v >> 2));
}

uint8_t Widen6(uint32_t v)
{
    return uint8_t((v << 2) | (v >> 4));
}

// ARGB32 bytes (A, R, G, B) to 5-6-5 words, each channel's high bits.
void PlainARGB32ToRGB565(const ImageView& source, ImageView& destination)
{
    for (int32_t y = 0; y < destination.GetHeight(); ++y)
    {
        const uint8_t* in = source.GetRowPtr(y);
        uint8_t* out = destination.GetRowPtr(y);
        for (int32_t x = 0; x < destination.GetWidth(); ++x, in += 4, out += 2)
        {
            const uint16_t word = uint16_t((in[1] >> 3) << 11 | (in[2] >> 2) << 5 | in[3] >> 3);
            std::memcpy(out, &word, 2);
        }
    }
}

// 5-6-5 words to R, G, B bytes, the high bits repeated into the low ones.
void PlainRGB565ToRGB24(const ImageView& source, ImageView& destination)
{
    for (int32_t y = 0; y < destination.GetHeight(); ++y)
    {
        const uint8_t* in = source.GetRowPtr(y);
        uint8_t* out = destination.GetRowPtr(y);
        for (int32_t x = 0; x < destination.GetWidth(); ++x, in += 2, out += 3)
        {
            uint16_t word;
            std::memcpy(&word, in, 2);
            out[0] = Widen5(word >> 11);
            out[1] = Widen6((word >> 5) & 63);
            out[2] = Widen5(word & 31);
        }
    }
}

// Every float to the nearest half.
void PlainRGBAFloatToRGBAHalf(const ImageView& source, ImageView& destination)
{
    for (int32_t y = 0; y < destination.GetHeight(); ++y)
    {
        const float* in = reinterpret_cast<const float*>(source.GetRowPtr(y));
        uint8_t* out = destination.GetRowPtr(y);
        for (int32_t i = 0; i < destination.GetWidth() * 4; ++i, out += 2)
        {
            const uint16_t bits = Imath::half(in[i]).bits();
            std::memcpy(out, &bits, 2);
        }
    }
}

void CompareBlitWithPlainLoop(benchmark::State& state, TextureFormat from, TextureFormat to, int32_t destinationSide, int32_t mode,
                              void (*plain)(const ImageView&, ImageView&))
{
    Image source(kBlitSide, kBlitSide, from);
    if (from == kTexFormatRGBAFloat)
        FillBlitSourceFloats(source);
    else
        FillBlitSourceBytes(source);
    Image destination(destinationSide, destinationSide, to);
    Image plainDestination(destinationSide, destinationSide, to);
    const auto blit = [&] {
        ImageBlitter::Blit(source, destination, mode);
        benchmark::DoNotOptimize(destination.GetImageData());
    };
    const auto loop = [&] {
        plain(source, plainDestination);
        benchmark::DoNotOptimize(plainDestination.GetImageData());
    };
    for (auto _ : state)
        blit();
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(destinationSide) * destinationSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
    ReportSpeedup(state, blit, loop, 5);
    if (std::memcmp(destination.GetImageData(), plainDestination.GetImageData(), size_t(destination.GetRowBytes()) * destinationSide) != 0)
        state.SkipWithError("the plain loop's pixels differ");
}

void BM_BlitARGB32ToRGB565(benchmark::State& state)
{
    CompareBlitWithPlainLoop(state, kTexFormatARGB32, kTexFormatRGB565, kBlitSide, kImageBlitConvert, &PlainARGB32ToRGB565);
}
BENCHMARK(BM_BlitARGB32ToRGB565)->Unit(benchmark::kMillisecond);

void BM_BlitRGB565ToRGB24(benchmark::State& state)
{
    CompareBlitWithPlainLoop(state, kTexFormatRGB565, kTexFormatRGB24, kBlitSide, kImageBlitConvert, &PlainRGB565ToRGB24);
}
BENCHMARK(BM_BlitRGB565ToRGB24)->Unit(benchmark::kMillisecond);

void BM_BlitBilinearHalvingARGB32(benchmark::State& state)
{
    CompareBlitWithPlainLoop(state, kTexFormatARGB32, kTexFormatARGB32, kBlitSide / 2, kImageBlitBilinear, &PlainBilinearFourBytes);
}
BENCHMARK(BM_BlitBilinearHalvingARGB32)->Unit(benchmark::kMillisecond);

void BM_BlitRGBAFloatToRGBAHalf(benchmark::State& state)
{
    CompareBlitWithPlainLoop(state, kTexFormatRGBAFloat, kTexFormatRGBAHalf, kBlitSide, kImageBlitConvert, &PlainRGBAFloatToRGBAHalf);
}
BENCHMARK(BM_BlitRGBAFloatToRGBAHalf)->Unit(benchmark::kMillisecond);
} // namespace
