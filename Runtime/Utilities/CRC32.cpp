#include "Runtime/Utilities/CRC32.h"

#include <zlib.h>

uint32_t CRC32Update(uint32_t crc, const void* data, size_t length)
{
    // zlib keeps the register complemented between calls; ours is the raw register.
    uLong value = ~crc & 0xFFFFFFFFu;
    const Bytef* bytes = static_cast<const Bytef*>(data);
    while (length > 0)
    {
        const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        value = crc32(value, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return ~static_cast<uint32_t>(value);
}
