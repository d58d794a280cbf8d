// PNG and JPEG coding against direct library calls on the same files (libpng's png_image_*
// functions, libjpeg with its memory source and destination); the restricted-device upload
// preparation and the stored form's plain read against a memcpy of the texture's bytes. Rates are
// decoded bytes per second; the "speedup" counter is baseline time / measured time.
#include <png.h>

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

const Image& CodingImage()
{
    static const Image s_Image = MakePhotoLikeImage();
    return s_Image;
}

std::vector<uint8_t> EncodedFile(bool jpeg)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (jpeg)
        EncodeImageToJPG(CodingImage(), bytes, 85);
    else
        EncodeImageToPNG(CodingImage(), bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

const size_t kDecodedBytes = size_t(kCodingSide) * kCodingSide * 4;

void BM_DecodePNG(benchmark::State& state)
{
    const std::vector<uint8_t> file = EncodedFile(false);
    std::vector<uint8_t> pixels(kDecodedBytes);
    auto measured = [&] {
        PngDecoder decoder;
        decoder.InitFromMemory(file.data(), file.size());
        decoder.ReadPixels(pixels.data(), kCodingSide * 4, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(pixels.data());
    };
    auto baseline = [&] {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = PNG_FORMAT_RGBA;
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
        png_alloc_size_t size = direct.size();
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
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), (unsigned long)file.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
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
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = kCodingSide;
        info.image_height = kCodingSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 85, FALSE);
        jpeg_start_compress(&info, TRUE);
        for (int32_t row = kCodingSide - 1; row >= 0; --row)
        {
            JSAMPROW line = CodingImage().GetRowPtr(row);
            jpeg_write_scanlines(&info, &line, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(out);
        free(out);
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodingSide * kCodingSide * 3);
    ReportSpeedup(state, measured, baseline, 10);
}
BENCHMARK(BM_EncodeJPEG)->Unit(benchmark::kMillisecond);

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

void BM_PrepareUploadDataRestricted(benchmark::State& state)
{
    EnsureTextureClasses();
    RecordingGfxDevice device;
    device.MutableCaps().npotSupport = 1;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Allocate(100, 60, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr);
    const SharedTextureData* pixels = texture->GetTextureData();
    std::vector<uint8_t> copy(pixels->GetDataSize());
    auto measured = [&] {
        SharedTextureData* main;
        SharedTextureData* unscaled;
        texture->PrepareUploadData(main, unscaled);
        benchmark::DoNotOptimize(main->GetData());
        main->Release(kMemTexture);
        unscaled->Release(kMemTexture);
    };
    auto baseline = [&] {
        std::memcpy(copy.data(), pixels->GetData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    };
    for (auto _ : state)
        measured();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(copy.size()));
    ReportSpeedup(state, measured, baseline, 200);
    DestroySingleObject(texture);
    InstallGfxDevice(previous);
}
BENCHMARK(BM_PrepareUploadDataRestricted);

void BM_ReadStoredTexture2048(benchmark::State& state)
{
    EnsureTextureClasses();
    Texture2D* source = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Texture2D* target = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    source->Allocate(2048, 2048, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToMemory(*source, stored, 0);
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
