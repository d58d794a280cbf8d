/*
 * Owns the memory behind a recorded stream: allocation, growth, copying and freeing. Grow is the
 * one place here that lengthens the stream, and it hands back zeroed bytes for the caller to fill.
 * A copy gets a stream of its own, while its temporaries, retained materials and built-in textures
 * start empty.
 */
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace renderingcommandbuffer
{
constexpr size_t kStreamAlignment = 64;

uint8_t* AllocateStream(size_t capacity)
{
    return capacity != 0 ? static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemUtility, capacity, kStreamAlignment)) : nullptr;
}
} // namespace renderingcommandbuffer

RenderingCommandBuffer::RenderingCommandBuffer() : m_Temporaries(kMemDynamicArray), m_RetainedMaterials(kMemDynamicArray) {}

RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& source)
    : m_StreamCapacity(source.m_StreamCapacity),
      m_StreamSize(source.m_StreamSize),
      m_StreamExtraWord(source.m_StreamExtraWord),
      m_NodeCount(source.m_NodeCount),
      m_ShadowFlag(source.m_ShadowFlag),
      m_Temporaries(kMemDynamicArray),
      m_RetainedMaterials(kMemDynamicArray),
      m_Name(source.m_Name)
{
    m_Stream = renderingcommandbuffer::AllocateStream(m_StreamCapacity);
    // An empty source may have no stream at all, so the copy is skipped instead of passing null to
    // memcpy.
    if (m_StreamSize != 0)
        std::memcpy(m_Stream, source.m_Stream, m_StreamSize);
}

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    if (m_Stream != nullptr)
        VORNA_FREE(kMemUtility, m_Stream);
}

uint8_t* RenderingCommandBuffer::Grow(size_t bytes)
{
    const size_t size = m_StreamSize + bytes;
    if (size > m_StreamCapacity)
    {
        // Starts at 256 and doubles: 250 bytes used plus 112 more needs 362, so the capacity
        // becomes 512.
        size_t capacity = m_StreamCapacity != 0 ? m_StreamCapacity : 256;
        while (capacity < size)
            capacity *= 2;
        uint8_t* stream = renderingcommandbuffer::AllocateStream(capacity);
        if (m_StreamSize != 0)
            std::memcpy(stream, m_Stream, m_StreamSize);
        if (m_Stream != nullptr)
            VORNA_FREE(kMemUtility, m_Stream);
        m_Stream = stream;
        m_StreamCapacity = capacity;
    }
    // Valid until the next growth, which may move the stream; zeroing also covers padding and the
    // slots preparation fills.
    uint8_t* added = m_Stream + m_StreamSize;
    std::memset(added, 0, bytes);
    m_StreamSize = size;
    return added;
}
