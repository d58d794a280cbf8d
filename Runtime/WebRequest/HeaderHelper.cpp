/*
 * Keeps headers in one map, m_Headers, and converts between that map and header text. SetHeader
 * runs the name, value and system-name checks in turn and hands what passes to Set. ParseHeaders
 * cuts a text into lines and calls Set directly, so parsed fields skip those checks. Get and
 * ToString read the same map, and its comparator decides both which names are one entry and the
 * order of the output.
 */
#include "Runtime/WebRequest/HeaderHelper.h"

#include <cstring>

namespace
{
const char* const kSystemHeaderNames[] = {
    "Accept-Charset", "Access-Control-Request-Headers", "Access-Control-Request-Method", "Connection", "Content-Length",
    "Date", "DNT", "Expect", "Host", "Keep-Alive", "Origin", "Referer", "TE", "Trailer", "Transfer-Encoding", "Upgrade",
    "User-Agent", "Via", "X-Vorna-Version"};

const char kNameSeparators[] = "()<>@,;:\\\"/[]?={}";

unsigned char FoldASCII(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}

// Folded bytes decide first, and length only when one name is a prefix of the other: "Accept"
// sorts before "accept-charset", while "ETag" and "etag" are equivalent and share one map entry.
bool HeaderNameLess::operator()(const core::string& a, const core::string& b) const
{
    const size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char x = FoldASCII(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldASCII(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool HeaderHelper::IsValidName(const core::string& name)
{
    if (name.empty())
        return false;
    // The range admits printable ASCII without the space. It is tested before strchr because
    // strchr would match a zero byte to the terminator of the separator list.
    for (char c : name)
        if (c < '!' || c > '~' || std::strchr(kNameSeparators, c) != nullptr)
            return false;
    return true;
}

bool HeaderHelper::IsValidValue(const core::string& value)
{
    bool quoted = false;
    for (size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '"')
        {
            quoted = !quoted;
            continue;
        }
        if (c == '\\')
        {
            if (!quoted)
                return false;
            // Steps over the escaped character, so the middle quote of "a\"b" does not end the
            // quoted part.
            ++i;
            continue;
        }
        if (c == '\r')
        {
            // Only a folded line: CR LF and then a space or a tab.
            if (i + 2 >= value.size() || value[i + 1] != '\n' || (value[i + 2] != ' ' && value[i + 2] != '\t'))
                return false;
            i += 2;
            continue;
        }
        if (!quoted && (c == '(' || c == ')'))
            return false;
        // As signed values, bytes from 0x80 up are negative, so they are refused here together
        // with the control characters, tab and a lone LF included.
        if (static_cast<signed char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    // A quote left open makes the whole value invalid.
    return !quoted;
}

bool HeaderHelper::IsSystemHeaderName(const core::string& name)
{
    for (const char* system : kSystemHeaderNames)
        if (name == system)
            return true;
    return false;
}

uint32_t HeaderHelper::SetHeader(const core::string& name, const core::string& value, bool replace)
{
    if (!IsValidName(name))
        return 32;
    if (!IsValidValue(value))
        return 33;
    if (IsSystemHeaderName(name))
        return 34;
    Set(name, value, replace);
    return 0;
}

void HeaderHelper::Set(const core::string& name, const core::string& value, bool replace)
{
    // A present entry keeps the spelling of its first insertion, since just the value changes.
    // Without replace, "a" and then "b" gives "a,b".
    auto found = m_Headers.find(name);
    if (found == m_Headers.end())
        m_Headers.emplace(name, value);
    else if (replace)
        found->second = value;
    else
        found->second += "," + value;
}

const core::string* HeaderHelper::Get(const core::string& name) const
{
    auto found = m_Headers.find(name);
    return found != m_Headers.end() ? &found->second : nullptr;
}

void HeaderHelper::ParseHeaders(const core::string& text)
{
    bool blank = true;
    for (char c : text)
        blank = blank && IsWhitespace(c);
    if (blank)
        return;
    const size_t size = text.size();
    size_t start = 0;
    while (start < size)
    {
        while (start < size && IsLineEnd(text[start]))
            ++start;
        size_t colon = start;
        while (colon < size && text[colon] != ':' && !IsLineEnd(text[colon]))
            ++colon;
        // The text ended before a colon or a line end, so the last fragment is dropped.
        if (colon >= size)
            return;
        if (IsLineEnd(text[colon]))
        {
            // A line without a colon is skipped.
            start = colon;
            continue;
        }
        const core::string name = text.substr(start, colon - start);
        size_t lineEnd = colon + 1;
        while (lineEnd < size && !IsLineEnd(text[lineEnd]))
            ++lineEnd;
        size_t valueStart = colon + 1;
        while (valueStart < lineEnd && (text[valueStart] == ' ' || text[valueStart] == '\t'))
            ++valueStart;
        if (valueStart >= lineEnd)
            Set(name, "", true);
        else
            Set(name, text.substr(valueStart, lineEnd - valueStart), false);
        // Left on the line end; the next round skips CR and LF in any number, which also passes
        // over empty lines.
        start = lineEnd;
    }
}

core::string HeaderHelper::ToString() const
{
    core::string text;
    for (const auto& [name, value] : m_Headers)
        text += name + ": " + value + "\r\n";
    return text;
}
