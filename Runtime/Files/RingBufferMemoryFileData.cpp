#include "Runtime/Files/RingBufferMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

RingBufferMemoryFileData::RingBufferMemoryFileData(MemoryLabel label)
    : MemoryFileData(label)
{
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    m_Closing = true;
    m_WriterWaitsCancelled = true;
    m_ReaderWaitsCancelled = true;
    m_BlockAvailable.Signal();
    m_DataAvailable.Signal();
    VORNA_FREE(m_Label, m_WriteBlock);
    for (uint8_t* block : m_Queue)
        VORNA_FREE(m_Label, block);
    for (uint8_t* block : m_FreeBlocks)
        VORNA_FREE(m_Label, block);
}

bool RingBufferMemoryFileData::Lock(void** pointer)
{
    *pointer = nullptr;
    return false;
}

void RingBufferMemoryFileData::SetUnbounded(bool unbounded)
{
    Mutex::AutoLock lock(m_FreeLock);
    m_Unbounded = unbounded;
}

void RingBufferMemoryFileData::SetMaxBlocks(uint64_t count)
{
    Mutex::AutoLock lock(m_FreeLock);
    m_MaxBlocks = std::max(m_MaxBlocks, count);
}

uint8_t* RingBufferMemoryFileData::PopFreeBlock()
{
    if (m_FreeBlocks.empty())
        return nullptr;
    uint8_t* block = m_FreeBlocks.back();
    m_FreeBlocks.pop_back();
    return block;
}

uint8_t* RingBufferMemoryFileData::TakeFreeBlock()
{
    {
        Mutex::AutoLock lock(m_FreeLock);
        if (uint8_t* block = PopFreeBlock())
            return block;
        if (m_Unbounded || m_AllocatedBlocks < m_MaxBlocks)
        {
            ++m_AllocatedBlocks;
            return static_cast<uint8_t*>(VORNA_MALLOC(m_Label, kBlockSize));
        }
    }
    for (;;)
    {
        if (m_WriterWaitsCancelled)
            return nullptr;
        m_BlockAvailable.WaitForSignal();
        Mutex::AutoLock lock(m_FreeLock);
        if (uint8_t* block = PopFreeBlock())
            return block;
    }
}

void RingBufferMemoryFileData::QueueBlock(uint8_t* block, uint64_t fill)
{
    {
        Mutex::AutoLock lock(m_QueueLock);
        m_Queue.push_back(block);
        m_Queued += fill;
    }
    if (!m_ReaderWaitsCancelled)
        m_DataAvailable.Signal();
}

uint64_t RingBufferMemoryFileData::Write(uint64_t, uint64_t length, const void* source)
{
    if (m_InputComplete || length == 0)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t stored = 0;
    while (stored < length)
    {
        if (m_WriteBlock == nullptr)
        {
            m_WriteBlock = TakeFreeBlock();
            m_WriteFill = 0;
            if (m_WriteBlock == nullptr)
                break;
        }
        const uint64_t count = std::min(length - stored, kBlockSize - m_WriteFill);
        memcpy(m_WriteBlock + m_WriteFill, in + stored, size_t(count));
        m_WriteFill += count;
        stored += count;
        if (m_WriteFill == kBlockSize)
        {
            QueueBlock(m_WriteBlock, kBlockSize);
            m_WriteBlock = nullptr;
            m_WriteFill = 0;
        }
    }
    return stored;
}

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t length, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t copied = 0;
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (position < m_Released || length == 0)
            return 0;
    }
    while (copied < length)
    {
        uint64_t count = 0;
        {
            Mutex::AutoLock lock(m_QueueLock);
            const uint64_t relative = position + copied - m_Released;
            if (relative < m_Queued)
            {
                const size_t index = size_t(relative / kBlockSize);
                const uint64_t offset = relative % kBlockSize;
                count = std::min({ kBlockSize - offset, m_Queued - relative, length - copied });
                memcpy(out + copied, m_Queue[index] + offset, size_t(count));
            }
        }
        if (count == 0)
        {
            if (m_ReaderWaitsCancelled)
                break;
            m_DataAvailable.WaitForSignal();
            continue;
        }
        copied += count;
    }
    return copied;
}

void RingBufferMemoryFileData::ReleaseUpTo(uint64_t position)
{
    dynamic_array<uint8_t*> freed(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_QueueLock);
        while (!m_Queue.empty() && m_Queued > 0)
        {
            // Every queued block is full except a last one queued by EndOfInput.
            const uint64_t fill = std::min<uint64_t>(kBlockSize, m_Queued);
            if (m_Released + fill > position)
                break;
            freed.push_back(m_Queue.front());
            m_Queue.erase(m_Queue.begin());
            m_Released += fill;
            m_Queued -= fill;
        }
    }
    if (freed.empty())
        return;
    {
        Mutex::AutoLock lock(m_FreeLock);
        for (uint8_t* block : freed)
            m_FreeBlocks.push_back(block);
    }
    if (!m_WriterWaitsCancelled)
        m_BlockAvailable.Signal();
}

void RingBufferMemoryFileData::EndOfInput()
{
    if (m_WriteBlock != nullptr && m_WriteFill > 0)
        QueueBlock(m_WriteBlock, m_WriteFill);
    else if (m_WriteBlock != nullptr)
    {
        Mutex::AutoLock lock(m_FreeLock);
        m_FreeBlocks.push_back(m_WriteBlock);
    }
    m_WriteBlock = nullptr;
    m_WriteFill = 0;
    m_InputComplete = true;
    if (!m_ReaderWaitsCancelled)
        m_DataAvailable.Signal();
}

void RingBufferMemoryFileData::SetWaitsEnabled(bool enabled)
{
    if (!enabled)
    {
        m_WriterWaitsCancelled = true;
        m_ReaderWaitsCancelled = true;
        m_BlockAvailable.Signal();
        m_DataAvailable.Signal();
        return;
    }
    if (m_Closing)
        return;
    m_BlockAvailable.Reset();
    m_WriterWaitsCancelled = false;
    m_DataAvailable.Reset();
    m_ReaderWaitsCancelled = false;
}

uint64_t RingBufferMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_QueueLock);
    return m_Released + m_Queued;
}
