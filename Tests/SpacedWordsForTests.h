// The words of a test's input line, split at each single space as the parsers of the shell's
// input lines are handed them.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> SpacedWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return words;
}
