// What other modules reach textures through: the sheet setters taking a texture object, the
// quality level's hooks and the screenshot file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/TexturePropertySetters.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "TextureTestSupport.h"

namespace
{
using TextureHooks = TextureTest;

Vector4f SheetVector(const ShaderPropertySheet& sheet, const char* name)
{
    Vector4f value;
    const int32_t offset = sheet.FindVectorOffset(ShaderPropertyName::Find(name));
    EXPECT_GE(offset, 0) << name;
    if (offset >= 0)
        std::memcpy(&value, sheet.GetValueBytes(uint32_t(offset)), sizeof(value));
    return value;
}

TEST_F(TextureHooks, SheetSettersTakeTheTexturesIdSizeAndUsage)
{
    SetNpotSupport(1);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(100, 60, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    texture->SetLightmapFormat(5);
    texture->Apply(false, false);
    ShaderPropertySheet sheet(kMemMaterial);
    const int32_t mainTex = ShaderPropertyName::Find("_MainTex");

    SetSheetTextureWithScaleOffset(sheet, mainTex, texture, 2.0f, 2.0f, 0.0f, 0.0f);
    const TextureProperty* record = sheet.GetTextureAtOffset(sheet.FindPropertyOffset(mainTex));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(texture->GetMainTextureID(), record->textureID);
    EXPECT_EQ(kTexDim2D, record->dimension);
    EXPECT_EQ(Vector4f(texture->GetTexelSize().x, texture->GetTexelSize().y, 128.0f, 64.0f),
              SheetVector(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(GetTextureDecodeValues(5, false), SheetVector(sheet, "_MainTex_HDR"));
    EXPECT_EQ(Vector4f(2.0f, 2.0f, 0.0f, 0.0f), SheetVector(sheet, "_MainTex_ST"));

    // The no-size form binds the unscaled texture with the data size.
    SetSheetTextureAndScaleOffsetNoSize(sheet, mainTex, texture, 1.0f, 1.0f, 0.0f, 0.0f);
    record = sheet.GetTextureAtOffset(sheet.FindPropertyOffset(mainTex));
    EXPECT_EQ(texture->GetUnscaledTextureID(), record->textureID);
    EXPECT_EQ(100.0f, SheetVector(sheet, "_MainTex_TexelSize").z);

    SetSheetTexture(sheet, mainTex, nullptr);
    record = sheet.GetTextureAtOffset(sheet.FindPropertyOffset(mainTex));
    EXPECT_EQ(0u, record->textureID);
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 1.0f, 1.0f), SheetVector(sheet, "_MainTex_TexelSize"));
}

TEST_F(TextureHooks, QualityHooksReachTheGlobalTextureState)
{
    QualitySettingsHooks hooks = {};
    FillTextureQualitySettingsHooks(hooks);
    ASSERT_NE(nullptr, hooks.setGlobalMipSkip);
    ASSERT_NE(nullptr, hooks.setAnisoFilteringMode);
    hooks.setGlobalMipSkip(2);
    EXPECT_EQ(2, Texture::GetGlobalMipSkip());
    hooks.setAnisoFilteringMode(2);
    int32_t minimum, maximum;
    Texture::GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(9, minimum);
    EXPECT_EQ(16, maximum);
}

TEST_F(TextureHooks, ScreenshotsAreWrittenAsPngFiles)
{
    Image image(3, 2, kTexFormatRGB24);
    ImageView::ClearImage(image, ColorRGBA32(10, 20, 30, 255), kImageClearAll);
    const std::string path = "/tmp/vorna-texture-screenshot-" + std::to_string(getpid()) + ".png";
    CreateFileSystem();
    const bool saved = SaveImageAsPNGFile(image, path.c_str());
    std::vector<uint8_t> file(GetFileSizeOfPath(path.c_str()));
    const bool read = ReadFromFileAt(path.c_str(), file.data(), 0, file.size());
    DestroyFileSystem();
    std::remove(path.c_str());
    ASSERT_TRUE(saved);
    ASSERT_TRUE(read);
    PngDecoder decoder;
    decoder.InitFromMemory(file.data(), file.size());
    EXPECT_EQ(3u, decoder.GetWidth());
    EXPECT_EQ(2u, decoder.GetHeight());
    EXPECT_FALSE(decoder.HasFailed());
}
} // namespace
