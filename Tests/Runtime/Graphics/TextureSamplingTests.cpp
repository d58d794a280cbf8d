#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "TextureTestSupport.h"

namespace
{
using TextureSampling = TextureTest;

TEST_F(TextureSampling, ConsistencyClampsFilterAndWrapOnly)
{
    GLTextureSettings settings;
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -3;
    settings.m_Aniso = 99;
    settings.m_MipBias = -4.5f;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_FilterMode);
    EXPECT_EQ(0, settings.m_WrapMode);
    EXPECT_EQ(99, settings.m_Aniso);
    EXPECT_EQ(-4.5f, settings.m_MipBias);
}

TEST_F(TextureSampling, AnisotropyFollowsTheModeAndLimits)
{
    struct Case
    {
        int32_t mode;
        int32_t filter;
        int32_t level;
        int32_t expected;
    };
    const Case cases[] = {
        {2, kTexFilterTrilinear, 0, 1}, {2, kTexFilterBilinear, 1, 9}, {1, kTexFilterBilinear, 40, 16},
        {0, kTexFilterBilinear, 4, 1},  {1, kTexFilterNearest, 8, 1},
    };
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFilteringMode(c.mode, false);
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.level;
        EXPECT_EQ(c.expected, settings.GetEffectiveAnisotropy()) << "mode " << c.mode << " level " << c.level;
    }
}

TEST_F(TextureSampling, UserLimitsOutsideTheRangeAreReportedAndKept)
{
    GraphicsOutputCapture capture;
    Texture::SetGlobalAnisoLimits(0, 20);
    EXPECT_EQ((std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}), capture.Logs());
    int32_t minimum, maximum;
    Texture::GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(20, maximum);
    GLTextureSettings settings;
    settings.m_Aniso = 3;
    EXPECT_EQ(3, settings.GetEffectiveAnisotropy());
    settings.m_Aniso = 30;
    EXPECT_EQ(20, settings.GetEffectiveAnisotropy());
}

TEST_F(TextureSampling, SettersPushOnlyOnChange)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    m_Device.samplers.clear();
    texture->SetFilterMode(texture->GetSettings().m_FilterMode);
    texture->SetWrapMode(texture->GetSettings().m_WrapMode);
    texture->SetAnisoLevel(texture->GetSettings().m_Aniso);
    EXPECT_TRUE(m_Device.samplers.empty());
    texture->SetFilterMode(kTexFilterNearest);
    ASSERT_EQ(1u, m_Device.samplers.size());
    EXPECT_EQ(texture->GetMainTextureID(), m_Device.samplers[0].texture);
    EXPECT_EQ(kTexFilterNearest, m_Device.samplers[0].filter);
}

TEST_F(TextureSampling, RestrictedNonPowerOfTwoIsSampledClampedWithoutChangingTheSetting)
{
    SetNpotSupport(1);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(100, 64, kTexFormatARGB32, 0, 1, -1, nullptr));
    m_Device.samplers.clear();
    texture->SetAnisoLevel(2);
    ASSERT_EQ(1u, m_Device.samplers.size());
    EXPECT_EQ(kTexWrapClamp, m_Device.samplers[0].wrap);
    EXPECT_EQ(kTexWrapRepeat, texture->GetSettings().m_WrapMode);

    SetNpotSupport(2);
    texture->SetAnisoLevel(3);
    EXPECT_EQ(kTexWrapRepeat, m_Device.samplers.back().wrap);
}

TEST_F(TextureSampling, UnfilterableFloatFormatsFallBackToPointFiltering)
{
    m_Device.MutableCaps().floatTexturesFilterable = false;
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatRGBAFloat, 0, 1, -1, nullptr));
    texture->PushSamplingSettings();
    EXPECT_EQ(kTexFilterNearest, texture->GetSettings().m_FilterMode);
    m_Device.MutableCaps().floatTexturesFilterable = true;

    Texture2D* half = NewTexture();
    ASSERT_TRUE(half->Allocate(4, 4, kTexFormatRGBAHalf, 0, 1, -1, nullptr));
    half->PushSamplingSettings();
    EXPECT_EQ(kTexFilterBilinear, half->GetSettings().m_FilterMode);
}

TEST_F(TextureSampling, UnchangedMipSkipReloadsNothingAndAChangedOneReuploads)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(64, 64, kTexFormatARGB32, kTextureAllocateMipChain, 1, -1, nullptr));
    texture->Apply(false, false);
    m_Device.uploads.clear();
    Texture::SetGlobalMipSkip(0, true);
    EXPECT_TRUE(m_Device.uploads.empty());
    Texture::SetGlobalMipSkip(1, true);
    const TextureRecordingDevice::Upload* upload = m_Device.FindUpload(texture->GetMainTextureID());
    ASSERT_NE(nullptr, upload);
    EXPECT_EQ(32, upload->width);
    EXPECT_NE(0u, upload->flags & kTextureUploadCreateStorage);
}

TEST_F(TextureSampling, TheIDMapFindsUploadedTextures)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    EXPECT_EQ(nullptr, Texture::FindTextureByID(texture->GetMainTextureID()));
    texture->Apply(false, false);
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetMainTextureID()));
    const TextureID id = texture->GetMainTextureID();
    m_Objects.clear();
    DestroySingleObject(texture);
    EXPECT_EQ(nullptr, Texture::FindTextureByID(id));
}

TEST_F(TextureSampling, UnreloadableTexturesKeepTheirDeviceTextureOnAQualityChange)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(16, 16, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->Apply(false, true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_EQ(nullptr, texture->GetTextureData());
    m_Device.destroyed.clear();
    Texture::SetGlobalMipSkip(1, true);
    EXPECT_TRUE(m_Device.destroyed.empty());
    EXPECT_TRUE(texture->IsUploaded());
}
} // namespace

namespace
{
TEST_F(TextureSampling, AContextLossRecreatesEveryTexture)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->UploadImageData();
    m_Device.uploads.clear();
    ReloadAllShaders(4);
    EXPECT_EQ((std::vector<TextureID>{texture->GetMainTextureID()}), m_Device.destroyed);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_NE(0u, m_Device.uploads[0].flags & kTextureUploadCreateStorage);
}
} // namespace
