// Number formatting and parsing, byte-size texts.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/TempString.h"

core::string FormatInt(int32_t value);      // "%i"
core::string FormatUInt(uint32_t value);    // "%u"
core::string FormatUInt64(uint64_t value);  // "%llu"

// "Unknown" below 0, then "%lld B", "%01.1f KB", "%01.1f MB" or "%01.2f GB".
TempString FormatBytes(int64_t bytes);

// Decimal with the C library's rules.
long StringToLong(const char* text);
// Base-10 unsigned.
uint64_t StringToUInt64(const char* text);

// Optional sign, digits, optionally "." and more digits; no exponent. Accumulated in
// double precision and returned as float; consumed (when given) receives the number
// of characters read, including a "." that no digit follows.
float ParseFloat(const char* text, int32_t* consumed = nullptr);

inline uint32_t BitsToWords(uint32_t bits) { return (bits + 31) >> 5; }
