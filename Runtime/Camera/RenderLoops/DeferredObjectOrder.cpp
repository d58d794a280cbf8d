#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/ReflectionProbe.h"
#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Utilities/dynamic_array.h"

DeferredObjectKey MakeDeferredObjectKey(const RenderSortRecord& record, const RenderNode& node, uint32_t position,
                                        bool frontToBack, bool drawOrderTieBreak)
{
    uint32_t distanceBits = 0;
    std::memcpy(&distanceBits, &record.sortDistance, sizeof(distanceBits));
    DeferredObjectKey key;
    key.sortingKey = node.sortKey;
    key.renderQueue = record.renderQueue;
    // The binary exponent groups: nearer objects (less negative keys) first.
    key.distanceBucket = frontToBack ? distanceBits >> 24 : 0u;
    key.lightmapIndices = uint32_t(node.lightmapIndex) | uint32_t(node.realtimeLightmapIndex) << 16;
    key.staticBatchMesh = node.staticBatchMesh;
    key.materialInstanceID = record.materialInstanceID;
    key.batchKey = record.batchKey;
    key.sortDistance = record.sortDistance;
    key.drawOrderIndex = drawOrderTieBreak ? node.drawOrderIndex : 0u;
    key.position = position;
    return key;
}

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
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    if (a.drawOrderIndex != b.drawOrderIndex)
        return a.drawOrderIndex > b.drawOrderIndex;
    return a.position < b.position;
}

void SortDeferredRecords(RenderSortRecord* records, size_t count, const RenderNode* nodes, bool frontToBack, bool drawOrderTieBreak)
{
    struct Entry
    {
        DeferredObjectKey key;
        RenderSortRecord record;
    };
    dynamic_array<Entry> entries(count, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
        entries[i] = Entry{MakeDeferredObjectKey(records[i], nodes[records[i].nodeIndex], uint32_t(i), frontToBack, drawOrderTieBreak),
                           records[i]};
    // std::sort is an introspective sort; the position rule makes its result unique.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return DeferredObjectLess(a.key, b.key); });
    for (size_t i = 0; i < count; ++i)
        records[i] = entries[i].record;
}

bool CompareReflectionProbesForDeferred(const ReflectionProbe* a, const ReflectionProbe* b)
{
    const int16_t importanceA = a != nullptr ? int16_t(a->m_Importance) : int16_t(1);
    const int16_t importanceB = b != nullptr ? int16_t(b->m_Importance) : int16_t(1);
    if (importanceA != importanceB)
        return importanceA < importanceB;
    const float sizeA = a != nullptr ? SqrMagnitude(a->GetBoxExtents()) : 0.0f;
    const float sizeB = b != nullptr ? SqrMagnitude(b->GetBoxExtents()) : 0.0f;
    return sizeA > sizeB;
}
