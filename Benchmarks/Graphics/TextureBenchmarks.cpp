// PNG and JPEG coding against direct library calls on the same files (libpng's png_image_*
// functions, libjpeg with its memory source and destination); the restricted-device upload
// preparation against the same two copies made plainly (checked byte for byte; it once compared
// with a memcpy of the texture's bytes), and the stored form's plain read against a memcpy. Rates are
// decoded bytes per second; the "speedup" counter is baseline time / measured time.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
constexpr int32_t kCodingSide = 512;

// Slow gradients with a little noise in red and green. The seed is fixed, so each run codes the
// same picture. Red takes the noise's top three bits (0 to 7) and green two bits (0 to 3). Sums
// past 255 wrap in the byte: at x = 511 with noise 7, 255 + 7 = 262 is stored as 6. Blue peaks at
// 1022 / 4 = 255 and does not wrap.
Image MakePhotoLikeImage()
{
    Image image(kCodingSide, kCodingSide, kTexFormatRGB24);
    uint32_t noise = 0x2468ACE1u;
    for (int32_t y = 0; y < kCodingSide; ++y)
        for (int32_t x = 0; x < kCodingSide; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* pixel = image.GetRowPtr(y) + x * 3;
            pixel[0] = uint8_t(x / 2 + (noise >> 29));
            pixel[1] = uint8_t(y / 2 + (noise >> 28 & 3));
            pixel[2] = uint8_t((x + y) / 4);
        }
    return image;
}

// Built on the first call and shared afterwards, so the engine's coders and the direct library
// calls work from identical pixels.
const Image& CodingImage()
{
    static const Image s_Image = MakePhotoLikeImage();
    return s_Image;
}

// The file is copied out of the temporary allocator's array into an ordinary vector, which the
// caller can keep for the whole benchmark.
std::vector<uint8_t> EncodedFile(bool jpeg)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (jpeg)
        EncodeImageToJPG(CodingImage(), bytes, 85);
    else
        EncodeImageToPNG(CodingImage(), bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Four bytes per pixel, 512 * 512 * 4 = 1048576. The JPEG benchmark decodes three bytes per pixel
// into a buffer of this size and fills three quarters of it.
const size_t kDecodedBytes = size_t(kCodingSide) * kCodingSide * 4;

void BM_DecodePNG(benchmark::State& state)
{
    const std::vector<uint8_t> file = EncodedFile(false);
    std::vector<uint8_t> pixels(kDecodedBytes);
    auto measured = [&] {
        // A new decoder for each pass, so its setup and header parsing are timed, as they are in
        // the baseline.
        PngDecoder decoder;
        decoder.InitFromMemory(file.data(), file.size());
        decoder.ReadPixels(pixels.data(), kCodingSide * 4, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(pixels.data());
    };
    auto baseline = [&] {
        png_image image;
        // libpng's simplified API needs the structure zeroed and its version set before the first
        // call; it refuses an image whose version does not match.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // Set after the begin call, which fills in the format found in the file and would
        // overwrite an earlier choice.
        image.format = PNG_FORMAT_RGBA;
        // The negative stride of -2048 bytes stores the rows bottom up: the file's first row lands
        // in the buffer's last. The pointer passed is still the buffer's start. This call also
        // frees the read state that the begin call allocated.
        png_image_finish_read(&image, nullptr, pixels.data(), -kCodingSide * 4, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDecodedBytes));
    ReportSpeedup(state, measured, baseline, 10);
}
BENCHMARK(BM_DecodePNG)->Unit(benchmark::kMillisecond);

void BM_EncodePNG(benchmark::State& state)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::vector<uint8_t> direct(kDecodedBytes * 2);
    auto measured = [&] {
        bytes.clear();
        EncodeImageToPNG(CodingImage(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    };
    auto baseline = [&] {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = kCodingSide;
        image.height = kCodingSide;
        image.format = PNG_FORMAT_RGB;
        // Goes in as the buffer's capacity and comes back as the file's length, so it has to be
        // set again for each pass.
        png_alloc_size_t size = direct.size();
        // With a stride of -1536 bytes the image's last row is written as the file's first, the
        // reverse of what the decoding baseline does.
        png_image_write_to_memory(&image, direct.data(), &size, 0, CodingImage().GetImageData(), -kCodingSide * 3, nullptr);
        benchmark::DoNotOptimize(direct.data());
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodingSide * kCodingSide * 3);
    ReportSpeedup(state, measured, baseline, 10);
}
BENCHMARK(BM_EncodePNG)->Unit(benchmark::kMillisecond);

void BM_DecodeJPEG(benchmark::State& state)
{
    const std::vector<uint8_t> file = EncodedFile(true);
    std::vector<uint8_t> pixels(kDecodedBytes);
    auto measured = [&] {
        JpegDecoder decoder;
        decoder.InitFromMemory(file.data(), file.size());
        decoder.ReadPixels(pixels.data(), kCodingSide * 3, 1, kTexFormatRGB24);
        benchmark::DoNotOptimize(pixels.data());
    };
    auto baseline = [&] {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        // The error manager must be in place before the create call, because libjpeg reports
        // failures through it from then on, including failures of the creation itself.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), (unsigned long)file.size());
        jpeg_read_header(&info, TRUE);
        // Reading the header sets a default output colour space, so the choice comes after it, and
        // before decompression starts, when it takes effect.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            // output_scanline counts the rows already read and moves on with each read, which ends
            // the loop. The first row goes to row 511, byte offset 511 * 1536 = 784896, and the
            // last to offset 0.
            JSAMPROW row = pixels.data() + size_t(info.output_height - 1 - info.output_scanline) * kCodingSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodingSide * kCodingSide * 3);
    ReportSpeedup(state, measured, baseline, 10);
}
BENCHMARK(BM_DecodeJPEG)->Unit(benchmark::kMillisecond);

void BM_EncodeJPEG(benchmark::State& state)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    auto measured = [&] {
        bytes.clear();
        EncodeImageToJPG(CodingImage(), bytes, 85);
        benchmark::DoNotOptimize(bytes.data());
    };
    auto baseline = [&] {
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // With a null pointer and a size of zero, libjpeg allocates the output with malloc and
        // enlarges it as needed. The pointer and size are final once jpeg_finish_compress has run,
        // and the buffer is then the caller's to free.
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = kCodingSide;
        info.image_height = kCodingSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on the input colour space, so that is set first. The quality
        // follows, since the defaults would replace its quantisation tables.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 85, FALSE);
        jpeg_start_compress(&info, TRUE);
        // Bottom row first, so the file starts with the image's last row.
        for (int32_t row = kCodingSide - 1; row >= 0; --row)
        {
            JSAMPROW line = CodingImage().GetRowPtr(row);
            jpeg_write_scanlines(&info, &line, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(out);
        // Destroying the compressor does not free the output buffer, so it is freed here on each
        // pass.
        free(out);
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodingSide * kCodingSide * 3);
    ReportSpeedup(state, measured, baseline, 10);
}
BENCHMARK(BM_EncodeJPEG)->Unit(benchmark::kMillisecond);

// Both texture benchmarks below call this, in whichever order they are run; the flag lets the
// first one do the registration.
void EnsureTextureClasses()
{
    static bool s_ClassesStarted = false;
    if (s_ClassesStarted)
        return;
    InvokeCoreClassRegistrations();
    InvokeGraphicsClassRegistrations();
    StartRegisteredClassesForTests();
    s_ClassesStarted = true;
}

// The restricted device's upload copies made plainly for an RGBA32 texture of side w x h with
// mips: two power-of-two chains filled with 0xCD; per source level the nearest level of the
// source (by the sizes' log2 differences) scaled bilinearly into the first (as the image blitter
// samples: the two columns blended in both rows, then the rows, 8-bit weights truncated) and
// copied into the second with its edges repeated outwards. The blitter's own rounding and steps
// replaced rounded row-first blending when it was rewritten, so the baseline follows it.
struct PlainUploadCopies
{
    // Each chain is tightly packed, largest level first, four bytes per texel. The first is
    // compared with PrepareUploadData's first result and the second with its other one.
    std::vector<uint8_t> scaled, copy;
};

// The smallest exponent whose power of two is at least v: 100 gives 7, 64 gives 6, and 1 or less
// gives 0.
int32_t PlainCeilLog2(int32_t v)
{
    int32_t log = 0;
    while ((1 << log) < v)
        ++log;
    return log;
}

// The blitter's bilinear steps in 16.16: shrinking starts half a step in less half a pixel,
// growing maps the corners onto each other; neighbours clamp to the last pixel.
void PlainTaps(int32_t from, int32_t to, std::vector<int32_t>& first, std::vector<int32_t>& second, std::vector<int32_t>& fraction)
{
    first.resize(size_t(to)), second.resize(size_t(to)), fraction.resize(size_t(to));
    // Growing 100 pixels to 128 gives (99 << 16) / 127 = 51087, so the last target pixel sits at
    // 127 * 51087 = 6488049: source pixel 98 with weight 255, just short of 99. The max keeps a
    // target of one pixel from dividing by zero.
    const int32_t step = to < from ? int32_t((int64_t(from) << 16) / to) : int32_t((int64_t(from - 1) << 16) / std::max(to - 1, 1));
    // Shrinking 4 pixels to 2 has a step of 131072 and starts at 65536 - 32768 = 32768, midway
    // between source pixels 0 and 1. A shrinking step is at least 65536, so the start is not
    // negative.
    int32_t position = to < from ? step / 2 - 32768 : 0;
    for (int32_t i = 0; i < to; ++i, position += step)
    {
        const int32_t f = std::min(position >> 16, from - 1);
        // At the last source pixel both neighbours are the same one, so the fraction has no effect
        // there. It keeps the upper 8 of the 16 fractional bits, giving 0 to 255.
        first[size_t(i)] = f, second[size_t(i)] = std::min(f + 1, from - 1), fraction[size_t(i)] = (position & 0xFFFF) >> 8;
    }
}

void PlainPrepareRestricted(const uint8_t* pixels, int32_t width, int32_t height, int32_t mipCount, PlainUploadCopies& out)
{
    // 100 x 60 becomes 128 x 64, which has 8 levels, from 128 x 64 down to 1 x 1.
    const int32_t gpuWidth = 1 << PlainCeilLog2(width), gpuHeight = 1 << PlainCeilLog2(height);
    const int32_t gpuLevels = PlainCeilLog2(std::max(gpuWidth, gpuHeight)) + 1;  // both powers of two
    size_t chain = 0;
    for (int32_t m = 0; m < gpuLevels; ++m)
        chain += size_t(std::max(gpuWidth >> m, 1)) * size_t(std::max(gpuHeight >> m, 1)) * 4;
    // The fill stays in levels the loop below does not reach, and the comparison includes them. A
    // 100 x 60 source with 7 levels leaves the eighth target level, 1 x 1, at 0xCD.
    out.scaled.assign(chain, 0xCD);
    out.copy.assign(chain, 0xCD);
    int32_t ownLevels = 0;
    // Counts the levels the source's size allows: 100 >> 6 is 1 and 100 >> 7 is 0, so 7. The
    // smaller of this and mipCount bounds the source level, which keeps reads inside the pixel
    // data.
    while ((std::max(width, height) >> ownLevels) != 0)
        ++ownLevels;
    const int32_t lastLevel = std::min(mipCount, ownLevels) - 1;
    std::vector<size_t> sourceOffsets(size_t(lastLevel) + 1);
    for (int32_t m = 0, offset = 0; m <= lastLevel; ++m)
    {
        // For 100 x 60 the offsets are 0, then 24000, then 24000 + 50 * 30 * 4 = 30000.
        sourceOffsets[size_t(m)] = size_t(offset);
        offset += std::max(width >> m, 1) * std::max(height >> m, 1) * 4;
    }
    std::vector<int32_t> x0, x1, fx, y0, y1, fy;
    size_t target = 0;
    // Weights run from 0 to 255 out of 256, so b is not fully reached: blending 0 and 255 with
    // weight 255 gives 65025 >> 8 = 254.
    auto blend = [](int a, int b, int w) { return (a * (256 - w) + b * w) >> 8; };
    for (int32_t m = 0; m < mipCount && m < gpuLevels; ++m)
    {
        const int32_t tw = std::max(gpuWidth >> m, 1), th = std::max(gpuHeight >> m, 1);
        // The larger of the two axes' drops picks the level. For target level 1, 64 x 32, width
        // gives 7 - 6 = 1 and height 6 - 5 = 1, so the 50 x 30 source level is used. The clamp
        // holds targets smaller than the last source level on that level.
        const int32_t level = std::clamp(std::max({0, PlainCeilLog2(width) - PlainCeilLog2(tw), PlainCeilLog2(height) - PlainCeilLog2(th)}), 0, lastLevel);
        const int32_t sw = std::max(width >> level, 1), sh = std::max(height >> level, 1);
        const uint8_t* source = pixels + sourceOffsets[size_t(level)];
        uint8_t* scaled = out.scaled.data() + target;
        uint8_t* copy = out.copy.data() + target;
        // The taps depend on one axis each, so they are worked out once per level and reused for
        // every row and column.
        PlainTaps(sw, tw, x0, x1, fx);
        PlainTaps(sh, th, y0, y1, fy);
        for (int32_t y = 0; y < th; ++y)
        {
            const uint8_t* lower = source + size_t(y0[size_t(y)]) * sw * 4;
            const uint8_t* upper = source + size_t(y1[size_t(y)]) * sw * 4;
            const int wy = fy[size_t(y)];
            for (int32_t x = 0; x < tw; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    const size_t a = size_t(x0[size_t(x)]) * 4 + c, b = size_t(x1[size_t(x)]) * 4 + c;
                    const int top = blend(lower[a], lower[b], fx[size_t(x)]);
                    const int bottom = blend(upper[a], upper[b], fx[size_t(x)]);
                    scaled[(size_t(y) * tw + x) * 4 + c] = uint8_t(blend(top, bottom, wy));
                }
        }
        // The unscaled copy takes the part that fits. At level 0 that is 100 x 60: columns 100 to
        // 127 repeat column 99, and rows 60 to 63 then repeat row 59.
        const int32_t cw = std::min(sw, tw), ch = std::min(sh, th);
        for (int32_t y = 0; y < ch; ++y)
        {
            uint8_t* row = copy + size_t(y) * tw * 4;
            std::memcpy(row, source + size_t(y) * sw * 4, size_t(cw) * 4);
            for (int32_t x = cw; x < tw; ++x)
                std::memcpy(row + x * 4, row + (cw - 1) * 4, 4);
        }
        // Runs after the rows have been widened, because it copies the last one whole, repeated
        // columns included; that fills the corner too.
        for (int32_t y = ch; y < th; ++y)
            std::memcpy(copy + size_t(y) * tw * 4, copy + size_t(ch - 1) * tw * 4, size_t(tw) * 4);
        target += size_t(tw) * th * 4;
    }
}

void BM_PrepareUploadDataRestricted(benchmark::State& state)
{
    EnsureTextureClasses();
    RecordingGfxDevice device;
    device.MutableCaps().npotSupport = 1;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Neither side is a power of two, so both chains need real work: scaling for one and padding
    // for the other.
    texture->Allocate(100, 60, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr);
    const SharedTextureData* pixels = texture->GetTextureData();
    uint8_t* bytes = const_cast<uint8_t*>(pixels->GetData());
    // i * 7 alone would repeat every 256 bytes; the second term shifts the pattern every 512, so
    // rows or levels taken from a wrong offset are likelier to show up in the comparison.
    for (size_t i = 0; i < pixels->GetDataSize(); ++i)
        bytes[i] = uint8_t(i * 7 + (i >> 9));
    PlainUploadCopies plain;
    {
        SharedTextureData* main;
        SharedTextureData* unscaled;
        texture->PrepareUploadData(main, unscaled);
        PlainPrepareRestricted(pixels->GetData(), 100, 60, texture->GetMipCount(), plain);
        // The sizes are tested first, so memcmp does not read past a shorter result. A longer one
        // is accepted and compared over the plain chain's length. On a mismatch the timing loop
        // runs no iterations, but control still goes on to the cleanup below.
        if (main->GetDataSize() < plain.scaled.size() || unscaled->GetDataSize() < plain.copy.size() ||
            std::memcmp(main->GetData(), plain.scaled.data(), plain.scaled.size()) != 0 ||
            std::memcmp(unscaled->GetData(), plain.copy.data(), plain.copy.size()) != 0)
            state.SkipWithError("the plain upload copies differ");
        main->Release(kMemTexture);
        unscaled->Release(kMemTexture);
    }
    auto measured = [&] {
        SharedTextureData* main;
        SharedTextureData* unscaled;
        texture->PrepareUploadData(main, unscaled);
        benchmark::DoNotOptimize(main->GetData());
        // Each call to PrepareUploadData hands back two blocks that the caller must release, under
        // the texture memory label.
        main->Release(kMemTexture);
        unscaled->Release(kMemTexture);
    };
    auto baseline = [&] {
        PlainPrepareRestricted(pixels->GetData(), 100, 60, texture->GetMipCount(), plain);
        benchmark::DoNotOptimize(plain.scaled.data());
        plain.scaled = {};
        plain.copy = {};
    };
    for (auto _ : state)
        measured();
    // The rate counts the source's bytes, not those of the two larger chains written from it.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels->GetDataSize()));
    ReportSpeedup(state, measured, baseline, 200);
    // The texture is destroyed while its device is still installed; the previous device returns
    // before the local one goes out of scope.
    DestroySingleObject(texture);
    InstallGfxDevice(previous);
}
BENCHMARK(BM_PrepareUploadDataRestricted);

void BM_ReadStoredTexture2048(benchmark::State& state)
{
    EnsureTextureClasses();
    Texture2D* source = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Not allocated here: the reads below give it its size and pixels, and from the second pass on
    // they replace what the previous one left.
    Texture2D* target = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    source->Allocate(2048, 2048, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    // Stored once, outside the timing, so each pass reads the same bytes. The top level alone is
    // 2048 * 2048 * 4 = 16777216 bytes.
    WriteObjectToMemory(*source, stored, 0);
    // Sized up front, so the baseline times a copy into existing memory without an allocation. It
    // covers the whole stored form, not just the pixels.
    std::vector<uint8_t> copy(stored.size());
    auto measured = [&] {
        ReadObjectFromMemory(*target, stored, 0);
        benchmark::DoNotOptimize(target->GetTextureData());
    };
    auto baseline = [&] {
        std::memcpy(copy.data(), stored.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.size()));
    ReportSpeedup(state, measured, baseline, 10);
    DestroySingleObject(source);
    DestroySingleObject(target);
}
BENCHMARK(BM_ReadStoredTexture2048)->Unit(benchmark::kMillisecond);
} // namespace
