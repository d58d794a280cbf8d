#include "Runtime/Utilities/MachTime.h"

#include <atomic>
#include <ctime>

namespace
{
MachTimebase SystemTimebase()
{
    return {1, 1};
}

std::atomic<MachTimebase (*)()> s_TimebaseQuery {&SystemTimebase};
// Numerator in the high half, denominator in the low, valid once s_TimebaseRead is set (two
// threads reading it at once both store the same value).
std::atomic<uint64_t> s_CachedTimebase {0};
std::atomic<bool> s_TimebaseRead {false};
std::atomic<uint64_t (*)()> s_TickSource {nullptr};
}

uint64_t MachAbsoluteTime()
{
    if (uint64_t (*source)() = s_TickSource.load(std::memory_order_acquire))
        return source();
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

uint64_t MachTicksToNanoseconds(uint64_t ticks)
{
    uint64_t cached;
    if (s_TimebaseRead.load(std::memory_order_acquire))
        cached = s_CachedTimebase.load(std::memory_order_relaxed);
    else
    {
        const MachTimebase timebase = s_TimebaseQuery.load(std::memory_order_acquire)();
        cached = (uint64_t(timebase.numerator) << 32) | timebase.denominator;
        s_CachedTimebase.store(cached, std::memory_order_relaxed);
        s_TimebaseRead.store(true, std::memory_order_release);
    }
    const uint32_t denominator = uint32_t(cached);
    if (denominator == 0)
        return 0;
    const uint32_t numerator = uint32_t(cached >> 32);
    return uint64_t((unsigned __int128)ticks * numerator / denominator);
}

void SetMachTimebaseQueryForTests(MachTimebase (*query)())
{
    s_TimebaseQuery.store(query != nullptr ? query : &SystemTimebase, std::memory_order_release);
    s_TimebaseRead.store(false, std::memory_order_release);
}

void SetMachAbsoluteTimeForTests(uint64_t (*source)())
{
    s_TickSource.store(source, std::memory_order_release);
}
