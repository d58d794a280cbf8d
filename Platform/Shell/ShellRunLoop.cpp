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
    m_Timers.push_back(Timer {id, intervalSeconds, m_Clock() + intervalSeconds, std::move(work)});
    return id;
}

void ShellRunLoop::RemoveTimer(uint32_t timer)
{
    for (size_t i = 0; i < m_Timers.size(); ++i)
        if (m_Timers[i].id == timer)
        {
            m_Timers.erase(m_Timers.begin() + (ptrdiff_t)i);
            return;
        }
}

bool ShellRunLoop::RunOneTurn()
{
    if (m_Stopped)
        return false;
    ++m_Turns;
    // Work posted for "the next turn" during the previous one becomes due now.
    // The turn's work moves into a scratch list kept between turns, so a turn allocates nothing.
    std::vector<Work>& work = m_Running;
    work.clear();
    // The lock is taken only when something was posted: most turns have nothing.
    if (m_HasPosted.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_PostedMutex);
        work.swap(m_Posted);
        m_HasPosted.store(false, std::memory_order_relaxed);
    }
    for (Work& next : m_NextTurn)
        work.push_back(std::move(next));
    m_NextTurn.clear();

    if (work.empty() && !m_Timers.empty())
    {
        double earliest = m_Timers[0].due;
        for (const Timer& timer : m_Timers)
            earliest = std::fmin(earliest, timer.due);
        m_Sleeper(earliest - m_Clock());
    }
    for (Work& item : work)
    {
        item();
        if (m_Stopped)
            return false;
    }
    work.clear();

    const double now = m_Clock();
    // Timers are looked up by id each time: a timer's work may add or remove timers.
    std::vector<uint32_t>& due = m_Due;
    due.clear();
    for (const Timer& timer : m_Timers)
        if (timer.due <= now)
            due.push_back(timer.id);
    for (uint32_t id : due)
    {
        for (Timer& timer : m_Timers)
        {
            if (timer.id != id)
                continue;
            // A timer without its work is firing further up the stack (a turn run from its work).
            if (!timer.work)
                break;
            // A late timer fires once and keeps its period from now rather than catching up.
            timer.due = timer.due + timer.interval > now ? timer.due + timer.interval : now + timer.interval;
            // The timer's work may remove the timer or add timers (moving the list): it runs from
            // here and goes back to its timer if that is still there.
            Work firing = std::move(timer.work);
            timer.work = nullptr;
            firing();
            for (Timer& still : m_Timers)
                if (still.id == id)
                {
                    still.work = std::move(firing);
                    break;
                }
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
