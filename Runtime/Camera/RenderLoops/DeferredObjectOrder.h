// The order both deferred paths draw their opaque records in: sorting key, queue, a coarse
// distance bucket when front to back, lightmaps, static batch (larger first), material, mesh
// (larger first), nearer first; the light pre-pass breaks remaining ties by the larger draw-order
// index. Every order ends in the record's position before sorting, so the unstable sort gives one
// result only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"

struct RenderNode;
struct ReflectionProbe;

struct DeferredObjectKey
{
    uint32_t sortingKey;
    int32_t renderQueue;
    uint32_t distanceBucket;
    uint32_t lightmapIndices;
    int32_t staticBatchMesh;
    int32_t materialInstanceID;
    uint32_t batchKey;
    float sortDistance;
    uint32_t drawOrderIndex;
    uint32_t position;
};

// The bucket is 0 unless front to back; the draw order is 0 unless asked for.
DeferredObjectKey MakeDeferredObjectKey(const RenderSortRecord& record, const RenderNode& node, uint32_t position,
                                        bool frontToBack, bool drawOrderTieBreak);
bool DeferredObjectLess(const DeferredObjectKey& a, const DeferredObjectKey& b);
// Sorts the records in place.
void SortDeferredRecords(RenderSortRecord* records, size_t count, const RenderNode* nodes, bool frontToBack, bool drawOrderTieBreak);

// The order the deferred reflections blend probes in: lower importance first, of equal importance
// the larger box first, so small and important probes are drawn last. A missing probe ranks as
// importance 1 with an empty box.
bool CompareReflectionProbesForDeferred(const ReflectionProbe* a, const ReflectionProbe* b);
