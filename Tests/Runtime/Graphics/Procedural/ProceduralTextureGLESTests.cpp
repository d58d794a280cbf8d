// Procedural textures on the GLES device over llvmpipe: the placeholder reads back opaque blue
// and baked pixels read back texel for texel.
#include <gtest/gtest.h>

#include <vector>

#include "ProceduralTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Graphics/InstalledGLESDeviceTest.h"

namespace
{
class ProceduralTextureGLESTest : public InstalledGLESDeviceTest
{
protected:
    void SetUp() override
    {
        BringUpProceduralClasses();
        InstalledGLESDeviceTest::SetUp();
    }
    void TearDown() override
    {
        // The textures go while the device they were uploaded to is still set up.
        for (ProceduralTexture* texture : m_Textures)
            DestroySingleObject(texture);
        InstalledGLESDeviceTest::TearDown();
    }
    glestest::Texel TexelOf(const ProceduralTexture& texture, int32_t x, int32_t y)
    {
        // The native pointer carries the GL texture name as its value and is not an address to
        // follow, hence the narrowing through an integer.
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(texture.GetTextureID());
        return glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    }

    std::vector<ProceduralTexture*> m_Textures;
};

TEST_F(ProceduralTextureGLESTest, ThePlaceholderIsOpaqueBlueAndBakedPixelsReadBackAsStored)
{
    ProceduralTexture* placeholder = ProceduralTexture::Create(kAwakeFromLoadCreatedByCode, kMemBaseObject);
    m_Textures.push_back(placeholder);
    EXPECT_EQ((glestest::Texel{0, 0, 255, 255}), TexelOf(*placeholder, 0, 0));

    // Sixteen different texels, rows bottom first.
    std::vector<uint8_t> pixels;
    // Texel 5, for example, is (80, 215, 15, 255). Red grows by 16 per texel and ends at 240
    // without wrapping, so no two texels are equal and a shifted or flipped row would show.
    for (int32_t i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {uint8_t(i * 16), uint8_t(255 - i * 8), uint8_t(i * 3), 255});
    ProceduralTexture* baked = static_cast<ProceduralTexture*>(
        Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Textures.push_back(baked);
    // The blank object is not awake yet, so the pixels can be set after the reset and be there for
    // its first awake, which uploads them.
    baked->Reset();
    baked->SetBakedData({4, 4, 1, kTexFormatRGBA32}, pixels.data(), pixels.size());
    baked->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // Stops here if the baked upload did not happen, as the loop would otherwise only compare
    // against the placeholder.
    ASSERT_EQ(kProceduralUploadBaked, baked->GetOutputDesc().uploadState);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            // Four bytes per texel and four texels per row: x 2, y 3 is texel 14, at byte 56.
            const uint8_t* texel = &pixels[size_t(y * 4 + x) * 4];
            EXPECT_EQ((glestest::Texel{texel[0], texel[1], texel[2], texel[3]}), TexelOf(*baked, x, y)) << x << "," << y;
        }
}
} // namespace
