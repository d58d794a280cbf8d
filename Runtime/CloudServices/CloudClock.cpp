#include "Runtime/CloudServices/CloudClock.h"

#include <atomic>
#include <ctime>

namespace VornaEngine::CloudWebService
{
namespace
{
std::atomic<uint32_t (*)()> s_Source {nullptr};
}

uint32_t GetCloudTimeSeconds()
{
    if (uint32_t (*source)() = s_Source.load(std::memory_order_acquire))
        return source();
    return uint32_t(time(nullptr));
}

void SetCloudClockForTests(uint32_t (*source)())
{
    s_Source.store(source, std::memory_order_release);
}
}
