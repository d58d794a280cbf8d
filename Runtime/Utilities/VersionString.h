// A parsed version text such as "2.1.3b7": major, minor, patch, release type (0 a,
// 1 b, 2 f, 3 p, 4 x) and release number.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

struct VersionString
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    int32_t releaseType = 0;
    int32_t releaseNumber = 0;

    VersionString() = default;
    explicit VersionString(const char* text) { Parse(text); }

    // Fields start at 0; on a malformed text logs the error, stops and keeps the fields
    // read so far. Returns whether the whole form was read.
    bool Parse(const char* text);
    // True when a is less than b, comparing the five fields in order.
    static bool Compare(const VersionString& a, const VersionString& b);

    core::string ToString() const;
    bool operator==(const VersionString& other) const;
    bool operator<(const VersionString& other) const { return Compare(*this, other); }
};

// The engine's own version text and its parsed form.
const char* GetEngineVersionText();
const VersionString& GetEngineVersion();
