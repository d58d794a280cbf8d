/*
 * Builds and converts dates held as one 64-bit word, with the ticks in the low 62 bits and the
 * kind above them. New values are packed by FromTicks, and GetTicks strips the kind again before
 * any arithmetic. GetNow starts from GetUtcNow, so a source set through SetClockSourceForTests
 * moves both clocks.
 */
#include "Platform/ManagedRuntime/DateTime.h"

#include <ctime>

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_VALUE_TYPE_BEGIN(System::DateTime, "System", "DateTime", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("_ticks", m_Ticks);
    VORNA_NAMED_METHOD("get_UtcNow", GetUtcNow);
    VORNA_NAMED_METHOD("get_Now", GetNow);
    VORNA_NAMED_METHOD("get_Ticks", GetTicks);
    VORNA_METHOD(ToUniversalTime);
VORNA_CLASS_END

namespace System
{
namespace
{
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
int64_t (*s_ClockSource)() = nullptr;
}

void DateTime::SetClockSourceForTests(int64_t (*source)())
{
    s_ClockSource = source;
}

DateTime DateTime::GetUtcNow()
{
    if (s_ClockSource != nullptr)
        return FromTicks(s_ClockSource(), kDateTimeUtc);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return FromTicks(kTicksAtUnixEpoch + static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100, kDateTimeUtc);
}

DateTime DateTime::GetNow()
{
    const int64_t utc = GetUtcNow().GetTicks();
    const time_t seconds = static_cast<time_t>((utc - kTicksAtUnixEpoch) / kTicksPerSecond);
    tm local;
    localtime_r(&seconds, &local);
    // Only the zone offset is added to the full tick count, so the fraction of a second dropped
    // for localtime_r is still in the result.
    return FromTicks(utc + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond, kDateTimeLocal);
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    // Local is kind 2, which sets the top bit and makes the stored word negative; the shifts and
    // masks therefore work on unsigned values.
    const uint64_t word = (static_cast<uint64_t>(ticks) & kTicksMask) | (static_cast<uint64_t>(kind & 3) << 62);
    return DateTime{static_cast<int64_t>(word)};
}

DateTime DateTime::FromDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind)
{
    // Days from 0001-01-01 by the civil-calendar count (March-based years).
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Rounds toward minus infinity: y = -1 gives era -1 and yearOfEra 399, where plain division
    // would give era 0 and a negative year.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    // For 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306, so dayOfEra is 135080 and
    // the day count below comes to 0.
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The count above starts at 0000-03-01, 719468 days before 1970-01-01.
    const int64_t daysFromUnixEpoch = era * 146097 + dayOfEra - 719468;
    const int64_t seconds = daysFromUnixEpoch * 86400 + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    return FromTicks(kTicksAtUnixEpoch + seconds * kTicksPerSecond, kind);
}

DateTime DateTime::ToUniversalTime() const
{
    if (GetKind() == kDateTimeUtc)
        return *this;
    // The wall-clock value read as the system zone's time: the zone's offset at that moment.
    const int64_t ticks = GetTicks();
    const int64_t wallSeconds = (ticks - kTicksAtUnixEpoch) / kTicksPerSecond;
    const time_t wall = static_cast<time_t>(wallSeconds);
    tm fields;
    gmtime_r(&wall, &fields);
    // gmtime_r leaves this at 0, which would make mktime read the fields as standard time; -1 lets
    // it decide whether daylight saving applies.
    fields.tm_isdst = -1;
    const time_t utcSeconds = mktime(&fields);
    // In a zone two hours ahead, wall time 12:00 comes back from mktime as 10:00 universal, so the
    // offset is 7200 seconds.
    const int64_t offsetSeconds = utcSeconds == static_cast<time_t>(-1) ? 0 : wallSeconds - static_cast<int64_t>(utcSeconds);
    return FromTicks(ticks - offsetSeconds * kTicksPerSecond, kDateTimeUtc);
}
}
