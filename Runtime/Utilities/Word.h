// Byte-wise string functions (no locale).
#pragma once

// Difference of the first differing bytes as unsigned values, 0 when equal.
int CompareStrings(const char* a, const char* b);
// The same after mapping A-Z to a-z.
int CompareStringsIgnoreCase(const char* a, const char* b);
