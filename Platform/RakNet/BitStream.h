// A stream of bits: single bits fill each byte from its most significant bit; numbers wider than a
// byte travel in network byte order. WriteBits in its right-aligned mode takes a value's bytes in
// memory order and the low bits of the last partial byte, as the compressed forms built on it
// expect. Every read fails (false, nothing consumed) when fewer bits remain than it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace RakNet
{
class BitStream
{
public:
    BitStream() = default;
    // A copy of the bytes, read from the start.
    BitStream(const uint8_t* data, size_t byteCount);
    // The first bitCount bits of the bytes.
    BitStream(const uint8_t* data, size_t byteCount, size_t bitCount);

    void Reset();
    void ResetReadPointer() { m_ReadOffset = 0; }
    void ResetWritePointer() { m_BitsUsed = 0; m_Bytes.clear(); }

    size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(size_t bits) { m_ReadOffset = bits < m_BitsUsed ? bits : m_BitsUsed; }
    size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Bytes.data(); }

    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    void WriteBit(bool bit);
    bool ReadBit(bool& bit);
    void WriteBits(const void* input, size_t bitCount, bool rightAligned = true);
    bool ReadBits(void* output, size_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* input, size_t byteCount) { WriteBits(input, byteCount * 8, true); }
    bool ReadBytes(void* output, size_t byteCount) { return ReadBits(output, byteCount * 8, true); }
    // The unread bits of another stream, appended.
    void Write(const BitStream& other);
    void IgnoreBits(size_t bits);
    void IgnoreBytes(size_t bytes) { IgnoreBits(bytes * 8); }

    template<class T>
    void Write(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_same_v<T, bool>)
            WriteBit(value);
        else
        {
            uint8_t bytes[sizeof(T)];
            std::memcpy(bytes, &value, sizeof(T));
            ReverseToNetworkOrder(bytes, sizeof(T));
            WriteBits(bytes, sizeof(T) * 8, true);
        }
    }
    template<class T>
    bool Read(T& value)
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_same_v<T, bool>)
            return ReadBit(value);
        else
        {
            uint8_t bytes[sizeof(T)];
            if (!ReadBits(bytes, sizeof(T) * 8, true))
                return false;
            ReverseToNetworkOrder(bytes, sizeof(T));
            std::memcpy(&value, bytes, sizeof(T));
            return true;
        }
    }

private:
    static void ReverseToNetworkOrder(uint8_t* bytes, size_t count);

    std::vector<uint8_t> m_Bytes;
    size_t m_BitsUsed = 0;
    size_t m_ReadOffset = 0;
};
}
