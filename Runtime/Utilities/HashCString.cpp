/*
 * Hashes a zero-terminated text, which must not be null.
 */
#include "Runtime/Utilities/HashCString.h"

uint32_t HashCStringFNV1a(const char* text)
{
    uint32_t h = 2166136261u;
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p)
    {
        // Byte 0x80 enters as 0xFFFFFF80, changing the upper bits too.
        h ^= static_cast<uint32_t>(static_cast<int32_t>(*p));
        h *= 16777619u;
    }
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
