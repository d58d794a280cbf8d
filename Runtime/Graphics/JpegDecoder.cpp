/*
 * Decodes a JPEG with libjpeg in two stages that share m_State: ReadHeader creates the library
 * objects and takes the image size, then ReadPixels decodes the rows and releases everything.
 * Input is pulled through ImageDecoder::Read by a custom source manager. A fatal library error
 * jumps back into whichever of the two UnderJump functions is running, which then returns false
 * and the decoder is marked failed.
 */
#include <cstring>

#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Graphics/JpegErrorManager.h"
#include "Runtime/Memory/Allocation.h"

namespace jpegdecoder
{
constexpr size_t kReadBufferSize = 65536;

// The source record lives in the library's permanent pool.
struct Source
{
    // Must stay the first member: the callbacks cast the library's src pointer back to Source.
    jpeg_source_mgr library;
    ImageDecoder* decoder;
    // Two spare bytes for the end-of-image marker a short read appends.
    JOCTET buffer[kReadBufferSize + 2];
};

// The buffer is already filled when jpeg_read_header calls this, so it must not reset the read
// position.
void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Refills from the start of the buffer. Even an empty read delivers the two marker bytes, so the
// library always gets data and never has to suspend.
boolean FillInputBuffer(j_decompress_ptr info)
{
    Source* source = reinterpret_cast<Source*>(info->src);
    size_t delivered = source->decoder->Read(source->buffer, kReadBufferSize);
    if (delivered < kReadBufferSize)
    {
        // Missing data reads as the end of the image.
        source->buffer[delivered++] = 0xFF;
        source->buffer[delivered++] = JPEG_EOI;
    }
    source->library.next_input_byte = source->buffer;
    source->library.bytes_in_buffer = delivered;
    return TRUE;
}

// Skips may span several refills: with 1000 bytes buffered, a skip of 100000 uses those, then a
// full 65536, then advances 33464 into the next fill.
void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    Source* source = reinterpret_cast<Source*>(info->src);
    size_t remaining = size_t(count);
    while (remaining > source->library.bytes_in_buffer)
    {
        remaining -= source->library.bytes_in_buffer;
        FillInputBuffer(info);
    }
    source->library.next_input_byte += remaining;
    source->library.bytes_in_buffer -= remaining;
}

J_COLOR_SPACE ColorSpaceForFormat(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatRGB24: return JCS_RGB;
        case kTexFormatRGBA32: return JCS_EXT_RGBA;
        case kTexFormatARGB32: return JCS_EXT_ARGB;
        case kTexFormatBGR24: return JCS_EXT_BGR;
        case kTexFormatBGRA32: return JCS_EXT_BGRA;
        default: return JCS_UNKNOWN;
    }
}

void ReportError(void* decoder, const char* message)
{
    static_cast<ImageDecoder*>(decoder)->RecordError(message);
}
} // namespace jpegdecoder

struct JpegDecoder::State
{
    jpeg_decompress_struct decompress;
    JpegErrorManager error;
    // Set once jpeg_create_decompress has returned; until then there is nothing to destroy.
    bool created;
};

namespace jpegdecoder
{
// The setjmp has to sit in a frame that is still active when an error strikes, so each stage arms
// its own. A jump skips destructors, so keep locals here plain.
bool ReadHeaderUnderJump(JpegDecoder::State& state, ImageDecoder* decoder)
{
    if (setjmp(state.error.jump) != 0)
        return false;
    jpeg_create_decompress(&state.decompress);
    state.created = true;
    // Pool memory goes away with jpeg_destroy_decompress, so the record needs no release of its
    // own.
    Source* source = static_cast<Source*>(
        (*state.decompress.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&state.decompress), JPOOL_PERMANENT, sizeof(Source)));
    source->decoder = decoder;
    source->library.init_source = &InitSource;
    source->library.fill_input_buffer = &FillInputBuffer;
    source->library.skip_input_data = &SkipInputData;
    source->library.resync_to_restart = &jpeg_resync_to_restart;
    source->library.term_source = &TermSource;
    state.decompress.src = &source->library;
    FillInputBuffer(&state.decompress);
    return jpeg_read_header(&state.decompress, TRUE) == JPEG_HEADER_OK && state.decompress.image_height != 0;
}

bool ReadScanlinesUnderJump(JpegDecoder::State& state, uint8_t* pixels, size_t rowBytes, uint32_t flip, J_COLOR_SPACE space)
{
    if (setjmp(state.error.jump) != 0)
        return false;
    // Has to come after the header, which sets a default colour space, and before the start call,
    // which fixes the output layout.
    state.decompress.out_color_space = space;
    if (!jpeg_start_decompress(&state.decompress))
        return false;
    const JDIMENSION height = state.decompress.output_height;
    while (state.decompress.output_scanline < height)
    {
        const JDIMENSION line = state.decompress.output_scanline;
        JSAMPROW row = pixels + ((flip & 1) != 0 ? height - 1 - line : line) * rowBytes;
        jpeg_read_scanlines(&state.decompress, &row, 1);
    }
    jpeg_finish_decompress(&state.decompress);
    return true;
}
} // namespace jpegdecoder

JpegDecoder::~JpegDecoder()
{
    ReleaseLibraryObjects();
}

// The library objects live inside m_State, so they are destroyed before its memory is freed.
// Clearing the pointer makes a repeated call do nothing.
void JpegDecoder::ReleaseLibraryObjects()
{
    if (m_State == nullptr)
        return;
    if (m_State->created)
        jpeg_destroy_decompress(&m_State->decompress);
    VORNA_FREE(kMemTexture, m_State);
    m_State = nullptr;
}

void JpegDecoder::ReadHeader()
{
    m_State = static_cast<State*>(VORNA_CALLOC(kMemTexture, 1, sizeof(State)));
    // The error record must be in place before creation, as creating the decompressor can already
    // raise an error.
    m_State->decompress.err = &m_State->error.library;
    InitJpegErrorManager(m_State->error, &jpegdecoder::ReportError, this);
    if (!jpegdecoder::ReadHeaderUnderJump(*m_State, this))
    {
        ReleaseLibraryObjects();
        MarkFailed();
        return;
    }
    m_Width = m_State->decompress.image_width;
    m_Height = m_State->decompress.image_height;
}

// Works once per header: the state is released on success and failure alike, so a second call
// returns at once. Rows decoded before an error stay in the buffer.
void JpegDecoder::ReadPixels(uint8_t* pixels, size_t rowBytes, uint32_t flip, TextureFormat format)
{
    if (m_Failed || m_State == nullptr)
        return;
    const J_COLOR_SPACE space = jpegdecoder::ColorSpaceForFormat(format);
    const bool read = space != JCS_UNKNOWN && jpegdecoder::ReadScanlinesUnderJump(*m_State, pixels, rowBytes, flip, space);
    ReleaseLibraryObjects();
    if (!read)
        MarkFailed();
}
