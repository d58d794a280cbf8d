// The built-in textures' texels, the default-texture tables and the device's built-in slots.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
// The fixture builds the built-in textures anew for each test on the device that the base fixture
// sets up, and takes them down again afterwards. The tests then look the textures up by name and
// compare their bytes, their settings and the IDs that the device holds.
class BuiltinTextureTest : public TextureTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first, then the capability, then the creation. Volume support is
        // switched on before the textures are made because the tests look up VornaDefault3D and
        // VornaDitherMask3D.
        TextureTest::SetUp();
        m_Device.MutableCaps().supports3DTextures = true;
        CreateBuiltinTextures();
        // A second call in the run changes nothing.
        m_White = GetWhiteTexture();
        CreateBuiltinTextures();
    }
    // Other tests see only their own textures.
    void TearDown() override
    {
        // The textures go before the base teardown, the reverse of the order in SetUp.
        DestroyBuiltinTextures();
        TextureTest::TearDown();
    }
    // First texel of image 0, or null when no texture has that name. The cast to Texture2D is
    // unchecked, so pass only names of 2D textures; the volume is fetched by its own cast in the
    // dither test.
    static const uint8_t* Pixels(const char* name)
    {
        const auto* texture = static_cast<const Texture2D*>(FindBuiltinTexture(name));
        return texture != nullptr ? texture->GetTextureData()->GetImagePixels(0) : nullptr;
    }
    Texture2D* m_White = nullptr;
};

TEST_F(BuiltinTextureTest, NeutralTexturesHoldTheirExactBytes)
{
    struct Case
    {
        const char* name;
        uint8_t texel[4];
        int32_t colorSpace;
    };
    const Case cases[] = {{"VornaNormalMap", {127, 127, 255, 127}, 0}, {"VornaWhite", {255, 255, 255, 255}, 1},
                          {"VornaBlack", {0, 0, 0, 0}, 1},           {"VornaRed", {255, 0, 0, 0}, 1},
                          {"VornaGrey", {127, 127, 127, 127}, 1},    {"VornaDefault2D", {128, 128, 128, 128}, 1}};
    for (const Case& c : cases)
    {
        const uint8_t* pixels = Pixels(c.name);
        ASSERT_NE(nullptr, pixels) << c.name;
        // Only the first texel is compared, so this pins the colour and its byte order, not that
        // the whole texture is uniform.
        EXPECT_EQ(0, std::memcmp(c.texel, pixels, 4)) << c.name;
        EXPECT_EQ(c.colorSpace, FindBuiltinTexture(c.name)->GetStoredColorSpace()) << c.name;
        EXPECT_EQ(61u, FindBuiltinTexture(c.name)->GetHideFlags()) << c.name;
    }
    EXPECT_TRUE(FindBuiltinTexture("VornaRed")->HasMipChain());
    EXPECT_EQ(kTexWrapClamp, FindBuiltinTexture("VornaGrayscaleRamp")->GetSettings().m_WrapMode);
    // Four bytes a texel: byte 803 is the alpha of texel 200 in the first row, so alpha rises by
    // one per texel.
    EXPECT_EQ(200, Pixels("VornaGrayscaleRamp")[200 * 4 + 3]);
    // The attenuation starts at full strength; the halo's centre is almost opaque, its corner empty.
    EXPECT_EQ(0xFFFF, reinterpret_cast<const uint16_t*>(Pixels("VornaAttenuation"))[0]);
    EXPECT_EQ(0, Pixels("VornaHalo")[0]);
    // The halo has one byte a texel and 64 a row, so index 2080 is column 32 of row 32.
    EXPECT_EQ(255, Pixels("VornaHalo")[32 * 64 + 32]);
    EXPECT_EQ(0, GetBlackCubeTexture()->GetTextureData()->GetImagePixels(5)[3]);
}

TEST_F(BuiltinTextureTest, DitherLayersRunFromEmptyToFullAndSkipEight)
{
    const uint8_t* mask = Pixels("VornaDitherMask2D");
    ASSERT_NE(nullptr, mask);
    // Sixteen layers of 16 texels can't show all 17 counts from 0 to 16, so one is dropped: layer
    // 7 has 7 opaque texels and layer 8 already has 9.
    const int expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int layer = 0; layer < 16; ++layer)
    {
        int opaque = 0;
        for (int j = 0; j < 16; ++j)
            opaque += mask[layer * 16 + j] == 255 ? 1 : 0;
        EXPECT_EQ(expected[layer], opaque) << "layer " << layer;
    }
    const auto* volume = static_cast<const Texture3D*>(FindBuiltinTexture("VornaDitherMask3D"));
    ASSERT_NE(nullptr, volume);
    // The 2D and 3D masks hold the same 16 * 16 = 256 bytes in the same order, so the counts above
    // hold for the volume too.
    EXPECT_EQ(0, std::memcmp(mask, volume->GetPixelMemory(), 256));
    EXPECT_EQ(kTexFilterNearest, FindBuiltinTexture("VornaDitherMask2D")->GetSettings().m_FilterMode);
}

TEST_F(BuiltinTextureTest, RandomRotationStartsFromTheFirstGeneratorStepAndTheSpecularCornerFades)
{
    const uint8_t* rotation = Pixels("VornaRandomRotation");
    ASSERT_NE(nullptr, rotation);
    const uint8_t first[4] = {17, 192, 63, 17};
    EXPECT_EQ(0, std::memcmp(first, rotation, 4));
    // These are 16-bit texels, 256 a row: index 255 is the last column of row 0, and 256 + 255 the
    // last column of row 1.
    const auto* specular = reinterpret_cast<const uint16_t*>(Pixels("VornaNHxRoughness"));
    // The last column's bottom rows fade by r / 0.05 from full strength: 0 at r = 0, part of it above.
    EXPECT_EQ(0, specular[255]);
    EXPECT_GT(specular[256 + 255], 0);
    EXPECT_LT(specular[256 + 255], 0xFFFF);
}

TEST_F(BuiltinTextureTest, DefaultTablesAndDeviceSlotsNameTheTextures)
{
    EXPECT_EQ(FindBuiltinTexture("VornaDefault2D")->GetMainTextureID(), GetBuiltinTextureIdByIndex(kTexDim2D));
    // Asking for any dimension gives the 2D default, while index 1 has no texture and gives 0.
    EXPECT_EQ(GetBuiltinTextureIdByIndex(kTexDim2D), GetBuiltinTextureIdByIndex(kTexDimAny));
    EXPECT_EQ(FindBuiltinTexture("VornaDefault3D")->GetMainTextureID(), GetBuiltinTextureIdByIndex(kTexDim3D));
    EXPECT_EQ(FindBuiltinTexture("VornaDefaultCube")->GetMainTextureID(), GetBuiltinTextureIdByIndex(kTexDimCUBE));
    EXPECT_EQ(0u, GetBuiltinTextureIdByIndex(1));
    // m_White was fetched between the two creation calls in SetUp, so an equal pointer shows that
    // the second call kept the existing object.
    EXPECT_EQ(m_White, GetWhiteTexture());
    // Each slot carries a dimension beside its texture ID, and both must agree: slot 15 holds a
    // volume and slot 19 a cube map.
    const TextureProperty* slots = m_Device.GetBuiltinParamValues().textures;
    EXPECT_EQ(GetWhiteTexture()->GetMainTextureID(), slots[0].textureID);
    EXPECT_EQ(GetBlackTextureID(), slots[14].textureID);
    EXPECT_EQ(FindBuiltinTexture("VornaDitherMask3D")->GetMainTextureID(), slots[15].textureID);
    EXPECT_EQ(kTexDim3D, slots[15].dimension);
    EXPECT_EQ(GetBlackCubeTextureID(), slots[19].textureID);
    EXPECT_EQ(kTexDimCUBE, slots[19].dimension);
}
} // namespace
