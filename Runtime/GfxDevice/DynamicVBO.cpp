/*
 * Handles the identity and lifetime of dynamic geometry chunks and turns draw requests into ranges
 * for the back end. A main-thread handle carries the stamp of its frame, so advancing the frame
 * number in BeginFrame is enough to make it stale. DrawChunk works from the counts in the chunk's
 * record, so a chunk is drawn after it has been released with what was written.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"

#include "Runtime/GfxDevice/DynamicVBOProtocol.h"

#include <atomic>

#include "Runtime/Threads/Thread.h"

// The constructing thread settles the handle scheme for good: an object built off the main thread
// uses render-thread ids and skips the frame check.
DynamicVBO::DynamicVBO(bool nativeQuads) : m_RenderThread(!Thread::CurrentThreadIsMainThread()), m_NativeQuads(nativeQuads)
{
}

uint32_t DynamicVBO::BeginFrame()
{
    // Ids start again at 0 each frame and therefore repeat; the stamp tells the frames apart.
    s_MainThreadIds.store(0, std::memory_order_relaxed);
    // fetch_add returns the old value: if the number was 7, the caller gets 7 and new handles are
    // stamped with 8.
    return s_FrameNumber.fetch_add(1, std::memory_order_relaxed);
}

uint32_t DynamicVBO::GetFrameNumber()
{
    return s_FrameNumber.load(std::memory_order_relaxed);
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
    // Stamps are masked to 31 bits, so a negative one cannot come from a frame number and is
    // accepted in any frame. A handle stamped 7 is rejected once the frame is 8.
    return handle.frameStamp < 0 || uint32_t(handle.frameStamp) == CurrentStamp();
}

bool DynamicVBO::GetChunkVirtual(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                                 DynamicVBOChunkHandle* handle)
{
    // Passing this object as the back end makes each step go through its virtual methods.
    return GetChunkThrough(*this, stride, vertexCount, indexCount, topology, handle);
}

void DynamicVBO::ReleaseChunkVirtual(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    ReleaseChunkThrough(*this, handle, vertices, indices);
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                           uint32_t availableChannels, VertexDeclaration* declaration,
                           const DynamicVBODrawParams* params, int32_t paramCount)
{
    const DynamicVBOChunkRecord* record = GetChunkRecord(handle, false);
    if (record == nullptr || (record->indexed && record->indexCount == 0) || record->vertexCount == 0)
        return;
    // Offsets count from the start of the chunk, so 0 with the full counts covers all of it.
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
        // Eight ranges still fit on the stack; a ninth moves the whole list to temporary memory.
        heapRanges.resize_uninitialized(size_t(paramCount));
        ranges = heapRanges.data();
    }
    for (int32_t i = 0; i < paramCount; ++i)
    {
        DrawBuffersRange& range = ranges[size_t(i)];
        range = DrawBuffersRange{record->topology, 0, 0, 0, 0, params[i].vertexCount, 0, 0};
        // The vertex offset is passed on in bytes, as baseVertex for indexed chunks and as
        // firstVertex for the others.
        if (record->indexed)
        {
            range.firstIndexByte = params[i].indexByteOffset;
            range.indexCount = params[i].indexCount;
            range.baseVertex = params[i].vertexByteOffset;
        }
        else
            range.firstVertex = params[i].vertexByteOffset;
    }
    // Reading params[0] is valid here because an empty list was replaced by the whole chunk.
    DrawChunkBackend(handle, bindings, availableChannels, declaration, ranges, paramCount, params[0].stride);
}
