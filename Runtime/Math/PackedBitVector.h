// Bit-packed vectors of quantised floats, unsigned integers and unit quaternions: the stored
// form of compressed rotation curves and compressed meshes. Values are packed least
// significant bit first, each byte filled from its lowest bit, with no gaps; the stream holds
// exactly ceil(items × bits / 8) zero-filled bytes. All three carry the type name
// "PackedBitVector". The unpack operations refuse (false, output untouched) a vector whose
// data is shorter than its items need or whose bit size exceeds 32, so a damaged file never
// makes them read past the stream.
#pragma once

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

// Floats quantised to m_BitSize bits over [m_Start, m_Start + m_Range].
class PackedFloatVector
{
public:
    explicit PackedFloatVector(MemoryLabel label = kMemDynamicArray) : m_Data(label) {}

    // chunkCount chunks of itemsPerChunk consecutive floats, chunkStride bytes apart. With
    // widen set and a positive range the bit size grows by ceil(log2(range)).
    void PackFloats(const float* data, int32_t itemsPerChunk, int32_t chunkStride, int32_t chunkCount, int32_t bitSize, bool widen);
    // From item firstItem on, chunkCount chunks (−1: all m_NumItems / itemsPerChunk).
    bool UnpackFloats(float* out, int32_t itemsPerChunk, int32_t chunkStride, int32_t firstItem = 0, int32_t chunkCount = -1) const;
    // The data holds every item's bits.
    bool IsComplete() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    dynamic_array<uint8_t> m_Data;
    uint8_t m_BitSize = 0;
};

// Unsigned integers of m_BitSize bits (the bits of the largest value).
class PackedIntVector
{
public:
    explicit PackedIntVector(MemoryLabel label = kMemDynamicArray) : m_Data(label) {}

    // For uint32_t and uint16_t values.
    template<class T>
    void PackInts(const T* data, int32_t count);
    template<class T>
    bool UnpackInts(T* out) const;
    bool IsComplete() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data;
    uint8_t m_BitSize = 0;
};

// Unit quaternions in 32 bits each: a 3-bit code (index of the largest component, 4 when it
// is negative), then the other three components in index order in 9, 10 and 10 bits (9 for
// the component after the largest).
class PackedQuatVector
{
public:
    explicit PackedQuatVector(MemoryLabel label = kMemDynamicArray) : m_Data(label) {}

    void PackQuats(const Quaternionf* data, int32_t count);
    // The largest component is the root of 1 − the others' squares, clamped at 0, so that a
    // damaged item decodes to a number.
    bool UnpackQuats(Quaternionf* out) const;
    bool IsComplete() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data;
};
