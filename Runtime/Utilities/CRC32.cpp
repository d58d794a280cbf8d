#include "Runtime/Utilities/CRC32.h"

#include <array>
#include <cstring>

#include <zlib.h>

namespace
{
// Below this many bytes zlib walks one byte at a time; eight table lookups per eight bytes
// give the same register several times faster.
constexpr size_t kSlicedBelow = 256;

using SliceTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr SliceTables MakeSliceTables()
{
    SliceTables tables{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value >> 1) ^ ((value & 1u) != 0 ? 0xEDB88320u : 0u);
        tables[0][i] = value;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t t = 1; t < 8; ++t)
            tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFFu];
    return tables;
}

constexpr SliceTables kSliceTables = MakeSliceTables();

// The reflected register over the bytes, eight at a time (read little-endian), then the rest.
uint32_t UpdateSliced(uint32_t crc, const uint8_t* bytes, size_t length)
{
    const SliceTables& t = kSliceTables;
    for (; length >= 8; bytes += 8, length -= 8)
    {
        uint32_t low, high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 4);
        low ^= crc;
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^ t[3][high & 0xFFu] ^
              t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; length > 0; ++bytes, --length)
        crc = (crc >> 8) ^ t[0][(crc ^ *bytes) & 0xFFu];
    return crc;
}
} // namespace

uint32_t CRC32Update(uint32_t crc, const void* data, size_t length)
{
    const Bytef* bytes = static_cast<const Bytef*>(data);
    if (length < kSlicedBelow)
        return UpdateSliced(crc, bytes, length);
    // zlib keeps the register complemented between calls; ours is the raw register.
    uLong value = ~crc & 0xFFFFFFFFu;
    while (length > 0)
    {
        const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        value = crc32(value, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return ~static_cast<uint32_t>(value);
}
