#include "Runtime/Animation/Kinetra/ValueArray.h"

#include <algorithm>

namespace Kinetra
{
namespace
{
struct PartCounts
{
    uint32_t boolCount = 0;
    uint32_t intCount = 0;
    uint32_t floatCount = 0;
    uint32_t positionCount = 0;
    uint32_t quaternionCount = 0;
    uint32_t scaleCount = 0;
};

PartCounts CountParts(const ValueArrayConstant& constant)
{
    PartCounts counts;
    const ValueConstant* entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count && entries != nullptr; ++i)
    {
        switch (entries[i].m_Type)
        {
            case kValueTypeBool:
            case kValueTypeTrigger: ++counts.boolCount; break;
            case kValueTypeInt: ++counts.intCount; break;
            case kValueTypeFloat: ++counts.floatCount; break;
            case kValueTypePosition: ++counts.positionCount; break;
            case kValueTypeQuaternion: ++counts.quaternionCount; break;
            case kValueTypeScale: ++counts.scaleCount; break;
            default: break;
        }
    }
    return counts;
}

template<class T>
bool AllocatePart(uint32_t& count, OffsetPtr<T>& values, uint32_t wanted, memory::Allocator& allocator)
{
    T* elements = NewBlobElements<T>(allocator, wanted);
    if (wanted != 0 && elements == nullptr)
        return false;
    count = wanted;
    values.Set(elements);
    return true;
}

template<class Parts>
void DestroyParts(Parts* parts, memory::Allocator& allocator)
{
    if (parts == nullptr)
        return;
    allocator.Deallocate(parts->m_BoolValues.Get());
    allocator.Deallocate(parts->m_IntValues.Get());
    allocator.Deallocate(parts->m_FloatValues.Get());
    allocator.Deallocate(parts->m_PositionValues.Get());
    allocator.Deallocate(parts->m_QuaternionValues.Get());
    allocator.Deallocate(parts->m_ScaleValues.Get());
    allocator.Deallocate(parts);
}

// The record with its parts sized from the constant, or null (nothing left allocated).
template<class Parts>
Parts* CreateParts(const ValueArrayConstant& constant, bool withBools, memory::Allocator& allocator)
{
    Parts* parts = NewBlobElements<Parts>(allocator, 1);
    if (parts == nullptr)
        return nullptr;
    const PartCounts counts = CountParts(constant);
    if (!AllocatePart(parts->m_BoolCount, parts->m_BoolValues, withBools ? counts.boolCount : 0, allocator) ||
        !AllocatePart(parts->m_IntCount, parts->m_IntValues, counts.intCount, allocator) ||
        !AllocatePart(parts->m_FloatCount, parts->m_FloatValues, counts.floatCount, allocator) ||
        !AllocatePart(parts->m_PositionCount, parts->m_PositionValues, counts.positionCount, allocator) ||
        !AllocatePart(parts->m_QuaternionCount, parts->m_QuaternionValues, counts.quaternionCount, allocator) ||
        !AllocatePart(parts->m_ScaleCount, parts->m_ScaleValues, counts.scaleCount, allocator))
    {
        DestroyParts(parts, allocator);
        return nullptr;
    }
    return parts;
}

template<class T, class F>
void ForPart(uint32_t count, const OffsetPtr<T>& values, F&& f)
{
    T* elements = values.Get();
    for (uint32_t i = 0; i < count; ++i)
        f(elements[i]);
}

// f(part count, part values) for the int to scale parts of a mask.
template<class F>
void ForEachMaskPart(ValueArrayMask& mask, F&& f)
{
    f(mask.m_IntCount, mask.m_IntValues);
    f(mask.m_FloatCount, mask.m_FloatValues);
    f(mask.m_PositionCount, mask.m_PositionValues);
    f(mask.m_QuaternionCount, mask.m_QuaternionValues);
    f(mask.m_ScaleCount, mask.m_ScaleValues);
}

template<class T>
void CopyPart(uint32_t sourceCount, const OffsetPtr<T>& source, uint32_t destinationCount, const OffsetPtr<T>& destination)
{
    const uint32_t count = std::min(sourceCount, destinationCount);
    std::copy(source.Get(), source.Get() + count, destination.Get());
}

template<class T>
void CopyPartMasked(uint32_t sourceCount, const OffsetPtr<T>& source, uint32_t destinationCount, const OffsetPtr<T>& destination, uint32_t maskCount,
                    const OffsetPtr<bool>& mask)
{
    const uint32_t count = std::min({sourceCount, destinationCount, maskCount});
    for (uint32_t i = 0; i < count; ++i)
        if (mask.Get()[i])
            destination.Get()[i] = source.Get()[i];
}

// Copies source entry s into destination entry d when both have the same type and their
// indices lie inside their parts.
void CopyEntry(const ValueConstant& s, const ValueArray& source, const ValueConstant& d, ValueArray& destination)
{
    if (s.m_Type != d.m_Type)
        return;
    const auto copy = [&](uint32_t sourceCount, const auto& from, uint32_t destinationCount, const auto& to) {
        if (s.m_Index < sourceCount && d.m_Index < destinationCount)
            to.Get()[d.m_Index] = from.Get()[s.m_Index];
    };
    switch (s.m_Type)
    {
        case kValueTypeBool:
        case kValueTypeTrigger: copy(source.m_BoolCount, source.m_BoolValues, destination.m_BoolCount, destination.m_BoolValues); break;
        case kValueTypeInt: copy(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues); break;
        case kValueTypeFloat: copy(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues); break;
        case kValueTypePosition:
            copy(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
            break;
        case kValueTypeQuaternion:
            copy(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues);
            break;
        case kValueTypeScale: copy(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues); break;
        default: break;
    }
}
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* values = CreateParts<ValueArray>(constant, true, allocator);
    if (values == nullptr)
        return nullptr;
    ForPart(values->m_QuaternionCount, values->m_QuaternionValues, [](float4& q) { q = float4(0.0f, 0.0f, 0.0f, 1.0f); });
    ForPart(values->m_ScaleCount, values->m_ScaleValues, [](float4& s) { s = float4(1.0f, 1.0f, 1.0f, 1.0f); });
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    DestroyParts(values, allocator);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    return CreateParts<ValueArrayMask>(constant, false, allocator);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    DestroyParts(mask, allocator);
}

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    return CreateParts<ValueArrayWeight>(constant, false, allocator);
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator)
{
    DestroyParts(weights, allocator);
}

void SetValueArrayMask(ValueArrayMask& mask, bool value)
{
    ForEachMaskPart(mask, [value](uint32_t count, OffsetPtr<bool>& part) { std::fill(part.Get(), part.Get() + count, value); });
}

void ClearValueArrayMask(ValueArrayMask& mask)
{
    SetValueArrayMask(mask, false);
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CopyPart(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues);
    CopyPart(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues);
    CopyPart(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
    CopyPart(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues);
    CopyPart(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues);
}

void ValueArrayMaskAnd(ValueArrayMask& destination, const ValueArrayMask& source)
{
    const auto both = [](uint32_t count, const OffsetPtr<bool>& into, uint32_t sourceCount, const OffsetPtr<bool>& from) {
        for (uint32_t i = 0; i < count; ++i)
            into.Get()[i] = into.Get()[i] && i < sourceCount && from.Get()[i];
    };
    both(destination.m_IntCount, destination.m_IntValues, source.m_IntCount, source.m_IntValues);
    both(destination.m_FloatCount, destination.m_FloatValues, source.m_FloatCount, source.m_FloatValues);
    both(destination.m_PositionCount, destination.m_PositionValues, source.m_PositionCount, source.m_PositionValues);
    both(destination.m_QuaternionCount, destination.m_QuaternionValues, source.m_QuaternionCount, source.m_QuaternionValues);
    both(destination.m_ScaleCount, destination.m_ScaleValues, source.m_ScaleCount, source.m_ScaleValues);
}

void ValueArrayMaskInvert(ValueArrayMask& mask)
{
    ForEachMaskPart(mask, [](uint32_t count, OffsetPtr<bool>& part) {
        for (uint32_t i = 0; i < count; ++i)
            part.Get()[i] = !part.Get()[i];
    });
}

void SetValueArrayWeight(ValueArrayWeight& weights, float weight)
{
    const auto set = [weight](uint32_t count, OffsetPtr<float>& part) { std::fill(part.Get(), part.Get() + count, weight); };
    set(weights.m_IntCount, weights.m_IntValues);
    set(weights.m_FloatCount, weights.m_FloatValues);
    set(weights.m_PositionCount, weights.m_PositionValues);
    set(weights.m_QuaternionCount, weights.m_QuaternionValues);
    set(weights.m_ScaleCount, weights.m_ScaleValues);
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyPart(source.m_BoolCount, source.m_BoolValues, destination.m_BoolCount, destination.m_BoolValues);
    CopyPart(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues);
    CopyPart(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues);
    CopyPart(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
    CopyPart(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues);
    CopyPart(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues);
}

void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyPartMasked(source.m_BoolCount, source.m_BoolValues, destination.m_BoolCount, destination.m_BoolValues, mask.m_BoolCount, mask.m_BoolValues);
    CopyPartMasked(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues, mask.m_IntCount, mask.m_IntValues);
    CopyPartMasked(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues, mask.m_FloatCount, mask.m_FloatValues);
    CopyPartMasked(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues, mask.m_PositionCount,
                   mask.m_PositionValues);
    CopyPartMasked(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues,
                   mask.m_QuaternionCount, mask.m_QuaternionValues);
    CopyPartMasked(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues, mask.m_ScaleCount, mask.m_ScaleValues);
}

void ValueArrayCopyMapped(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                          ValueArray& destination, const int32_t* map)
{
    const ValueConstant* sourceEntries = sourceConstant.m_ValueArray.Get();
    const ValueConstant* destinationEntries = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
        if (map[i] >= 0 && uint32_t(map[i]) < sourceConstant.m_Count)
            CopyEntry(sourceEntries[map[i]], source, destinationEntries[i], destination);
}

void ValueArrayCopyMappedReverse(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                                 ValueArray& destination, const int32_t* map)
{
    const ValueConstant* sourceEntries = sourceConstant.m_ValueArray.Get();
    const ValueConstant* destinationEntries = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
        if (map[i] >= 0 && uint32_t(map[i]) < destinationConstant.m_Count)
            CopyEntry(sourceEntries[i], source, destinationEntries[map[i]], destination);
}
}
