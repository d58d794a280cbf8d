/*
 * Writes length-prefixed text to a bit stream and reads it back into a caller's buffer with a
 * terminator added.
 */
#include "Platform/RakNet/StringCompressor.h"

#include <cstring>

#include "Platform/RakNet/BitStream.h"

namespace RakNet
{
StringCompressor* StringCompressor::Instance()
{
    static StringCompressor instance;
    return &instance;
}

void StringCompressor::EncodeString(const char* text, int32_t maxChars, BitStream* stream, int32_t)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    // One byte is kept for the terminator: with maxChars 256, a 300-byte text is cut to 255.
    size_t limit = maxChars > 0 ? size_t(maxChars - 1) : 0;
    if (length > limit)
        length = limit;
    // Without this cap a length of 65536 would wrap to 0 in the 16-bit field.
    if (length > 0xFFFF)
        length = 0xFFFF;
    stream->Write(uint16_t(length));
    stream->WriteBytes(text, length);
}

bool StringCompressor::DecodeString(char* output, int32_t maxChars, BitStream* stream, int32_t)
{
    if (maxChars <= 0)
        return false;
    output[0] = 0;
    size_t start = stream->GetReadOffset();
    uint16_t length = 0;
    if (!stream->Read(length) || int32_t(length) > maxChars - 1 || stream->GetNumberOfUnreadBits() < size_t(length) * 8)
    {
        stream->SetReadOffset(start);
        return false;
    }
    stream->ReadBytes(output, length);
    output[length] = 0;
    return true;
}
}
