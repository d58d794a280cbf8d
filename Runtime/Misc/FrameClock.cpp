/*
 * Sleeps from one due time to the next, measured on a steady clock.
 */
#include "Runtime/Misc/FrameClock.h"

#include <chrono>

#include "Runtime/Threads/Thread.h"

namespace
{
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

int FrameClock::IntervalForFrameRate(int targetFrameRate)
{
    if (targetFrameRate <= 0)
        return 1;
    // Whole division: a target of 25 gives interval 2, and 90 gives 0, raised to 1.
    const int interval = static_cast<int>(kRefreshRate) / targetFrameRate;
    return interval < 1 ? 1 : interval;
}

void FrameClock::WaitForNextFrame()
{
    const double period = m_Interval / kRefreshRate;
    const double now = SteadySeconds();
    if (m_NextFrame < 0.0 || now >= m_NextFrame)
    {
        m_NextFrame = now + period;
        return;
    }
    Thread::Sleep(m_NextFrame - now);
    // Counts from the due time, so oversleeping does not add up.
    m_NextFrame += period;
}
