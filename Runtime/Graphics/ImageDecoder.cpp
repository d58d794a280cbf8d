/*
 * Connects a decoder to its byte source and holds the failure state: a memory range is wrapped as
 * a pull-style stream, and setting an input runs the derived class's ReadHeader at once.
 */
#include "Runtime/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/Logging.h"

void ImageDecoder::SetInput(void* stream, ImageDecoderReadFunction read)
{
    m_Stream = stream;
    m_Read = read;
    ReadHeader();
}

void ImageDecoder::InitFromMemory(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr)
    {
        MarkFailed();
        return;
    }
    m_Memory = {bytes, length};
    SetInput(&m_Memory, &ReadFromMemory);
}

size_t ImageDecoder::ReadFromMemory(void* stream, void* destination, size_t count)
{
    MemoryRange& range = *static_cast<MemoryRange*>(stream);
    // A request past the end is cut short: with 3 bytes left, asking for 8 delivers 3 and the next
    // call 0.
    const size_t delivered = std::min(range.remaining, count);
    if (delivered != 0)
        std::memcpy(destination, range.position, delivered);
    range.position += delivered;
    range.remaining -= delivered;
    return delivered;
}

void ImageDecoder::RecordError(const char* text)
{
    m_ErrorText = text;
    ErrorString(FormatString("Image decoding failed: %s", text).c_str());
}

void ImageDecoder::MarkFailed()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
}
