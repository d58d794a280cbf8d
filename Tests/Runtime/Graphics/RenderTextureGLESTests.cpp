// Render textures on the GLES device over llvmpipe: rendered into and read back, and a cleared
// back buffer grabbed into one reads back the clear colour exactly.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
class RenderTextureGLESTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        m_OwnsMap = GetNativeTextureMap() == nullptr;
        if (m_OwnsMap)
            CreateNativeTextureMap();
        m_Previous = CurrentGfxDeviceUnchecked();
        m_Device = glestest::CreateDevice(kGfxRendererOpenGLES3x, 3);
        ASSERT_NE(nullptr, m_Device);
        InstallGfxDevice(m_Device);
    }
    void TearDown() override
    {
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        InstallGfxDevice(m_Previous);
        GfxDevice* device = m_Device;
        glestest::DestroyDevice(device);
        if (m_OwnsMap)
            DestroyNativeTextureMap();
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
    RenderTexture* NewRenderTexture(int32_t width, int32_t height)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Textures.push_back(texture);
        return texture;
    }
    glestest::Texel TexelOf(const RenderTexture& texture, int32_t x, int32_t y)
    {
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(texture.GetMainTextureID());
        return glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    }

    GfxDeviceGLES* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    bool m_OwnsMap = false;
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(RenderTextureGLESTest, ATextureRenderedIntoReadsBackAndTheBackBufferBecomesActiveAgain)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture, RenderTexture::GetActive(0));
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_Device->Clear(1, green, 1.0f, 0);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    EXPECT_EQ((glestest::Texel{0, 255, 0, 255}), TexelOf(*texture, 40, 12));
}

TEST_F(RenderTextureGLESTest, AClearedBackBufferGrabbedIntoARenderTextureReadsBackTheClearColourExactly)
{
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    m_Device->Clear(1, color, 1.0f, 0);
    RenderTexture* texture = NewRenderTexture(32, 32);
    texture->GrabPixels(-8, 0, 40, 32);
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(1, m_Device->GetStats().Counters().frameBufferGrabs);
    for (int32_t at : {0, 17, 31})
        EXPECT_EQ((glestest::Texel{51, 102, 153, 255}), TexelOf(*texture, at, at)) << at;
}
} // namespace
