/*
 * Allocates zero-filled frame buffers, checking the size first so that none exceeds 8192 * 8192 *
 * 4 = 268,435,456 bytes.
 */
#include "Platform/Video/CVPixelBuffer.h"

std::shared_ptr<CVPixelBuffer> CVPixelBuffer::Create(uint32_t width, uint32_t height, uint32_t compatibility)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::shared_ptr<CVPixelBuffer> buffer(new CVPixelBuffer());
    buffer->m_Width = width;
    buffer->m_Height = height;
    buffer->m_Compatibility = compatibility;
    buffer->m_Pixels.resize(size_t(width) * height * 4);
    return buffer;
}
