// The order of tables keyed by two texts (type and field names): by the texts, not their addresses.
#pragma once

#include <cstring>
#include <utility>

struct TextPairLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};
