/*
 * Backs each locked 256-byte block with space in the caller's buffer, then cuts the buffer to the
 * written length.
 */
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>

void MemoryCacheWriter::LockBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    // Locking block 2 needs 768 bytes; locking a lower block later does not shrink the buffer.
    const size_t needed = std::max(m_Buffer.size(), (size_t(block) + 1) * kBlockSize);
    if (m_Buffer.capacity() < needed)
        m_Buffer.reserve(std::max(needed, m_Buffer.capacity() * 2));
    m_Buffer.resize_uninitialized(needed);
    *begin = m_Buffer.data() + size_t(block) * kBlockSize;
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

void MemoryCacheWriter::UnlockBlock(int32_t)
{
    --m_LockCount;
}

bool MemoryCacheWriter::FinishWriting(uint64_t totalSize)
{
    m_Buffer.resize_uninitialized(totalSize);
    if (m_Buffer.owns_data())
        m_Buffer.shrink_to_fit();
    return true;
}
