/*
 * Packs floats, unsigned integers and unit quaternions into a stream of bits and unpacks them
 * again. Packing picks a bit size, sizes and zeroes the stream, then ORs each item in at a running
 * bit position. Unpacking first checks that the stream is long enough, then walks the same
 * positions, so both directions must agree on widths and order. The helpers in the namespace do
 * the bit access and rounding for all three vectors.
 */
#include "Runtime/Math/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PackedBits
{
constexpr int32_t kQuatBits = 32;

// Rounds up to whole bytes: 3 items of 10 bits are 30 bits and take (30 + 7) / 8 = 4 bytes. The
// 64-bit product cannot overflow for a 32-bit item count and an 8-bit size.
uint64_t ByteCount(uint64_t items, uint32_t bitSize)
{
    return (items * bitSize + 7) / 8;
}

// The item count, bit size and data are transferred as separate fields and may disagree, so every
// unpack asks this before reading. With a bit size of 0 an empty stream is enough.
bool HoldsItems(const dynamic_array<uint8_t>& data, uint64_t items, uint32_t bitSize)
{
    return bitSize <= 32 && data.size() >= ByteCount(items, bitSize);
}

// A 32-bit shift of a 32-bit value is undefined, hence the separate case for full width.
inline uint32_t Mask(uint32_t bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u;
}

// The callers checked that the stream of size bytes holds bit + bitSize bits. Away from the
// stream's end the item's bytes come in one little-endian load of eight (the bits past the item
// are masked off), near it byte by byte.
inline uint32_t Read(const uint8_t* data, uint64_t size, uint64_t bit, uint32_t bitSize)
{
    // Zero-width items have no bytes behind them, so the data is not touched.
    if (bitSize == 0)
        return 0;
    const uint64_t first = bit >> 3;
    const uint32_t shift = uint32_t(bit & 7);
    uint64_t value = 0;
    if (first + 8 <= size)
    {
        std::memcpy(&value, data + first, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        value = __builtin_bswap64(value);
#endif
    }
    else
    {
        // Counts just the bytes the item touches. Bit 20 with 10 bits starts in byte 2 at shift 4,
        // so 14 bits need 2 bytes. At most 7 + 32 = 39 bits are needed, which fits the 64-bit
        // value.
        const uint32_t bytes = (shift + bitSize + 7) / 8;
        for (uint32_t i = 0; i < bytes; ++i)
            value |= uint64_t(data[first + i]) << (8 * i);
    }
    return uint32_t(value >> shift) & Mask(bitSize);
}

// ORs the item into the stream without clearing what is there, so the target bits must still be
// zero and each item may be written once. Neighbours sharing a byte are kept.
void Write(uint8_t* data, uint64_t bit, uint32_t bitSize, uint32_t value)
{
    uint64_t bits = uint64_t(value & Mask(bitSize)) << (bit & 7);
    const uint32_t bytes = uint32_t(((bit & 7) + bitSize + 7) / 8);
    for (uint32_t i = 0; i < bytes; ++i)
        data[(bit >> 3) + i] |= uint8_t(bits >> (8 * i));
}

// Clearing before resizing makes every byte a newly added zero, including those left from an
// earlier pack; Write depends on that.
void Reset(dynamic_array<uint8_t>& data, uint64_t bytes)
{
    data.clear();
    data.resize(size_t(bytes), uint8_t(0));
}

// Position of the highest set bit, counted from 1: 0 gives 0, 5 gives 3, 256 gives 9.
uint32_t BitsOf(uint32_t value)
{
    uint32_t bits = 0;
    while (value != 0)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// Limits widened sizes; without widening, PackFloats accepts up to 32 bits.
constexpr int32_t kMaxWidenedBits = 20;

// truncate(scale × v + bias) in float, kept within [0, maximum].
uint32_t Quantise(uint32_t maximum, float v, float bias)
{
    const float q = float(maximum) * v + bias;
    // The negated test also sends NaN to 0.
    if (!(q > 0.0f))
        return 0;
    // At 32 bits float(maximum) rounds up to 4294967296, which a uint32_t cannot hold, so this
    // case must be caught before the cast.
    if (q >= 4294967296.0f)
        return maximum;
    // Above 24 bits float(maximum) can round up past maximum, so the result is limited again.
    return std::min(uint32_t(q), maximum);
}

// The 9-bit component is the one after the largest.
uint32_t QuatComponentBits(int32_t component, int32_t largest)
{
    return component == (largest + 1) % 4 ? 9u : 10u;
}
}

// Works in two passes over the same chunks: the first finds the minimum and maximum, which fix the
// start, range and bit size; the second writes each item as a step within that range.
void PackedFloatVector::PackFloats(const float* data, int32_t itemsPerChunk, int32_t chunkStride, int32_t chunkCount, int32_t bitSize,
                                   bool widen)
{
    float minimum = INFINITY;
    float maximum = -INFINITY;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(data);
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk)
    {
        const float* items = reinterpret_cast<const float*>(base + int64_t(chunk) * chunkStride);
        for (int32_t i = 0; i < itemsPerChunk; ++i)
        {
            // A NaN item fails both comparisons and leaves the bounds unchanged.
            minimum = std::min(minimum, items[i]);
            maximum = std::max(maximum, items[i]);
        }
    }
    m_Range = maximum - minimum;
    // Widening keeps the steps' size over a wider range, up to the bits whose steps a float
    // still tells apart: with more, the values read back quantise to other steps when packed
    // again, and a stored record would not survive a read and a write.
    if (widen && m_Range > 0.0f)
        bitSize = std::min(bitSize + int32_t(std::ceil(std::log2(m_Range))), PackedBits::kMaxWidenedBits);
    m_Start = minimum;
    m_NumItems = uint32_t(std::max(itemsPerChunk, 0) * std::max(chunkCount, 0));
    const uint32_t bits = minimum == maximum ? 0u : uint32_t(std::clamp(bitSize, 0, 32));
    m_BitSize = uint8_t(bits);
    PackedBits::Reset(m_Data, PackedBits::ByteCount(m_NumItems, bits));
    if (bits == 0)
    {
        // Without bits every item reads back as the start (a widened range far below the
        // precision asked for takes none): the record says so, and packs back the same.
        m_Range = 0.0f;
        return;
    }

    const float inverseRange = 1.0f / m_Range;
    const uint32_t top = PackedBits::Mask(bits);
    uint64_t bit = 0;
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk)
    {
        const float* items = reinterpret_cast<const float*>(base + int64_t(chunk) * chunkStride);
        for (int32_t i = 0; i < itemsPerChunk; ++i, bit += bits)
        {
            // Rounding in the subtraction or the product may step slightly outside 0 to 1, so the
            // value is clamped. The bias of 0.5 then rounds to the nearest step: with 10 bits, 0.5
            // becomes 511.5 + 0.5 = 512.
            const float v = std::clamp((items[i] - m_Start) * inverseRange, 0.0f, 1.0f);
            PackedBits::Write(m_Data.data(), bit, bits, PackedBits::Quantise(top, v, 0.5f));
        }
    }
}

bool PackedFloatVector::UnpackFloats(float* out, int32_t itemsPerChunk, int32_t chunkStride, int32_t firstItem, int32_t chunkCount) const
{
    if (itemsPerChunk <= 0 || firstItem < 0)
        return false;
    // Whole chunks are counted and a remainder is left out: 10 items in chunks of 3 give 3 chunks.
    if (chunkCount == -1)
        chunkCount = int32_t(m_NumItems / uint32_t(itemsPerChunk));
    // Computed in 64 bits so that large counts cannot wrap round and pass the check below, which
    // covers the full span before anything is written.
    const uint64_t lastItem = uint64_t(firstItem) + uint64_t(std::max(chunkCount, 0)) * uint64_t(itemsPerChunk);
    if (lastItem > m_NumItems || !PackedBits::HoldsItems(m_Data, lastItem, m_BitSize))
        return false;

    const uint32_t bits = m_BitSize;
    // With no bits the mask is 0 and must not be a divisor; each item then reads as 0 and yields
    // the start.
    const double scale = bits == 0 ? double(m_Range) : double(m_Range) / double(PackedBits::Mask(bits));
    uint8_t* base = reinterpret_cast<uint8_t*>(out);
    const uint8_t* data = m_Data.data();
    const uint64_t size = m_Data.size();
    const double start = double(m_Start);
    uint64_t bit = uint64_t(firstItem) * bits;
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk)
    {
        float* items = reinterpret_cast<float*>(base + int64_t(chunk) * chunkStride);
        for (int32_t i = 0; i < itemsPerChunk; ++i, bit += bits)
            items[i] = float(scale * double(PackedBits::Read(data, size, bit, bits)) + start);
    }
    return true;
}

bool PackedFloatVector::IsComplete() const
{
    return PackedBits::HoldsItems(m_Data, m_NumItems, m_BitSize);
}

// The largest value sets the width for all items: 3, 9, 4 need 4 bits each, 12 bits in total, so 2
// bytes. If all values are 0, the width is 0 and the stream stays empty, while the item count is
// still recorded.
template<class T>
void PackedIntVector::PackInts(const T* data, int32_t count)
{
    count = std::max(count, 0);
    uint32_t largest = 0;
    for (int32_t i = 0; i < count; ++i)
        largest = std::max(largest, uint32_t(data[i]));
    const uint32_t bits = PackedBits::BitsOf(largest);
    m_NumItems = uint32_t(count);
    m_BitSize = uint8_t(bits);
    PackedBits::Reset(m_Data, PackedBits::ByteCount(m_NumItems, bits));
    for (int32_t i = 0; i < count && bits > 0; ++i)
        PackedBits::Write(m_Data.data(), uint64_t(i) * bits, bits, uint32_t(data[i]));
}

template<class T>
bool PackedIntVector::UnpackInts(T* out) const
{
    if (!IsComplete())
        return false;
    const uint8_t* data = m_Data.data();
    const uint64_t size = m_Data.size();
    const uint32_t bits = m_BitSize;
    const uint32_t count = m_NumItems;
    for (uint32_t i = 0; i < count; ++i)
        out[i] = T(PackedBits::Read(data, size, uint64_t(i) * bits, bits));
    return true;
}

bool PackedIntVector::IsComplete() const
{
    return PackedBits::HoldsItems(m_Data, m_NumItems, m_BitSize);
}

// The template bodies are visible in this source file alone, so other sources can link just to the
// types instantiated here.
template void PackedIntVector::PackInts<uint32_t>(const uint32_t*, int32_t);
template void PackedIntVector::PackInts<uint16_t>(const uint16_t*, int32_t);
template bool PackedIntVector::UnpackInts<uint32_t>(uint32_t*) const;
template bool PackedIntVector::UnpackInts<uint16_t>(uint16_t*) const;

// Each item takes 3 + 9 + 10 + 10 = 32 bits. Components 0, 0, 0, 1 give code 3, then 255 in 9 bits
// and 511 twice in 10 bits.
void PackedQuatVector::PackQuats(const Quaternionf* data, int32_t count)
{
    count = std::max(count, 0);
    m_NumItems = uint32_t(count);
    PackedBits::Reset(m_Data, PackedBits::ByteCount(m_NumItems, PackedBits::kQuatBits));
    uint64_t bit = 0;
    for (int32_t n = 0; n < count; ++n)
    {
        const Quaternionf& q = data[n];
        int32_t largest = 0;
        // The strict comparison gives a tie to the lower index.
        for (int32_t k = 1; k < 4; ++k)
            if (std::fabs(q[k]) > std::fabs(q[largest]))
                largest = k;
        // The sign is stored because the square root taken on unpacking is never negative. Index 2
        // with a negative value gives code 6.
        const uint32_t code = uint32_t(largest) | (q[largest] < 0.0f ? 4u : 0u);
        PackedBits::Write(m_Data.data(), bit, 3, code);
        bit += 3;
        for (int32_t k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const uint32_t bits = PackedBits::QuatComponentBits(k, largest);
            const float v = std::clamp((q[k] + 1.0f) * 0.5f, 0.0f, 1.0f);
            // Without a bias the value is truncated: 0 maps to 0.5 × 1023 = 511.5, is stored as
            // 511 and reads back as about −0.001.
            PackedBits::Write(m_Data.data(), bit, bits, PackedBits::Quantise(PackedBits::Mask(bits), v, 0.0f));
            bit += bits;
        }
    }
}

bool PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    if (!IsComplete())
        return false;
    uint64_t bit = 0;
    for (uint32_t n = 0; n < m_NumItems; ++n)
    {
        const uint32_t code = PackedBits::Read(m_Data.data(), m_Data.size(), bit, 3);
        bit += 3;
        const int32_t largest = int32_t(code & 3);
        Quaternionf q;
        float sum = 0.0f;
        for (int32_t k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The width depends on the largest index, so the code must be read before the
            // components.
            const uint32_t bits = PackedBits::QuatComponentBits(k, largest);
            const uint32_t stored = PackedBits::Read(m_Data.data(), m_Data.size(), bit, bits);
            bit += bits;
            q[k] = float(double(stored) / (double(PackedBits::Mask(bits)) * 0.5) - 1.0);
            sum += q[k] * q[k];
        }
        q[largest] = std::sqrt(std::max(1.0f - sum, 0.0f));
        if ((code & 4) != 0)
            q[largest] = -q[largest];
        out[n] = q;
    }
    return true;
}

bool PackedQuatVector::IsComplete() const
{
    return PackedBits::HoldsItems(m_Data, m_NumItems, PackedBits::kQuatBits);
}
