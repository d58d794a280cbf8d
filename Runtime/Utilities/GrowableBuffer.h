// Growable byte storage (label Utility, 64-byte aligned), used by rendering command
// buffers. Besides data, capacity and size it keeps one more word for its owner (for
// example a read position), copied along with the content.
#pragma once

#include <cstddef>
#include <cstdint>

class GrowableBuffer
{
public:
    GrowableBuffer() = default;
    GrowableBuffer(const GrowableBuffer& other);
    GrowableBuffer& operator=(const GrowableBuffer& other);
    GrowableBuffer(GrowableBuffer&& other) noexcept;
    GrowableBuffer& operator=(GrowableBuffer&& other) noexcept;
    ~GrowableBuffer();

    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }
    uint64_t GetExtra() const { return m_Extra; }
    void SetExtra(uint64_t extra) { m_Extra = extra; }

    // Grows to at least capacity bytes, keeping the content.
    void Reserve(size_t capacity);
    // Appends bytes, growing to twice the capacity (at least the need) when full.
    void Append(const void* data, size_t length);
    // Makes room for length more bytes and returns where they go.
    uint8_t* Grow(size_t length);
    void Clear() { m_Size = 0; }
    // Frees the storage.
    void Release();

private:
    void Swap(GrowableBuffer& other) noexcept;

    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
    uint64_t m_Extra = 0;
};
