/*
 * Packs bits into a growing byte array and reads them back through a separate offset, so writing
 * doesn't disturb the read position. WriteBits and Write append through WriteBit, and ReadBits
 * takes its bits through ReadBit, which fixes one order for both: the first bit of a byte is 0x80.
 * Reads stop at the count of used bits, not at the end of the last byte.
 */
#include "Platform/RakNet/BitStream.h"

#include <algorithm>
#include <bit>

namespace RakNet
{
BitStream::BitStream(const uint8_t* data, size_t byteCount)
    : m_Bytes(data, data + byteCount)
    , m_BitsUsed(byteCount * 8)
{
}

BitStream::BitStream(const uint8_t* data, size_t byteCount, size_t bitCount)
    : m_Bytes(data, data + byteCount)
    , m_BitsUsed(std::min(bitCount, byteCount * 8))
{
}

void BitStream::Reset()
{
    m_Bytes.clear();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

void BitStream::WriteBit(bool bit)
{
    // The new byte must start at zero, because set bits are OR'd in and clear bits write nothing.
    if (m_BitsUsed % 8 == 0)
        m_Bytes.push_back(0);
    if (bit)
        m_Bytes[m_BitsUsed / 8] |= uint8_t(0x80 >> (m_BitsUsed % 8));
    ++m_BitsUsed;
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadOffset >= m_BitsUsed)
        return false;
    bit = (m_Bytes[m_ReadOffset / 8] & (0x80 >> (m_ReadOffset % 8))) != 0;
    ++m_ReadOffset;
    return true;
}

void BitStream::WriteBits(const void* input, size_t bitCount, bool rightAligned)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    for (size_t i = 0; i < bitCount; i += 8)
    {
        // Twelve bits take 8 from the first byte and 4 from the second: right-aligned, a second
        // byte of 0x0C gives 1100.
        size_t count = std::min<size_t>(8, bitCount - i);
        uint8_t value = bytes[i / 8];
        // A partial last byte gives its low bits (right-aligned) or its high bits.
        int shift = rightAligned ? int(count) - 1 : 7;
        for (size_t b = 0; b < count; ++b)
            WriteBit(((value >> (shift - int(b))) & 1) != 0);
    }
}

bool BitStream::ReadBits(void* output, size_t bitCount, bool rightAligned)
{
    // Checking the total first leaves output and offset untouched on failure.
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(output);
    for (size_t i = 0; i < bitCount; i += 8)
    {
        size_t count = std::min<size_t>(8, bitCount - i);
        uint8_t value = 0;
        for (size_t b = 0; b < count; ++b)
        {
            bool bit = false;
            ReadBit(bit);
            value = uint8_t((value << 1) | (bit ? 1 : 0));
        }
        if (!rightAligned)
            value = uint8_t(value << (8 - count));
        bytes[i / 8] = value;
    }
    return true;
}

void BitStream::Write(const BitStream& other)
{
    // Reads the other stream's bytes directly, so its read offset stays put.
    for (size_t bit = other.m_ReadOffset; bit < other.m_BitsUsed; ++bit)
        WriteBit((other.m_Bytes[bit / 8] & (0x80 >> (bit % 8))) != 0);
}

void BitStream::IgnoreBits(size_t bits)
{
    m_ReadOffset = std::min(m_BitsUsed, m_ReadOffset + bits);
}

void BitStream::ReverseToNetworkOrder(uint8_t* bytes, size_t count)
{
    if constexpr (std::endian::native == std::endian::little)
        std::reverse(bytes, bytes + count);
}
}
