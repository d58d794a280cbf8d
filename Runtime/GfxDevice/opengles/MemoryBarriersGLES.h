// The GLES device's memory-barrier clock. GL leaves the order of shader writes against later
// reads to the application, so every written resource carries the time of its last write and a
// barrier kind is issued only when a read follows a write newer than that kind's last barrier;
// the kinds a draw or dispatch needs are folded into one glMemoryBarrier.
#pragma once

#include <cstdint>

class ApiGLES;

class MemoryBarriersGLES
{
public:
    // Kinds, by their index into the GL bits (TranslateMemoryBarrier).
    enum Kind : int32_t
    {
        kVertexAttribArray = 0,
        kElementArray = 1,
        kUniform = 2,
        kTextureFetch = 3,
        kShaderImageAccess = 4,
        kCommand = 5,
        kPixelBuffer = 6,
        kTextureUpdate = 7,
        kBufferUpdate = 8,
        kFramebuffer = 9,
        kTransformFeedback = 10,
        kAtomicCounter = 11,
        kShaderStorage = 12,
        kKindCount = 13,
    };
    // Every kind but command, pixel buffer, texture update and buffer update.
    static constexpr uint32_t kDrawMask = 0x3C2F;
    static constexpr uint32_t kDispatchMask = 0x382C;
    static constexpr uint32_t kIndirectDrawMask = 0x3C6F;

    explicit MemoryBarriersGLES(ApiGLES& api) : m_Api(api) {}

    // The barrier of the kind at once when its last one is older than the write time.
    void Ensure(Kind kind, uint64_t writeTime);
    // The kind waits for the next IssuePending when its last barrier is older than the write time.
    void MarkPending(Kind kind, uint64_t writeTime);
    // One glMemoryBarrier with the pending kinds under the issue mask (the others stay pending),
    // then the clock moves on and the mask is the draw mask again.
    void IssuePending();
    void SetIssueMask(uint32_t mask) { m_IssueMask = mask; }
    uint64_t GetCurrentTime() const { return m_CurrentTime; }
    uint32_t GetPendingBits() const { return m_Pending; }

private:
    ApiGLES& m_Api;
    uint64_t m_LastBarrier[kKindCount] = {};
    uint64_t m_CurrentTime = 1;
    uint32_t m_Pending = 0;
    uint32_t m_IssueMask = kDrawMask;
};
