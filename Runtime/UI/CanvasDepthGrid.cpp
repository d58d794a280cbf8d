/*
 * Gives each canvas instruction a depth such that overlapping instructions which cannot share a
 * draw keep their order when sorted. Flat instructions are placed one at a time into a hash table
 * of square cells, where each cell heads a linked list through one shared entry array. A placement
 * first reads the lists of the cells it covers, then adds itself to them, so instructions must
 * arrive in drawing order. Non-flat instructions and nested-canvas placeholders bypass the grid,
 * and the flat run after them starts on an emptied grid with a raised base depth.
 */
#include "Runtime/UI/CanvasDepthGrid.h"

#include <cmath>
#include <cstdlib>

bool CanvasInstructionsShareState(const CanvasRenderInstruction& a, const CanvasRenderInstruction& b)
{
    if (a.materialID != b.materialID || a.rectClipping != b.rectClipping || a.textureID != b.textureID ||
        a.isAlpha8Texture != b.isAlpha8Texture)
        return false;
    // Without clipping the rectangles have no effect, so differing leftover values must not split
    // a batch.
    if (a.rectClipping == 0)
        return true;
    const float kTolerance = 0.000001f;
    return std::fabs(a.clipRect.x - b.clipRect.x) <= kTolerance && std::fabs(a.clipRect.y - b.clipRect.y) <= kTolerance &&
           std::fabs(a.clipRect.width - b.clipRect.width) <= kTolerance &&
           std::fabs(a.clipRect.height - b.clipRect.height) <= kTolerance;
}

bool CanCanvasInstructionsBatch(const CanvasRenderInstruction& earlier, const CanvasRenderInstruction& later)
{
    // Only the later instruction is tested for flatness, because PlaceFlat, the caller here,
    // compares only against grid entries, and those are all flat.
    return later.isFlat != 0 && later.isNestedCanvas == 0 && CanvasInstructionsShareState(earlier, later);
}

CanvasDepthGrid::CanvasDepthGrid(int32_t cellSize) : m_CellSize(static_cast<float>(cellSize < 1 ? 1 : cellSize))
{
    // The size starts at a power of two and only doubles, which the slot mask in FindOrAddCell
    // relies on. A head of -1 is an empty list.
    m_Cells.resize(64, Cell{0, 0, -1, 0});
}

void CanvasDepthGrid::Clear()
{
    for (Cell& cell : m_Cells)
        cell = Cell{0, 0, -1, 0};
    m_Entries.clear();
    m_UsedCells = 0;
}

void CanvasDepthGrid::Grow()
{
    dynamic_array<Cell> old{kMemTempJobAlloc};
    old.swap(m_Cells);
    m_Cells.resize(old.size() * 2, Cell{0, 0, -1, 0});
    m_UsedCells = 0;
    // Only the cells are rehashed. Heads are indices into m_Entries, which does not move, so the
    // lists stay valid.
    for (const Cell& cell : old)
        if (cell.used != 0)
            FindOrAddCell(cell.x, cell.y).head = cell.head;
}

CanvasDepthGrid::Cell& CanvasDepthGrid::FindOrAddCell(int64_t x, int64_t y)
{
    // Keeps the table at most half full, so the probe below always meets a free slot: with 64
    // slots and 32 used, 33 * 2 exceeds 64 and the table doubles. Growing replaces the storage, so
    // a returned reference holds only until the next call.
    if ((m_UsedCells + 1) * 2 > m_Cells.size())
        Grow();
    const size_t mask = m_Cells.size() - 1;
    size_t slot = static_cast<size_t>((static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full)) & mask;
    while (m_Cells[slot].used != 0)
    {
        if (m_Cells[slot].x == x && m_Cells[slot].y == y)
            return m_Cells[slot];
        slot = (slot + 1) & mask;
    }
    ++m_UsedCells;
    m_Cells[slot] = Cell{x, y, -1, 1};
    return m_Cells[slot];
}

int32_t CanvasDepthGrid::PlaceFlat(const CanvasRenderInstruction* instructions, int32_t index)
{
    const CanvasRenderInstruction& current = instructions[index];
    const int64_t x0 = static_cast<int64_t>(std::floor(current.bounds.min.x / m_CellSize));
    // The upper edge is exclusive: with a cell size of 100, bounds from 0 to 200 cover cells 0 and
    // 1, not 2.
    const int64_t x1 = static_cast<int64_t>(std::ceil(current.bounds.max.x / m_CellSize)) - 1;
    const int64_t y0 = static_cast<int64_t>(std::floor(current.bounds.min.y / m_CellSize));
    const int64_t y1 = static_cast<int64_t>(std::ceil(current.bounds.max.y / m_CellSize)) - 1;
    int32_t gridDepth = 0;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
        {
            const Cell& cell = FindOrAddCell(x, y);
            int32_t highest = -1;
            bool blocked = false;
            for (int32_t e = cell.head; e >= 0; e = m_Entries[e].next)
            {
                const Entry& entry = m_Entries[e];
                const CanvasRenderInstruction& earlier = instructions[entry.instruction];
                if (!CanvasRectsOverlap(earlier.rect, current.rect))
                    continue;
                // Only the highest overlapped depth decides. Over a batchable entry at depth 2 and
                // an unbatchable one at depth 1 the result is 2; one unbatchable entry at depth 2
                // makes it 3.
                if (entry.depth > highest)
                {
                    highest = entry.depth;
                    blocked = false;
                }
                if (entry.depth == highest && !CanCanvasInstructionsBatch(earlier, current))
                    blocked = true;
            }
            const int32_t value = highest < 0 ? 0 : (blocked ? highest + 1 : highest);
            gridDepth = value > gridDepth ? value : gridDepth;
        }
    // Entries are added in a second walk because the depth is final only once every covered cell
    // has been read.
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
        {
            Cell& cell = FindOrAddCell(x, y);
            m_Entries.push_back(Entry{index, gridDepth, cell.head});
            cell.head = static_cast<int32_t>(m_Entries.size() - 1);
        }
    return gridDepth;
}

void CanvasDepthGrid::ComputeDepths(const CanvasRenderInstruction* instructions, uint32_t count, int32_t* depths)
{
    // For flat instructions at depths 0 and 1, then two non-flat ones, then a flat one, the depths
    // run 0, 1, 2, 3, 4.
    int32_t base = 0;
    int32_t maxDepth = 0;
    bool inRun = false;
    int32_t nextRunDepth = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CanvasRenderInstruction& instruction = instructions[i];
        if (instruction.isFlat == 0 || instruction.isNestedCanvas != 0)
        {
            if (!inRun)
                nextRunDepth = maxDepth + 1;
            inRun = true;
            depths[i] = nextRunDepth++;
            continue;
        }
        if (inRun)
        {
            // Stored entry depths are relative to the old base, and nothing later can fall below
            // the new one, so they are dropped.
            Clear();
            base = maxDepth = nextRunDepth;
            inRun = false;
        }
        depths[i] = PlaceFlat(instructions, static_cast<int32_t>(i)) + base;
        maxDepth = depths[i] > maxDepth ? depths[i] : maxDepth;
    }
}
