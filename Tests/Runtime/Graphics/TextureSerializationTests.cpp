// The stored forms of the four texture classes: round trips through every reader, the other byte
// order, old versions and headers that do not describe their bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "TextureTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
class TextureSerialization : public TextureTest
{
protected:
    // Written, read into a fresh object, written again: the bytes and the type trees agree, and the
    // other byte order and the converting read give the same bytes back.
    template<class T>
    void ExpectRoundTrips(T& source, bool swapPixels16 = false)
    {
        const std::vector<uint8_t> bytes = WriteObject(source);
        const TypeTree tree = BuildTypeTree(source);
        T* read = NewObject<T>();
        ReadObject(*read, bytes);
        EXPECT_EQ(bytes, WriteObject(*read));
        const TypeTree readTree = BuildTypeTree(*read);
        EXPECT_TRUE(TypeTreesEqual(tree.Root(), readTree.Root()));

        std::vector<uint8_t> swapped;
        ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
        if (swapPixels16)
            SwapImageData16(swapped, bytes);
        T* swappedRead = NewObject<T>();
        ReadObjectSwapped(*swappedRead, swapped);
        EXPECT_EQ(bytes, WriteObject(*swappedRead));

        T* converted = NewObject<T>();
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        buffer.assign(bytes.begin(), bytes.end());
        SafeReadInto(*converted, tree, buffer);
        EXPECT_EQ(bytes, WriteObject(*converted));
    }

    // The fixture of the other byte order holds 16-bit pixels big-endian: the pixel block (found
    // as the bytes that differ from nothing else) is swapped per 16 bits where the native bytes lie.
    static void SwapImageData16(std::vector<uint8_t>& swapped, const std::vector<uint8_t>& native)
    {
        for (size_t i = s_PixelOffset; i + 1 < s_PixelOffset + s_PixelBytes && i + 1 < native.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
    }

    static inline size_t s_PixelOffset = 0;
    static inline size_t s_PixelBytes = 0;
};

// Where a texture's pixel block starts in its written bytes: the count before it equals its size.
size_t FindImageData(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pixels)
{
    for (size_t i = 4; i + pixels.size() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, pixels.data(), pixels.size()) == 0)
            return i;
    return 0;
}

TEST_F(TextureSerialization, Texture2DRoundTripsThroughEveryReader)
{
    Texture2D* texture = NewTexture();
    texture->SetName("ground");
    ASSERT_TRUE(texture->Allocate(8, 4, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    for (int32_t i = 0; i < 8; ++i)
        texture->SetPixel(0, i, i % 4, ColorRGBAf(float(i) / 8.0f, 0.5f, 0.25f, 1.0f));
    texture->GetSettings().m_WrapMode = 1;
    texture->GetSettings().m_MipBias = -0.5f;
    texture->SetLightmapFormat(3);
    texture->SetStoredColorSpace(1);
    ExpectRoundTrips(*texture);
    const std::vector<uint8_t> bytes = WriteObject(*texture);
    Texture2D* read = NewTexture();
    ReadObject(*read, bytes);
    EXPECT_EQ(4, read->GetMipCount());
    EXPECT_EQ(kTexDim2D, read->GetDimension());
    EXPECT_EQ(-0.5f, read->GetSettings().m_MipBias);
    EXPECT_EQ(texture->GetPixel(0, 5, 1), read->GetPixel(0, 5, 1));
}

TEST_F(TextureSerialization, TheTypeTreeNamesTypesFlagsAndAlignment)
{
    Texture2D* texture = NewTexture();
    const TypeTree tree = BuildTypeTree(*texture);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Texture2D", root.GetTypeName());
    EXPECT_EQ(2, root.GetNode().m_Version);
    const struct
    {
        const char* name;
        const char* type;
        uint32_t meta;
    } fields[] = {
        {"m_Name", "string", 0},          {"m_Width", "int", 16},          {"m_Height", "int", 16},
        {"m_CompleteImageSize", "int", 16}, {"m_TextureFormat", "int", 1},  {"m_MipCount", "int", 16},
        {"m_IsReadable", "bool", 0},      {"m_ReadAllowed", "bool", 16},   {"m_ImageCount", "int", 16},
        {"m_TextureDimension", "int", 1}, {"m_TextureSettings", "GLTextureSettings", 0},
        {"m_LightmapFormat", "int", 0},   {"m_ColorSpace", "int", 0},      {"image data", "TypelessData", 1},
        {"m_StreamData", "StreamingInfo", 0},
    };
    size_t index = 0;
    for (TypeTreeIterator field = root.FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        ASSERT_LT(index, std::size(fields));
        EXPECT_STREQ(fields[index].name, field.GetName());
        EXPECT_STREQ(fields[index].type, field.GetTypeName()) << fields[index].name;
        EXPECT_EQ(fields[index].meta, field.GetNode().m_MetaFlag & ~uint32_t(kMetaFlagAlignBytes | kMetaFlagAnyChildAligns)) << fields[index].name;
    }
    EXPECT_EQ(std::size(fields), index);
    EXPECT_NE(0u, root.FindChildByName("m_ReadAllowed").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
    EXPECT_EQ(16, root.FindChildByName("m_TextureSettings").GetNode().m_ByteSize);
}

TEST_F(TextureSerialization, WithoutPixelsOneMipAndNoImagesAreWritten)
{
    Texture2D* empty = NewTexture();
    const std::vector<uint8_t> bytes = WriteObject(*empty);
    Texture2D* read = NewTexture();
    GraphicsOutputCapture capture;
    ReadObject(*read, bytes);
    EXPECT_TRUE(capture.Logs().empty());
    EXPECT_EQ(1, read->GetMipCount());
    ASSERT_NE(nullptr, read->GetTextureData());
    EXPECT_EQ(0, read->GetTextureData()->GetImageCount());
    EXPECT_EQ(bytes, WriteObject(*read));
}

TEST_F(TextureSerialization, SixteenBitPixelsAreSwappedAndHalfPixelsAreNot)
{
    for (const TextureFormat format : {kTexFormatRGB565, kTexFormatRGBAHalf})
    {
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->Allocate(2, 2, format, 0, 1, -1, nullptr));
        texture->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        texture->SetPixel(0, 1, 1, ColorRGBAf(0.0f, 0.25f, 1.0f, 1.0f));
        const SharedTextureData* data = texture->GetTextureData();
        const std::vector<uint8_t> pixels(data->GetData(), data->GetData() + data->GetImageSize());
        const std::vector<uint8_t> bytes = WriteObject(*texture);
        s_PixelOffset = FindImageData(bytes, pixels);
        s_PixelBytes = pixels.size();
        ASSERT_NE(0u, s_PixelOffset);
        // A big-endian file holds RGB565 pixels swapped; half pixels are stored byte for byte.
        ExpectRoundTrips(*texture, format == kTexFormatRGB565);
    }
}

struct StoredTexture2DVersion1
{
    core::string m_Name = "old";
    int32_t m_Width = 100;
    int32_t m_Height = 60;
    int32_t m_CompleteImageSize = 0;
    int32_t m_TextureFormat = kTexFormatRGBA32;
    bool m_MipMap = true;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    int32_t m_ImageCount = 1;
    int32_t m_TextureDimension = 2;
    std::vector<uint8_t> imageData;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize");
        transfer.Transfer(m_TextureFormat, "m_TextureFormat");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed");
        transfer.Align();
        transfer.Transfer(m_ImageCount, "m_ImageCount");
        transfer.Transfer(m_TextureDimension, "m_TextureDimension");
        int32_t size = int32_t(imageData.size());
        transfer.TransferTypelessDataHeader(size, "image data", 1);
        transfer.TransferTypelessData(uint32_t(size), imageData.data());
    }
};

TEST_F(TextureSerialization, VersionOneMipMapFlagGivesTheChainOfTheGPUSize)
{
    SetNpotSupport(1);
    StoredTexture2DVersion1 stored;
    stored.m_CompleteImageSize = int32_t(CalculateFullMipChainSize(100, 60, kTexFormatRGBA32));
    stored.imageData.assign(size_t(stored.m_CompleteImageSize), 0x42);
    Texture2D* texture = NewTexture();
    StoreAndSafeRead(stored, "Texture2D", *texture);
    EXPECT_EQ(8, texture->GetMipCount());
    EXPECT_EQ(128, texture->GetGPUWidth());
    ASSERT_NE(nullptr, texture->GetTextureData());
    EXPECT_EQ(0x42, texture->GetTextureData()->GetData()[0]);
    // Unstored fields keep their defaults.
    EXPECT_EQ(kTexFilterBilinear, texture->GetSettings().m_FilterMode);
}

TEST_F(TextureSerialization, InconsistentHeadersLeaveTheTextureWithoutPixels)
{
    struct Case
    {
        const char* what;
        int32_t width, height, imageSize, format, imageCount;
        bool mipMap;
    };
    const int32_t full = int32_t(CalculateFullMipChainSize(16, 16, kTexFormatRGBA32));
    const Case cases[] = {
        {"image size below the chain", 16, 16, 16 * 16 * 4 - 1, kTexFormatRGBA32, 1, false},
        {"negative width", -16, 16, full, kTexFormatRGBA32, 1, true},
        {"invalid format", 16, 16, full, 24, 1, true},
        {"two images", 16, 16, full, kTexFormatRGBA32, 2, true},
        {"image size beyond the chain", 16, 16, 0x7FFFFFFF, kTexFormatRGBA32, 1, false},
        {"width beyond the limit", 16385, 1, 16385 * 4, kTexFormatRGBA32, 1, false},
    };
    for (const Case& c : cases)
    {
        StoredTexture2DVersion1 stored;
        stored.m_Width = c.width;
        stored.m_Height = c.height;
        stored.m_CompleteImageSize = c.imageSize;
        stored.m_TextureFormat = c.format;
        stored.m_ImageCount = c.imageCount;
        stored.m_MipMap = c.mipMap;
        stored.imageData.assign(64, 0x11);
        Texture2D* texture = NewTexture();
        GraphicsOutputCapture capture;
        StoreAndSafeRead(stored, "Texture2D", *texture);
        EXPECT_EQ(nullptr, texture->GetTextureData()) << c.what;
        ASSERT_EQ(1u, capture.Logs().size()) << c.what;
        EXPECT_NE(std::string::npos, capture.Logs()[0].find("inconsistent stored header")) << c.what;
        texture->AwakeFromLoad(0);
        EXPECT_TRUE(m_Device.uploads.empty()) << c.what;
    }
}

TEST_F(TextureSerialization, ShortBlocksKeepTheFillAndLongOnesAreCut)
{
    StoredTexture2DVersion1 stored;
    stored.m_Width = stored.m_Height = 4;
    stored.m_MipMap = false;
    stored.m_CompleteImageSize = 64;
    stored.imageData.assign(10, 0x22);
    Texture2D* texture = NewTexture();
    StoreAndSafeRead(stored, "Texture2D", *texture);
    ASSERT_NE(nullptr, texture->GetTextureData());
    EXPECT_EQ(0x22, texture->GetTextureData()->GetData()[9]);
    EXPECT_EQ(0xCD, texture->GetTextureData()->GetData()[10]);

    stored.imageData.assign(200, 0x33);
    Texture2D* longer = NewTexture();
    StoreAndSafeRead(stored, "Texture2D", *longer);
    EXPECT_EQ(0x33, longer->GetTextureData()->GetData()[63]);
    // The spare pixel after the image is not written by the block.
    EXPECT_EQ(0xCD, longer->GetTextureData()->GetData()[64]);
}

TEST_F(TextureSerialization, StreamedTexturesHoldNoBufferAndEscapingPathsAreRefused)
{
    Texture2D* texture = NewTexture();
    texture->SetIsReadable(false);
    const std::vector<uint8_t> header = WriteObject(*texture);
    (void)header;
    for (const char* path : {"sharedassets0.resource", "/etc/passwd", "../outside.resource", "sub/../../x"})
    {
        Texture2D* streamed = NewTexture();
        ASSERT_TRUE(streamed->Allocate(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
        streamed->SetIsReadable(false);
        // Writing a texture whose pixels live elsewhere: the store without its buffer.
        streamed->SetTextureData(VORNA_NEW(SharedTextureData, kMemTexture)(kMemTexture, 4, 4, kTexFormatRGBA32, 64, 1, 1, 0));
        const_cast<StreamingInfo&>(streamed->GetStreamData()) = StreamingInfo{0, 64, path};
        const std::vector<uint8_t> bytes = WriteObject(*streamed);
        Texture2D* read = NewTexture();
        GraphicsOutputCapture capture;
        ReadObject(*read, bytes);
        const bool safe = std::string(path) == "sharedassets0.resource";
        if (safe)
        {
            ASSERT_NE(nullptr, read->GetTextureData());
            EXPECT_EQ(nullptr, read->GetTextureData()->GetData());
            EXPECT_EQ(path, read->GetStreamData().path);
            EXPECT_TRUE(capture.Logs().empty());
        }
        else
        {
            EXPECT_EQ(nullptr, read->GetTextureData()) << path;
            EXPECT_TRUE(read->GetStreamData().path.empty()) << path;
            ASSERT_EQ(1u, capture.Logs().size()) << path;
        }
    }
}

TEST_F(TextureSerialization, CubemapsKeepTheirSourceTexturesAndFaces)
{
    Cubemap* cube = NewObject<Cubemap>();
    EXPECT_EQ(6u, cube->m_SourceTextures.size());
    ASSERT_TRUE(cube->Allocate(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    cube->SetPixel(3, 1, 2, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    Texture2D* source = NewTexture();
    cube->m_SourceTextures[2] = PPtr<Texture2D>(source);
    const TypeTree tree = BuildTypeTree(*cube);
    EXPECT_STREQ("Cubemap", tree.Root().GetTypeName());
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    ExpectRoundTrips(*cube);
    Cubemap* read = NewObject<Cubemap>();
    ReadObject(*read, WriteObject(*cube));
    EXPECT_EQ(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), read->GetPixel(3, 1, 2));
    EXPECT_NE(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), read->GetPixel(2, 1, 2));
    EXPECT_EQ(source->GetInstanceID(), read->m_SourceTextures[2].GetInstanceID());
}

TEST_F(TextureSerialization, ArraysAndVolumesRoundTrip)
{
    m_Device.MutableCaps().supports2DArrayTextures = true;
    m_Device.MutableCaps().maxTextureArraySlices = 16;
    Texture2DArray* array = NewObject<Texture2DArray>();
    ASSERT_TRUE(array->Allocate(4, 4, 3, kTexFormatRGBA32, true));
    array->GetPixelMemory()[5] = 7;
    array->SetStoredColorSpace(1);
    ExpectRoundTrips(*array);

    Texture3D* volume = NewObject<Texture3D>();
    ASSERT_TRUE(volume->Allocate(4, 2, 2, kTexFormatRGBA32, true));
    ExpectRoundTrips(*volume);
    const TypeTree tree = BuildTypeTree(*volume);
    EXPECT_TRUE(tree.Root().FindChildByName("m_ColorSpace").IsNull());
    EXPECT_NE(0u, tree.Root().FindChildByName("m_MipCount").GetNode().m_MetaFlag & kMetaFlagAlignBytes);
}

struct StoredArray
{
    core::string m_Name;
    int32_t m_Width = 4, m_Height = 4, m_Depth = 0, m_Format = kTexFormatRGBA32, m_MipCount = 1;
    uint32_t m_DataSize = 16;
    std::vector<uint8_t> imageData = std::vector<uint8_t>(16, 1);
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(m_Format, "m_Format");
        transfer.Transfer(m_MipCount, "m_MipCount");
        transfer.Transfer(m_DataSize, "m_DataSize");
        int32_t size = int32_t(imageData.size());
        transfer.TransferTypelessDataHeader(size, "image data", 1);
        transfer.TransferTypelessData(uint32_t(size), imageData.data());
    }
};

TEST_F(TextureSerialization, ArraysOfDepthZeroNeverUploadAndUnevenSlicesAreRefused)
{
    m_Device.MutableCaps().supports2DArrayTextures = true;
    StoredArray stored;
    Texture2DArray* array = NewObject<Texture2DArray>();
    StoreAndSafeRead(stored, "Texture2DArray", *array);
    EXPECT_EQ(0u, array->GetSliceSize());
    EXPECT_EQ(16u, array->GetDataSize());
    array->AwakeFromLoad(0);
    EXPECT_TRUE(m_Device.calls.empty());

    stored.m_Depth = 3;
    stored.imageData.assign(4 * 4 * 4 * 3 + 1, 1);
    Texture2DArray* uneven = NewObject<Texture2DArray>();
    GraphicsOutputCapture capture;
    StoreAndSafeRead(stored, "Texture2DArray", *uneven);
    EXPECT_EQ(nullptr, uneven->GetPixelMemory());
    EXPECT_EQ(1u, capture.Logs().size());
}
} // namespace

namespace
{
struct StoredVolumeVersion1
{
    core::string m_Name;
    int32_t m_Width = 4, m_Height = 2, m_Depth = 2, m_Format = kTexFormatAlpha8;
    bool m_MipMap = true;
    uint32_t m_DataSize = 0;
    std::vector<uint8_t> imageData;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(m_Format, "m_Format");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Align();
        transfer.Transfer(m_DataSize, "m_DataSize");
        int32_t size = int32_t(imageData.size());
        transfer.TransferTypelessDataHeader(size, "image data", 1);
        transfer.TransferTypelessData(uint32_t(size), imageData.data());
    }
};

TEST_F(TextureSerialization, VolumesOfVersionOneTakeTheFull3DChainAndNeedItsBytes)
{
    StoredVolumeVersion1 stored;
    // 4x2x2 + 2x1x1 + 1x1x1 one-byte pixels.
    stored.imageData.assign(16 + 2 + 1, 9);
    Texture3D* volume = NewObject<Texture3D>();
    StoreAndSafeRead(stored, "Texture3D", *volume);
    EXPECT_EQ(3, volume->GetMipCount());
    ASSERT_NE(nullptr, volume->GetPixelMemory());
    EXPECT_EQ(19u, volume->GetDataSize());
    Image copy(4, 2, kTexFormatAlpha8);
    EXPECT_TRUE(volume->CopyToImage(copy, 0, false, 0));
    EXPECT_EQ(9, copy.GetImageData()[7]);

    stored.imageData.resize(18);
    Texture3D* shortVolume = NewObject<Texture3D>();
    GraphicsOutputCapture capture;
    StoreAndSafeRead(stored, "Texture3D", *shortVolume);
    EXPECT_EQ(nullptr, shortVolume->GetPixelMemory());
    EXPECT_EQ(1u, capture.Logs().size());
    EXPECT_FALSE(shortVolume->CopyToImage(copy, 0, false, 0));
}
} // namespace
