// The worker jobs of one canvas batching pass, in their order: fill instructions per record
// range, combine the ranges, sort by overlap depth and state, generate batches and sub-batches.
#pragma once

#include <cstdint>

struct CanvasInstructionSet;

struct CanvasBatchJob
{
    static void PrepareChunk(void* set, uint32_t range);
    static void CombineChunks(void* set);
    static void SortInstructions(void* set);
    static void GenerateBatches(void* set);
};

