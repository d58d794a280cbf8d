// The CPU image blitter on 1024 x 1024 images: conversions between integer formats, a bilinear
// halving and a float-to-half conversion, in destination megapixels per second, each against a
// memcpy of the same destination bytes in the same run ("speedup" = memcpy time / blit time,
// below 1: the blit does more than copy).
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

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

void CompareBlitWithCopy(benchmark::State& state, TextureFormat from, TextureFormat to, int32_t destinationSide, int32_t mode)
{
    Image source(kBlitSide, kBlitSide, from);
    if (from == kTexFormatRGBAFloat)
        FillBlitSourceFloats(source);
    else
        FillBlitSourceBytes(source);
    Image destination(destinationSide, destinationSide, to);
    const size_t bytes = size_t(destination.GetRowBytes()) * destinationSide;
    std::vector<uint8_t> copySource(bytes, 1), copyDestination(bytes);
    const auto blit = [&] {
        ImageBlitter::Blit(source, destination, mode);
        benchmark::DoNotOptimize(destination.GetImageData());
    };
    const auto copy = [&] {
        std::memcpy(copyDestination.data(), copySource.data(), bytes);
        benchmark::DoNotOptimize(copyDestination.data());
    };
    for (auto _ : state)
        blit();
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(destinationSide) * destinationSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
    ReportSpeedup(state, blit, copy, 5);
}

void BM_BlitARGB32ToRGB565(benchmark::State& state)
{
    CompareBlitWithCopy(state, kTexFormatARGB32, kTexFormatRGB565, kBlitSide, kImageBlitConvert);
}
BENCHMARK(BM_BlitARGB32ToRGB565)->Unit(benchmark::kMillisecond);

void BM_BlitRGB565ToRGB24(benchmark::State& state)
{
    CompareBlitWithCopy(state, kTexFormatRGB565, kTexFormatRGB24, kBlitSide, kImageBlitConvert);
}
BENCHMARK(BM_BlitRGB565ToRGB24)->Unit(benchmark::kMillisecond);

void BM_BlitBilinearHalvingARGB32(benchmark::State& state)
{
    CompareBlitWithCopy(state, kTexFormatARGB32, kTexFormatARGB32, kBlitSide / 2, kImageBlitBilinear);
}
BENCHMARK(BM_BlitBilinearHalvingARGB32)->Unit(benchmark::kMillisecond);

void BM_BlitRGBAFloatToRGBAHalf(benchmark::State& state)
{
    CompareBlitWithCopy(state, kTexFormatRGBAFloat, kTexFormatRGBAHalf, kBlitSide, kImageBlitConvert);
}
BENCHMARK(BM_BlitRGBAFloatToRGBAHalf)->Unit(benchmark::kMillisecond);
} // namespace
