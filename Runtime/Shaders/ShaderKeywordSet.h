// A set of shader keywords: 256 bits, keyword index i is bit i mod 64 of word i / 64.
#pragma once

#include <cstdint>

// Plain value type without heap storage, so copies are independent. It holds bits only; the names
// belong to ShaderKeywordMap.
struct ShaderKeywordSet
{
    uint64_t words[4] = {0, 0, 0, 0};

    // Keyword 70 gives word 70 >> 6 = 1 and bit 70 & 63 = 6. The & 3 keeps the word inside the
    // array for an index out of range, which then wraps: 256 lands on bit 0 of word 0.
    void Enable(int32_t index) { words[(index >> 6) & 3] |= uint64_t(1) << (index & 63); }
    void Disable(int32_t index) { words[(index >> 6) & 3] &= ~(uint64_t(1) << (index & 63)); }
    bool IsEnabled(int32_t index) const { return (words[(index >> 6) & 3] >> (index & 63) & 1u) != 0; }
    void Reset() { words[0] = words[1] = words[2] = words[3] = 0; }
    bool IsEmpty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
    int32_t Count() const
    {
        return __builtin_popcountll(words[0]) + __builtin_popcountll(words[1]) + __builtin_popcountll(words[2]) +
               __builtin_popcountll(words[3]);
    }
    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other)
    {
        for (int32_t i = 0; i < 4; ++i)
            words[i] |= other.words[i];
        return *this;
    }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
               words[3] == other.words[3];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }
};
