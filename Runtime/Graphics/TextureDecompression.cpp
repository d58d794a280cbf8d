/*
 * Turns PVRTC, ETC and ASTC images into pixels on the CPU by passing them to the decoder for their
 * format. The source length is checked against GetDecompressionSourceSize before a decoder runs,
 * and callers can use the same function to learn how many bytes they must supply. The destination
 * is not checked here, so its row length and row count must describe real memory.
 */
#include "Runtime/Graphics/TextureDecompression.h"

#include <algorithm>

#include "Runtime/Graphics/ASTCDecoder.h"
#include "Runtime/Graphics/ETCDecoder.h"
#include "Runtime/Graphics/PVRTCDecoder.h"

// Returns the larger of the image size and the bytes the decoder reads. A 5x5 ETC_RGB4 image
// covers 2x2 blocks of 8 bytes, so it needs at least 32.
uint32_t GetDecompressionSourceSize(TextureFormat format, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const uint32_t imageSize = CalculateCompressedImageSize(width, height, format);
    // The block walk reads whole blocks, more than the image size rule gives for ETC sides
    // that are not multiples of 4.
    uint32_t read = 0;
    if (IsPVRTCTextureFormat(format))
        read = GetPVRTCDataSize(width, height, format <= kTexFormatPVRTC_RGBA2);
    else if (format == kTexFormatETC_RGB4 || (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8))
        read = static_cast<uint32_t>((width + 3) / 4) * static_cast<uint32_t>((height + 3) / 4) * (format == kTexFormatETC2_RGBA8 ? 16 : 8);
    return std::max(imageSize, read);
}

bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source, uint32_t sourceBytes,
                            int32_t destinationRowLength, int32_t destinationRows, uint8_t* destination)
{
    // This list must agree with the switch below, whose default case treats whatever is left as
    // ASTC.
    const bool decodedHere = IsPVRTCTextureFormat(format) || format == kTexFormatETC_RGB4 ||
                             (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8) || IsASTCTextureFormat(format);
    if (!decodedHere || sourceBytes < GetDecompressionSourceSize(format, width, height))
        return false;
    // An empty image succeeds without touching either buffer, but only after the format check, so
    // an unsupported format fails at any size.
    if (width <= 0 || height <= 0)
        return true;

    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            DecodePVRTCImage(destination, source, width, height, format <= kTexFormatPVRTC_RGBA2, destinationRowLength, destinationRows);
            return true;
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
            DecodeETCRGBImage(destination, source, width, height, destinationRowLength, destinationRows);
            return true;
        case kTexFormatETC2_RGBA1:
            DecodeETC2PunchthroughImage(destination, source, width, height, destinationRowLength, destinationRows);
            return true;
        case kTexFormatETC2_RGBA8:
            DecodeETC2RGBAImage(destination, source, width, height, destinationRowLength, destinationRows);
            return true;
        default:
            // Only here can the decoder itself report failure; the other cases return true once it
            // has run.
            return DecodeASTCImage(destination, source, width, height, GetASTCBlockFootprint(format), destinationRowLength, destinationRows);
    }
}

bool DecompressTextureForCPU(const uint8_t* source, uint32_t sourceBytes, TextureFormat format, int32_t width, int32_t height,
                             uint8_t* destination, int32_t destinationRowLength, int32_t destinationRows)
{
    return DecompressTextureImage(format, width, height, source, sourceBytes, destinationRowLength, destinationRows, destination);
}
