#include "Runtime/Utilities/NumberFormat.h"

#include <cstdio>
#include <cstdlib>

namespace
{
template<typename T>
core::string FormatWith(const char* format, T value)
{
    char buffer[256];
    std::snprintf(buffer, 255, format, value);
    return core::string(buffer);
}
}

core::string FormatInt(int32_t value) { return FormatWith("%i", value); }
core::string FormatUInt(uint32_t value) { return FormatWith("%u", value); }
core::string FormatUInt64(uint64_t value) { return FormatWith("%llu", static_cast<unsigned long long>(value)); }

TempString FormatBytes(int64_t bytes)
{
    if (bytes < 0)
        return TempString("Unknown");
    if (bytes < 512)
        return FormatToString("%lld B", static_cast<long long>(bytes));
    if (bytes < 524288)
        return FormatToString("%01.1f KB", static_cast<double>(bytes) / 1024.0);
    if (bytes <= 536870911)
        return FormatToString("%01.1f MB", static_cast<double>(bytes / 1024) / 1024.0);
    return FormatToString("%01.2f GB", static_cast<double>(bytes / 1048576) / 1024.0);
}

long StringToLong(const char* text)
{
    if (text == nullptr)
        return 0;
    return std::strtol(text, nullptr, 10);
}

uint64_t StringToUInt64(const char* text)
{
    if (text == nullptr)
        return 0;
    return std::strtoull(text, nullptr, 10);
}

float ParseFloat(const char* text, int32_t* consumed)
{
    if (text == nullptr)
        text = "";
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + static_cast<double>(*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += static_cast<double>(*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int32_t>(p - text);
    return static_cast<float>(negative ? -value : value);
}
