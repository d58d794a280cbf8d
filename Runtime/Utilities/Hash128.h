// A 128-bit hash: 16 bytes, also read as four 32-bit words or two 64-bit halves.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Utilities/EngineString.h"

struct Hash128
{
    union
    {
        uint8_t u8[16];
        uint32_t u32[4];
        uint64_t u64[2];
    };

    Hash128() : u64 { 0, 0 } {}
    Hash128(uint64_t first, uint64_t second) : u64 { first, second } {}

    bool IsValid() const { return u64[0] != 0 || u64[1] != 0; }
    void Reset() { u64[0] = u64[1] = 0; }
    // Feeds the bytes into the hash (SpookyHash with the two halves as seeds).
    void Append(const void* data, size_t length);
    template<typename T>
    void AppendValue(const T& value) { Append(&value, sizeof(T)); }

    // The 16 bytes in memory order, "%02hhx" each (the scripting API's text form).
    core::string ToString() const;

    friend bool operator==(const Hash128& a, const Hash128& b) { return a.u64[0] == b.u64[0] && a.u64[1] == b.u64[1]; }
    friend bool operator!=(const Hash128& a, const Hash128& b) { return !(a == b); }
    friend bool operator<(const Hash128& a, const Hash128& b)
    {
        return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
    }
};
static_assert(sizeof(Hash128) == 16, "Hash128 is 16 bytes");

// Each 32-bit word in order as eight lowercase hex digits, most significant first.
core::string Hash128ToString(const Hash128& hash);
// The 16 bytes in memory order as "%02hhx" (differs from the above on little-endian).
core::string Hash128ToHexString(const Hash128& hash);
