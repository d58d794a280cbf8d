#include "Platform/ManagedRuntime/DateTime.h"

#include <ctime>

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_VALUE_TYPE_BEGIN(System::DateTime, "System", "DateTime", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("_ticks", m_Ticks);
    VORNA_NAMED_METHOD("get_UtcNow", GetUtcNow);
    VORNA_NAMED_METHOD("get_Now", GetNow);
    VORNA_NAMED_METHOD("get_Ticks", GetTicks);
VORNA_CLASS_END

namespace System
{
namespace
{
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
}

DateTime DateTime::GetUtcNow()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime{kTicksAtUnixEpoch + static_cast<int64_t>(now.tv_sec) * 10000000LL + now.tv_nsec / 100};
}

DateTime DateTime::GetNow()
{
    DateTime utc = GetUtcNow();
    const time_t seconds = static_cast<time_t>((utc.m_Ticks - kTicksAtUnixEpoch) / 10000000LL);
    tm local;
    localtime_r(&seconds, &local);
    return DateTime{utc.m_Ticks + static_cast<int64_t>(local.tm_gmtoff) * 10000000LL};
}
}
