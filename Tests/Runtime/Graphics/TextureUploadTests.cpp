#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "TextureTestSupport.h"

namespace
{
using TextureUpload = TextureTest;

TEST_F(TextureUpload, MipSkipAndSizeLimitStepOverWholeLevels)
{
    struct Case
    {
        int32_t size[2];
        int32_t skip;
        int32_t maxSize;
        bool mips;
        int32_t expected[3];
        int32_t format;
    };
    const Case cases[] = {
        {{2048, 2048}, 2, 16384, true, {512, 512, 10}, kTexFormatARGB32},
        // A skip of 2 would leave 4 texels.
        {{16, 16}, 2, 16384, true, {8, 8, 4}, kTexFormatARGB32},
        {{8, 64}, 1, 16384, true, {8, 64, 7}, kTexFormatARGB32},
        // No level fits: the 1x1 placeholder.
        {{4096, 4096}, 0, 2048, false, {1, 1, 1}, kTexFormatARGB32},
        {{4096, 4096}, 0, 2048, true, {2048, 2048, 12}, kTexFormatARGB32},
    };
    for (const Case& c : cases)
    {
        m_Device.MutableCaps().maxTextureSize = c.maxSize;
        Texture::SetGlobalMipSkip(c.skip, false);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->Allocate(c.size[0], c.size[1], kTexFormatARGB32, c.mips ? kTextureAllocateMipChain : 0, 1, -1,
                                      nullptr));
        texture->UploadImageData();
        const TextureRecordingDevice::Upload* upload = m_Device.FindUpload(texture->GetMainTextureID());
        ASSERT_NE(nullptr, upload);
        EXPECT_EQ(c.expected[0], upload->width) << c.size[0] << "x" << c.size[1];
        EXPECT_EQ(c.expected[1], upload->height) << c.size[0] << "x" << c.size[1];
        EXPECT_EQ(c.expected[2], upload->mipCount) << c.size[0] << "x" << c.size[1];
        EXPECT_EQ(c.format, upload->format);
        EXPECT_EQ(CalculateMipChainSize(upload->width, upload->height, upload->format, upload->mipCount),
                  upload->bytes.size());
    }
    const TextureRecordingDevice::Upload* placeholder = &m_Device.uploads[3];
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}), placeholder->bytes);
}

TEST_F(TextureUpload, UsableTexturesAreHandedOverWithoutACopy)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(16, 16, kTexFormatARGB32, 0, 1, -1, nullptr));
    SharedTextureData* main;
    SharedTextureData* unscaled;
    texture->PrepareUploadData(main, unscaled);
    EXPECT_EQ(texture->GetTextureData(), main);
    EXPECT_EQ(main, unscaled);
    EXPECT_EQ(3, main->GetRefCount());
    main->Release(kMemTexture);
    unscaled->Release(kMemTexture);

    texture->UploadImageData();
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(kTextureUploadAlways | kTextureUploadCreateStorage | kTextureUploadReadable, m_Device.uploads[0].flags);
    texture->UploadImageData();
    EXPECT_EQ(kTextureUploadAlways | kTextureUploadReadable, m_Device.uploads[1].flags);
    EXPECT_FALSE(texture->HasUnscaledTexture());
}

class RestrictedUpload : public TextureUpload
{
protected:
    // A 100 x 60 mip-mapped RGBA32 texture whose pixel (x, y) holds (x, y, 7, 255).
    Texture2D* MakeGradient()
    {
        SetNpotSupport(1);
        Texture2D* texture = NewTexture();
        EXPECT_TRUE(texture->Allocate(100, 60, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
        std::vector<ColorRGBAf> colors;
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 100; ++x)
                colors.push_back(ColorRGBAf(float(x) / 255.0f, float(y) / 255.0f, 7.0f / 255.0f, 1.0f));
        texture->SetPixels(0, 0, 100, 60, int32_t(colors.size()), colors.data(), 0, 0);
        return texture;
    }
    static bool HoldsGradient(const TextureRecordingDevice::Upload& upload)
    {
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 100; ++x)
            {
                const uint8_t* pixel = upload.bytes.data() + (size_t(y) * upload.width + x) * 4;
                if (pixel[0] != x || pixel[1] != y || pixel[2] != 7)
                    return false;
            }
        return true;
    }
};

TEST_F(RestrictedUpload, ScaledAndPaddedCopiesGoToTheirOwnTextures)
{
    Texture2D* texture = MakeGradient();
    texture->Apply(true, false);
    const TextureRecordingDevice::Upload* main = m_Device.FindUpload(texture->GetMainTextureID());
    const TextureRecordingDevice::Upload* unscaled = m_Device.FindUpload(texture->GetUnscaledTextureID());
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, unscaled);
    EXPECT_EQ(128, main->width);
    EXPECT_EQ(64, main->height);
    EXPECT_EQ(8, main->mipCount);
    EXPECT_FALSE(HoldsGradient(*main));
    EXPECT_EQ(128, unscaled->width);
    EXPECT_EQ(64, unscaled->height);
    EXPECT_TRUE(HoldsGradient(*unscaled));
    // The edges repeat the last column and row.
    const uint8_t* edge = unscaled->bytes.data() + (size_t(63) * 128 + 127) * 4;
    EXPECT_EQ(99, edge[0]);
    EXPECT_EQ(59, edge[1]);
    EXPECT_EQ(0u, unscaled->flags & kTextureUploadReadable);
    EXPECT_TRUE(texture->HasUnscaledTexture());
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetTextureID());
    // The last 1x1 level comes from the store's own last level, not the unfilled spare pixel.
    const uint8_t* last = main->bytes.data() + main->bytes.size() - 4;
    EXPECT_EQ(7, last[2]);
    EXPECT_EQ(1.0f / 100.0f, texture->GetScriptTexelSize().x);
}

TEST_F(RestrictedUpload, PaddedUsageUploadsOnlyThePaddedCopy)
{
    Texture2D* texture = MakeGradient();
    texture->SetLightmapFormat(Texture::kUsagePadded);
    texture->Apply(false, false);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(texture->GetMainTextureID(), m_Device.uploads[0].texture);
    EXPECT_TRUE(HoldsGradient(m_Device.uploads[0]));
    EXPECT_FALSE(texture->HasUnscaledTexture());
    EXPECT_EQ(1.0f / 128.0f, texture->GetTexelSize().x);
    EXPECT_EQ(1.0f / 64.0f, texture->GetTexelSize().y);
}

TEST_F(RestrictedUpload, WithoutMipsTheTextureGoesAsItIsClamped)
{
    SetNpotSupport(1);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(100, 60, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture->Apply(false, false);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(100, m_Device.uploads[0].width);
    ASSERT_FALSE(m_Device.samplers.empty());
    EXPECT_EQ(kTexWrapClamp, m_Device.samplers.back().wrap);
}

TEST_F(TextureUpload, NonReadableTexturesDropTheirPixelsAfterUpload)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->SetIsReadable(false);
    texture->UploadImageData();
    EXPECT_EQ(nullptr, texture->GetTextureData());
    EXPECT_EQ(0u, m_Device.uploads[0].flags & kTextureUploadReadable);
    GraphicsOutputCapture capture;
    texture->UploadImageData();
    EXPECT_EQ((std::vector<std::string>{"No texture data available to upload"}), capture.Logs());
}

TEST_F(TextureUpload, DestroyingDeviceTexturesForgetsTheUpload)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->UploadImageData();
    texture->ReleaseDeviceTexture(false);
    EXPECT_EQ((std::vector<TextureID>{texture->GetMainTextureID()}), m_Device.destroyed);
    EXPECT_FALSE(texture->IsUploaded());
    texture->CreateDeviceTexture();
    EXPECT_NE(0u, m_Device.uploads.back().flags & kTextureUploadCreateStorage);
}

TEST_F(TextureUpload, MipLevelForSizeComparesPowerOfTwoExponents)
{
    EXPECT_EQ(0, CalculateMipLevelForSize(100, 60, 128, 64));
    EXPECT_EQ(1, CalculateMipLevelForSize(100, 60, 64, 32));
    EXPECT_EQ(2, CalculateMipLevelForSize(256, 16, 64, 16));
    EXPECT_EQ(0, CalculateMipLevelForSize(4, 4, 16, 16));
}
} // namespace
