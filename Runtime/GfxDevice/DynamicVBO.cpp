#include "Runtime/GfxDevice/DynamicVBO.h"

#include <atomic>

#include "Runtime/Threads/Thread.h"

namespace
{
std::atomic<uint32_t> s_DynamicVBOMainThreadIds{0};
uint32_t s_DynamicVBORenderThreadIds = 0;
std::atomic<uint32_t> s_DynamicVBOFrameNumber{0};

uint32_t DynamicVBOCurrentStamp()
{
    return s_DynamicVBOFrameNumber.load(std::memory_order_relaxed) & 0x7fffffffu;
}
}

DynamicVBO::DynamicVBO(bool nativeQuads) : m_RenderThread(!Thread::CurrentThreadIsMainThread()), m_NativeQuads(nativeQuads)
{
}

uint32_t DynamicVBO::BeginFrame()
{
    s_DynamicVBOMainThreadIds.store(0, std::memory_order_relaxed);
    return s_DynamicVBOFrameNumber.fetch_add(1, std::memory_order_relaxed);
}

uint32_t DynamicVBO::GetFrameNumber()
{
    return s_DynamicVBOFrameNumber.load(std::memory_order_relaxed);
}

void DynamicVBO::ResetRenderThreadIds()
{
    s_DynamicVBORenderThreadIds = 0;
}

void DynamicVBO::AssignHandle(DynamicVBOChunkHandle& handle)
{
    if (m_RenderThread)
    {
        handle.id = int32_t(s_DynamicVBORenderThreadIds++);
        handle.frameStamp = int32_t(0x80000000u);
        return;
    }
    handle.id = int32_t(s_DynamicVBOMainThreadIds.fetch_add(1, std::memory_order_relaxed));
    handle.frameStamp = int32_t(DynamicVBOCurrentStamp());
}

DynamicVBOChunkHandle DynamicVBO::AllocateChunkHandle()
{
    DynamicVBOChunkHandle handle;
    AssignHandle(handle);
    return handle;
}

bool DynamicVBO::IsChunkValid(const DynamicVBOChunkHandle& handle) const
{
    if (handle.id == -1)
        return false;
    if (m_RenderThread)
        return true;
    return handle.frameStamp < 0 || uint32_t(handle.frameStamp) == DynamicVBOCurrentStamp();
}

bool DynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                          DynamicVBOChunkHandle* handle)
{
    if (handle->id == -1 ||
        (!m_RenderThread && handle->frameStamp >= 0 && uint32_t(handle->frameStamp) != DynamicVBOCurrentStamp()))
        AssignHandle(*handle);
    handle->vertexPointer = nullptr;
    handle->indexPointer = nullptr;
    DynamicVBOChunkRecord* record = GetChunkRecord(*handle, true);
    if (record != nullptr)
    {
        record->indexed = indexCount != 0;
        record->stride = stride;
        record->vertexCount = vertexCount;
        record->indexCount = indexCount;
        record->topology = topology;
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
        handle->vertexPointer = AcquireVertexMemory(stride * vertexCount, record);
        ok = handle->vertexPointer != nullptr;
    }
    if (ok && indexBytes != 0)
    {
        handle->indexPointer = AcquireIndexMemory(indexBytes, record);
        ok = handle->indexPointer != nullptr;
    }
    if (!ok)
    {
        ReleaseChunkBackend(record, 0, 0);
        handle->vertexPointer = nullptr;
        handle->indexPointer = nullptr;
    }
    m_ChunkActive = ok;
    return ok;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    DynamicVBOChunkRecord* record = GetChunkRecord(handle, false);
    if (record == nullptr)
    {
        ReleaseChunkBackend(nullptr, vertices, indices);
        return;
    }
    record->vertexCount = vertices;
    record->indexCount = indices;
    if (record->topology == kPrimitiveQuads && !m_NativeQuads)
    {
        const uint32_t n = record->indexed ? indices : vertices;
        const uint32_t triangleIndices = n / 4 * 6;
        uint16_t* out = nullptr;
        if (n >= 4)
            out = static_cast<uint16_t*>(AcquireIndexMemory(triangleIndices * 2, record));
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
    ReleaseChunkBackend(record, record->vertexCount, record->indexCount);
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                           uint32_t availableChannels, VertexDeclaration* declaration,
                           const DynamicVBODrawParams* params, int32_t paramCount)
{
    const DynamicVBOChunkRecord* record = GetChunkRecord(handle, false);
    if (record == nullptr || (record->indexed && record->indexCount == 0) || record->vertexCount == 0)
        return;
    DynamicVBODrawParams whole{record->stride, 0, record->vertexCount, 0, record->indexCount};
    if (params == nullptr || paramCount <= 0)
    {
        params = &whole;
        paramCount = 1;
    }
    // Draws of a few ranges build them on the stack.
    constexpr int32_t kStackRanges = 8;
    DrawBuffersRange stackRanges[kStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    if (paramCount > kStackRanges)
    {
        heapRanges.resize_uninitialized(size_t(paramCount));
        ranges = heapRanges.data();
    }
    for (int32_t i = 0; i < paramCount; ++i)
    {
        DrawBuffersRange& range = ranges[size_t(i)];
        range = DrawBuffersRange{record->topology, 0, 0, 0, 0, params[i].vertexCount, 0, 0};
        if (record->indexed)
        {
            range.firstIndexByte = params[i].indexByteOffset;
            range.indexCount = params[i].indexCount;
            range.baseVertex = params[i].vertexByteOffset;
        }
        else
            range.firstVertex = params[i].vertexByteOffset;
    }
    DrawChunkBackend(handle, bindings, availableChannels, declaration, ranges, paramCount, params[0].stride);
}
