// The chunk protocol of DynamicVBO over a back end's steps (record lookup, memory, release).
// The base runs it through its virtual steps; a final back end runs it through its own, which
// the compiler can then inline into one path per chunk.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"

// Inline into each GetChunk, as into the release below: one call per step of the protocol.
template<class Backend>
__attribute__((always_inline)) inline bool DynamicVBO::GetChunkThrough(Backend& backend, uint32_t stride,
                                                                       uint32_t vertexCount, uint32_t indexCount,
                                                                       int32_t topology, DynamicVBOChunkHandle* handle)
{
    if (handle->id == -1 || IsHandleOfEndedFrame(*handle))
        AssignHandle(*handle);
    handle->vertexPointer = nullptr;
    handle->indexPointer = nullptr;
    DynamicVBOChunkRecord* record = backend.GetChunkRecord(*handle, true);
    if (record != nullptr)
    {
        // Field by field: a whole record built first and copied in is read back slowly.
        record->indexed = indexCount != 0;
        record->stride = stride;
        record->vertexCount = vertexCount;
        record->indexCount = indexCount;
        record->topology = topology;
        record->vertexBuffer = nullptr;
        record->indexBuffer = nullptr;
        record->vertexByteOffset = 0;
        record->indexByteOffset = 0;
    }
    bool ok = true;
    uint32_t indexBytes = indexCount * 2;
    if (topology == kPrimitiveQuads && !m_NativeQuads)
    {
        // Quad indices stay on the CPU until the release turns them into triangles.
        m_QuadIndices.resize_uninitialized(indexCount);
        handle->indexPointer = indexCount != 0 ? m_QuadIndices.data() : nullptr;
        indexBytes = 0;
    }
    if (stride * vertexCount != 0)
    {
        handle->vertexPointer = backend.AcquireVertexMemory(stride * vertexCount, record);
        ok = handle->vertexPointer != nullptr;
    }
    if (ok && indexBytes != 0)
    {
        handle->indexPointer = backend.AcquireIndexMemory(indexBytes, record);
        ok = handle->indexPointer != nullptr;
    }
    if (!ok)
    {
        backend.ReleaseChunkBackend(record, 0, 0);
        handle->vertexPointer = nullptr;
        handle->indexPointer = nullptr;
    }
    m_ChunkActive = ok;
    return ok;
}

template<class Backend>
__attribute__((always_inline)) inline void DynamicVBO::ReleaseChunkThrough(Backend& backend, DynamicVBOChunkHandle& handle,
                                                                           uint32_t vertices, uint32_t indices)
{
    DynamicVBOChunkRecord* record = backend.GetChunkRecord(handle, false);
    if (record == nullptr)
    {
        backend.ReleaseChunkBackend(nullptr, vertices, indices);
        return;
    }
    record->vertexCount = vertices;
    record->indexCount = indices;
    if (record->topology == kPrimitiveQuads && !m_NativeQuads)
        TriangulateQuads(backend, record, vertices, indices);
    backend.ReleaseChunkBackend(record, record->vertexCount, record->indexCount);
}

template<class Backend>
__attribute__((noinline)) void DynamicVBO::TriangulateQuads(Backend& backend, DynamicVBOChunkRecord* record,
                                                            uint32_t vertices, uint32_t indices)
{
    const uint32_t n = record->indexed ? indices : vertices;
    const uint32_t triangleIndices = n / 4 * 6;
    uint16_t* out = nullptr;
    if (n >= 4)
        out = static_cast<uint16_t*>(backend.AcquireIndexMemory(triangleIndices * 2, record));
    if (out != nullptr)
    {
        for (uint32_t q = 0; q + 4 <= n; q += 4)
        {
            uint16_t a, b, c, d;
            if (record->indexed)
            {
                a = m_QuadIndices[q], b = m_QuadIndices[q + 1], c = m_QuadIndices[q + 2], d = m_QuadIndices[q + 3];
            }
            else
            {
                a = uint16_t(q), b = uint16_t(q + 1), c = uint16_t(q + 2), d = uint16_t(q + 3);
            }
            *out++ = a, *out++ = b, *out++ = c;
            *out++ = a, *out++ = c, *out++ = d;
        }
    }
    record->indexed = true;
    record->indexCount = out != nullptr ? triangleIndices : 0;
    record->topology = kPrimitiveTriangles;
    m_QuadIndices.clear();
    m_QuadIndices.shrink_to_fit();
}
