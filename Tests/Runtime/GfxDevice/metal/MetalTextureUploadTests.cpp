// What uploads make on the Metal device, read straight from the layer's textures: the mip rule,
// re-creation when the shape changes, cube faces and volume slices in place, region updates at
// their mip level, and sampler states shared by equal settings.
#include <gtest/gtest.h>

#include "Platform/Metal/MetalSamplerState.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace
{
const TextureID kUploaded = 11;

MetalTexture* Uploaded(GfxDeviceMetal& device, TextureID id = kUploaded)
{
    return static_cast<MetalTexture*>(device.GetNativeTexturePointer(id));
}

std::vector<uint8_t> ReadRGBA(MetalTexture& texture, const MetalRegion& region, uint32_t mip, uint32_t slice = 0)
{
    std::vector<uint8_t> bytes(size_t(region.width) * region.height * 4);
    EXPECT_TRUE(texture.GetBytes(bytes.data(), size_t(region.width) * 4, region, mip, slice));
    return bytes;
}
} // namespace

// Levels below the format's smallest image are not made: 64 x 64 with 7 levels asked.
TEST_F(MetalDeviceTest, UploadsMakeNoMipLevelBelowTheFormatsSmallestImage)
{
    struct Case
    {
        GfxTextureFormat format;
        uint32_t levels;
    };
    const Case cases[] = {{GfxTextureFormat::PVRTC_RGB4, 4}, {GfxTextureFormat::PVRTC_RGB2, 3}, {GfxTextureFormat::RGBA32, 7}};
    const std::vector<uint8_t> data(64 * 64 * 4 * 2, 0);
    for (const Case& c : cases)
    {
        m_Device->CreateTexture2DWithData(kUploaded, data.data(), uint32_t(data.size()), 64, 64, c.format, 7, GfxTextureUploadFlags::Always);
        ASSERT_TRUE(Uploaded(*m_Device)) << int(c.format);
        EXPECT_EQ(Uploaded(*m_Device)->GetMipmapLevelCount(), c.levels) << int(c.format);
    }
}

// The same shape is written in place; another size, format or mip count makes a new texture.
TEST_F(MetalDeviceTest, AnUploadOfAnotherShapeMakesANewTexture)
{
    const std::vector<uint8_t> data(8 * 8 * 4 * 2, 0x40);
    struct Step
    {
        int32_t size;
        GfxTextureFormat format;
        int32_t mips;
        bool same;
    };
    const Step steps[] = {{2, GfxTextureFormat::RGBA32, 1, false},
                          {2, GfxTextureFormat::RGBA32, 1, true},
                          {4, GfxTextureFormat::RGBA32, 1, false},
                          {4, GfxTextureFormat::RGB565, 1, false},
                          {4, GfxTextureFormat::RGB565, 3, false},
                          {4, GfxTextureFormat::RGB565, 3, true}};
    std::shared_ptr<MetalTexture> previous;
    for (const Step& step : steps)
    {
        m_Device->CreateTexture2DWithData(kUploaded, data.data(), uint32_t(data.size()), step.size, step.size, step.format, step.mips,
            GfxTextureUploadFlags::Always);
        std::shared_ptr<MetalTexture> current = m_Device->FindTexture(kUploaded);
        ASSERT_TRUE(current);
        EXPECT_EQ(current == previous, step.same) << step.size << " " << int(step.format) << " " << step.mips;
        EXPECT_EQ(current->GetWidth(), uint32_t(step.size));
        EXPECT_EQ(current->GetMipmapLevelCount(), uint32_t(step.mips));
        previous = current;
    }
}

// Six faces of one texel each land in slices 0-5; a volume's slices land at their depth.
TEST_F(MetalDeviceTest, CubeFacesAndVolumeSlicesLandInTheirSlices)
{
    std::vector<uint8_t> faces;
    for (uint8_t face = 0; face < 6; ++face)
        faces.insert(faces.end(), {uint8_t(10 * face), uint8_t(100 + face), 0, 255});
    m_Device->CreateCubemapWithData(kUploaded, faces.data(), uint32_t(faces.size()), 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    MetalTexture* cube = Uploaded(*m_Device);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetTextureType(), MetalTextureType::TypeCube);
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(ReadRGBA(*cube, {0, 0, 1, 1}, 0, face), std::vector<uint8_t>(faces.begin() + face * 4, faces.begin() + face * 4 + 4));

    // 2 x 2 x 2 texels, then the 1 x 1 x 1 level: slice z of level 0 holds z in green.
    std::vector<uint8_t> volume;
    for (uint8_t z = 0; z < 2; ++z)
        for (int texel = 0; texel < 4; ++texel)
            volume.insert(volume.end(), {uint8_t(texel), z, 7, 255});
    volume.insert(volume.end(), {9, 9, 9, 9});
    m_Device->CreateVolumeTextureWithData(kUploaded + 1, volume.data(), uint32_t(volume.size()), 2, 2, 2, GfxTextureFormat::RGBA32, 2);
    MetalTexture* texture3D = Uploaded(*m_Device, kUploaded + 1);
    ASSERT_TRUE(texture3D);
    EXPECT_EQ(texture3D->GetTextureType(), MetalTextureType::Type3D);
    EXPECT_EQ(ReadRGBA(*texture3D, {0, 0, 2, 2, 1, 1}, 0), std::vector<uint8_t>(volume.begin() + 16, volume.begin() + 32));
    EXPECT_EQ(ReadRGBA(*texture3D, {0, 0, 1, 1}, 1), (std::vector<uint8_t>{9, 9, 9, 9}));
}

// A region update writes the mip level it names, converted to the texture's upload format.
TEST_F(MetalDeviceTest, RegionUpdatesWriteTheirMipLevel)
{
    const std::vector<uint8_t> data(4 * 4 * 4 + 2 * 2 * 4, 0);
    m_Device->CreateTexture2DWithData(kUploaded, data.data(), uint32_t(data.size()), 4, 4, GfxTextureFormat::RGBA32, 2, GfxTextureUploadFlags::Always);
    const uint8_t rgb[3] = {1, 2, 3};
    m_Device->UpdateTextureRegion2D(kUploaded, 1, 1, 0, 1, 1, rgb, sizeof(rgb), GfxTextureFormat::RGB24);
    MetalTexture* texture = Uploaded(*m_Device);
    ASSERT_TRUE(texture);
    EXPECT_EQ(ReadRGBA(*texture, {0, 0, 2, 1}, 1), (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 255}));
    EXPECT_EQ(ReadRGBA(*texture, {1, 0, 1, 1}, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Equal filter, wrap and anisotropy share one state; anisotropy 32 becomes 16, 0 the default.
TEST_F(MetalDeviceTest, TexturesWithEqualSamplingShareOneSamplerState)
{
    const uint8_t texel[4] = {1, 2, 3, 4};
    for (TextureID id : {kUploaded, kUploaded + 1})
    {
        m_Device->CreateTexture2DWithData(id, texel, sizeof(texel), 1, 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
        m_Device->SetSamplerState(id, TextureFilterMode::Bilinear, TextureWrapMode::Repeat, 32, 0.0f);
    }
    std::shared_ptr<MetalSamplerState> first = m_Device->GetTextureSampler(kUploaded);
    ASSERT_TRUE(first);
    EXPECT_EQ(m_Device->GetTextureSampler(kUploaded + 1), first);
    EXPECT_EQ(first->GetDescriptor().maxAnisotropy, 16u);
    EXPECT_EQ(first->GetDescriptor().label, "Sampler_flt1_wrap0");
    m_Device->SetSamplerState(kUploaded + 1, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 0, 0.0f);
    std::shared_ptr<MetalSamplerState> second = m_Device->GetTextureSampler(kUploaded + 1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetDescriptor().maxAnisotropy, 1u);
    EXPECT_EQ(second->GetDescriptor().label, "Sampler_flt0_wrap1");
    EXPECT_EQ(second->GetDescriptor().sAddressMode, MetalSamplerAddressMode::ClampToEdge);
}
