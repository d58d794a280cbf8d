#include "Runtime/Files/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, int32_t totalLength, uint64_t blockSize)
    : m_Blocks(blocks)
    , m_TotalLength(uint64_t(std::max(totalLength, 0)))
    , m_BlockSize(blockSize)
{
}

bool MemoryCacherReadBlocks::ReadUncached(void* destination, uint64_t position, uint64_t size)
{
    ReadThroughBlocks(*this, destination, position, size);
    return true;
}

void MemoryCacherReadBlocks::LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    const int32_t blockSize = int32_t(m_BlockSize);
    const int32_t start = blockIndex * blockSize;
    const int32_t total = int32_t(m_TotalLength);
    if (m_Blocks == nullptr || blockIndex < 0 || start >= total)
    {
        // Outside the data: an empty range, never a pointer past the array.
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[blockIndex];
    *end = *begin + std::min(blockSize, total - start);
}
