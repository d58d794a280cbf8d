// The one ring buffer that streamed texture data is read into: allocations in request order,
// released in completion order. The writer may wrap to the start while the reader has not;
// the wrap end remembers where the writer left the end of the buffer.
#pragma once

#include <atomic>
#include <cstdint>

class AsyncUploadRing
{
public:
    // size: a power of two; label GfxDevice. A failed allocation leaves the ring empty (size 0).
    explicit AsyncUploadRing(uint32_t size);
    ~AsyncUploadRing();
    AsyncUploadRing(const AsyncUploadRing&) = delete;
    AsyncUploadRing& operator=(const AsyncUploadRing&) = delete;

    // Room for `bytes` (a multiple of 4), or null when the ring has no such room now.
    uint8_t* Allocate(uint32_t bytes);
    // Gives back the oldest `bytes` still held.
    void Release(uint32_t bytes);

    uint32_t GetSize() const { return m_Size; }
    uint32_t GetReadPosition() const { return m_Read.load(); }
    uint32_t GetWritePosition() const { return m_Write.load(); }
    bool IsWrapped() const { return m_Wrapped.load() != 0; }
    uint8_t* GetData() const { return m_Data; }

private:
    uint8_t* m_Data;
    uint32_t m_Size;
    std::atomic<uint32_t> m_Read{0};
    std::atomic<uint32_t> m_Write{0};
    std::atomic<uint32_t> m_Wrapped{0};
    std::atomic<uint32_t> m_WrapEnd{0};
};
