/*
 * Keeps a stream in memory as separately allocated blocks. LockBlock grows the block array on
 * demand, FinishWriting trims or extends it to the final length, and both leave allocating and
 * freeing to ResizeBlocks.
 */
#include "Runtime/Files/BlockMemoryCacheWriter.h"

#include <algorithm>

#include "Runtime/Memory/Allocation.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_Label(label)
    , m_Blocks(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        VORNA_FREE(m_Label, block);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    const size_t oldCount = m_Blocks.size();
    for (size_t i = count; i < oldCount; ++i)
        VORNA_FREE(m_Label, m_Blocks[i]);
    if (count > m_Blocks.capacity())
        m_Blocks.reserve(std::max(2 * m_Blocks.capacity(), count));
    m_Blocks.resize(count, nullptr);
    for (size_t i = oldCount; i < count; ++i)
        m_Blocks[i] = static_cast<uint8_t*>(VORNA_MALLOC(m_Label, kBlockSize));
}

void BlockMemoryCacheWriter::LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    // The maximum keeps the lock of an early block from freeing the later ones.
    ResizeBlocks(std::max(m_Blocks.size(), size_t(blockIndex) + 1));
    *begin = m_Blocks[size_t(blockIndex)];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool BlockMemoryCacheWriter::FinishWriting(uint64_t totalSize)
{
    m_Size = totalSize;
    // 600 bytes keep 600 / 256 + 1 = 3 blocks; 512 bytes also keep 3, the last one holding no
    // data.
    ResizeBlocks(size_t(totalSize / kBlockSize) + 1);
    return true;
}
