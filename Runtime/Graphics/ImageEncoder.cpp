/*
 * Encodes an image as PNG or JPEG and appends the file to the caller's buffer. Both entry points
 * first convert the pixels to a layout the library takes, then run the library in a helper that
 * holds the setjmp, and release the library objects once that helper has returned, whichever way
 * it ended. Output arrives through callbacks that end in AppendEncodedBytes. Success needs a
 * completed run and a buffer that grew; after a failure the bytes already appended stay in it.
 */
#include "Runtime/Graphics/ImageEncoder.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/JpegErrorManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace imageencoder
{
constexpr size_t kJpegStagingSize = 65535;

// The image itself when it already is in the target format, else a converted copy.
const ImageView& InTargetFormat(const ImageView& image, TextureFormat format, Image& converted)
{
    // The result refers to one of the two arguments, so both must outlive its use.
    if (image.GetFormat() == format)
        return image;
    converted.ReformatFrom(image.GetWidth(), image.GetHeight(), format, true);
    ImageView::BlitImage(converted, image, kImageBlitConvert);
    return converted;
}

void OnPngError(png_structp png, png_const_charp message)
{
    ErrorString(FormatString("PNG encoding failed: %s", message).c_str());
    // libpng does not allow its error callback to return; the jump lands in WritePng, which then
    // answers false.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp message)
{
    WarningString(FormatString("libpng warning: %s", message).c_str());
}

void OnPngWrite(png_structp png, png_bytep bytes, size_t count)
{
    AppendEncodedBytes(*static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png)), bytes, count);
}

// Writes go straight to memory, so there is nothing to flush, but passing null instead would
// select libpng's own flush, which takes the io pointer for a FILE.
void OnPngFlush(png_structp) {}

bool WritePng(png_structp png, png_infop info, const ImageView& image, bool alpha)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    return true;
}

// The library struct must stay the first member: the callbacks get a pointer to it through
// info->dest and cast that back to the whole.
struct JpegDestination
{
    jpeg_destination_mgr library;
    dynamic_array<uint8_t>* buffer;
    JOCTET* staging;
};

void InitJpegDestination(j_compress_ptr info)
{
    JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
    destination->library.next_output_byte = destination->staging;
    destination->library.free_in_buffer = kJpegStagingSize;
}

boolean EmptyJpegBuffer(j_compress_ptr info)
{
    JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
    // libjpeg calls this when the staging block is full and expects all of it to be taken, so the
    // full size is appended without looking at free_in_buffer.
    AppendEncodedBytes(*destination->buffer, destination->staging, kJpegStagingSize);
    InitJpegDestination(info);
    return TRUE;
}

void TermJpegDestination(j_compress_ptr info)
{
    JpegDestination* destination = reinterpret_cast<JpegDestination*>(info->dest);
    // Only the used part goes out: with 65000 bytes still free, 535 are appended.
    AppendEncodedBytes(*destination->buffer, destination->staging, kJpegStagingSize - destination->library.free_in_buffer);
}

struct JpegEncodeState
{
    jpeg_compress_struct compress;
    JpegErrorManager error;
    JpegDestination destination;
};

bool WriteJpeg(JpegEncodeState& state, const ImageView& image, int32_t quality)
{
    if (setjmp(state.error.jump) != 0)
        return false;
    jpeg_create_compress(&state.compress);
    // This follows jpeg_create_compress because that call zeroes the struct and keeps only a few
    // fields such as err.
    state.compress.dest = &state.destination.library;
    state.compress.image_width = JDIMENSION(image.GetWidth());
    state.compress.image_height = JDIMENSION(image.GetHeight());
    state.compress.input_components = 3;
    state.compress.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so the colour space is set before them.
    jpeg_set_defaults(&state.compress);
    jpeg_set_quality(&state.compress, quality, FALSE);
    jpeg_start_compress(&state.compress, TRUE);
    for (int32_t row = image.GetHeight() - 1; row >= 0; --row)
    {
        JSAMPROW line = image.GetRowPtr(row);
        jpeg_write_scanlines(&state.compress, &line, 1);
    }
    jpeg_finish_compress(&state.compress);
    return true;
}
} // namespace imageencoder

void AppendEncodedBytes(dynamic_array<uint8_t>& buffer, const void* bytes, size_t count)
{
    const size_t needed = buffer.size() + count;
    if (needed > buffer.capacity())
        buffer.reserve(std::max(buffer.capacity() + buffer.capacity() / 2, needed));
    // With size 4000 and capacity 4096, appending 200 bytes needs 4200 and reserves 6144. The old
    // size is kept because the resize below overwrites it.
    const size_t start = buffer.size();
    buffer.resize_uninitialized(needed);
    if (count != 0)
        std::memcpy(buffer.data() + start, bytes, count);
}

bool EncodeImageToPNG(const ImageView& image, dynamic_array<uint8_t>& buffer)
{
    if (!image.HasData())
        return false;
    const bool alpha = HasAlphaTextureFormat(image.GetFormat());
    Image converted;
    const ImageView& source = imageencoder::InTargetFormat(image, alpha ? kTexFormatRGBA32 : kTexFormatRGB24, converted);
    buffer.reserve(std::max<size_t>(buffer.capacity(), buffer.size() + 4096));
    const size_t before = buffer.size();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &imageencoder::OnPngError,
                                              &imageencoder::OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr)
    {
        png_set_write_fn(png, &buffer, &imageencoder::OnPngWrite, &imageencoder::OnPngFlush);
        written = imageencoder::WritePng(png, info, source, alpha);
    }
    // Reached on success and failure alike; null stands for an object that was never created.
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    return written && buffer.size() > before;
}

bool EncodeImageToJPG(const ImageView& image, dynamic_array<uint8_t>& buffer, int32_t quality)
{
    if (!image.HasData())
        return false;
    Image converted;
    const ImageView& source = imageencoder::InTargetFormat(image, kTexFormatRGB24, converted);
    // Zeroed memory lets jpeg_destroy_compress run even when creation failed early, since it then
    // finds no memory manager to tear down.
    imageencoder::JpegEncodeState* state =
        static_cast<imageencoder::JpegEncodeState*>(VORNA_CALLOC(kMemTexture, 1, sizeof(imageencoder::JpegEncodeState)));
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors.
    state->compress.err = &state->error.library;
    InitJpegErrorManager(state->error, nullptr, nullptr);
    state->destination.library.init_destination = &imageencoder::InitJpegDestination;
    state->destination.library.empty_output_buffer = &imageencoder::EmptyJpegBuffer;
    state->destination.library.term_destination = &imageencoder::TermJpegDestination;
    state->destination.buffer = &buffer;
    state->destination.staging = static_cast<JOCTET*>(VORNA_MALLOC(kMemMallocFree, imageencoder::kJpegStagingSize));
    const size_t before = buffer.size();
    const bool written = imageencoder::WriteJpeg(*state, source, quality);
    // Must come before the state is freed, as it works on the struct inside it.
    jpeg_destroy_compress(&state->compress);
    VORNA_FREE(kMemMallocFree, state->destination.staging);
    VORNA_FREE(kMemTexture, state);
    return written && buffer.size() > before;
}
