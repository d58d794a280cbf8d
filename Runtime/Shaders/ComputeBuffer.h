// The engine side of a script's compute buffer: a GPU buffer of fixed-size elements over the
// device's compute-buffer calls. The managed wrapper owns the record.
#pragma once

#include <cstdint>

class ComputeBuffer
{
public:
    enum : uint32_t
    {
        // Append and counter buffers carry a hidden counter.
        kTypeAppend = 2,
        kTypeCounter = 4,
    };

    // The id comes from the back-end device at once (not through a command stream).
    void InitBuffer(uint64_t count, uint64_t stride, uint32_t type);
    void DestroyBuffer();
    // At most count x stride bytes, in whole elements; nothing for null data, no bytes or a
    // destroyed buffer.
    void SetData(const void* data, uint64_t length);
    // Writes the source's counter into the destination at the offset; only between live buffers
    // whose source has a counter.
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t offset);

    bool HasCounter() const { return (m_Type & (kTypeAppend | kTypeCounter)) != 0; }
    uint64_t GetCount() const { return m_Count; }
    uint64_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    uint32_t GetBufferId() const { return m_BufferId; }

private:
    uint64_t m_Count = 0;
    uint64_t m_Stride = 0;
    uint32_t m_Type = 0;
    uint32_t m_BufferId = 0;
};

// Binds the buffer to the random-write slot; a counter is reset first unless kept. Nothing for
// a null record (the script binding raises for it).
void SetRandomWriteTargetBuffer(int32_t slot, const ComputeBuffer* buffer, bool keepCounter);
