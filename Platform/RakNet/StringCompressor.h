// Text on a bit stream: a 16-bit length and the bytes. A text longer than maxChars - 1 bytes is cut;
// a decode whose length does not fit maxChars - 1 or the bits left fails and consumes nothing.
#pragma once

#include <cstdint>

namespace RakNet
{
class BitStream;

class StringCompressor
{
public:
    static StringCompressor* Instance();
    void EncodeString(const char* text, int32_t maxChars, BitStream* stream, int32_t language = 0);
    // Writes a zero-terminated text of at most maxChars bytes into output.
    bool DecodeString(char* output, int32_t maxChars, BitStream* stream, int32_t language = 0);
};
}
