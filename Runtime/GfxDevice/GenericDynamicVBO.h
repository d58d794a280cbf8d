// The dynamic VBO both real devices use: device buffers sub-allocated per chunk. Mode 1 (and
// 4) gives every chunk a buffer of its own sized exactly; mode 2 carves chunks in order from
// pages that grow to the next power of two when a request does not fit.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/DynamicVBOProtocol.h"

enum GenericDynamicVBOMode : int32_t
{
    kDynamicVBOBufferPerChunk = 1,
    kDynamicVBOPaged = 2,
    kDynamicVBOBufferPerChunkAlt = 4,
};

class GenericDynamicVBO final : public DynamicVBO
{
    friend class DynamicVBO;

    struct BufferCursor
    {
        dynamic_array<GfxBuffer*> buffers{kMemGfxDevice};
        uint32_t writeOffset = 0;
        int64_t current = -1;
        uint32_t pageSize = 0;
        // A stride the write offset is known to be a multiple of (0: none), so that chunks of
        // one stride in a row need no rounding division.
        uint32_t alignedTo = 0;
        // buffers[current] while the VBO is paged and current names a buffer, else null.
        GfxBuffer* page = nullptr;
    };

public:
    GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t vertexPageSize, uint32_t indexPageSize);
    // Frees every buffer through the device.
    ~GenericDynamicVBO() override;

    void ResetForFrame(uint32_t frameNumber) override;

    size_t GetVertexBufferCount() const { return m_Vertices.buffers.size(); }
    size_t GetIndexBufferCount() const { return m_Indices.buffers.size(); }
    GfxBuffer* GetVertexBuffer(size_t i) const { return m_Vertices.buffers[i]; }
    GfxBuffer* GetIndexBuffer(size_t i) const { return m_Indices.buffers[i]; }
    const DynamicVBOChunkRecord* FindChunkRecord(const DynamicVBOChunkHandle& handle) const;

protected:
    DynamicVBOChunkRecord* GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create) override;
    void* AcquireVertexMemory(uint32_t bytes, DynamicVBOChunkRecord* record) override;
    void* AcquireIndexMemory(uint32_t bytes, DynamicVBOChunkRecord* record) override;
    void DrawChunkBackend(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                          uint32_t availableChannels, VertexDeclaration* declaration, DrawBuffersRange* ranges,
                          int32_t rangeCount, uint32_t stride) override;
    void ReleaseChunkBackend(DynamicVBOChunkRecord* record, uint32_t vertices, uint32_t indices) override;

private:
    // Records of handles stamped with an even frame, an odd frame, and without frame check.
    struct Records
    {
        dynamic_array<DynamicVBOChunkRecord> arrays[3] = {dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice),
                                                          dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice),
                                                          dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice)};
    };
    // Process-wide: one device's VBO uses them at a time; freed with that VBO.
    static inline Records* s_Records = nullptr;
    static Records& CreateRecords();
    // Read several times for every chunk: the creation stays out of the way.
    static Records& GetRecords()
    {
        if (__builtin_expect(s_Records != nullptr, 1))
            return *s_Records;
        return CreateRecords();
    }
    static dynamic_array<DynamicVBOChunkRecord>& RecordArrayFor(const DynamicVBOChunkHandle& handle)
    {
        Records& records = GetRecords();
        return records.arrays[handle.frameStamp < 0 ? 2u : uint32_t(handle.frameStamp) & 1u];
    }
    // The array grown to hold record id, out of the way of the per-chunk lookup.
    static DynamicVBOChunkRecord* GrowRecords(dynamic_array<DynamicVBOChunkRecord>& array, size_t id);
    // The write offset is a multiple of stride and rounding it up would not wrap: it stays as it is.
    static bool IsOffsetRoundedTo(uint32_t writeOffset, uint32_t alignedTo, uint32_t stride)
    {
        return stride == alignedTo && writeOffset <= UINT32_MAX - (stride - 1);
    }

    // The common case inline: a paged chunk that fits the current buffer; else AcquireMemory.
    void* AcquireMemoryFast(BufferCursor& cursor, bool vertices, uint32_t bytes, uint32_t stride, GfxBuffer*& recordBuffer);
    void* AcquireMemory(BufferCursor& cursor, bool vertices, uint32_t bytes, uint32_t stride, GfxBuffer*& recordBuffer);
    void* AcquireMemorySteps(BufferCursor& cursor, bool vertices, uint32_t bytes, uint32_t stride, GfxBuffer*& recordBuffer);
    void RefreshPage(BufferCursor& cursor) const;

    GfxDevice& m_Device;
    int32_t m_Mode;
    BufferCursor m_Vertices;
    BufferCursor m_Indices;
};

// Inline: the chunk protocol of this class calls it directly, twice per chunk.
__attribute__((always_inline)) inline DynamicVBOChunkRecord* GenericDynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle& handle,
                                                                                               bool create)
{
    if (handle.id < 0)
        return nullptr;
    dynamic_array<DynamicVBOChunkRecord>& array = RecordArrayFor(handle);
    const size_t id = size_t(handle.id);
    if (id < array.size())
        return &array[id];
    if (!create)
        return nullptr;
    // Each frame's records are appended in id order, mostly into room the array already has.
    if (id == array.size() && id < array.capacity())
    {
        array.resize_uninitialized(id + 1);
        return &array[id];
    }
    return GrowRecords(array, id);
}

inline void* GenericDynamicVBO::AcquireMemoryFast(BufferCursor& cursor, bool vertices, uint32_t bytes, uint32_t stride,
                                                  GfxBuffer*& recordBuffer)
{
    GfxBuffer* buffer = cursor.page;
    if (buffer != nullptr && (!vertices || stride == 0 || IsOffsetRoundedTo(cursor.writeOffset, cursor.alignedTo, stride)))
    {
        const uint32_t need = bytes > cursor.pageSize ? bytes : cursor.pageSize;
        if (cursor.writeOffset + bytes < buffer->size && buffer->size >= need)
        {
            recordBuffer = buffer;
            return m_Device.BeginBufferWrite(buffer, cursor.writeOffset, bytes);
        }
    }
    return AcquireMemory(cursor, vertices, bytes, stride, recordBuffer);
}

// Inline: the chunk protocol of this class calls it directly.
inline void* GenericDynamicVBO::AcquireVertexMemory(uint32_t bytes, DynamicVBOChunkRecord* record)
{
    if (record == nullptr)
        return nullptr;
    return AcquireMemoryFast(m_Vertices, true, bytes, record->stride, record->vertexBuffer);
}

// Inline: the chunk protocol of this class calls it directly.
inline void* GenericDynamicVBO::AcquireIndexMemory(uint32_t bytes, DynamicVBOChunkRecord* record)
{
    if (record == nullptr)
        return nullptr;
    return AcquireMemoryFast(m_Indices, false, bytes, 0, record->indexBuffer);
}

// Inline: the chunk protocol of this class calls it directly.
inline void GenericDynamicVBO::ReleaseChunkBackend(DynamicVBOChunkRecord* record, uint32_t vertices, uint32_t indices)
{
    if (record == nullptr)
        return;
    record->vertexByteOffset = m_Vertices.writeOffset;
    const uint32_t next = m_Vertices.writeOffset + record->stride * vertices;
    // Adding whole vertices of the stride the offset was rounded to keeps it rounded.
    if (record->stride != m_Vertices.alignedTo || next < m_Vertices.writeOffset)
        m_Vertices.alignedTo = 0;
    m_Vertices.writeOffset = next;
    record->indexByteOffset = m_Indices.writeOffset;
    m_Indices.writeOffset += indices * 2;
    if (record->vertexBuffer != nullptr)
        m_Device.EndBufferWrite(record->vertexBuffer, record->stride * vertices);
    if (record->indexBuffer != nullptr)
        m_Device.EndBufferWrite(record->indexBuffer, indices * 2);
}

// Inline into every caller, where the arguments are mostly constants.
__attribute__((always_inline)) inline bool DynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount,
                                                                int32_t topology, DynamicVBOChunkHandle* handle)
{
    if (m_Generic)
        return GetChunkThrough(static_cast<GenericDynamicVBO&>(*this), stride, vertexCount, indexCount, topology, handle);
    return GetChunkVirtual(stride, vertexCount, indexCount, topology, handle);
}

__attribute__((always_inline)) inline void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices,
                                                                    uint32_t indices)
{
    if (m_Generic)
        ReleaseChunkThrough(static_cast<GenericDynamicVBO&>(*this), handle, vertices, indices);
    else
        ReleaseChunkVirtual(handle, vertices, indices);
}
