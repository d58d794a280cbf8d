/*
 * Carves vertex and index memory for chunks out of device buffers and draws them from there. One
 * cursor for vertices and one for indices remember the current buffer and the write offset;
 * acquiring memory picks or grows a buffer, and the inline release moves the offset past what was
 * really used. A chunk's record, found through its handle, carries its buffers and byte offsets
 * from the acquire to the draw. ResetForFrame has to run before a frame's first chunk, because it
 * rewinds the cursors and empties the records of that frame's parity.
 */
#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
// The records between the last one and a new one further on (never asked for, so never filled).
constexpr DynamicVBOChunkRecord kFreshChunkRecord{false, 0, 0, 0, -1, nullptr, nullptr, 0, 0};

uint32_t DynamicVBOPageSizeFor(uint32_t value)
{
    // Rounds up to a power of two, so 70000 gives 131072. The loop stops at 0x80000000, since one
    // more doubling would wrap to 0 and never end; a larger value is returned unrounded.
    uint32_t size = 1;
    while (size < value && size != 0x80000000u)
        size *= 2;
    return size < value ? value : size;
}
}

__attribute__((noinline)) GenericDynamicVBO::Records& GenericDynamicVBO::CreateRecords()
{
    s_Records = VORNA_NEW(Records, kMemGfxDevice)();
    for (auto& array : s_Records->arrays)
        array.reserve(64);
    return *s_Records;
}

__attribute__((noinline)) DynamicVBOChunkRecord* GenericDynamicVBO::GrowRecords(dynamic_array<DynamicVBOChunkRecord>& array,
                                                                                size_t id)
{
    // Reached when the array has no spare room or the id skips ahead. With 3 records and id 7,
    // slots 3 to 7 are filled with the fresh record, whose topology is -1. Growing may move the
    // array, so record pointers taken earlier must not be kept.
    if (id == array.size())
        array.push_back(kFreshChunkRecord);
    else
        array.resize(id + 1, kFreshChunkRecord);
    return &array[id];
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t vertexPageSize, uint32_t indexPageSize)
    : DynamicVBO(device.GetCapabilities().hasNativeQuads), m_Device(device), m_Mode(mode)
{
    MarkGeneric();
    m_Vertices.buffers.reserve(8);
    m_Indices.buffers.reserve(8);
    m_Vertices.pageSize = vertexPageSize;
    m_Indices.pageSize = indexPageSize;
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (GfxBuffer* buffer : m_Vertices.buffers)
        m_Device.FreeBuffer(buffer);
    for (GfxBuffer* buffer : m_Indices.buffers)
        m_Device.FreeBuffer(buffer);
    // The records are static, so the pointer has to be nulled for the next VBO to create its own.
    VORNA_DELETE(s_Records, kMemGfxDevice);
    s_Records = nullptr;
}

const DynamicVBOChunkRecord* GenericDynamicVBO::FindChunkRecord(const DynamicVBOChunkHandle& handle) const
{
    return const_cast<GenericDynamicVBO*>(this)->GetChunkRecord(handle, false);
}

void GenericDynamicVBO::RefreshPage(BufferCursor& cursor) const
{
    // The cursor may stand at -1 or past the last buffer after a failed creation. A null page
    // sends AcquireMemoryFast down the slow path, as it does for chunks in the other modes.
    const bool named = cursor.current >= 0 && size_t(cursor.current) < cursor.buffers.size();
    cursor.page = m_Mode == kDynamicVBOPaged && named ? cursor.buffers[size_t(cursor.current)] : nullptr;
}

__attribute__((noinline)) void* GenericDynamicVBO::AcquireMemory(BufferCursor& cursor, bool vertices, uint32_t bytes,
                                                                 uint32_t stride, GfxBuffer*& recordBuffer)
{
    void* memory = AcquireMemorySteps(cursor, vertices, bytes, stride, recordBuffer);
    // Needed after a failure too: the steps may have advanced the cursor and zeroed the offset,
    // and a stale page would let the fast path overwrite that page's first chunks.
    RefreshPage(cursor);
    return memory;
}

void* GenericDynamicVBO::AcquireMemorySteps(BufferCursor& cursor, bool vertices, uint32_t bytes, uint32_t stride,
                                            GfxBuffer*& recordBuffer)
{
    if (m_Mode != kDynamicVBOPaged)
    {
        ++cursor.current;
        cursor.writeOffset = 0;
    }
    else if (cursor.current == -1)
        cursor.current = 0;
    else
    {
        // Draws address the chunk by whole vertices, so it must start at a multiple of its stride:
        // offset 100 with stride 24 becomes 120.
        if (vertices && stride != 0 && !IsOffsetRoundedTo(cursor.writeOffset, cursor.alignedTo, stride))
        {
            cursor.writeOffset = (cursor.writeOffset + stride - 1) / stride * stride;
            cursor.alignedTo = stride;
        }
        const size_t current = size_t(cursor.current);
        // A chunk that would exactly fill the page also moves on: offset 768 plus 256 bytes in a
        // page of 1024. The new offset 0 is a multiple of any stride, so alignedTo still holds.
        if (current < cursor.buffers.size() && cursor.writeOffset + bytes >= cursor.buffers[current]->size)
        {
            ++cursor.current;
            cursor.writeOffset = 0;
        }
    }
    if (size_t(cursor.current) >= cursor.buffers.size())
    {
        GfxBuffer* fresh = vertices ? m_Device.NewVertexBuffer() : m_Device.NewIndexBuffer();
        if (fresh == nullptr)
            return nullptr;
        cursor.buffers.push_back(fresh);
    }
    GfxBuffer* buffer = cursor.buffers[size_t(cursor.current)];
    const uint32_t need = bytes > cursor.pageSize ? bytes : cursor.pageSize;
    if (m_Mode != kDynamicVBOPaged)
    {
        if (buffer->size != need)
            m_Device.WriteBufferData(buffer, GfxBufferMode(m_Mode), 1, need, nullptr);
    }
    else if (buffer->size < need)
        m_Device.WriteBufferData(buffer, GfxBufferMode(m_Mode), 1, DynamicVBOPageSizeFor(need), nullptr);
    if (buffer->size < need)
        return nullptr;
    // Set only once the buffer is large enough, because the release ends a write on whatever
    // buffer the record names.
    recordBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, cursor.writeOffset, bytes);
}

void GenericDynamicVBO::DrawChunkBackend(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                                         uint32_t availableChannels, VertexDeclaration* declaration,
                                         DrawBuffersRange* ranges, int32_t rangeCount, uint32_t stride)
{
    const DynamicVBOChunkRecord* record = GetChunkRecord(handle, false);
    if (record == nullptr || stride == 0)
        return;
    VertexStreamSource streams[kMaxVertexStreams] = {};
    streams[0] = VertexStreamSource{record->vertexBuffer, stride, 0};
    uint32_t extent = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        DrawBuffersRange& range = ranges[i];
        if (record->indexed)
        {
            range.firstIndexByte += record->indexByteOffset;
            // The stream starts at byte 0 of the buffer, so the chunk's position goes into the
            // caller's ranges, which are changed in place. Offset 240 with stride 24 and a base of
            // 0 gives vertex 10.
            range.baseVertex = (stride - 1 + record->vertexByteOffset + range.baseVertex) / stride;
        }
        else
            range.firstVertex = (stride - 1 + record->vertexByteOffset + range.firstVertex) / stride;
        // Default streams are read at the same vertex numbers, so they must reach the highest one
        // in the page, not just the chunk's own count.
        const uint32_t end = range.baseVertex + range.firstVertex + range.vertexCount;
        extent = end > extent ? end : extent;
    }
    const int32_t streamCount = m_Device.AddDefaultVertexStreams(streams, 1, availableChannels, bindings, extent);
    m_Device.DrawFromBuffers(record->indexed ? record->indexBuffer : nullptr, streams, streamCount, ranges, rangeCount,
                             declaration, bindings);
}

void GenericDynamicVBO::ResetForFrame(uint32_t frameNumber)
{
    ResetRenderThreadIds();
    Records& records = GetRecords();
    // Only this parity and the unchecked records are emptied; those of the frame before can still
    // be looked up.
    records.arrays[frameNumber & 1u].resize_uninitialized(0);
    records.arrays[2].resize_uninitialized(0);
    for (BufferCursor* cursor : {&m_Vertices, &m_Indices})
    {
        if (cursor->current != -1)
            cursor->current = 0;
        cursor->writeOffset = 0;
        RefreshPage(*cursor);
    }
}
