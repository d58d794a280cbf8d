/*
 * Turns render records into sort keys and reorders the records by them, and ranks reflection
 * probes for blending. SortDeferredRecords builds one key per record, sorts the keys alone, then
 * gathers the records through the position each key carries. With the draw-order tie-break it
 * compares full keys field by field; without it the keys are packed into four 64-bit words that
 * give the same order. A change to the order in DeferredObjectLess therefore has to be repeated in
 * Pack, or the two branches will disagree.
 */
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbe.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Utilities/dynamic_array.h"

DeferredObjectKey MakeDeferredObjectKey(const RenderSortRecord& record, const RenderNode& node, uint32_t position,
                                        bool frontToBack, bool drawOrderTieBreak)
{
    uint32_t distanceBits = 0;
    // Copies the float's bits, since reading them through a cast pointer would break the aliasing
    // rules. The shift by 24 below keeps the sign and the upper seven exponent bits, so a bucket
    // spans a factor of four: -2.0 up to just short of -8.0 all give 0xC0, while -8.0 gives 0xC1.
    std::memcpy(&distanceBits, &record.sortDistance, sizeof(distanceBits));
    DeferredObjectKey key;
    key.sortingKey = node.sortKey;
    key.renderQueue = record.renderQueue;
    // The binary exponent groups: nearer objects (less negative keys) first.
    key.distanceBucket = frontToBack ? distanceBits >> 24 : 0u;
    // The realtime index fills the upper half and so decides before the baked one: realtime 1 with
    // baked 2 gives 0x00010002, which sorts after realtime 0 with baked 5.
    key.lightmapIndices = uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16;
    key.staticBatchMesh = node.staticBatchMesh;
    key.materialInstanceID = record.materialInstanceID;
    key.batchKey = record.batchKey;
    key.sortDistance = record.sortDistance;
    // A zero in both keys makes this step of the comparison a tie, which is what lets Pack leave
    // the field out.
    key.drawOrderIndex = drawOrderTieBreak ? node.drawOrderIndex : 0u;
    key.position = position;
    return key;
}

// Lexicographic: a later field counts only when the earlier ones are equal. std::sort needs a
// strict weak ordering here, which relies on sortDistance not being NaN.
bool DeferredObjectLess(const DeferredObjectKey& a, const DeferredObjectKey& b)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.renderQueue != b.renderQueue)
        return a.renderQueue < b.renderQueue;
    if (a.distanceBucket != b.distanceBucket)
        return a.distanceBucket < b.distanceBucket;
    if (a.lightmapIndices != b.lightmapIndices)
        return a.lightmapIndices < b.lightmapIndices;
    if (a.staticBatchMesh != b.staticBatchMesh)
        return a.staticBatchMesh > b.staticBatchMesh;
    if (a.materialInstanceID != b.materialInstanceID)
        return a.materialInstanceID < b.materialInstanceID;
    if (a.batchKey != b.batchKey)
        return a.batchKey > b.batchKey;
    // The greater value comes first; with negative keys, -2 goes before -5, so the nearer object
    // leads.
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    if (a.drawOrderIndex != b.drawOrderIndex)
        return a.drawOrderIndex > b.drawOrderIndex;
    // Positions are unique within one sort, so two different records do not compare equal.
    return a.position < b.position;
}

namespace deferredobjectorder
{
// The key's fields packed so that comparing the words in turn gives DeferredObjectLess: every
// field is mapped to an unsigned value ascending in the order wanted.
struct PackedKey
{
    // Each word holds two 32-bit fields, the one that decides first in the upper half.
    uint64_t words[4];
    uint32_t position;
};

// Flipping the sign bit moves signed order onto unsigned order: -1 becomes 0x7FFFFFFF, 0 becomes
// 0x80000000 and 1 becomes 0x80000001.
inline uint32_t Ascending(int32_t value) { return uint32_t(value) ^ 0x80000000u; }

inline uint32_t AscendingFloat(float value)
{
    // Without this the two zeros would map to neighbouring values and be ordered here, while
    // DeferredObjectLess takes them as a tie and goes on to the position.
    const float normalized = value + 0.0f; // -0 compares equal to 0
    uint32_t bits = 0;
    std::memcpy(&bits, &normalized, sizeof(bits));
    // Negative floats grow in bits as they fall in value, so they are inverted whole; the others
    // just get the top bit. -2 gives 0x3FFFFFFF, -1 gives 0x407FFFFF, 0 gives 0x80000000.
    return (bits & 0x80000000u) != 0 ? ~bits : bits ^ 0x80000000u;
}

// Valid for keys whose drawOrderIndex is 0, because that field is dropped. The complemented fields
// are those DeferredObjectLess compares with the greater first.
inline PackedKey Pack(const DeferredObjectKey& key)
{
    PackedKey packed;
    packed.words[0] = uint64_t(key.sortingKey) << 32 | uint64_t(Ascending(key.renderQueue));
    packed.words[1] = uint64_t(key.distanceBucket) << 32 | uint64_t(key.lightmapIndices);
    packed.words[2] = uint64_t(~Ascending(key.staticBatchMesh)) << 32 | uint64_t(Ascending(key.materialInstanceID));
    packed.words[3] = uint64_t(~key.batchKey) << 32 | uint64_t(~AscendingFloat(key.sortDistance));
    packed.position = key.position;
    return packed;
}

inline bool PackedLess(const PackedKey& a, const PackedKey& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.words[i] != b.words[i])
            return a.words[i] < b.words[i];
    return a.position < b.position;
}
} // namespace deferredobjectorder

// Each nodeIndex must be a valid index into nodes, and count must fit in 32 bits because positions
// are stored that way. A count of 0 leaves everything untouched.
void SortDeferredRecords(RenderSortRecord* records, size_t count, const RenderNode* nodes, bool frontToBack, bool drawOrderTieBreak)
{
    using namespace deferredobjectorder;
    // Every element is written before it is read.
    dynamic_array<RenderSortRecord> sorted(kMemTempAlloc);
    sorted.resize_uninitialized(count);
    if (drawOrderTieBreak)
    {
        dynamic_array<DeferredObjectKey> keys(kMemTempAlloc);
        keys.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i)
            keys[i] = MakeDeferredObjectKey(records[i], nodes[records[i].nodeIndex], uint32_t(i), frontToBack, true);
        // std::sort is an introspective sort; the position rule makes its result unique.
        std::sort(keys.begin(), keys.end(),
                  [](const DeferredObjectKey& a, const DeferredObjectKey& b) { return DeferredObjectLess(a, b); });
        // The gather needs its own array: writing into records directly would overwrite entries
        // that later positions still have to read.
        for (size_t i = 0; i < count; ++i)
            sorted[i] = records[keys[i].position];
    }
    else
    {
        // Without the draw order the key fits four words and the position: the same order,
        // compared in fewer steps. The keys are sorted alone and the records gathered after.
        dynamic_array<PackedKey> keys(kMemTempAlloc);
        keys.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i)
            keys[i] = Pack(MakeDeferredObjectKey(records[i], nodes[records[i].nodeIndex], uint32_t(i), frontToBack, false));
        std::sort(keys.begin(), keys.end(), [](const PackedKey& a, const PackedKey& b) { return PackedLess(a, b); });
        for (size_t i = 0; i < count; ++i)
            sorted[i] = records[keys[i].position];
    }
    std::copy(sorted.begin(), sorted.end(), records);
}

// Strict order for std::sort; two probes equal in importance and size give false both ways, and
// their relative order is then left to the sort.
bool CompareReflectionProbesForDeferred(const ReflectionProbe* a, const ReflectionProbe* b)
{
    const int16_t importanceA = a != nullptr ? int16_t(a->m_Importance) : int16_t(1);
    const int16_t importanceB = b != nullptr ? int16_t(b->m_Importance) : int16_t(1);
    if (importanceA != importanceB)
        return importanceA < importanceB;
    // The squared length ranks boxes just as the length would, without the square root.
    const float sizeA = a != nullptr ? SqrMagnitude(a->GetBoxExtents()) : 0.0f;
    const float sizeB = b != nullptr ? SqrMagnitude(b->GetBoxExtents()) : 0.0f;
    return sizeA > sizeB;
}
