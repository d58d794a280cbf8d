// The record that ties a controller's set of clips to one value layout: per clip an entry with
// the clip and the curve-to-value tables built for it, the controller's parameter map (per
// controller value the set's float value with its ID, −1 none), the layout's value constant and
// a value mask per layer. The tables are filled when the set's bindings are built.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ValueArray.h"

class AnimationClip;

namespace Kinetra
{
// The per-clip tables, one signed 16-bit curve index per value of the set's kind (−1: the clip
// does not animate it); an Euler order (0 to 5) per rotation value.
enum AnimationSetTable : int32_t
{
    kSetTablePositions = 0,
    kSetTableQuaternions,
    kSetTableEulers,
    kSetTableEulerOrders,
    kSetTableScales,
    kSetTableFloats,
    kSetTableInts,
    kSetTableCount,
};

// One clip of the set and how its curves feed the set's values.
struct alignas(8) AnimationSetClipEntry
{
    const AnimationClip* m_Clip = nullptr;
    // The curves a playable of this clip samples: past them only constants nothing reads.
    uint32_t m_SampledCurveCount = 0;
    // Elements of m_ObjectTable.
    uint32_t m_ObjectCount = 0;
    // Tables the entry owns, freed with the record.
    int16_t* m_Tables[kSetTableCount] = {};
    // The clip's object references (4-byte instance IDs) an integer curve's value indexes.
    const void* m_ObjectTable = nullptr;

    const int16_t* Table(AnimationSetTable table) const { return m_Tables[table]; }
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
    // Set to 4 by the bindings builder.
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
