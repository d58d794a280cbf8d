#include "TextureTestSupport.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EngineClassesForTests.h"

namespace texturetestsupport
{
class TextureEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeGraphicsClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextureEnvironment);

void AppendPng(png_structp png, png_bytep bytes, size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}
} // namespace texturetestsupport

void TextureRecordingDevice::CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width,
                                                     int32_t height, GfxTextureFormat format, int32_t mipCount,
                                                     GfxTextureUploadFlags flags)
{
    uploads.push_back(TextureUploadForTests::Of(texture, data, size, width, height, format, mipCount, flags));
}

bool TextureRecordingDevice::ReadPixelsToImage(ImageReference& image, int32_t, int32_t, int32_t width, int32_t height,
                                               int32_t destinationX, int32_t destinationY)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            ImageView::SetPixel(image, destinationX + x, destinationY + y, true, readBackColor);
    return true;
}

void TextureRecordingDevice::CreateCubemapWithData(TextureID, const void*, uint32_t size, int32_t faceSize,
                                                   GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags)
{
    textureCalls.push_back("cube " + std::to_string(size) + " " + std::to_string(faceSize) + " " + std::to_string(int32_t(format)) +
                           " " + std::to_string(mipCount) + " " + std::to_string(ToBits(flags)));
}

void TextureRecordingDevice::CreateArrayTextureWithData(TextureID, const void*, uint32_t sliceSize, int32_t width,
                                                        int32_t height, int32_t depth, GfxTextureFormat format,
                                                        int32_t mipCount)
{
    textureCalls.push_back("array " + std::to_string(sliceSize) + " " + std::to_string(width) + "x" + std::to_string(height) +
                           "x" + std::to_string(depth) + " " + std::to_string(int32_t(format)) + " " + std::to_string(mipCount));
}

void TextureRecordingDevice::CreateVolumeTextureWithData(TextureID, const void* data, uint32_t size, int32_t width,
                                                         int32_t height, int32_t depth, GfxTextureFormat format,
                                                         int32_t mipCount)
{
    textureCalls.push_back("volume " + std::to_string(size) + " " + std::to_string(width) + "x" + std::to_string(height) +
                           "x" + std::to_string(depth) + " " + std::to_string(int32_t(format)) + " " + std::to_string(mipCount) +
                           (data == nullptr ? " null" : ""));
}

const TextureRecordingDevice::Upload* TextureRecordingDevice::FindUpload(TextureID texture) const
{
    for (auto it = uploads.rbegin(); it != uploads.rend(); ++it)
        if (it->texture == texture)
            return &*it;
    return nullptr;
}

void TextureTest::SetUp()
{
    m_Previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&m_Device);
    DeviceCapabilities& caps = m_Device.MutableCaps();
    caps.npotSupport = 2;
    caps.maxTextureSize = 16384;
    ClearLogMessageOnce();
}

void TextureTest::TearDown()
{
    for (Object* object : m_Objects)
        DestroySingleObject(object);
    m_Objects.clear();
    Texture::SetGlobalMipSkip(0, false);
    Texture::SetAnisotropicFilteringMode(1, true);
    Texture::SetGlobalAnisoLimits(1, 16);
    InstallGfxDevice(m_Previous);
}

std::vector<uint8_t> MakeTestPng(const TestPngDescription& description)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &texturetestsupport::AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(description.width), png_uint_32(description.height), description.bitDepth,
                 description.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < description.palette.size(); i += 3)
        palette.push_back({description.palette[i], description.palette[i + 1], description.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!description.transparency.empty())
        png_set_tRNS(png, info, description.transparency.data(), int(description.transparency.size()), nullptr);
    if (description.gamma > 0.0)
        png_set_gAMA(png, info, description.gamma);
    png_write_info(png, info);
    const size_t rowBytes = description.rows.size() / size_t(description.height);
    for (int32_t row = 0; row < description.height; ++row)
        png_write_row(png, description.rows.data() + size_t(row) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
