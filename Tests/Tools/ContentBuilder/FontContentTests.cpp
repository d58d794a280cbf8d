// The built-in default font of the data folder: its stored fields, texture and material, and on
// a real GLES device the glyphs of a text packed into its texture, read back: coverage inside
// each glyph's uv rectangle only, and the padding ring around it empty.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"

namespace
{
class FontContentTest : public BuiltContentTest
{
};

// A glyph's box in texels: [x0, x1) x [y0, y1).
struct TexelBox
{
    int32_t x0, y0, x1, y1;
    bool Contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool OnRing(int32_t x, int32_t y) const { return Contains(x, y) && (x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1); }
};

TEST_F(FontContentTest, TheDefaultFontIsDynamicWithItsTextureAndMaterialAtTheirIdentifiers)
{
    Font* font = Load<Font>(kBuiltinResourcesFile, kDefaultFontPathID);
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ(kDefaultFontName, font->GetName());
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(kDefaultFontSize, font->m_FontSize);
    ASSERT_FALSE(font->m_FontNames.empty());
    EXPECT_EQ(kDefaultFontFamily, font->m_FontNames[0]);
    EXPECT_GT(font->m_Ascent, 0.0f);
    EXPECT_FALSE(font->m_FontData.empty());

    Texture2D* texture = Load<Texture2D>(kBuiltinResourcesFile, kDefaultFontTexturePathID);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture->GetInstanceID(), font->m_Texture.GetInstanceID());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    Material* material = Load<Material>(kBuiltinResourcesFile, kDefaultFontMaterialPathID);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(material->GetInstanceID(), font->m_DefaultMaterial.GetInstanceID());
    EXPECT_EQ(texture->GetInstanceID(), material->GetTexture(ShaderPropertyName::Find("_MainTex")));
    Shader* shader = Load<Shader>(kBuiltinResourcesFile, kFontShaderPathID);
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ(shader, material->GetShader());
}

TEST_F(FontContentTest, OnGLESTheGlyphsOfATextLieInsideTheirUvRectanglesWithEmptyPadding)
{
    Font* font = Load<Font>(kBuiltinResourcesFile, kDefaultFontPathID);
    ASSERT_NE(nullptr, font);
    GfxDevice* gles = MakeShellGLESDevice();
    ASSERT_NE(nullptr, gles);
    InstallGfxDevice(gles);

    ASSERT_TRUE(font->ResetCachedTexture());
    const uint16_t text[] = {'A', 'g'};
    ASSERT_TRUE(font->CacheFontForText(text, 2, 0, 0, nullptr, 1.0f));
    Texture2D* texture = PPtr<Texture2D>(font->m_Texture.GetInstanceID()).Get();
    ASSERT_NE(nullptr, texture);
    const int32_t width = int32_t(font->GetTextureWidth());
    const int32_t height = int32_t(font->GetTextureHeight());
    const std::vector<uint8_t> texels =
        glestest::ReadTexture(GLuint(uintptr_t(gles->GetNativeTexturePointer(texture->GetTextureID()))), width, height);
    ASSERT_FALSE(texels.empty());

    std::vector<TexelBox> boxes;
    for (uint16_t code : text)
    {
        Rectf vert, uv;
        bool flipped = false;
        ASSERT_TRUE(font->GetCharacterRenderInfo(code, 0, 0, 1.0f, vert, uv, flipped));
        // uv.y is the box's far edge and its height negative.
        boxes.push_back({int32_t(uv.x * float(width) + 0.5f), int32_t((uv.y + uv.height) * float(height) + 0.5f),
                         int32_t((uv.x + uv.width) * float(width) + 0.5f), int32_t(uv.y * float(height) + 0.5f)});
    }
    std::vector<int32_t> covered(boxes.size(), 0);
    int32_t outside = 0;
    int32_t onRing = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // The alpha texture reads back in red when it is a one-channel texture, else in alpha.
            const uint8_t* texel = &texels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const uint8_t coverage = texel[1] == 0 && texel[2] == 0 ? texel[0] : texel[3];
            if (coverage == 0)
                continue;
            bool inside = false;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].Contains(x, y))
                {
                    inside = true;
                    ++covered[i];
                    onRing += boxes[i].OnRing(x, y) ? 1 : 0;
                }
            outside += inside ? 0 : 1;
        }
    EXPECT_EQ(0, outside);
    EXPECT_EQ(0, onRing);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_GT(covered[i], 10) << "glyph " << i;

    // Back on the suite's device: the font starts afresh there.
    InstallGfxDevice(s_Device);
    EXPECT_TRUE(font->ResetCachedTexture());
    VORNA_DELETE(gles, kMemGfxDevice);
}
}
