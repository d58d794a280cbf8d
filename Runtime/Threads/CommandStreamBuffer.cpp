#include "Runtime/Threads/CommandStreamBuffer.h"

#include <time.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/TaggedPointer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
double GetMonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Free bytes are computed from absolute counts that may have wrapped: the difference is
// read as signed and clamped to [0, size].
uint32_t ClampLimit(uint32_t available, uint32_t size)
{
    const int32_t signedAvailable = static_cast<int32_t>(available);
    if (signedAvailable <= 0)
        return 0;
    return static_cast<uint32_t>(signedAvailable) < size ? static_cast<uint32_t>(signedAvailable) : size;
}
}

CommandStreamBuffer::CommandStreamBuffer() { ResetState(); }

CommandStreamBuffer::~CommandStreamBuffer() { Free(); }

void CommandStreamBuffer::ResetState()
{
    m_Mode = kModeExternal;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowMinimum = kDefaultGrowMinimum;
    m_SpinCount = kDefaultSpinCount;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_ReaderWaitCallback = nullptr;
    m_WriterWaitCallback = nullptr;
    m_ReaderIdleFunction = nullptr;
    m_WriterWaiting.store(0);
    m_ReaderWaiting.store(0);
    m_ReaderWaitSeconds = 0.0;
    m_WriterWaitSeconds = 0.0;
    m_PublishedRead.store(0);
    m_PublishedWrite.store(0);
    m_ReadOffset = m_ReadLimit = m_ReadBase = m_ReleasedRead = 0;
    m_WriteOffset = m_WriteLimit = m_WriteBase = 0;
}

bool CommandStreamBuffer::Allocate(Mode mode, uint32_t size)
{
    Free();
    m_Mode = mode;
    if (size > 0)
    {
        m_Buffer = static_cast<uint8_t*>(AllocateWithLabel(size, kMemUtility, 64, __FILE__, __LINE__));
        if (m_Buffer == nullptr)
        {
            ResetState();
            return false;
        }
        m_Size = size;
    }
    ResetPositions();
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore = new Semaphore();
        m_ReaderSemaphore = new Semaphore();
        // On one processor the other side cannot move while this one spins: each side sleeps at once.
        if (Thread::GetProcessorCount() < 2)
            m_SpinCount = 0;
    }
    return true;
}

void CommandStreamBuffer::CommandStreamBufferExternal(void* buffer, uint32_t size)
{
    Free();
    m_Mode = kModeExternal;
    m_Buffer = static_cast<uint8_t*>(buffer);
    m_Size = size;
    m_ReadLimit = size;
    m_PublishedWrite.store(size);
}

void CommandStreamBuffer::Free()
{
    if (m_Mode != kModeExternal && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemUtility);
    if (m_Mode == kModeThreaded)
    {
        delete m_WriterSemaphore;
        delete m_ReaderSemaphore;
    }
    ResetState();
}

void CommandStreamBuffer::ResetPositions()
{
    m_PublishedRead.store(0);
    m_PublishedWrite.store(0);
    m_ReadOffset = m_ReadLimit = m_ReadBase = m_ReleasedRead = 0;
    m_WriteOffset = m_WriteBase = 0;
    m_WriteLimit = m_Size;
}

uint32_t CommandStreamBuffer::GetBufferSize() const { return m_Mode == kModeGrowable ? m_WriteOffset : m_Size; }

// The published positions and the waiting flags are sequentially consistent: a side
// that sets its flag and then re-reads the other's position, and a side that publishes
// and then tests that flag, cannot both miss each other.
void CommandStreamBuffer::PublishWrites()
{
    m_PublishedWrite.store(m_WriteBase + m_WriteOffset);
    SignalReader();
}

void CommandStreamBuffer::PublishReads()
{
    m_PublishedRead.store(m_ReadBase + m_ReadOffset);
    SignalWriter();
}

void CommandStreamBuffer::RestartWritesAtRingStart()
{
    if (m_Mode != kModeThreaded)
        return;
    m_WriteBase += m_Size;
    m_WriteOffset = 0;
    // The room of the new lap is what the reader has left of the old one: the next write asks.
    m_WriteLimit = 0;
}

void CommandStreamBuffer::RestartReadsAtRingStart()
{
    if (m_Mode != kModeThreaded)
        return;
    m_ReadBase += m_Size;
    m_ReadOffset = 0;
    // The next read asks how far the writer has published into the new lap.
    m_ReadLimit = 0;
    m_ReleasedRead = m_ReadBase;
    PublishReads();
}

void CommandStreamBuffer::SignalReader()
{
    int32_t expected = 1;
    if (m_ReaderWaiting.compare_exchange_strong(expected, 0))
        m_ReaderSemaphore->Signal();
}

void CommandStreamBuffer::SignalWriter()
{
    int32_t expected = 1;
    if (m_WriterWaiting.compare_exchange_strong(expected, 0))
        m_WriterSemaphore->Signal();
}

void CommandStreamBuffer::Block(Semaphore* semaphore, WaitCallback callback, double& waitSeconds)
{
    if (callback)
        callback(1);
    const double begin = GetMonotonicSeconds();
    semaphore->WaitForSignal();
    waitSeconds += GetMonotonicSeconds() - begin;
    if (callback)
        callback(0);
}

bool CommandStreamBuffer::GrowForWrite(uint32_t& start, uint32_t& end)
{
    if (m_Mode == kModeGrowable)
    {
        const uint32_t growth = end - start > m_GrowMinimum ? end - start : m_GrowMinimum;
        const uint32_t newSize = (end > m_Size ? end : m_Size) + growth;
        void* grown = ReallocateWithLabel(m_Buffer, newSize, 16, kMemUtility, 0, __FILE__, __LINE__);
        if (grown == nullptr)
            return false;
        m_Buffer = static_cast<uint8_t*>(grown);
        m_Size = newSize;
        m_WriteLimit = newSize;
        return true;
    }
    if (end - start > m_Size || (m_Mode == kModeExternal && end > m_Size))
    {
        ErrorString(FormatString("CommandStreamBuffer cannot hold a write of %u bytes (buffer of %u bytes)", end - start, m_Size).c_str());
        return false;
    }
    if (end > m_Size)
    {
        // The piece does not fit before the end of the ring: it starts again at 0.
        end -= start;
        start = 0;
        m_WriteOffset = 0;
        m_WriteBase += m_Size;
    }
    // The reader may be waiting for what this side wrote and has not published yet.
    if (m_Mode == kModeThreaded)
        PublishWrites();
    uint32_t polls = 0;
    for (;;)
    {
        const uint32_t lastRead = m_PublishedRead.load();
        m_WriteLimit = ClampLimit(m_Size + lastRead - m_WriteBase, m_Size);
        if (end <= m_WriteLimit)
            return true;
        if (m_Mode == kModeExternal)
        {
            ErrorString("CommandStreamBuffer: external buffer is full");
            return false;
        }
        if (polls < m_SpinCount)
        {
            ++polls;
            CpuYield();
            continue;
        }
        m_WriterWaiting.store(1);
        // The reader may be asleep waiting for data that is already published.
        SignalReader();
        if (m_PublishedRead.load() != lastRead)
        {
            // Progress came in before the flag was seen: withdraw it, or consume the
            // signal the reader already sent for it.
            int32_t expected = 1;
            if (!m_WriterWaiting.compare_exchange_strong(expected, 0))
                m_WriterSemaphore->WaitForSignal();
        }
        else
            Block(m_WriterSemaphore, m_WriterWaitCallback, m_WriterWaitSeconds);
    }
}

bool CommandStreamBuffer::WrapForRead(uint32_t& start, uint32_t& end)
{
    if (end - start > m_Size || (m_Mode != kModeThreaded && end > m_Size))
    {
        ErrorString(FormatString("CommandStreamBuffer cannot read %u bytes past the end of its data", end - start).c_str());
        return false;
    }
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_ReadOffset = 0;
        m_ReadBase += m_Size;
    }
    uint32_t polls = 0;
    uint32_t lastWrite = m_PublishedWrite.load();
    m_ReadLimit = ClampLimit(lastWrite - m_ReadBase, m_Size);
    while (end > m_ReadLimit)
    {
        if (m_Mode != kModeThreaded)
        {
            ErrorString("CommandStreamBuffer: read past the published data");
            return false;
        }
        if (m_ReaderIdleFunction != nullptr)
        {
            if (m_ReaderIdleFunction())
                polls = 0;
            else
                CpuYield();
        }
        if (static_cast<int32_t>(m_ReleasedRead - m_PublishedRead.load()) > 0)
        {
            // The writer may be waiting for room this side no longer uses.
            m_PublishedRead.store(m_ReleasedRead);
            SignalWriter();
        }
        if (polls < m_SpinCount)
            ++polls;
        else
        {
            m_ReaderWaiting.store(1);
            // The writer may be asleep waiting for room that is already free.
            SignalWriter();
            if (m_PublishedWrite.load() != lastWrite)
            {
                int32_t expected = 1;
                if (!m_ReaderWaiting.compare_exchange_strong(expected, 0))
                    m_ReaderSemaphore->WaitForSignal();
            }
            else
                Block(m_ReaderSemaphore, m_ReaderWaitCallback, m_ReaderWaitSeconds);
        }
        lastWrite = m_PublishedWrite.load();
        m_ReadLimit = ClampLimit(lastWrite - m_ReadBase, m_Size);
    }
    return true;
}

uint32_t CommandStreamBuffer::PieceChunkSize(uint32_t chunkSize) const
{
    // A piece larger than half the ring could never be written while the reader holds
    // the other half.
    if (m_Mode == kModeThreaded && (chunkSize == 0 || chunkSize > GetChunkLimit()))
        return GetChunkLimit() > 0 ? GetChunkLimit() : 1;
    return chunkSize == 0 ? 0xFFFFFFFFu : chunkSize;
}

bool CommandStreamBuffer::WriteData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (!WriteValue(size))
        return false;
    const uint32_t pieceAlignment = alignment > 4 ? alignment : 4;
    const uint32_t chunk = PieceChunkSize(chunkSize);
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (uint32_t done = 0; done < size;)
    {
        const uint32_t length = size - done < chunk ? size - done : chunk;
        void* piece = GetWritePointer(AlignUp(length, pieceAlignment), alignment);
        if (piece == nullptr)
            return false;
        std::memcpy(piece, source + done, length);
        done += length;
        if (!WriteValue(uint32_t(kDataMarker)))
            return false;
        PublishWrites();
    }
    return true;
}

bool CommandStreamBuffer::ReadData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    uint32_t storedSize = 0;
    if (!ReadValue(storedSize))
        return false;
    const uint32_t pieceAlignment = alignment > 4 ? alignment : 4;
    const uint32_t chunk = PieceChunkSize(chunkSize);
    uint8_t* target = static_cast<uint8_t*>(destination);
    for (uint32_t done = 0; done < size;)
    {
        const uint32_t length = size - done < chunk ? size - done : chunk;
        const void* piece = GetReadPointer(AlignUp(length, pieceAlignment), alignment);
        if (piece == nullptr)
            return false;
        if (target != nullptr)
            std::memcpy(target + done, piece, length);
        done += length;
        uint32_t marker = 0;
        if (!ReadValue(marker))
            return false;
        PublishReads();
    }
    return true;
}
