// Raw blocks the C-heap allocators (VornaDefaultAllocator, IphoneNewLabelAllocator) freed,
// kept by the freeing thread for its next request of the same size class instead of going
// back to the C library: the common allocation then takes neither a lock nor a C-library
// call. Blocks up to kMaxCachedSize are obtained rounded up to their class, so any block of a
// class serves any request of it; a thread keeps at most kDepth blocks per class and
// kMaxCachedBytes in all, and returns them when it exits (or calls FlushThisThread). Sanitizer
// builds keep nothing, so every freed block reaches the sanitizer's own heap at once.
#pragma once

#include <cstdint>

namespace HeapBlockCache
{
constexpr uint64_t kMaxCachedSize = 8192;
constexpr int32_t kClassCount = 37;
constexpr int32_t kDepth = 32;
constexpr uint64_t kMaxCachedBytes = 512 * 1024;

struct ThreadBlocks
{
    uint64_t bytes;
    int32_t counts[kClassCount];
    void* blocks[kClassCount][kDepth];
};

// The calling thread's blocks; null until it first keeps one and again once it has exited.
extern thread_local constinit ThreadBlocks* t_Blocks;

// Classes of 16 bytes up to 256, then four per doubling.
inline int32_t GetClass(uint64_t bytes)
{
    if (bytes <= 256)
        return static_cast<int32_t>((bytes + 15) >> 4);
    const int32_t exponent = 63 - __builtin_clzll(bytes - 1);
    return 13 + 4 * (exponent - 8) + static_cast<int32_t>((bytes - 1) >> (exponent - 2));
}

// The largest raw size of each class.
constexpr uint64_t GetClassSize(int32_t blockClass)
{
    if (blockClass <= 16)
        return uint64_t(blockClass) * 16;
    const int32_t exponent = 8 + (blockClass - 17) / 4;
    return (uint64_t(4) + uint64_t((blockClass - 17) % 4 + 1)) << (exponent - 2);
}

// The bytes to obtain from the C library for a raw block of the given size.
inline uint64_t GetObtainSize(uint64_t bytes)
{
    return bytes > kMaxCachedSize ? bytes : GetClassSize(GetClass(bytes));
}

// Makes the calling thread's table (the first block itself goes back to the C library).
bool KeepSlow();
void FlushThisThread();

// A kept block of the class of the raw size `bytes`, or null.
inline void* Take(uint64_t bytes)
{
#if defined(VORNA_SANITIZER_BUILD)
    (void)bytes;
    return nullptr;
#else
    ThreadBlocks* blocks = t_Blocks;
    if (blocks == nullptr || bytes > kMaxCachedSize)
        return nullptr;
    const int32_t blockClass = GetClass(bytes);
    int32_t& count = blocks->counts[blockClass];
    if (count == 0)
        return nullptr;
    void* raw = blocks->blocks[blockClass][--count];
    blocks->bytes -= GetClassSize(blockClass);
    return raw;
#endif
}

// Keep without the thread's first-block set-up, so that it calls nothing: false also when the
// thread has no table yet (Keep makes it).
inline bool KeepIfRoom(void* raw, uint64_t bytes)
{
#if defined(VORNA_SANITIZER_BUILD)
    (void)raw;
    (void)bytes;
    return false;
#else
    ThreadBlocks* blocks = t_Blocks;
    if (bytes > kMaxCachedSize || blocks == nullptr)
        return false;
    const int32_t blockClass = GetClass(bytes);
    const uint64_t size = GetClassSize(blockClass);
    int32_t& count = blocks->counts[blockClass];
    if (count == kDepth || blocks->bytes + size > kMaxCachedBytes)
        return false;
    blocks->blocks[blockClass][count++] = raw;
    blocks->bytes += size;
    return true;
#endif
}

// Keeps a raw block obtained for a raw size of at least `bytes`; false when the caller must
// return it to the C library.
inline bool Keep(void* raw, uint64_t bytes)
{
    if (KeepIfRoom(raw, bytes))
        return true;
#if defined(VORNA_SANITIZER_BUILD)
    return false;
#else
    return t_Blocks == nullptr && bytes <= kMaxCachedSize && KeepSlow();
#endif
}
}
