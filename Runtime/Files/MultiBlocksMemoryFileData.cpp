#include "Runtime/Files/MultiBlocksMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label)
    , m_BlockSize(blockSize)
{
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        VORNA_FREE(m_Label, block);
}

template<class Visit>
void MultiBlocksMemoryFileData::ForEachBlockSpan(uint64_t position, uint64_t length, Visit visit) const
{
    uint64_t done = 0;
    while (done < length)
    {
        const uint64_t at = position + done;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t count = std::min(m_BlockSize - offset, length - done);
        visit(size_t(at / m_BlockSize), offset, done, count);
        done += count;
    }
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t length, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    length = std::min(length, m_Size - position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    ForEachBlockSpan(position, length, [&](size_t index, uint64_t offset, uint64_t done, uint64_t count) {
        const uint8_t* block = index < m_Blocks.size() ? m_Blocks[index] : nullptr;
        if (block != nullptr)
            memcpy(out + done, block + offset, size_t(count));
        else
            memset(out + done, 0, size_t(count));
    });
    return length;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t length, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (length == 0)
        return 0;
    const size_t needed = size_t((position + length) / m_BlockSize + 1);
    if (m_Blocks.size() < needed)
    {
        // Doubling keeps a growing file's block array from being copied on every write.
        if (needed > m_Blocks.capacity())
            m_Blocks.reserve(std::max(needed, 2 * m_Blocks.capacity()));
        m_Blocks.resize(needed, nullptr);
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    ForEachBlockSpan(position, length, [&](size_t index, uint64_t offset, uint64_t done, uint64_t count) {
        if (m_Blocks[index] == nullptr)
        {
            // Only the bytes this write leaves untouched need zeros.
            m_Blocks[index] = static_cast<uint8_t*>(VORNA_MALLOC(m_Label, m_BlockSize));
            memset(m_Blocks[index], 0, size_t(offset));
            memset(m_Blocks[index] + offset + count, 0, size_t(m_BlockSize - offset - count));
        }
        memcpy(m_Blocks[index] + offset, in + done, size_t(count));
    });
    m_Size = std::max(m_Size, position + length);
    return length;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    const size_t kept = size_t((size + m_BlockSize - 1) / m_BlockSize);
    for (size_t i = kept; i < m_Blocks.size(); ++i)
        VORNA_FREE(m_Label, m_Blocks[i]);
    if (m_Blocks.size() > kept)
        m_Blocks.resize(kept);
    // The kept tail of the last block must read as zeros when the data grows again.
    const uint64_t tail = size % m_BlockSize;
    if (size < m_Size && tail != 0 && kept > 0 && m_Blocks[kept - 1] != nullptr)
        memset(m_Blocks[kept - 1] + tail, 0, size_t(m_BlockSize - tail));
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

size_t MultiBlocksMemoryFileData::GetBlockCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Blocks.size();
}

bool MultiBlocksMemoryFileData::Lock(void** pointer)
{
    m_Mutex.Lock();
    if (m_Size == 0)
        *pointer = nullptr;
    else if (m_Size <= m_BlockSize && !m_Blocks.empty() && m_Blocks[0] != nullptr)
        *pointer = m_Blocks[0];
    else
    {
        // Larger data is gathered into one buffer, freed again by Unlock (the mutex is
        // recursive, so Read may take it again).
        void* whole = VORNA_MALLOC(m_Label, m_Size);
        Read(0, m_Size, whole);
        *pointer = whole;
    }
    return true;
}

void MultiBlocksMemoryFileData::Unlock(void* pointer)
{
    const bool gathered = pointer != nullptr && (m_Blocks.empty() || pointer != m_Blocks[0]);
    if (gathered)
        VORNA_FREE(m_Label, pointer);
    m_Mutex.Unlock();
}
