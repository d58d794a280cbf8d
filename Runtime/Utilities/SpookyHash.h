// SpookyHash V2, 128-bit form. The two 64-bit halves are seeds on input and the hash on
// output, so a record can be hashed field by field by calling Hash128 repeatedly on the
// same pair.
#pragma once

#include <cstddef>
#include <cstdint>

class SpookyHash
{
public:
    static void Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);
};
