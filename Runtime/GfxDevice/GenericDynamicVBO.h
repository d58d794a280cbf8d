// The dynamic VBO both real devices use: device buffers sub-allocated per chunk. Mode 1 (and
// 4) gives every chunk a buffer of its own sized exactly; mode 2 carves chunks in order from
// pages that grow to the next power of two when a request does not fit.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"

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

    // The base protocol over this back end's own steps.
    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                  DynamicVBOChunkHandle* handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices) override;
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
