// System.DateTime: a value of 100-nanosecond ticks since 0001-01-01.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
struct DateTime
{
    int64_t m_Ticks;

    static DateTime GetUtcNow();
    // Local time (the system's time zone).
    static DateTime GetNow();
    int64_t GetTicks() const { return m_Ticks; }
    bool operator==(const DateTime& other) const { return m_Ticks == other.m_Ticks; }
};
}

VORNA_DECLARE_VALUE_TYPE(System::DateTime)
