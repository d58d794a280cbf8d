// One sample of every value a value array constant describes, split by type into six parts
// (bool, int, float, position, quaternion, scale), and the mask and weight records of the same
// shape. Each part is a count and an OffsetPtr to its elements, stored as the vector named
// "m_<Part>Values" whose size is "m_<Part>Count"; masks and weights built from a constant have
// an empty bool part.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Animation/Kinetra/XForm.h"

namespace Kinetra
{
template<class Bool, class Int, class Float, class Vector>
struct ValueArrayParts
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<Bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<Int> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<Float> m_FloatValues;
    // Positions use x, y, z; scales and quaternions all four components.
    uint32_t m_PositionCount = 0;
    OffsetPtr<Vector> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<Vector> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<Vector> m_ScaleValues;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
        TransferBlobArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
        TransferBlobArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
        TransferBlobArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
        TransferBlobArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
        TransferBlobArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
    }
};

struct ValueArray : ValueArrayParts<bool, int32_t, float, float4>
{
    static const char* GetTypeString() { return "ValueArray"; }
};

// One byte per value: set or not.
struct ValueArrayMask : ValueArrayParts<bool, bool, bool, bool>
{
    static const char* GetTypeString() { return "ValueArrayMask"; }
};

struct ValueArrayWeight : ValueArrayParts<float, float, float, float>
{
    static const char* GetTypeString() { return "ValueArrayWeight"; }
};

static_assert(sizeof(ValueArray) == 96 && sizeof(ValueArrayMask) == 96 && sizeof(ValueArrayWeight) == 96, "six counts and offsets");

// Bools 0, ints 0, floats 0, positions 0, quaternions (0, 0, 0, 1), scales (1, 1, 1, 1); null
// when the allocator gives no memory.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// All entries 0.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator);

// Over the int to scale parts, never the bool part.
void SetValueArrayMask(ValueArrayMask& mask, bool value);
void ClearValueArrayMask(ValueArrayMask& mask);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void ValueArrayMaskAnd(ValueArrayMask& destination, const ValueArrayMask& source);
void ValueArrayMaskInvert(ValueArrayMask& mask);
void SetValueArrayWeight(ValueArrayWeight& weights, float weight);

// Per part the first elements both have.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// The destination's elements whose mask entry is set; bools follow the mask's bool part.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// map holds, per destination entry, the source entry it takes (−1 none); entries of equal
// type are copied by their indices (bools for types bool and trigger).
void ValueArrayCopyMapped(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                          ValueArray& destination, const int32_t* map);
// map holds, per source entry, the destination entry it goes to.
void ValueArrayCopyMappedReverse(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                                 ValueArray& destination, const int32_t* map);
}
