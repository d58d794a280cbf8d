// One 2D texture upload as the recording test devices keep it: the texture, a copy of its bytes
// and its sizes, format, mip count and upload flags.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/EnumFlags.h"

struct TextureUploadForTests
{
    TextureID texture;
    std::vector<uint8_t> bytes;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t flags;

    // From the arguments of the device's CreateTexture2DWithData.
    static TextureUploadForTests Of(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                    GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        return {texture, std::vector<uint8_t>(bytes, bytes + size), width, height, int32_t(format), mipCount, ToBits(flags)};
    }
};
