#include "Platform/Shell/ShellVirtualClock.h"

#include <atomic>

namespace
{
// Read on any thread (the engine's real-time reading), moved on the main thread only.
std::atomic<double> s_Seconds {0.0};
}

double ShellVirtualSeconds()
{
    return s_Seconds.load(std::memory_order_relaxed);
}

void ShellAdvanceVirtualSeconds(double seconds)
{
    if (seconds > 0.0)
        s_Seconds.store(s_Seconds.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
}
