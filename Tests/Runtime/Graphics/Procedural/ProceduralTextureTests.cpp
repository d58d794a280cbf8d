// Procedural output textures on a recording device: the placeholder, baked pixels, generated
// outputs in every kit format, in-place updates, the pixels kept for CPU reads and their
// warnings, and a clone re-pointing its material's properties at its first generated upload.
#include <cstring>

#include "ProceduralTestSupport.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
using ProceduralTextureTest = ProceduralTest;

// Predictable bytes that wrap at 256: 3, 10, 17 and so on, with index 36 giving 255 and index 37
// giving 6. Neighbors always differ, and the pattern repeats only after 256 bytes, so a misplaced
// copy is noticed.
std::vector<uint8_t> Ramp(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

TEST_F(ProceduralTextureTest, WithoutPixelsATextureShowsTheOpaqueBluePlaceholder)
{
    ProceduralTexture* texture = NewTexture(1);
    ASSERT_EQ(1u, m_Device.uploads.size());
    const ProceduralTestDevice::Upload& upload = m_Device.uploads[0];
    EXPECT_EQ(texture->GetTextureID(), upload.texture);
    // ARGB32 stores alpha first, so these bytes are alpha 255, red 0, green 0, blue 255.
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}), upload.bytes);
    EXPECT_EQ(1, upload.width);
    EXPECT_EQ(kTexFormatARGB32, upload.format);
    EXPECT_EQ(1, upload.mipCount);
    EXPECT_EQ(kProceduralUploadPlaceholder, texture->GetOutputDesc().uploadState);
    EXPECT_NE(0u, texture->GetOutputDesc().flags & kProceduralOutputHasDeviceTexture);
    // The texture can also be found from its device ID while it has a device texture.
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetTextureID()));
    // Another awake keeps it.
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_EQ(1u, m_Device.uploads.size());
    // A release destroys it and forgets the state.
    texture->ReleaseDeviceTexture(true);
    EXPECT_EQ((std::vector<TextureID>{texture->GetTextureID()}), m_Device.destroyed);
    EXPECT_EQ(kProceduralUploadNothing, texture->GetOutputDesc().uploadState);
    // With no device texture left a second release does nothing, so the destroyed list stays at
    // one entry.
    texture->ReleaseDeviceTexture(true);
    EXPECT_EQ(1u, m_Device.destroyed.size());
}

// Sends the pixels through a write and a read, so the upload is made by a texture that got them
// from serialized data.
TEST_F(ProceduralTextureTest, BakedPixelsAreUploadedAtLoadAndDropped)
{
    ProceduralTexture* stored = NewTexture(1);
    // 262144 bytes, exactly one 256 by 256 level at four bytes per texel.
    const std::vector<uint8_t> pixels = Ramp(256 * 256 * 4);
    stored->SetBakedData({256, 256, 1, kTexFormatRGBA32}, pixels.data(), pixels.size());
    stored->SetName("baked");
    ProceduralTexture* loaded = NewBlankTexture();
    ReadObject(*loaded, WriteObject(*stored));
    // Drops the placeholder upload that NewTexture caused for the stored texture, leaving only
    // what the loaded one does.
    m_Device.uploads.clear();
    loaded->AwakeFromLoad(kAwakeFromLoadDefault);

    ASSERT_EQ(1u, m_Device.uploads.size());
    const ProceduralTestDevice::Upload& upload = m_Device.uploads[0];
    EXPECT_EQ(pixels, upload.bytes);
    EXPECT_EQ(256, upload.height);
    EXPECT_EQ(kTexFormatRGBA32, upload.format);
    EXPECT_EQ(kTextureUploadAlways | kTextureUploadCreateStorage, upload.flags);
    EXPECT_EQ(kProceduralUploadBaked, loaded->GetOutputDesc().uploadState);
    EXPECT_EQ((TextureParameters{256, 256, 1, kTexFormatRGBA32}), loaded->GetTextureParameters());
    // Once uploaded, the CPU copy is freed, while the size and format stay available from the
    // texture parameters.
    EXPECT_TRUE(loaded->GetBakedData().empty());
    EXPECT_FALSE(loaded->HasMipChain());
    // 1/256 is a power of two and exact in a float, so comparing for equality is sound.
    EXPECT_EQ(1.0f / 256.0f, loaded->GetTexelSize().x);
    // Its uploaded state keeps a later awake from uploading again.
    loaded->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(1u, m_Device.uploads.size());
}

TEST_F(ProceduralTextureTest, BakedBytesThatDoNotHoldTheirChainKeepThePlaceholder)
{
    // Each row breaks one rule. Three RGBA32 levels of a 4 by 4 texture take 64 + 16 + 4 = 84
    // bytes against the 64 given, and its chain ends after the sides 4, 2 and 1, so four levels
    // are too many. The last two rows have level sizes of 2 to the 32nd bytes, which would wrap to
    // zero in 32-bit arithmetic and seem to fit.
    const struct
    {
        TextureParameters parameters;
        size_t bytes;
    } cases[] = {
        {{4, 4, 3, kTexFormatRGBA32}, 4 * 4 * 4},     // the chain of three levels is longer
        {{4, 4, 0, kTexFormatRGBA32}, 4 * 4 * 4},     // no levels
        {{4, 4, 4, kTexFormatRGBA32}, 1000},          // more levels than the chain has
        {{4, -4, 1, kTexFormatRGBA32}, 1000},         // a negative side
        {{4, 4, 1, 27}, 1000},                        // no such format
        {{65536, 65536, 1, kTexFormatAlpha8}, 1000},  // larger than any texture
        {{16384, 16384, 1, kTexFormatRGBAFloat}, 1000}, // a level of 4 GiB
    };
    for (const auto& row : cases)
    {
        ProceduralTexture* texture = NewBlankTexture();
        texture->Reset();
        texture->SetName("short");
        const std::vector<uint8_t> pixels = Ramp(row.bytes);
        texture->SetBakedData(row.parameters, pixels.data(), pixels.size());
        // Removes the uploads of the row before, so that the one counted below belongs to this
        // texture.
        m_Device.uploads.clear();
        ProceduralLog log;
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        EXPECT_EQ(1, log.Count("Procedural texture 'short' has")) << row.parameters.mipLevels;
        ASSERT_EQ(1u, m_Device.uploads.size());
        EXPECT_EQ(kTexFormatARGB32, m_Device.uploads[0].format);
        EXPECT_EQ(kProceduralUploadPlaceholder, texture->GetOutputDesc().uploadState);
        // The rejected parameters are not taken over: the data width stays zero instead of showing
        // the row's side.
        EXPECT_EQ(0, texture->GetDataWidth());
    }
}

TEST_F(ProceduralTextureTest, GeneratedOutputsUploadInTheirKitFormat)
{
    const struct
    {
        uint8_t code;
        TextureFormat format;
        bool error;
    } cases[] = {
        {0, kTexFormatRGBA32, false},     {1, kTexFormatDXT1, false},     {7, kTexFormatPVRTC_RGBA4, false},
        {11, kTexFormatETC_RGB4, false},  {17, kTexFormatDXT5, false},    {5, kTexFormatRGBA32, true},
    };
    // One buffer serves all rows because RGBA32 is the largest format in the table. The levels
    // hold 128 + 32 + 8 + 2 + 1 = 171 texels, or 684 bytes.
    std::vector<uint8_t> pixels = Ramp(CalculateMipChainSize(16, 8, kTexFormatRGBA32, 5));
    for (const auto& row : cases)
    {
        ProceduralTexture* texture = NewTexture(1);
        m_Device.uploads.clear();
        SubstanceGeneratedOutput output;
        output.pixels = pixels.data();
        output.width = 16;
        output.height = 8;
        output.format = row.code;
        ProceduralLog log;
        texture->UploadGeneratedOutput(output);
        // The searched text names code 5, the one row that expects an error. That output is still
        // uploaded, as RGBA32.
        EXPECT_EQ(row.error ? 1 : 0, log.Count("Substance output format 5 is not supposed to be generated by the Substance engine"));
        // The mip count was not set above; the upload writes the full chain's length back into the
        // output. Sides of 16, 8, 4, 2 and 1 make five.
        EXPECT_EQ(5, output.mipCount) << int(row.code);
        ASSERT_EQ(1u, m_Device.uploads.size());
        EXPECT_EQ(row.format, m_Device.uploads[0].format) << int(row.code);
        // The upload size follows the row's format and not the buffer. For DXT1 the blocks take 64
        // + 16 + 8 + 8 + 8 = 104 bytes.
        EXPECT_EQ(CalculateMipChainSize(16, 8, row.format, 5), m_Device.uploads[0].bytes.size()) << int(row.code);
        EXPECT_EQ(5, m_Device.uploads[0].mipCount);
        EXPECT_EQ(kProceduralUploadGenerated, texture->GetOutputDesc().uploadState);
        EXPECT_TRUE(texture->HasGeneratedPixels());
        EXPECT_EQ((TextureParameters{16, 8, 5, row.format}), texture->GetTextureParameters());
    }
}

// A second output of the same size, format and mip count writes into the existing storage, which
// shows as an upload without the create-storage flag and with nothing destroyed.
TEST_F(ProceduralTextureTest, AnEqualSecondOutputUpdatesTheTextureInPlace)
{
    ProceduralTexture* texture = NewTexture(1);
    std::vector<uint8_t> pixels = Ramp(8 * 8 * 4 * 2);
    SubstanceGeneratedOutput output;
    output.pixels = pixels.data();
    output.width = 8;
    output.height = 8;
    output.mipCount = 1;
    m_Device.uploads.clear();
    // NewTexture already uploaded a placeholder, so both records start empty here and the first
    // destroyed entry can only come from the generated upload.
    m_Device.destroyed.clear();
    texture->UploadGeneratedOutput(output);
    texture->UploadGeneratedOutput(output);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(kTextureUploadAlways | kTextureUploadCreateStorage, m_Device.uploads[0].flags);
    EXPECT_EQ(kTextureUploadAlways, m_Device.uploads[1].flags);
    // The placeholder went before the first; nothing before the second.
    EXPECT_EQ(1u, m_Device.destroyed.size());
    // Another size makes a new texture.
    output.width = 4;
    texture->UploadGeneratedOutput(output);
    // The 8 by 8 texture had to go before one of 4 by 8 could take its place.
    EXPECT_EQ(2u, m_Device.destroyed.size());
    EXPECT_EQ(kTextureUploadAlways | kTextureUploadCreateStorage, m_Device.uploads[2].flags);
    // Nothing to upload is an error, not a crash.
    ProceduralLog log;
    output.pixels = nullptr;
    texture->UploadGeneratedOutput(output);
    EXPECT_EQ(1, log.Count("received an empty generated output"));
    // Neither is a size or mip count no texture can hold.
    output.pixels = pixels.data();
    output.width = 20000;
    texture->UploadGeneratedOutput(output);
    output.width = 4;
    // At 4 by 8 the chain has the sides 8, 4, 2 and 1, so four levels are the limit and five is
    // one too many.
    output.mipCount = 5;
    texture->UploadGeneratedOutput(output);
    EXPECT_EQ(2, log.Count("which no texture can hold"));
    // The three uploads are those made before the failures; none of the refused outputs reached
    // the device.
    EXPECT_EQ(3u, m_Device.uploads.size());
}

// Two conditions meet here: the material's readable flag decides whether pixels are kept at
// upload, and the output's format decides whether GetPixels32 may hand them out. The rows fail one
// condition at a time.
TEST_F(ProceduralTextureTest, ReadableMaterialsKeepLevelZeroForGetPixels32)
{
    const struct
    {
        const char* what;
        int32_t format;
        bool readable;
        bool withMaterial;
        const char* warning;
        bool read;
    } cases[] = {
        {"raw and readable", 1, true, true, nullptr, true},
        {"compressed output", 0, true, true, "Substance material should be set to RAW in order to use GetPixels32 on its texture outputs.", false},
        {"not readable", 1, false, true,
         "The isReadable property of Substance material should be set to true in order to use GetPixels32 on its texture outputs.", false},
        {"no material", 3, true, false, "Substance output1 should be set to RAW", false},
    };
    // The chain has 8 + 2 + 1 = 11 texels, or 44 bytes.
    std::vector<uint8_t> pixels = Ramp(CalculateMipChainSize(4, 2, kTexFormatRGBA32, 3));
    for (const auto& row : cases)
    {
        ProceduralTexture* texture = NewTexture(1, 0, row.format);
        // The readable flag belongs to the material, not the texture. In the row without a
        // material the texture keeps nothing, and the warning falls back to the texture's own
        // name, output1.
        if (row.withMaterial)
            NewMaterial(NewArchive(), {texture}, {}, kProceduralLoadingGenerate, row.readable ? uint32_t(kProceduralReadable) : 0u);
        SubstanceGeneratedOutput output;
        output.pixels = pixels.data();
        output.width = 4;
        output.height = 2;
        texture->UploadGeneratedOutput(output);
        // Keeping ignores the output's format, so the compressed row holds its 44 bytes as well,
        // although reading them is refused below.
        EXPECT_EQ(row.readable && row.withMaterial ? pixels.size() : size_t(0), texture->GetBakedData().size()) << row.what;

        ColorRGBA32 read[8] = {};
        ProceduralLog log;
        EXPECT_EQ(row.read, texture->GetPixels32(read)) << row.what;
        if (row.warning != nullptr)
        {
            EXPECT_EQ(1, log.Count(row.warning)) << row.what;
        }
        if (row.read)
        {
            // Pixel 5 is x 1, y 1. Its blue byte is at index 22, where the ramp holds 22 * 7 + 3 =
            // 157.
            EXPECT_EQ(pixels[4 * 5 + 2], read[5].b);
            EXPECT_EQ((TextureParameters{4, 2, 3, kTexFormatRGBA32}), texture->GetBakedParameters());
            // Into an image of another format, converted; into an RGBA32 one of the kept size, directly.
            Image alpha(4, 2, kTexFormatAlpha8);
            EXPECT_TRUE(texture->CopyToImage(alpha, kImageBlitConvert, false, 0));
            // Row 1, column 2 is pixel 6. Its alpha byte is at index 27, where the ramp holds 192,
            // and the conversion to Alpha8 keeps just that channel.
            EXPECT_EQ(pixels[4 * 6 + 3], alpha.GetRowPtr(1)[2]);
            Image same(4, 2, kTexFormatRGBA32);
            EXPECT_TRUE(texture->CopyToImage(same, kImageBlitConvert, false, 0));
            // Compares 32 bytes, which is level zero only; the smaller levels behind it are not
            // copied.
            EXPECT_EQ(0, std::memcmp(same.GetImageData(), pixels.data(), 4 * 2 * 4));
        }
        else
        {
            // Kept pixels it may not hand out are an error; without kept pixels there is nothing to copy.
            Image image(4, 2, kTexFormatRGBA32);
            EXPECT_FALSE(texture->CopyToImage(image, kImageBlitConvert, false, 0));
            // Only the compressed row reaches the error, since it is the one that kept pixels it
            // may not give out. The other two fail without this message.
            EXPECT_EQ(texture->GetBakedData().empty() ? 0 : 1, log.Count("Texture data not accessible.")) << row.what;
        }
    }
}

// In these rows formats 0 and 2 select a PVRTC format, with and without alpha, while 1 and 3
// select RGBA32. Usages 0 and 1 keep their value as the normal map mode, and 3 and 4 both become
// 4.
TEST_F(ProceduralTextureTest, TheOutputFormatRuleAndTheNormalMapUsage)
{
    const struct
    {
        int32_t format;
        int32_t usage;
        TextureFormat textureFormat;
        int32_t normalMapMode;
    } cases[] = {
        {0, 0, kTexFormatPVRTC_RGBA4, 0}, {1, 3, kTexFormatRGBA32, 4}, {2, 4, kTexFormatPVRTC_RGB4, 4}, {3, 1, kTexFormatRGBA32, 1},
    };
    for (const auto& row : cases)
    {
        ProceduralTexture* texture = NewTexture(1, 0, row.format);
        texture->SetLightmapFormat(row.usage);
        // Both derived fields are worked out in this call, so it has to follow the changes to
        // format and usage. GetLightmapFormat then returns the derived mode, not the usage that
        // was set: 3 reads back as 4.
        texture->AwakeFromLoadOnLoadingThread();
        EXPECT_EQ(row.textureFormat, texture->GetOutputDesc().textureFormat) << row.format;
        EXPECT_EQ(row.normalMapMode, texture->GetOutputDesc().normalMapMode) << row.format;
        EXPECT_EQ(row.normalMapMode, texture->GetLightmapFormat()) << row.format;
    }
}

// A material's property sheet holds device texture IDs, so a clone keeps drawing with its source's
// texture until its own output has pixels. The case checks the sheet before and after that first
// upload, for the clone and for the source.
TEST_F(ProceduralTextureTest, AClonesFirstGeneratedUploadRepointsItsMaterialsProperties)
{
    Shader* shader = Keep(static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    const std::string text = "Shader \"Test/Procedural\" { Properties { _MainTex (\"t\", 2D) = \"white\" { } _Other (\"o\", 2D) = "
                             "\"white\" { } } SubShader { Pass { Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { "
                             "SubProgram { \"f\" } } } } }";
    dynamic_array<int32_t> dependencies(kMemShader);
    Lumisyn::ShaderErrors errors;
    Lumisyn::ParsedShader* parsed = nullptr;
    shader->AdoptParsedRuntimeShader(
        Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, 4, nullptr));
    // The runtime shader has been adopted by the shader object, while the parsed form is handed
    // back separately and has to be destroyed here.
    Lumisyn::DestroyParsedShader(parsed);
    shader->PostLoad();
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    int32_t mainTex = -1;
    int32_t other = -1;
    ShaderPropertyName::Init(&mainTex, "_MainTex");
    ShaderPropertyName::Init(&other, "_Other");

    ProceduralTexture* output = NewTexture(2);
    // Set on the material as a property but left out of its texture list, so the re-pointing has
    // to leave it alone.
    ProceduralTexture* unrelated = NewTexture(3);
    ProceduralMaterial* source = NewMaterial(NewArchive(), {output});
    source->SetShader(shader);
    source->SetTexture(mainTex, output->GetInstanceID());
    source->SetTexture(other, unrelated->GetInstanceID());
    auto* clone = static_cast<ProceduralMaterial*>(Keep(Material::InstantiateForRenderer(source, 77, true)));
    clone->QueueRegeneration();
    // Taken from the clone's list only after the regeneration was queued, and kept, as no factory
    // of the fixture has registered it for tear-down.
    ProceduralTexture* copy = Keep(clone->GetTextures()[0].Get());
    // Reads the device texture ID stored in the sheet, which can differ from the texture object
    // that GetTexture names.
    auto textureIDOf = [](Material& material, int32_t id) {
        const ShaderPropertySheet& sheet = material.GetSharedData()->properties;
        return sheet.GetTextureAtOffset(sheet.FindPropertyOffset(id))->textureID;
    };
    // Before its first generated upload the clone still shows the source's device texture.
    EXPECT_EQ(output->GetTextureID(), textureIDOf(*clone, mainTex));

    std::vector<uint8_t> pixels = Ramp(2 * 2 * 4);
    SubstanceGeneratedOutput generated;
    generated.pixels = pixels.data();
    generated.width = 2;
    generated.height = 2;
    generated.mipCount = 1;
    copy->UploadGeneratedOutput(generated);
    EXPECT_EQ(copy->GetTextureID(), textureIDOf(*clone, mainTex));
    // The object reference moves together with the device ID, so a later lookup by property finds
    // the copy too.
    EXPECT_EQ(copy->GetInstanceID(), clone->GetTexture(mainTex));
    EXPECT_EQ(unrelated->GetTextureID(), textureIDOf(*clone, other));
    // The flag is cleared once the properties have been re-pointed, so later uploads do not repeat
    // the work.
    EXPECT_EQ(0u, copy->GetOutputDesc().flags & kProceduralOutputRepointProperties);
    // The source keeps its own texture.
    EXPECT_EQ(output->GetTextureID(), textureIDOf(*source, mainTex));
}
} // namespace
