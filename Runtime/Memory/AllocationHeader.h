// The block header of the C-heap allocators: one 64-bit word before the user pointer
// holding (size << 1) | padded. When the user pointer had to be moved forward to meet
// the alignment, the skipped bytes read 0xAA and the u32 just before the header holds
// their count.
#pragma once

#include <cstdint>
#include <cstring>

namespace AllocationHeader
{
constexpr uint64_t kHeaderSize = 8;
constexpr uint8_t kPaddingFill = 0xAA;

// Bytes to obtain from the system for a block of this size and alignment.
inline uint64_t GetRawSize(uint64_t size, int32_t alignment)
{
    return size + static_cast<uint64_t>(alignment) - 1 + kHeaderSize;
}

inline uint32_t ComputePadding(const void* raw, int32_t alignment)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(alignment) - 1) & (0 - reinterpret_cast<uintptr_t>(raw) - kHeaderSize));
}

inline uint64_t& HeaderWord(const void* user)
{
    return *reinterpret_cast<uint64_t*>(reinterpret_cast<uintptr_t>(user) - kHeaderSize);
}

inline uint32_t GetPadding(const void* user)
{
    const uint64_t header = HeaderWord(user);
    if ((header & 1) == 0)
        return 0;
    uint32_t padding;
    std::memcpy(&padding, reinterpret_cast<const char*>(user) - kHeaderSize - sizeof(uint32_t), sizeof(padding));
    return padding;
}

inline uint64_t GetSize(const void* user) { return HeaderWord(user) >> 1; }

inline void* GetRaw(const void* user)
{
    return reinterpret_cast<char*>(const_cast<void*>(user)) - kHeaderSize - GetPadding(user);
}

// Write for a block that needs no padding (no call); null with nothing written otherwise.
inline void* WriteIfUnpadded(void* raw, uint64_t size, int32_t alignment)
{
    if (ComputePadding(raw, alignment) != 0)
        return nullptr;
    char* user = static_cast<char*>(raw) + kHeaderSize;
    HeaderWord(user) = size << 1;
    return user;
}

// Writes the header (and padding) for a raw block; returns the user pointer.
inline void* Write(void* raw, uint64_t size, int32_t alignment)
{
    const uint32_t padding = ComputePadding(raw, alignment);
    char* user = static_cast<char*>(raw) + padding + kHeaderSize;
    if (padding > 0)
    {
        std::memset(raw, kPaddingFill, padding);
        std::memcpy(user - kHeaderSize - sizeof(uint32_t), &padding, sizeof(padding));
    }
    HeaderWord(user) = (size << 1) | (padding > 0 ? 1 : 0);
    return user;
}
}
