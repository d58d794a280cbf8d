/*
 * Keeps a file's contents in one contiguous buffer, with Read, Write, SetSize and GetSize each
 * taking the same mutex. m_Size is the readable length inside m_Capacity. Growth goes through
 * Reserve, which reallocates an owned buffer and refuses a borrowed one. Lock hands out the raw
 * buffer and keeps the mutex until Unlock.
 */
#include "Runtime/Files/SingleBlockMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* memory, uint64_t length, bool takeOwnership)
    : MemoryFileData(label)
{
    if (memory != nullptr && length != 0)
    {
        m_Data = static_cast<uint8_t*>(memory);
        m_Size = length;
        m_Capacity = length;
        m_Owned = takeOwnership;
    }
    else if (length != 0)
        Reserve(length);
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned)
        VORNA_FREE(m_Label, m_Data);
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    if (!m_Owned)
        return false;
    m_Data = static_cast<uint8_t*>(VORNA_REALLOC_ALIGNED(m_Label, m_Data, capacity, 16));
    // New capacity starts as zeros, so a later write beyond m_Size leaves a zeroed gap and not
    // stale memory.
    memset(m_Data + m_Capacity, 0, size_t(capacity - m_Capacity));
    m_Capacity = capacity;
    return true;
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t length, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t count = std::min(length, m_Size - position);
    memcpy(destination, m_Data + position, size_t(count));
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t length, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    // A borrowed buffer clips the write: with a capacity of 100, 30 bytes at position 90 store 10
    // and return 10.
    if (!m_Owned)
    {
        if (position >= m_Capacity)
            return 0;
        length = std::min(length, m_Capacity - position);
    }
    else if (position + length > m_Capacity)
        Reserve(std::max(2 * m_Capacity, position + length));
    // Returns before m_Size is touched, so an empty write past the end does not extend the file.
    if (length == 0)
        return 0;
    memcpy(m_Data + position, source, size_t(length));
    m_Size = std::max(m_Size, position + length);
    return length;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    // A borrowed buffer cannot grow past the caller's memory.
    if (!Reserve(size))
        size = m_Capacity;
    // An owned buffer forgets the cut bytes, so growing again shows zeros.
    if (m_Owned && size < m_Size)
        memset(m_Data + size, 0, size_t(m_Size - size));
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

bool SingleBlockMemoryFileData::Lock(void** pointer)
{
    // The mutex stays held on return, so each Lock needs a matching Unlock.
    m_Mutex.Lock();
    *pointer = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::Unlock(void*)
{
    m_Mutex.Unlock();
}
