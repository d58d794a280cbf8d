/*
 * Supplies the table of functions through which the graphics device gets texture sizes,
 * decompression, format conversion and image descriptions. Installing passes the address of one
 * constant table to SetTextureCodec, and uninstalling passes null. The entries either forward to
 * the texture helpers or first wrap raw pointers and sizes in the types those helpers take.
 */
#include "Runtime/Graphics/DeviceTextureCodec.h"

#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/Graphics/ETCDecoder.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/UnsupportedTextureFormats.h"

namespace devicetexturecodec
{
uint32_t ImageSize(int32_t width, int32_t height, int32_t format)
{
    return CalculateCompressedImageSize(width, height, format);
}

bool IsCompressed(int32_t format)
{
    return IsAnyCompressedTextureFormat(format);
}

bool Decompress(int32_t format, int32_t width, int32_t height, const void* source, uint32_t sourceBytes,
                void* destination)
{
    // Devices lacking EAC R/RG get them decoded too (the CPU pixel readers keep refusing them).
    if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
    {
        // DecodeEACImage takes no byte count, so a short source has to be refused here, before a
        // block is read.
        if (sourceBytes < CalculateCompressedImageSize(width, height, format))
            return false;
        // The channel count relies on the enum order: both one-channel formats must stay below
        // kTexFormatEAC_RG.
        DecodeEACImage(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), width, height, width, height,
                       format >= kTexFormatEAC_RG ? 2 : 1, format == kTexFormatEAC_R_SIGNED || format == kTexFormatEAC_RG_SIGNED);
        return true;
    }
    return DecompressTextureImage(format, width, height, static_cast<const uint8_t*>(source), sourceBytes, width, height,
                                  static_cast<uint8_t*>(destination));
}

bool Convert(int32_t sourceFormat, int32_t destinationFormat, int32_t width, int32_t height, const void* source,
             void* destination)
{
    // Row sizes are derived from both formats below, so a format without a layout is refused first
    // and the destination stays untouched.
    if (!HasTextureFormatLayout(sourceFormat) || !HasTextureFormatLayout(destinationFormat))
        return false;
    // ImageView takes a mutable pointer, hence the cast; this view is the blit's source.
    const ImageView from(width, height, (int32_t)GetRowBytesForFormat(width, sourceFormat), sourceFormat,
                         const_cast<void*>(source));
    ImageView to(width, height, (int32_t)GetRowBytesForFormat(width, destinationFormat), destinationFormat, destination);
    ImageBlitter::Blit(from, to, 0);
    return true;
}

bool DescribeImage(const ImageReference& image, TextureCodecPixels& pixels)
{
    // The description is filled in even when the result is false, so callers must test the result
    // before using the data pointer.
    pixels = TextureCodecPixels{image.GetFormat(), image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                             image.GetImageData()};
    return image.HasData();
}

// The entries are matched by position and must follow the member order of TextureCodec.
const TextureCodec kCodec = {&ImageSize, &GetTextureFormatMinimumSize, &IsCompressed,
                                 &WarnUnsupportedCompressedFormat, &Decompress, &Convert, &DescribeImage};
}

void InstallDeviceTextureCodec()
{
    SetTextureCodec(&devicetexturecodec::kCodec);
}

void UninstallDeviceTextureCodec()
{
    SetTextureCodec(nullptr);
}
