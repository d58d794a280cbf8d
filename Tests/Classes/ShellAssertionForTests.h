// The whole record the shell's assertion handler logs: "Assertion failed in <file> line <n>: <text>".
#pragma once

#include <cctype>
#include <string>

inline bool IsShellAssertionRecord(const std::string& message, const std::string& file, const std::string& text)
{
    const std::string head = "Assertion failed in " + file + " line ";
    if (message.compare(0, head.size(), head) != 0)
        return false;
    size_t at = head.size();
    const size_t digits = at;
    while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at])))
        ++at;
    return at > digits && message.compare(at, std::string::npos, ": " + text) == 0;
}
