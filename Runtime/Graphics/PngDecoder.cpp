/*
 * Decodes a PNG through libpng in two steps that share the library's read and info structures.
 * ReadHeader creates them and takes the image size; ReadPixels sets the transforms, reads the rows
 * and destroys them, so one header read serves a single pixel read. Library errors leave by a long
 * jump, so the reading calls sit in helpers that set the jump point and report failure as false.
 */
#include <png.h>

#include <csetjmp>

#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace pngdecoder
{
// libpng requires that an error handler does not return. The message is recorded first, then
// control lands in the setjmp of the helper that is running.
void OnError(png_structp png, png_const_charp message)
{
    static_cast<ImageDecoder*>(png_get_error_ptr(png))->RecordError(message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp message)
{
    WarningString(FormatString("libpng warning: %s", message).c_str());
}

void OnRead(png_structp png, png_bytep destination, size_t count)
{
    ImageDecoder* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    // A short read is raised as a library error and therefore leaves through OnError.
    if (decoder->Read(destination, count) < count)
        png_error(png, "Read Error");
}

// Runs the header read under the error jump; false when the library failed.
bool ReadInfo(png_structp png, png_infop info)
{
    // Yields 0 when set and non-zero when an error jumps back. The point is valid only while this
    // function runs, so ReadRows must set its own.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_info(png, info);
    return true;
}

// The transforms of the target format and the file's colour type.
bool SetUpTransforms(png_structp png, png_infop info, TextureFormat format)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    switch (format)
    {
        case kTexFormatRGBA32:
            if (!hasAlpha)
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            break;
        case kTexFormatARGB32:
            if (!hasAlpha)
                png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
            png_set_swap_alpha(png);
            break;
        case kTexFormatBGRA32:
            png_set_bgr(png);
            if (!hasAlpha)
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            break;
        default: return false;
    }
    // Brings 16-bit samples down to 8, since the targets have one byte per channel.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double gamma = 0.0;
    // Only files that state a gamma are corrected, to a screen gamma of 2.0.
    if (png_get_gAMA(png, info, &gamma) != 0)
        png_set_gamma(png, 2.0, gamma);
    return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows, uint32_t height, TextureFormat format, bool strict)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    if (!SetUpTransforms(png, info, format))
        png_error(png, "Unsupported target format");
    // In this mode data with a wrong checksum is used without a warning.
    if (!strict)
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    // Must come before the update below, which fixes the transforms. An interlaced file takes 7
    // passes over the same rows, another file 1.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, height);
    // An error after the last row still makes the read fail, although the pixels are already in
    // place.
    png_read_end(png, nullptr);
    return true;
}
} // namespace pngdecoder

PngDecoder::~PngDecoder()
{
    ReleaseLibraryObjects();
}

void PngDecoder::ReleaseLibraryObjects()
{
    if (m_PngRead == nullptr)
        return;
    png_structp png = static_cast<png_structp>(m_PngRead);
    png_infop info = static_cast<png_infop>(m_PngInfo);
    // The info structure is null when its creation failed; the read structure must still be
    // destroyed.
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_PngRead = m_PngInfo = nullptr;
}

void PngDecoder::ReadHeader()
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &pngdecoder::OnError, &pngdecoder::OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    m_PngRead = png;
    m_PngInfo = info;
    // Also covers a failed read structure, since the info pointer is then null too.
    if (info == nullptr)
    {
        ReleaseLibraryObjects();
        MarkFailed();
        return;
    }
    png_set_read_fn(png, this, &pngdecoder::OnRead);
    if (!pngdecoder::ReadInfo(png, info))
    {
        ReleaseLibraryObjects();
        MarkFailed();
        return;
    }
    m_Width = png_get_image_width(png, info);
    m_Height = png_get_image_height(png, info);
}

void PngDecoder::ReadPixels(uint8_t* pixels, size_t rowBytes, uint32_t flip, TextureFormat format)
{
    if (m_Failed || m_PngRead == nullptr)
        return;
    png_structp png = static_cast<png_structp>(m_PngRead);
    png_infop info = static_cast<png_infop>(m_PngInfo);
    const uint32_t height = m_Height;
    // Allocated outside ReadRows, so an error jump there cannot skip the release. An empty image
    // still gets one pointer.
    png_bytepp rows = static_cast<png_bytepp>(VORNA_MALLOC(kMemTempAlloc, sizeof(png_bytep) * (height == 0 ? 1 : height)));
    // With bit 0 of flip set and height 4, file row 0 goes to destination row 3.
    for (uint32_t row = 0; row < height; ++row)
        rows[row] = pixels + ((flip & 1) != 0 ? height - 1 - row : row) * rowBytes;
    const bool read = pngdecoder::ReadRows(png, info, rows, height, format, m_StrictChecksums);
    VORNA_FREE(kMemTempAlloc, rows);
    ReleaseLibraryObjects();
    if (!read)
        MarkFailed();
}
