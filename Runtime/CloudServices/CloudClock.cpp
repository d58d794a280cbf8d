/*
 * Tells the time in seconds or milliseconds, from a replaceable source if one is set.
 */
#include "Runtime/CloudServices/CloudClock.h"

#include <atomic>
#include <ctime>

#include <sys/time.h>

namespace VornaEngine::CloudWebService
{
namespace
{
// The two sources are independent: replacing one leaves the other clock on the system.
std::atomic<uint32_t (*)()> s_Source {nullptr};
std::atomic<uint64_t (*)()> s_MillisecondSource {nullptr};
}

uint32_t GetCloudTimeSeconds()
{
    // Loaded once, so a reset between test and call cannot cause a call through null.
    if (uint32_t (*source)() = s_Source.load(std::memory_order_acquire))
        return source();
    return uint32_t(time(nullptr));
}

void SetCloudClockForTests(uint32_t (*source)())
{
    s_Source.store(source, std::memory_order_release);
}

uint64_t GetCurrentTimeMs()
{
    if (uint64_t (*source)() = s_MillisecondSource.load(std::memory_order_acquire))
        return source();
    timeval now {};
    if (gettimeofday(&now, nullptr) != 0)
        return 0;
    // 5 s and 250999 µs give 5000 + 250 = 5250; the rest is cut off.
    return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_usec) / 1000u;
}

void SetCloudMillisecondClockForTests(uint64_t (*source)())
{
    s_MillisecondSource.store(source, std::memory_order_release);
}
}
