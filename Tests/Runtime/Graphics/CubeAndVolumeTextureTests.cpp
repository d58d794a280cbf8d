/*
 * Checks how cube maps, volumes and 2D arrays are allocated, filled and uploaded. The fixture
 * raises the device's limits, then each test allocates an object, calls it and compares what came
 * out. Refusals are read from a GraphicsOutputCapture that must exist before the failing call, and
 * uploads from the text lines the test device collects in textureCalls. Both lists are compared
 * whole in most tests, so an extra message or upload fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "TextureTestSupport.h"

namespace
{
// Devices that hold arrays and volumes, and arrays of up to 256 slices.
class DepthTextures : public TextureTest
{
protected:
    // The capabilities are changed after the base setup and before any texture is made. The tests
    // step just outside these limits, for example with a width of 8192 against 4096.
    void SetUp() override
    {
        TextureTest::SetUp();
        DeviceCapabilities& caps = m_Device.MutableCaps();
        caps.maxTextureSize = 4096;
        caps.maxTextureArraySlices = 256;
        caps.supports2DArrayTextures = true;
        caps.supports3DTextures = true;
    }
};

TEST_F(DepthTextures, CubemapsNeedSquarePowerOfTwoFaces)
{
    Cubemap* cube = NewObject<Cubemap>();
    GraphicsOutputCapture capture;
    // Each call breaks one rule: 64x32 isn't square, while 48x48 is square and so gets as far as
    // the power-of-two check.
    EXPECT_FALSE(cube->Allocate(64, 32, kTexFormatRGBA32, 0, 1, -1, nullptr));
    EXPECT_FALSE(cube->Allocate(48, 48, kTexFormatRGBA32, 0, 1, -1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Cubemap faces must be square", "Texture has non-power of two size"}), capture.Logs());
    // The same object can still be allocated after two refusals.
    ASSERT_TRUE(cube->Allocate(16, 16, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    EXPECT_EQ(6, cube->GetTextureData()->GetImageCount());
    EXPECT_EQ(6, cube->GetSliceCount());
    EXPECT_EQ(kTexDimCUBE, cube->GetDimension());
}

TEST_F(DepthTextures, CubemapsUploadAllFacesAndClampTheirWrap)
{
    Cubemap* cube = NewObject<Cubemap>();
    ASSERT_TRUE(cube->Allocate(8, 8, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    cube->SetPixel(3, 2, 5, ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f));
    const SharedTextureData* data = cube->GetTextureData();
    // Face 3, x 2, y 5: rows are 8 texels of 4 bytes, so the pixel starts (5 * 8 + 2) * 4 = 168
    // bytes into the face.
    const uint8_t* face3 = data->GetImagePixels(3) + (5 * 8 + 2) * 4;
    EXPECT_EQ(255, face3[0]);
    // The same pixel of face 2 still has the 0xCD fill of new memory, so the write reached face 3
    // alone.
    EXPECT_EQ(0xCD, (data->GetImagePixels(2) + (5 * 8 + 2) * 4)[0]);
    // The wrap mode is still repeat after allocation; it turns to clamp in the object's own
    // settings, and in the sampler sent to the device, once Apply uploads.
    EXPECT_EQ(kTexWrapRepeat, cube->GetSettings().m_WrapMode);
    cube->Apply(true, false);
    // The byte count covers six faces, since GetImageSize() gives the size of one face with its
    // mip levels.
    const std::string expected = "cube " + std::to_string(data->GetImageSize() * 6) + " 8 4 4 3";
    EXPECT_EQ((std::vector<std::string>{expected}), m_Device.textureCalls);
    EXPECT_EQ(kTexWrapClamp, cube->GetSettings().m_WrapMode);
    EXPECT_EQ(kTexWrapClamp, m_Device.samplers.back().wrap);
    cube->Apply(false, false);
    // Only the last number of the upload line is looked at: it was 3 after Apply(true, false) and
    // is 1 after Apply(false, false).
    EXPECT_EQ('1', m_Device.textureCalls.back().back());
}

TEST_F(DepthTextures, ACubemapWithoutSixFacesUploadsNothing)
{
    Cubemap* cube = NewObject<Cubemap>();
    // The data is attached directly because Allocate makes six faces. This block has five images
    // of 4 * 4 * 4 = 64 bytes each.
    cube->SetTextureData(VORNA_NEW(SharedTextureData, kMemTexture)(kMemTexture, 4, 4, kTexFormatRGBA32, 64, 5, 1,
                                                                     kTextureDataAllocate));
    GraphicsOutputCapture capture;
    cube->UploadImageData();
    cube->RebuildMipMaps();
    EXPECT_TRUE(m_Device.textureCalls.empty());
    // Two calls but one expected message, so only one of them logs.
    EXPECT_EQ((std::vector<std::string>{"GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6"}), capture.Logs());
}

TEST_F(DepthTextures, VolumesKeepTheirFixedLimitAndRefuseCompression)
{
    Texture3D* volume = NewObject<Texture3D>();
    // 2048 is the largest size a volume takes, and it is accepted here.
    EXPECT_TRUE(volume->Allocate(2048, 2048, 2, kTexFormatARGB32, false));
    GraphicsOutputCapture capture;
    // 4096 is within the device limit set by the fixture, so this refusal comes from the volume's
    // own limit of 2048.
    EXPECT_FALSE(volume->Allocate(4096, 1, 1, kTexFormatARGB32, false));
    EXPECT_FALSE(volume->Allocate(4, 4, 4, kTexFormatDXT1, false));
    EXPECT_FALSE(volume->Allocate(4, 3, 4, kTexFormatARGB32, false));
    EXPECT_EQ((std::vector<std::string>{"Texture3D has out of range width / height / depth (4096x1x1, max allowed 2048)",
                                        "Texture3D does not support compressed formats (format 10)",
                                        "Texture3D has non-power of two size (4x3x4)"}),
              capture.Logs());
    // Arrays accept the compressed format that the volume has just refused.
    Texture2DArray* array = NewObject<Texture2DArray>();
    EXPECT_TRUE(array->Allocate(4, 4, 2, kTexFormatDXT1, false));
}

TEST_F(DepthTextures, NewArraysAreFilledWithFFAndVolumesWithCD)
{
    Texture2DArray* array = NewObject<Texture2DArray>();
    ASSERT_TRUE(array->Allocate(4, 4, 3, kTexFormatRGBA32, false));
    // Four bytes a texel, 4x4 texels and 3 slices: 192 bytes, with no mip levels.
    EXPECT_EQ(4u * 4 * 4 * 3, array->GetDataSize());
    EXPECT_TRUE(std::all_of(array->GetPixelMemory(), array->GetPixelMemory() + array->GetDataSize(), [](uint8_t b) { return b == 0xFF; }));
    array->RebuildMipMaps();
    Texture3D* volume = NewObject<Texture3D>();
    ASSERT_TRUE(volume->Allocate(4, 4, 2, kTexFormatRGBA32, true));
    // Depth halves along with width and height: 4x4x2 is 32 texels, 2x2x1 is 4 and 1x1x1 is 1, so
    // 37 texels or 148 bytes.
    EXPECT_EQ(uint32_t(4 * (32 + 4 + 1)), volume->GetDataSize());
    // The range runs four bytes past GetDataSize(), so the volume's block must keep a filled tail
    // of that length.
    EXPECT_TRUE(std::all_of(volume->GetPixelMemory(), volume->GetPixelMemory() + volume->GetDataSize() + 4, [](uint8_t b) { return b == 0xCD; }));
}

TEST_F(DepthTextures, ArrayAllocationChecksComeInOrder)
{
    Texture2DArray* array = NewObject<Texture2DArray>();
    GraphicsOutputCapture capture;
    // Each call breaks a single rule, which gives one message per call in call order. 8192 is a
    // power of two, so it passes the size-shape check and meets the limit of 4096.
    EXPECT_FALSE(array->Allocate(3, 4, 1, kTexFormatRGBA32, false));
    EXPECT_FALSE(array->Allocate(4, 4, 1, 24, false));
    EXPECT_FALSE(array->Allocate(8192, 4, 1, kTexFormatRGBA32, false));
    EXPECT_FALSE(array->Allocate(4, 4, 0, kTexFormatRGBA32, false));
    // Support is withdrawn only for the last call, whose arguments are otherwise valid.
    m_Device.MutableCaps().supports2DArrayTextures = false;
    EXPECT_FALSE(array->Allocate(4, 4, 1, kTexFormatRGBA32, false));
    EXPECT_EQ((std::vector<std::string>{"Texture2DArray has non-power of two size", "Invalid texture format (24) for Texture2DArray",
                                        "Texture2DArray has out of range width (got 8192 max supported 4096)",
                                        "Texture2DArray has out of range depth (got 0 max supported 256)",
                                        "Texture2DArray is not supported on this platform/GPU"}),
              capture.Logs());
}

TEST_F(DepthTextures, UploadsSendOneBlockAndNonReadableVolumesLetGo)
{
    Texture2DArray* array = NewObject<Texture2DArray>();
    ASSERT_TRUE(array->Allocate(4, 4, 2, kTexFormatRGBA32, true));
    array->Apply(true);
    Texture3D* volume = NewObject<Texture3D>();
    ASSERT_TRUE(volume->Allocate(4, 4, 4, kTexFormatRGBA32, false));
    // Readability is cleared before Apply, because it is the upload that frees the pixels of a
    // non-readable volume.
    volume->SetIsReadable(false);
    volume->Apply(false);
    // The array's line gives the bytes of one slice with its three levels, while the volume's
    // gives the whole block: 4 * 4 * 4 texels * 4 bytes = 256.
    const uint32_t slice = CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3);
    EXPECT_EQ((std::vector<std::string>{"array " + std::to_string(slice) + " 4x4x2 4 3", "volume 256 4x4x4 4 1"}),
              m_Device.textureCalls);
    EXPECT_EQ(nullptr, volume->GetPixelMemory());
    EXPECT_EQ(0u, volume->GetDataSize());
    // The array was left readable, so it keeps its pixels after the upload.
    EXPECT_NE(nullptr, array->GetPixelMemory());
    // The volume's upload after letting go sends nothing but its size.
    volume->AwakeFromLoad(kAwakeFromLoadActivation);
    EXPECT_EQ("volume 0 4x4x4 4 1 null", m_Device.textureCalls.back());
}

TEST_F(DepthTextures, VolumeLevelsAreWrittenAsOneRectangle)
{
    Texture3D* volume = NewObject<Texture3D>();
    ASSERT_TRUE(volume->Allocate(2, 2, 2, kTexFormatRGBA32, true));
    std::vector<ColorRGBAf> colors(8, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    GraphicsOutputCapture capture;
    // A 2x2x2 volume has levels 0 and 1 only, so level 2 is refused.
    EXPECT_FALSE(volume->SetPixels(8, colors.data(), 2));
    // Level 0 needs 2 * 2 * 2 = 8 colours. Seven would cover one 2x2 slice, so the refusal shows
    // that depth is counted too, whatever the message says.
    EXPECT_FALSE(volume->SetPixels(7, colors.data(), 0));
    EXPECT_TRUE(volume->SetPixels(1, colors.data(), 1));
    EXPECT_EQ((std::vector<std::string>{"Invalid mip level", "Array size must be at least width*height"}), capture.Logs());
    // Level 1 follows the 8 texels (32 bytes) of level 0, and byte 1 of a texel is green.
    EXPECT_EQ(255, volume->GetPixelMemory()[32 + 1]);
    // Level 0 keeps its fill, so the refused call with seven colours wrote nothing.
    EXPECT_EQ(0xCD, volume->GetPixelMemory()[1]);
}
} // namespace
