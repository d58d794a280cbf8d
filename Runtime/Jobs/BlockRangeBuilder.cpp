/*
 * Packs the item counts of successive owners into blocks, cutting an owner's items where a block
 * fills up. Each Add call serves one owner and continues in the block the previous call left
 * partly filled. Blocks refer to ranges by index, so the calls must share the same range and owner
 * lists.
 */
#include "Runtime/Jobs/BlockRangeBuilder.h"

#include "Runtime/Utilities/Logging.h"

BlockRangeBuilder::BlockRangeBuilder(BlockRange* blocks, uint32_t maxBlocks, uint32_t blockCapacity)
    : m_Blocks(blocks), m_MaxBlocks(maxBlocks), m_BlockCapacity(blockCapacity)
{
    // Block 0 is open from the start at range 0, which fits only if the range list is empty at the
    // first Add.
    if (m_MaxBlocks > 0)
        m_Blocks[0] = { 0, 0 };
}

std::pair<uint32_t, uint32_t> BlockRangeBuilder::Add(BlockRangeBuilder& builder, uint32_t count, std::vector<ItemRange>& ranges,
                                                     std::vector<uint32_t>& owners)
{
    const uint32_t firstRange = static_cast<uint32_t>(ranges.size());
    uint32_t start = 0;
    while (start < count)
    {
        if (builder.m_UsedInBlock == builder.m_BlockCapacity)
        {
            if (builder.m_BlockIndex + 1 >= builder.m_MaxBlocks)
            {
                ErrorString("BlockRangeBuilder: out of blocks, the remaining items are dropped");
                break;
            }
            ++builder.m_BlockIndex;
            builder.m_UsedInBlock = 0;
            builder.m_Blocks[builder.m_BlockIndex] = { static_cast<uint32_t>(ranges.size()), 0 };
        }
        if (builder.m_MaxBlocks == 0 || builder.m_BlockCapacity == 0)
        {
            ErrorString("BlockRangeBuilder: no block room to add items to");
            break;
        }
        const uint32_t room = builder.m_BlockCapacity - builder.m_UsedInBlock;
        // With capacity 4, counts 3 and 6 give the ranges (0,3), (0,1), (1,4), (5,1), the owners
        // 0, 1, 1, 1 and the blocks (0,2), (2,1), (3,1).
        const uint32_t take = count - start < room ? count - start : room;
        ranges.push_back({ start, take });
        owners.push_back(builder.m_OwnerOrdinal);
        ++builder.m_Blocks[builder.m_BlockIndex].rangeCount;
        builder.m_UsedInBlock += take;
        start += take;
    }
    // Counts an owner without items too, so ordinals keep matching the order of the calls.
    ++builder.m_OwnerOrdinal;
    return { firstRange, static_cast<uint32_t>(ranges.size()) - firstRange };
}

uint32_t BlockRangeBuilder::EndIndex(const BlockRange* blocks, uint32_t blockCount)
{
    for (uint32_t i = blockCount; i-- > 0;)
    {
        if (blocks[i].rangeCount > 0)
            return blocks[i].firstRange + blocks[i].rangeCount;
    }
    return 0;
}

int32_t BlockRangeBuilder::TakeLast(BlockRange* blocks, uint32_t blockCount, int32_t floor)
{
    for (int32_t i = static_cast<int32_t>(blockCount) - 1; i > floor; --i)
    {
        if (blocks[i].rangeCount > 0)
        {
            // Only the block's count shrinks; the range and owner lists keep their entries. A
            // block (2,3) returns 4 and becomes (2,2).
            --blocks[i].rangeCount;
            return static_cast<int32_t>(blocks[i].firstRange + blocks[i].rangeCount);
        }
    }
    return -1;
}
