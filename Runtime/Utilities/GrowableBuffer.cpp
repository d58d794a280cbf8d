/*
 * Keeps a byte block that grows by moving: Append asks Grow for room, and Grow asks Reserve, which
 * copies the used bytes to a new block and frees the old one. A pointer into the buffer is
 * therefore stale after growth. Assignment and moving rest on Swap, so each block keeps exactly
 * one owner.
 */
#include "Runtime/Utilities/GrowableBuffer.h"

#include <cstring>
#include <utility>

#include "Runtime/Memory/Allocation.h"

namespace
{
constexpr int32_t kAlignment = 64;
}

GrowableBuffer::GrowableBuffer(const GrowableBuffer& other)
    : m_Capacity(other.m_Capacity), m_Size(other.m_Size), m_Extra(other.m_Extra)
{
    // The copy takes over the full capacity, but only the used bytes are copied.
    if (m_Capacity != 0)
    {
        m_Data = static_cast<uint8_t*>(AllocateWithLabel(m_Capacity, kMemUtility, kAlignment, __FILE__, __LINE__));
        if (m_Size != 0)
            std::memcpy(m_Data, other.m_Data, m_Size);
    }
}

GrowableBuffer& GrowableBuffer::operator=(const GrowableBuffer& other)
{
    if (this != &other)
    {
        // The copy is complete before this buffer changes; after the swap its destructor frees the
        // old block.
        GrowableBuffer copy(other);
        Swap(copy);
    }
    return *this;
}

GrowableBuffer::GrowableBuffer(GrowableBuffer&& other) noexcept { Swap(other); }

GrowableBuffer& GrowableBuffer::operator=(GrowableBuffer&& other) noexcept
{
    if (this != &other)
    {
        // Release leaves m_Extra alone, so the swap hands this buffer's old extra word to the
        // emptied source.
        Release();
        Swap(other);
    }
    return *this;
}

GrowableBuffer::~GrowableBuffer() { Release(); }

void GrowableBuffer::Swap(GrowableBuffer& other) noexcept
{
    std::swap(m_Data, other.m_Data);
    std::swap(m_Capacity, other.m_Capacity);
    std::swap(m_Size, other.m_Size);
    std::swap(m_Extra, other.m_Extra);
}

void GrowableBuffer::Reserve(size_t capacity)
{
    if (capacity <= m_Capacity)
        return;
    // A fresh block rather than a reallocation, so the 64-byte alignment always holds.
    uint8_t* data = static_cast<uint8_t*>(AllocateWithLabel(capacity, kMemUtility, kAlignment, __FILE__, __LINE__));
    // The old block and capacity stay as they were; Grow notices this by testing the capacity
    // again.
    if (data == nullptr)
        return;
    if (m_Size != 0)
        std::memcpy(data, m_Data, m_Size);
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemUtility);
    m_Data = data;
    m_Capacity = capacity;
}

uint8_t* GrowableBuffer::Grow(size_t length)
{
    const size_t needed = m_Size + length;
    if (needed > m_Capacity)
    {
        // With capacity 64 and size 60, 10 more bytes give a capacity of 128, while 200 more give
        // exactly the 260 needed.
        const size_t doubled = m_Capacity * 2;
        Reserve(doubled > needed ? doubled : needed);
        if (needed > m_Capacity)
            return nullptr;
    }
    uint8_t* at = m_Data + m_Size;
    m_Size = needed;
    return at;
}

void GrowableBuffer::Append(const void* data, size_t length)
{
    if (length == 0)
        return;
    // The bytes may come from this buffer: find them again after it moved.
    const uint8_t* source = static_cast<const uint8_t*>(data);
    const bool inside = m_Data != nullptr && source >= m_Data && source < m_Data + m_Size;
    const size_t offset = inside ? static_cast<size_t>(source - m_Data) : 0;
    if (uint8_t* at = Grow(length))
        std::memcpy(at, inside ? m_Data + offset : source, length);
}

void GrowableBuffer::Release()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemUtility);
    m_Data = nullptr;
    m_Capacity = 0;
    m_Size = 0;
}
