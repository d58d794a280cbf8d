// Byte buffers as lowercase hex text and back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// 2 x count lowercase characters, high nibble first.
core::string BytesToHex(const void* data, size_t count);
// count bytes from 2 x count characters, high nibble first. Characters are not checked:
// 0-9 map to 0-9, A-Z and a-z to 10-35 (values above 15 spill into the byte, modulo 256).
void HexToBytes(const char* text, size_t count, void* out);
// The value of one hex digit (either case), -1 for any other character.
int HexDigitValue(char c);
