/*
 * Creates, counts and destroys the shared record around a kit render handle. A record starts with
 * no references, and the release that takes the count to zero tears down the handle, the bytes and
 * the record in that order.
 */
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"

#include <new>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Memory/Allocation.h"

SubstanceLinkedData* SubstanceLinkedData::Create()
{
    // Memory comes from the labelled allocator, so Release must pair it with an explicit
    // destructor call and VORNA_FREE, not delete.
    void* memory = AllocateWithLabelEx(sizeof(SubstanceLinkedData), 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                                       __FILE__, __LINE__);
    return memory != nullptr ? new (memory) SubstanceLinkedData() : nullptr;
}

void SubstanceLinkedData::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        system->ForgetHandle(this);
        if (handle != nullptr)
            system->ReleaseHandle(handle);
    }
    else if (handle != nullptr)
        SubstanceHandleRelease(handle);
    if (linkedBytes != nullptr && !ownedByPackage)
        VORNA_FREE(kMemSubstance, linkedBytes);
    this->~SubstanceLinkedData();
    VORNA_FREE(kMemSubstance, this);
}

void AssignSubstanceLinkedData(SubstanceLinkedData*& slot, SubstanceLinkedData* data)
{
    // Retaining first keeps the record alive when slot already holds data as its last reference.
    if (data != nullptr)
        data->Retain();
    if (slot != nullptr)
        slot->Release();
    slot = data;
}
