#include "Runtime/Utilities/MurmurHash.h"


namespace
{
constexpr uint32_t kM32 = 0x5bd1e995u;
constexpr int kR32 = 24;
constexpr uint64_t kM64 = 0xc6a4a7935bd1e995ull;
constexpr int kR64 = 47;

inline void Mix32(uint32_t& h, uint32_t k)
{
    k *= kM32;
    k ^= k >> kR32;
    k *= kM32;
    h *= kM32;
    h ^= k;
}

// Little-endian word reads that do not care about alignment.
inline uint32_t Read32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint64_t Read64(const unsigned char* p)
{
    return uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32;
}
}

uint32_t MurmurHash2A(const void* data, int32_t length, uint32_t seed)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const uint32_t total = static_cast<uint32_t>(length);
    int32_t remaining = length;
    uint32_t h = seed;
    while (remaining >= 4)
    {
        Mix32(h, Read32(p));
        p += 4;
        remaining -= 4;
    }
    uint32_t tail = 0;
    switch (remaining)
    {
        case 3: tail ^= uint32_t(p[2]) << 16; [[fallthrough]];
        case 2: tail ^= uint32_t(p[1]) << 8; [[fallthrough]];
        case 1: tail ^= uint32_t(p[0]); break;
        default: break;
    }
    Mix32(h, tail);
    Mix32(h, total);
    h ^= h >> 13;
    h *= kM32;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (uint64_t(length) * kM64);
    const unsigned char* end = p + (length / 8) * 8;
    for (; p != end; p += 8)
    {
        uint64_t k = Read64(p);
        k *= kM64;
        k ^= k >> kR64;
        k *= kM64;
        h ^= k;
        h *= kM64;
    }
    switch (length & 7)
    {
        case 7: h ^= uint64_t(p[6]) << 48; [[fallthrough]];
        case 6: h ^= uint64_t(p[5]) << 40; [[fallthrough]];
        case 5: h ^= uint64_t(p[4]) << 32; [[fallthrough]];
        case 4: h ^= uint64_t(p[3]) << 24; [[fallthrough]];
        case 3: h ^= uint64_t(p[2]) << 16; [[fallthrough]];
        case 2: h ^= uint64_t(p[1]) << 8; [[fallthrough]];
        case 1:
            h ^= uint64_t(p[0]);
            h *= kM64;
            break;
        default: break;
    }
    h ^= h >> kR64;
    h *= kM64;
    h ^= h >> kR64;
    return h;
}
