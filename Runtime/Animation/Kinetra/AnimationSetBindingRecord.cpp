/*
 * Allocates and releases the record that holds a clip set's entries, index map and layer masks.
 * Creation sets the counts along with the arrays, and release relies on those counts to find what
 * the entries and masks own. Both must be given the same allocator.
 */
#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"

#include "Runtime/Animation/Kinetra/BlobTransfer.h"

namespace Kinetra
{
namespace
{
// The order the entry's tables are released in, by slot.
const int32_t kTableFreeOrder[7] = {5, 6, 0, 1, 4, 2, 3};
}

AnimationSetBindingRecord* NewAnimationSetBindingRecord(uint32_t clipCount, uint32_t layerCount, uint32_t indexCount, memory::Allocator& allocator)
{
    AnimationSetBindingRecord* record = NewBlobElements<AnimationSetBindingRecord>(allocator, 1);
    if (record == nullptr)
        return nullptr;
    record->m_LayerCount = layerCount;
    record->m_ClipCount = clipCount;
    record->m_ClipEntries = NewBlobElements<AnimationSetClipEntry>(allocator, clipCount);
    record->m_IndexCount = indexCount;
    record->m_Indices = NewBlobElements<int32_t>(allocator, indexCount);
    if (record->m_Indices != nullptr)
        for (uint32_t i = 0; i < indexCount; ++i)
            record->m_Indices[i] = -1;
    record->m_LayerMasks = NewBlobElements<ValueArrayMask*>(allocator, layerCount);
    // A null array counts as a failure only when elements were asked for, so a set without clips,
    // layers or indices is valid.
    if ((clipCount > 0 && record->m_ClipEntries == nullptr) || (indexCount > 0 && record->m_Indices == nullptr) ||
        (layerCount > 0 && record->m_LayerMasks == nullptr))
    {
        // A half-built record can be released this way because the loops there check each array
        // for null first.
        FreeAnimationSetBindingRecord(record, allocator);
        return nullptr;
    }
    return record;
}

void FreeAnimationSetBindingRecord(AnimationSetBindingRecord* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    for (uint32_t layer = 0; record->m_LayerMasks != nullptr && layer < record->m_LayerCount; ++layer)
        DestroyValueArrayMask(record->m_LayerMasks[layer], allocator);
    // What the elements own goes before the arrays that point to it. The clip and the object table
    // of an entry are not freed here, as the record only refers to them.
    for (uint32_t clip = 0; record->m_ClipEntries != nullptr && clip < record->m_ClipCount; ++clip)
        for (int32_t slot : kTableFreeOrder)
            allocator.Deallocate(record->m_ClipEntries[clip].m_Tables[slot]);
    allocator.Deallocate(record->m_ClipEntries);
    allocator.Deallocate(record->m_Indices);
    allocator.Deallocate(record->m_LayerMasks);
    DestroyValueArrayConstant(record->m_ValueConstant, allocator);
    allocator.Deallocate(record);
}
}
