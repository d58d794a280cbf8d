// What the texture tests share: the engine's classes brought up once, a recording device that
// keeps the arguments of its texture calls, a fixture that installs it with chosen capabilities
// and puts the global texture state back, and small PNG files written with libpng.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/ProducedObjectsForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Graphics/TextureUploadForTests.h"

class TextureRecordingDevice : public RecordingGfxDevice
{
public:
    using Upload = TextureUploadForTests;
    struct Sampler
    {
        TextureID texture;
        int32_t filter;
        int32_t wrap;
        int32_t anisotropy;
    };

    std::vector<Upload> uploads;
    std::vector<Sampler> samplers;
    std::vector<TextureID> destroyed;
    // The cube, array and volume uploads, each as one line with its sizes.
    std::vector<std::string> textureCalls;
    // What ReadPixelsToImage writes: this colour into every pixel it is asked for.
    ColorRGBAf readBackColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    void SetSamplerState(TextureID texture, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy,
                         float) override
    {
        samplers.push_back({texture, int32_t(filter), int32_t(wrap), anisotropy});
    }
    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                 GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags) override;
    void DestroyTexture(TextureID texture) override { destroyed.push_back(texture); }
    void CreateCubemapWithData(TextureID, const void*, uint32_t size, int32_t faceSize, GfxTextureFormat format,
                               int32_t mipCount, GfxTextureUploadFlags flags) override;
    void CreateArrayTextureWithData(TextureID, const void*, uint32_t sliceSize, int32_t width, int32_t height,
                                    int32_t depth, GfxTextureFormat format, int32_t mipCount) override;
    void CreateVolumeTextureWithData(TextureID, const void* data, uint32_t size, int32_t width, int32_t height,
                                     int32_t depth, GfxTextureFormat format, int32_t mipCount) override;
    bool ReadPixelsToImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t destinationX, int32_t destinationY) override;
    const Upload* FindUpload(TextureID texture) const;
};

class TextureTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A registered, reset texture; destroyed at tear-down.
    Texture2D* NewTexture() { return NewObject<Texture2D>(); }
    template<class T>
    T* NewObject()
    {
        return ProduceObjectForTests<T>(m_Objects);
    }
    void SetNpotSupport(int32_t support) { m_Device.MutableCaps().npotSupport = support; }

    TextureRecordingDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    std::vector<Object*> m_Objects;
};

// Lets the device make ARGB32 render textures of any size up to 4096.
inline void AllowRenderTextures(DeviceCapabilities& caps)
{
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
}

// A PNG of 8-bit (or 16-bit) samples rows top first; palette and transparency entries optional.
struct TestPngDescription
{
    int32_t width = 1;
    int32_t height = 1;
    int32_t colorType = 2;
    int32_t bitDepth = 8;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> transparency;
    double gamma = 0.0;
};
std::vector<uint8_t> MakeTestPng(const TestPngDescription& description);
