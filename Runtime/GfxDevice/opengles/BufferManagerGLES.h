// The process-wide pool of GLES buffers: a buffer the GPU may still read is never rewritten;
// a fresh one is taken instead and the old one waits on a pending list until the frame that
// used it has finished (known from sync fences, else assumed four frames later).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

class BufferManagerGLES
{
public:
    // The pool, made on first use.
    static BufferManagerGLES& Get();
    // Destroys the pool and its buffers (deleting their GL names); the next Get makes a new one.
    static void Destroy();
    // The same without GL calls, after a lost context.
    static void ForgetAll();

    // A free buffer of the usage at least size bytes and below 1.5 x size, else a new one.
    DataBufferGLES* AcquireBuffer(int32_t size, int32_t usage, bool clear);
    void ReleaseBuffer(DataBufferGLES* buffer);
    // Once per frame: fences, the frame counter, pending buffers back to the pools, and every
    // tenth frame the release of buffers idle for long.
    void AdvanceFrame();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    uint32_t GetCompletedFrame() const { return m_CompletedFrame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int32_t usage) const;

private:
    struct Fence
    {
        GLsync sync;
        uint32_t frame;
    };
    void DestroyBuffers(bool deleteNames);

    uint32_t m_CurrentFrame = 4;
    uint32_t m_CompletedFrame = 0;
    std::vector<DataBufferGLES*> m_Pending;
    std::multimap<int32_t, DataBufferGLES*> m_Free[kDataBufferUsageCount];
    std::vector<Fence> m_Fences;
};
