// Request and response headers: an ordered map whose names compare without case for ASCII letters,
// with the validation rules scripts are held to and the parser of the shell's header text.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Utilities/EngineString.h"

struct HeaderNameLess
{
    bool operator()(const core::string& a, const core::string& b) const;
};

class HeaderHelper
{
public:
    using Map = std::map<core::string, core::string, HeaderNameLess>;

    // Validated: 32 for a bad name, 33 for a bad value, 34 for a system header name; else 0.
    uint32_t SetHeader(const core::string& name, const core::string& value, bool replace);
    // Unvalidated: an absent name is inserted; a present one is replaced, or joined with "," and the value.
    void Set(const core::string& name, const core::string& value, bool replace);
    // Null when absent.
    const core::string* Get(const core::string& name) const;
    // Fields of the shell's header text, line by line; repeated names join their values with ",".
    void ParseHeaders(const core::string& text);
    // "name: value\r\n" per entry in map order.
    core::string ToString() const;

    const Map& GetMap() const { return m_Headers; }
    size_t GetCount() const { return m_Headers.size(); }

    static bool IsValidName(const core::string& name);
    static bool IsValidValue(const core::string& value);
    // One of the nineteen names scripts may not set (compared exactly).
    static bool IsSystemHeaderName(const core::string& name);

private:
    Map m_Headers;
};
