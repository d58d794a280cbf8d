#include "Platform/Shell/ShellRunLoop.h"

#include <time.h>

#include <cmath>
#include <cstddef>
#include <utility>

double ShellMonotonicSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void ShellSleepSeconds(double seconds)
{
    if (seconds <= 0.0)
        return;
    timespec wait = {};
    wait.tv_sec = (time_t)seconds;
    wait.tv_nsec = (long)((seconds - (double)wait.tv_sec) * 1e9);
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}

ShellRunLoop::ShellRunLoop() : m_Clock(&ShellMonotonicSeconds), m_Sleeper(&ShellSleepSeconds)
{
}

void ShellRunLoop::SetClock(Clock clock, Sleeper sleeper)
{
    m_Clock = clock != nullptr ? clock : &ShellMonotonicSeconds;
    m_Sleeper = sleeper != nullptr ? sleeper : &ShellSleepSeconds;
}

void ShellRunLoop::Post(Work work)
{
    std::lock_guard<std::mutex> lock(m_PostedMutex);
    m_Posted.push_back(std::move(work));
    m_HasPosted.store(true, std::memory_order_release);
}

void ShellRunLoop::PostNextTurn(Work work)
{
    m_NextTurn.push_back(std::move(work));
}

uint32_t ShellRunLoop::AddTimer(double intervalSeconds, Work work)
{
    const uint32_t id = m_NextTimerID++;
    m_Timers.push_back(std::unique_ptr<Timer>(new Timer {id, intervalSeconds, m_Clock() + intervalSeconds, std::move(work)}));
    return id;
}

void ShellRunLoop::RemoveTimer(uint32_t timer)
{
    for (size_t i = 0; i < m_Timers.size(); ++i)
        if (m_Timers[i]->id == timer)
        {
            // A firing timer's work is still running from its record: the firing turn frees it.
            if (m_Timers[i]->firing)
            {
                m_Timers[i]->removed = true;
                m_Timers[i].release();
            }
            m_Timers.erase(m_Timers.begin() + (ptrdiff_t)i);
            return;
        }
}

void ShellRunLoop::FireTimer(Timer& timer, double now)
{
    // A firing timer is firing further up the stack (a turn run from its work).
    if (timer.firing || !timer.work)
        return;
    // A late timer fires once and keeps its period from now rather than catching up.
    timer.due = timer.due + timer.interval > now ? timer.due + timer.interval : now + timer.interval;
    timer.firing = true;
    timer.work();
    if (timer.removed)
    {
        delete &timer;
        return;
    }
    timer.firing = false;
}

bool ShellRunLoop::RunOneTurn()
{
    if (m_Stopped)
        return false;
    ++m_Turns;
    // A turn run from a turn's work or timer lists its own work and due timers: the outer turn is
    // still walking the kept lists.
    struct Depth
    {
        int32_t& depth;
        explicit Depth(int32_t& turns) : depth(++turns) {}
        ~Depth() { --depth; }
    } depth(m_TurnDepth);
    std::vector<Work> nestedWork;
    std::vector<uint32_t> nestedDue;
    const bool outermost = m_TurnDepth == 1;
    // Work posted for "the next turn" during the previous one becomes due now.
    std::vector<Work>& work = outermost ? m_Running : nestedWork;
    work.clear();
    // The lock is taken only when something was posted: most turns have nothing.
    if (m_HasPosted.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_PostedMutex);
        work.swap(m_Posted);
        m_HasPosted.store(false, std::memory_order_relaxed);
    }
    if (!m_NextTurn.empty())
    {
        for (Work& next : m_NextTurn)
            work.push_back(std::move(next));
        m_NextTurn.clear();
    }

    if (work.empty())
    {
        if (!m_Timers.empty())
        {
            // The first timer is its own earliest: one timer (the display link's) needs no compare.
            double earliest = m_Timers[0]->due;
            for (size_t i = 1; i < m_Timers.size(); ++i)
                earliest = std::fmin(earliest, m_Timers[i]->due);
            m_Sleeper(earliest - m_Clock());
        }
    }
    else
    {
        for (Work& item : work)
        {
            item();
            if (m_Stopped)
                return false;
        }
        work.clear();
    }

    const double now = m_Clock();
    // The usual loop has one timer (the display link's): it fires without a due list.
    if (m_Timers.size() == 1)
    {
        Timer& only = *m_Timers[0];
        if (only.due <= now)
            FireTimer(only, now);
        return !m_Stopped;
    }
    // Timers are looked up by id each time: a timer's work may add or remove timers.
    std::vector<uint32_t>& due = outermost ? m_Due : nestedDue;
    due.clear();
    for (const std::unique_ptr<Timer>& timer : m_Timers)
        if (timer->due <= now)
            due.push_back(timer->id);
    for (uint32_t id : due)
    {
        for (const std::unique_ptr<Timer>& timer : m_Timers)
            if (timer->id == id)
            {
                // A turn run from an earlier timer's work may have fired it already.
                if (timer->due <= now)
                    FireTimer(*timer, now);
                break;
            }
        if (m_Stopped)
            return false;
    }
    return !m_Stopped;
}

void ShellRunLoop::Run()
{
    while (RunOneTurn())
    {
    }
}
