// The engine's string hash: 32-bit FNV-1a over the bytes up to the terminator, each
// byte sign-extended before the XOR, followed by a five-step avalanche. (So it is not
// plain FNV-1a for bytes at or above 0x80, nor for any text after the avalanche.)
#pragma once

#include <cstdint>

uint32_t HashCStringFNV1a(const char* text);
