#include "Runtime/Utilities/Word.h"

#include <cstdint>
#include <cstring>

namespace
{
inline unsigned char LowerByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
}

int CompareStrings(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y)
    {
        ++x;
        ++y;
    }
    return static_cast<int>(*x) - static_cast<int>(*y);
}

int CompareStringsIgnoreCase(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && LowerByte(*x) == LowerByte(*y))
    {
        ++x;
        ++y;
    }
    return static_cast<int>(LowerByte(*x)) - static_cast<int>(LowerByte(*y));
}

char ToLowerAscii(char c) { return static_cast<char>(LowerByte(static_cast<unsigned char>(c))); }

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

core::string ToLowerAscii(core::string_view text)
{
    core::string result(text);
    // Eight bytes at a time: a byte's high bit marks it as A-Z (below 0x80, at least 'A' and not
    // above 'Z'), and the mark moved down to bit 5 adds the 32 that lowers it.
    char* bytes = result.data();
    const size_t size = result.size();
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        const uint64_t low7 = word & 0x7F7F7F7F7F7F7F7Full;
        const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // 0x80 - 'A' per byte
        const uint64_t aboveZ = low7 + 0x2525252525252525ull;    // 0x80 - 'Z' - 1 per byte
        const uint64_t upper = atLeastA & ~aboveZ & ~word & 0x8080808080808080ull;
        word |= upper >> 2;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < size; ++i)
        bytes[i] = static_cast<char>(LowerByte(static_cast<unsigned char>(bytes[i])));
    return result;
}

bool BeginsWith(core::string_view text, core::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    return textLength >= suffixLength && std::memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (textLength < suffixLength)
        return false;
    const char* tail = text + textLength - suffixLength;
    for (size_t i = 0; i < suffixLength; ++i)
    {
        if (ToLowerAscii(tail[i]) != ToLowerAscii(suffix[i]))
            return false;
    }
    return true;
}

core::string JoinWithSeparator(core::string_view first, core::string_view separator, core::string_view second)
{
    const bool both = !first.empty() && !second.empty();
    core::string result;
    result.reserve(first.size() + (both ? separator.size() : 0) + second.size());
    result += first;
    if (both)
        result += separator;
    result += second;
    return result;
}

core::string ConcatStrings(core::string_view a, core::string_view b)
{
    core::string result;
    result.reserve(a.size() + b.size());
    result += a;
    result += b;
    return result;
}

core::string ConcatStringAndCString(const core::string& a, const char* b)
{
    return ConcatStrings(a, b != nullptr ? core::string_view(b) : core::string_view());
}

core::string Trim(core::string_view text, core::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == core::string_view::npos)
        return core::string();
    const size_t last = text.find_last_not_of(characters);
    return core::string(text.substr(first, last - first + 1));
}

void SplitString(core::string_view text, char delimiter, std::vector<core::string>& out, int maxParts)
{
    if (maxParts == 1)
    {
        if (!text.empty())
            out.emplace_back(text);
        return;
    }
    int pieces = 0;
    size_t position = 0;
    while (position < text.size())
    {
        if (text[position] == delimiter)
        {
            ++position;
            continue;
        }
        size_t end = text.find(delimiter, position);
        if (end == core::string_view::npos)
            end = text.size();
        out.emplace_back(text.substr(position, end - position));
        ++pieces;
        if (maxParts >= 2 && pieces == maxParts - 1)
        {
            // The rest, from just after the delimiter that ended this piece.
            if (end + 1 < text.size())
                out.emplace_back(text.substr(end + 1));
            return;
        }
        position = end + 1;
    }
}

std::vector<core::string> SplitByChar(const char* text, size_t length, char delimiter)
{
    std::vector<core::string> result;
    SplitString(core::string_view(text, length), delimiter, result, 0);
    return result;
}
