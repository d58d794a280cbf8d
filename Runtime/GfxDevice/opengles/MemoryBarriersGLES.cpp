#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

void MemoryBarriersGLES::Ensure(Kind kind, uint64_t writeTime)
{
    if (m_LastBarrier[kind] >= writeTime)
        return;
    if (m_Api.glMemoryBarrier != nullptr)
        m_Api.glMemoryBarrier(GLES::TranslateMemoryBarrier(kind));
    m_LastBarrier[kind] = m_CurrentTime++;
    m_Pending &= ~GLES::TranslateMemoryBarrier(kind);
}

void MemoryBarriersGLES::MarkPending(Kind kind, uint64_t writeTime)
{
    if (m_LastBarrier[kind] < writeTime)
        m_Pending |= GLES::TranslateMemoryBarrier(kind);
}

void MemoryBarriersGLES::IssuePending()
{
    const uint32_t issued = m_Pending & m_IssueMask;
    if (issued != 0 && m_Api.glMemoryBarrier != nullptr)
        m_Api.glMemoryBarrier(issued);
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        if ((issued & GLES::TranslateMemoryBarrier(kind)) != 0)
            m_LastBarrier[kind] = m_CurrentTime;
    m_Pending &= ~issued;
    // Every draw and dispatch moves the clock, also without barriers: what a binding stamped as
    // written by this one (current time + 1) is then older than the next barrier of its kind.
    ++m_CurrentTime;
    m_IssueMask = kDrawMask;
}
