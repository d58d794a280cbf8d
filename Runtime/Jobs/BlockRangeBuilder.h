// Splits per-owner item counts into ranges that fill fixed-capacity output blocks, so
// each job can process one block. A range is (start, count) within its owner's items;
// owners[i] is the ordinal of the owner of range i.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct BlockRange
{
    uint32_t firstRange;
    uint32_t rangeCount;
};

struct ItemRange
{
    uint32_t start;
    uint32_t count;
};

class BlockRangeBuilder
{
public:
    // blocks: room for maxBlocks entries; every block holds up to blockCapacity items.
    BlockRangeBuilder(BlockRange* blocks, uint32_t maxBlocks, uint32_t blockCapacity);

    // Returns (index of the first range added, number of ranges added).
    static std::pair<uint32_t, uint32_t> Add(BlockRangeBuilder& builder, uint32_t count, std::vector<ItemRange>& ranges,
                                             std::vector<uint32_t>& owners);
    // first + count of the last block that has ranges; 0 if none.
    static uint32_t EndIndex(const BlockRange* blocks, uint32_t blockCount);
    // Removes the last range of the highest block above `floor` that has one and returns
    // its index; -1 if there is none.
    static int32_t TakeLast(BlockRange* blocks, uint32_t blockCount, int32_t floor);

    // Blocks opened so far.
    uint32_t GetBlockCount() const { return m_BlockIndex + 1; }

private:
    uint32_t m_BlockIndex = 0;
    uint32_t m_UsedInBlock = 0;
    uint32_t m_OwnerOrdinal = 0;
    BlockRange* m_Blocks;
    uint32_t m_MaxBlocks;
    uint32_t m_BlockCapacity;
};
