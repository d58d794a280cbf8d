/*
 * Ties a target to a run-loop timer and thins its refreshes down to ticks; once added, the link
 * must not outlive the loop, since its destructor calls into it.
 */
#include "Platform/Shell/ShellDisplayLink.h"

#include "Platform/Shell/ShellRunLoop.h"

ShellDisplayLink::~ShellDisplayLink()
{
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(m_Timer);
}

void ShellDisplayLink::AddToRunLoop(ShellRunLoop& loop)
{
    // Adding again moves the link, so one timer drives it at a time.
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(m_Timer);
    m_Loop = &loop;
    m_Timer = loop.AddTimer(1.0 / kRefreshRate, [this]() { Refresh(); });
}

void ShellDisplayLink::Refresh()
{
    // Counted before the pause check: with an interval of 2, refreshes 2, 4 and 6 are the
    // candidates whatever pauses came between.
    ++m_Refreshes;
    // An interval of 1 (the usual one) needs no division.
    if (m_Paused || (m_FrameInterval != 1 && m_Refreshes % (uint64_t)m_FrameInterval != 0))
        return;
    ++m_Ticks;
    if (m_TargetFunction != nullptr)
        m_TargetFunction();
    else if (m_Target)
        m_Target();
}
