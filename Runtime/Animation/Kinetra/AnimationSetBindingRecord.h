// The record that ties a controller's set of clips to one value layout: per clip an entry with
// the clip and the curve-to-value tables built for it, an index array, the layout's value
// constant and a value mask per layer. The tables are filled when the set's bindings are built.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace Kinetra
{
struct alignas(8) AnimationSetClipEntry
{
    const void* m_Clip = nullptr;
    uint32_t m_Flags = 0;
    // Tables the entry owns, freed with the record.
    void* m_Tables[7] = {};
    uint8_t m_Reserved[8] = {};
};

struct AnimationSetBindingRecord
{
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClipEntry* m_ClipEntries = nullptr;
    uint32_t m_IndexCount = 0;
    int32_t* m_Indices = nullptr;
    ValueArrayConstant* m_ValueConstant = nullptr;
    ValueArrayMask** m_LayerMasks = nullptr;
    int32_t m_GravityWeightIndex = -1;
    // Given its use by the bindings builder.
    int32_t m_SecondIndex = -1;
    bool m_HasRootMotion = false;
};

static_assert(sizeof(AnimationSetClipEntry) == 80, "a clip entry is 80 bytes");

// Zeroed clip entries, the indices −1, no value constant and no layer masks yet; null when the
// allocator hands back nothing.
AnimationSetBindingRecord* NewAnimationSetBindingRecord(uint32_t clipCount, uint32_t layerCount, uint32_t indexCount, memory::Allocator& allocator);
// The layer masks, each entry's tables, the arrays, the value constant and the record.
void FreeAnimationSetBindingRecord(AnimationSetBindingRecord* record, memory::Allocator& allocator);
}
