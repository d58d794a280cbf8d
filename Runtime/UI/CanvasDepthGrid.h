// The overlap depths batching sorts canvas instructions by: instructions that overlap an
// earlier one they cannot share a draw with go one level higher; a non-flat instruction or a
// nested-canvas placeholder lifts every later one. The grid keeps each overlap test to the
// earlier instructions in the cells an instruction covers.
#pragma once

#include <cstdint>

#include "Runtime/UI/CanvasRenderInstruction.h"
#include "Runtime/Utilities/dynamic_array.h"

// True when `later` may share a draw with `earlier`.
bool CanCanvasInstructionsBatch(const CanvasRenderInstruction& earlier, const CanvasRenderInstruction& later);
// Same material, texture, Alpha8 flag and clipping (rectangle within 0.000001).
bool CanvasInstructionsShareState(const CanvasRenderInstruction& a, const CanvasRenderInstruction& b);

class CanvasDepthGrid
{
public:
    explicit CanvasDepthGrid(int32_t cellSize);

    // Depths for the instructions in order (depths[i] for instructions[i]).
    void ComputeDepths(const CanvasRenderInstruction* instructions, uint32_t count, int32_t* depths);

private:
    struct Entry
    {
        int32_t instruction;
        int32_t depth;
        int32_t next;
    };
    struct Cell
    {
        int64_t x;
        int64_t y;
        int32_t head;
        uint8_t used;
    };

    int32_t PlaceFlat(const CanvasRenderInstruction* instructions, int32_t index);
    Cell& FindOrAddCell(int64_t x, int64_t y);
    void Grow();
    void Clear();

    float m_CellSize;
    dynamic_array<Cell> m_Cells{kMemTempJobAlloc};
    dynamic_array<Entry> m_Entries{kMemTempJobAlloc};
    uint32_t m_UsedCells = 0;
};
