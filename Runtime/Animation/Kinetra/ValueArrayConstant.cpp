/*
 * Creates, copies, frees and searches value array shapes. A shape is two blocks from the caller's
 * allocator, a header and its entries, so it must be destroyed with the allocator that made it.
 */
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

#include <algorithm>

namespace Kinetra
{
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewBlobElements<ValueArrayConstant>(allocator, 1);
    if (constant == nullptr)
        return nullptr;
    ValueConstant* entries = NewBlobElements<ValueConstant>(allocator, count);
    // A null block is a failure only when entries were asked for; the header is then given back so
    // that it does not leak.
    if (count != 0 && entries == nullptr)
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    constant->m_Count = count;
    constant->m_ValueArray.Set(entries);
    return constant;
}

ValueArrayConstant* CopyValueArrayConstantPrefix(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator)
{
    count = std::min(count, source.m_Count);
    // The type passed here does not last, since the copy overwrites whole entries, index included.
    // Asking for 5 entries of a source with 3 yields 3.
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueTypeNone, count, allocator);
    if (constant != nullptr)
        std::copy(source.m_ValueArray.Get(), source.m_ValueArray.Get() + count, constant->m_ValueArray.Get());
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first because their address is read through the header.
    if (!constant->m_ValueArray.IsNull())
        allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

int32_t FindIndexInIDArray(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count && entries != nullptr; ++i)
        if (entries[i].m_ID == id)
            return int32_t(i);
    return -1;
}
}
