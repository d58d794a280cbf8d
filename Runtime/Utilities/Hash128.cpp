/*
 * Chains data into a 128-bit hash and prints it by word or by byte.
 */
#include "Runtime/Utilities/Hash128.h"

#include <cstdio>

#include "Runtime/Utilities/SpookyHash.h"

void Hash128::Append(const void* data, size_t length)
{
    // The current halves go in as seeds and come out as the result, so the order of Append calls
    // matters.
    SpookyHash::Hash128(data, length, &u64[0], &u64[1]);
}

core::string Hash128::ToString() const { return Hash128ToHexString(*this); }

core::string Hash128ToString(const Hash128& hash)
{
    char buffer[33];
    std::snprintf(buffer, sizeof(buffer), "%08x%08x%08x%08x", hash.u32[0], hash.u32[1], hash.u32[2], hash.u32[3]);
    return core::string(buffer, 32);
}

core::string Hash128ToHexString(const Hash128& hash)
{
    char buffer[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(buffer + 2 * i, 3, "%02hhx", hash.u8[i]);
    return core::string(buffer, 32);
}
