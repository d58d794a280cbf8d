/*
 * Maps the kit's value types, stored output formats and pixel codes to what the engine uses, and
 * checks a size record before its byte count is relied on. The functions keep no state and answer
 * unknown input with 0, false or a default format.
 */
#include "Runtime/Graphics/Procedural/ProceduralTypes.h"

#include <algorithm>

int32_t GetSubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
        case kSubstanceFloat:
        case kSubstanceInteger:
            return 1;
        case kSubstanceFloat2:
        case kSubstanceInteger2:
            return 2;
        case kSubstanceFloat3:
        case kSubstanceInteger3:
            return 3;
        case kSubstanceFloat4:
        case kSubstanceInteger4:
            return 4;
        default:
            return 0;
    }
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    // The integer types are not contiguous (4, 8, 9, 10) and the image type is 5, so a range test
    // would not do.
    return internalType == kSubstanceInteger || internalType == kSubstanceInteger2 || internalType == kSubstanceInteger3 ||
           internalType == kSubstanceInteger4;
}

TextureFormat GetOutputTextureFormat(int32_t outputFormat)
{
    if (outputFormat == 0)
        return kTexFormatPVRTC_RGBA4;
    if (outputFormat == 2)
        return kTexFormatPVRTC_RGB4;
    return kTexFormatRGBA32;
}

uint32_t GetProceduralChainSize(const TextureParameters& parameters)
{
    constexpr uint64_t kMaxLevelBytes = uint64_t(1) << 30;
    const int32_t width = parameters.width;
    const int32_t height = parameters.height;
    const TextureFormat format = parameters.textureFormat;
    if (width < 1 || height < 1 || width > Texture2D::kMaxTextureSize || height > Texture2D::kMaxTextureSize || !IsValidTextureFormat(format))
        return 0;
    // Computed in 64 bits so that large sides cannot wrap before the comparison. 16384 x 16384 at
    // 4 bytes per pixel is exactly 1 GiB and passes this test; a format reporting 0 bytes per
    // pixel counts as 1.
    if (uint64_t(width) * uint64_t(height) * uint64_t(std::max(GetBytesPerPixel(format), 1)) > kMaxLevelBytes)
        return 0;
    // A 256 x 128 texture has 9 levels down to 1 x 1, so 0 and 10 are both refused.
    if (parameters.mipLevels < 1 || parameters.mipLevels > CalculateMipMapCount3D(width, height, 1))
        return 0;
    return CalculateMipChainSize(width, height, format, parameters.mipLevels);
}

bool GetTextureFormatOfKitCode(int32_t code, TextureFormat& format)
{
    switch (code)
    {
        case 0:
            format = kTexFormatRGBA32;
            return true;
        case 1:
            format = kTexFormatDXT1;
            return true;
        case 7:
            format = kTexFormatPVRTC_RGBA4;
            return true;
        case 11:
            format = kTexFormatETC_RGB4;
            return true;
        case 17:
            format = kTexFormatDXT5;
            return true;
        default:
            // The caller's format is left untouched here.
            return false;
    }
}
