#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include "Runtime/GfxDevice/DynamicVBOProtocol.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
// Records of handles stamped with an even frame, an odd frame, and without frame check.
struct GenericDynamicVBORecords
{
    dynamic_array<DynamicVBOChunkRecord> arrays[3] = {dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice),
                                                      dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice),
                                                      dynamic_array<DynamicVBOChunkRecord>(kMemGfxDevice)};
};

GenericDynamicVBORecords* s_GenericDynamicVBORecords = nullptr;

// The records between the last one and a new one further on (never asked for, so never filled).
constexpr DynamicVBOChunkRecord kFreshChunkRecord{false, 0, 0, 0, -1, nullptr, nullptr, 0, 0};

// Process-wide: one device's VBO uses them at a time; freed with that VBO.
__attribute__((noinline)) GenericDynamicVBORecords& CreateGenericDynamicVBORecords()
{
    s_GenericDynamicVBORecords = VORNA_NEW(GenericDynamicVBORecords, kMemGfxDevice)();
    for (auto& array : s_GenericDynamicVBORecords->arrays)
        array.reserve(64);
    return *s_GenericDynamicVBORecords;
}

// Read several times for every chunk: the creation stays out of the way.
inline GenericDynamicVBORecords& GetGenericDynamicVBORecords()
{
    if (__builtin_expect(s_GenericDynamicVBORecords != nullptr, 1))
        return *s_GenericDynamicVBORecords;
    return CreateGenericDynamicVBORecords();
}

dynamic_array<DynamicVBOChunkRecord>& GenericDynamicVBORecordArrayFor(const DynamicVBOChunkHandle& handle)
{
    GenericDynamicVBORecords& records = GetGenericDynamicVBORecords();
    if (handle.frameStamp < 0)
        return records.arrays[2];
    return records.arrays[uint32_t(handle.frameStamp) & 1u];
}

// Out of the way of the per-chunk lookup: the array grows to hold record id.
__attribute__((noinline)) DynamicVBOChunkRecord* GrowGenericDynamicVBORecords(dynamic_array<DynamicVBOChunkRecord>& array,
                                                                              size_t id, const DynamicVBOChunkRecord& fresh)
{
    if (id == array.size())
        array.push_back(fresh);
    else
        array.resize(id + 1, fresh);
    return &array[id];
}

// The write offset is a multiple of stride and rounding it up would not wrap: it stays as it is.
bool IsOffsetRoundedTo(uint32_t writeOffset, uint32_t alignedTo, uint32_t stride)
{
    return stride == alignedTo && writeOffset <= UINT32_MAX - (stride - 1);
}

uint32_t DynamicVBOPageSizeFor(uint32_t value)
{
    uint32_t size = 1;
    while (size < value && size != 0x80000000u)
        size *= 2;
    return size < value ? value : size;
}
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t vertexPageSize, uint32_t indexPageSize)
    : DynamicVBO(device.GetCapabilities().hasNativeQuads), m_Device(device), m_Mode(mode)
{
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
    VORNA_DELETE(s_GenericDynamicVBORecords, kMemGfxDevice);
    s_GenericDynamicVBORecords = nullptr;
}

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                                 DynamicVBOChunkHandle* handle)
{
    return GetChunkThrough(*this, stride, vertexCount, indexCount, topology, handle);
}

void GenericDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    ReleaseChunkThrough(*this, handle, vertices, indices);
}

// Inline: the chunk protocol of this class calls it directly, twice per chunk.
__attribute__((always_inline)) inline DynamicVBOChunkRecord* GenericDynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle& handle,
                                                                                               bool create)
{
    if (handle.id < 0)
        return nullptr;
    dynamic_array<DynamicVBOChunkRecord>& array = GenericDynamicVBORecordArrayFor(handle);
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
    return GrowGenericDynamicVBORecords(array, id, kFreshChunkRecord);
}

const DynamicVBOChunkRecord* GenericDynamicVBO::FindChunkRecord(const DynamicVBOChunkHandle& handle) const
{
    return const_cast<GenericDynamicVBO*>(this)->GetChunkRecord(handle, false);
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

void GenericDynamicVBO::RefreshPage(BufferCursor& cursor) const
{
    const bool named = cursor.current >= 0 && size_t(cursor.current) < cursor.buffers.size();
    cursor.page = m_Mode == kDynamicVBOPaged && named ? cursor.buffers[size_t(cursor.current)] : nullptr;
}

__attribute__((noinline)) void* GenericDynamicVBO::AcquireMemory(BufferCursor& cursor, bool vertices, uint32_t bytes,
                                                                 uint32_t stride, GfxBuffer*& recordBuffer)
{
    void* memory = AcquireMemorySteps(cursor, vertices, bytes, stride, recordBuffer);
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
        if (vertices && stride != 0 && !IsOffsetRoundedTo(cursor.writeOffset, cursor.alignedTo, stride))
        {
            cursor.writeOffset = (cursor.writeOffset + stride - 1) / stride * stride;
            cursor.alignedTo = stride;
        }
        const size_t current = size_t(cursor.current);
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
    recordBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, cursor.writeOffset, bytes);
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
            range.baseVertex = (stride - 1 + record->vertexByteOffset + range.baseVertex) / stride;
        }
        else
            range.firstVertex = (stride - 1 + record->vertexByteOffset + range.firstVertex) / stride;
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
    GenericDynamicVBORecords& records = GetGenericDynamicVBORecords();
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
