// The shell's one-thread run loop: repeating timers, work posted for this turn and work posted
// for the next turn. The thread that runs it is the main thread. A turn runs the posted work,
// then every timer that is due; between turns the loop sleeps until the next timer is due.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ShellRunLoop
{
public:
    using Work = std::function<void()>;
    // Seconds on a monotonic clock; tests give a clock of their own.
    using Clock = double (*)();
    using Sleeper = void (*)(double seconds);

    ShellRunLoop();
    void SetClock(Clock clock, Sleeper sleeper);

    // Runs in this turn (or the next one when posted from inside a turn's timers). Any thread:
    // work posted from another one runs at the turn after the loop next wakes.
    void Post(Work work);
    // Runs on the turn after the current one, never inside it.
    void PostNextTurn(Work work);
    // A timer that first fires one interval from now; an answer of 0 is never given.
    uint32_t AddTimer(double intervalSeconds, Work work);
    void RemoveTimer(uint32_t timer);

    // One turn: sleeps until work or a timer is due, then runs them. False once stopped.
    bool RunOneTurn();
    // Turns until Stop.
    void Run();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    uint64_t GetTurnCount() const { return m_Turns; }

private:
    // Each timer lives in a record of its own, so its work runs where it is stored: adding
    // timers moves only the pointers, and removing a firing timer leaves its record to the
    // firing turn, which frees it once the work returns.
    struct Timer
    {
        uint32_t id;
        double interval;
        double due;
        Work work;
        // Set while its work runs (a turn run from that work does not fire it again).
        bool firing = false;
        // Removed while firing: the record belongs to the firing turn.
        bool removed = false;
    };
    // Fires one due timer unless it is firing already or has no work.
    void FireTimer(Timer& timer, double now);

    Clock m_Clock;
    Sleeper m_Sleeper;
    std::mutex m_PostedMutex;
    std::vector<Work> m_Posted;
    std::atomic<bool> m_HasPosted {false};
    std::vector<Work> m_NextTurn;
    std::vector<std::unique_ptr<Timer>> m_Timers;
    // The outermost turn's work and due timers, kept between turns so a turn allocates nothing.
    std::vector<Work> m_Running;
    std::vector<uint32_t> m_Due;
    uint32_t m_NextTimerID = 1;
    uint64_t m_Turns = 0;
    // Turns running now: more than one when work or a timer turns the loop (a modal wait).
    int32_t m_TurnDepth = 0;
    bool m_Stopped = false;
};

// Monotonic seconds (CLOCK_MONOTONIC) and a plain sleep: the run loop's defaults.
double ShellMonotonicSeconds();
void ShellSleepSeconds(double seconds);
