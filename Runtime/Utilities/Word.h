// Byte-wise string functions (no locale).
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

// Difference of the first differing bytes as unsigned values, 0 when equal.
int CompareStrings(const char* a, const char* b);
// The same after mapping A-Z to a-z.
int CompareStringsIgnoreCase(const char* a, const char* b);

bool BeginsWith(core::string_view text, core::string_view prefix);
bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
inline bool EndsWith(core::string_view text, core::string_view suffix)
{
    return EndsWith(text.data(), text.size(), suffix.data(), suffix.size());
}
// ASCII letters folded.
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);

char ToLowerAscii(char c);
char ToUpperAscii(char c);
core::string ToLowerAscii(core::string_view text);

// first, then the separator only when both texts are non-empty, then second.
core::string JoinWithSeparator(core::string_view first, core::string_view separator, core::string_view second);
core::string ConcatStrings(core::string_view a, core::string_view b);
core::string ConcatStringAndCString(const core::string& a, const char* b);

// The text without leading and trailing characters from the set; empty when every
// character is in it.
core::string Trim(core::string_view text, core::string_view characters = " \t\r\n");

// Appends the non-empty pieces between delimiters. With maxParts of 2 or more, after
// maxParts - 1 pieces the rest of the text (from just after the delimiter that ended
// the last piece) is appended as the last piece; maxParts 1 appends the whole text if
// non-empty; 0 means no limit.
void SplitString(core::string_view text, char delimiter, std::vector<core::string>& out, int maxParts = 0);
// The non-empty pieces.
std::vector<core::string> SplitByChar(const char* text, size_t length, char delimiter);
