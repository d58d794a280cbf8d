/*
 * Converts bytes to hex text and back through two digit readers: a lenient one for whole buffers,
 * and a strict one that reports a bad character to its caller.
 */
#include "Runtime/Utilities/HexString.h"

namespace
{
inline uint8_t HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 'a' + 10);
    // Other characters count as 0, so they cannot be told from a real '0'.
    return 0;
}
}

core::string BytesToHex(const void* data, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    core::string result(count * 2, '\0');
    for (size_t i = 0; i < count; ++i)
    {
        result[2 * i] = kDigits[bytes[i] >> 4];
        result[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return result;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void HexToBytes(const char* text, size_t count, void* out)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    // "1G" gives 1 * 16 + 16 = 0x20; "ZZ" gives 595, stored as 83.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
}
