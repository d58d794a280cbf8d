#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

void MemoryCacheReader::LockBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    // A block at or past the end is an empty range at the end of the buffer.
    const uint64_t start = std::min<uint64_t>(uint64_t(block) * kBlockSize, m_Size);
    *begin = const_cast<uint8_t*>(m_Data) + start;
    *end = *begin + std::min<uint64_t>(kBlockSize, m_Size - start);
    ++m_LockCount;
}

void MemoryCacheReader::UnlockBlock(int32_t)
{
    --m_LockCount;
}

bool MemoryCacheReader::ReadUncached(void* destination, uint64_t position, uint64_t size)
{
    const uint64_t available = position < m_Size ? std::min(size, m_Size - position) : 0;
    if (available > 0)
        std::memcpy(destination, m_Data + position, available);
    std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
    return available == size;
}
