// A byte stream between one writer thread and one reader thread. In ring mode the
// writer blocks while the ring is full and the reader while nothing is published; each
// side spins a while before it sleeps on its semaphore (with more than one processor: on one,
// it sleeps at once). Each position is written by one
// side only; the published copies and the two sides' own state sit on separate cache
// lines.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

class Semaphore;

class CommandStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0, // ring buffer shared by two threads, with wake-up semaphores
        kModeExternal = 1, // caller's bytes or no buffer yet; never blocks
        kModeGrowable = 2, // one thread; grows on demand
    };

    enum : uint32_t
    {
        kDefaultGrowMinimum = 8192,
        kDefaultSpinCount = 10000,
        kDataMarker = 1234,
    };

    using WaitCallback = void (*)(int32_t blocking);
    using IdleFunction = bool (*)();

    CommandStreamBuffer();
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    bool Allocate(Mode mode, uint32_t size);
    // Reads a block the caller filled: mode 1 over its bytes, all of them published.
    void CommandStreamBufferExternal(void* buffer, uint32_t size);
    // Frees what this buffer owns and returns to the default state.
    void Free();
    void ResetPositions();

    void* GetBuffer() const { return m_Buffer; }
    // The bytes written so far in growable mode, else the buffer size.
    uint32_t GetBufferSize() const;
    // Largest piece callers copy at once.
    uint32_t GetChunkLimit() const { return m_Size / 2; }
    Mode GetMode() const { return m_Mode; }

    void SetSpinCount(uint32_t count) { m_SpinCount = count; }
    void SetReaderWaitCallback(WaitCallback callback) { m_ReaderWaitCallback = callback; }
    void SetWriterWaitCallback(WaitCallback callback) { m_WriterWaitCallback = callback; }
    void SetReaderIdleFunction(IdleFunction function) { m_ReaderIdleFunction = function; }
    double GetReaderWaitSeconds() const { return m_ReaderWaitSeconds; }
    double GetWriterWaitSeconds() const { return m_WriterWaitSeconds; }
    void ResetWriterWaitSeconds() { m_WriterWaitSeconds = 0.0; }

    // Writer side. Returns room for `size` bytes starting at the current position, or
    // null when it cannot be had (a full external buffer, or no memory).
    // Inline: every item of every command comes here; only growing or waiting goes out of line.
    void* GetWritePointer(uint32_t size, uint32_t alignment = 0)
    {
        uint32_t start = alignment > 4 ? AlignUp(m_WriteOffset, alignment) : m_WriteOffset;
        uint32_t end = start + size;
        if (end > m_WriteLimit && !GrowForWrite(start, end))
            return nullptr;
        m_WriteOffset = end;
        return m_Buffer + start;
    }
    // Room for `size` bytes at the current position when they fit in the room already known to
    // be free (no growth, wrap or wait), else null and nothing changes: a writer that places
    // several pieces at once, and would otherwise place them one by one, then does so.
    void* GetWritePointerWithinLimit(uint32_t size)
    {
        const uint32_t end = m_WriteOffset + size;
        if (end > m_WriteLimit || end < m_WriteOffset)
            return nullptr;
        void* target = m_Buffer + m_WriteOffset;
        m_WriteOffset = end;
        return target;
    }
    template<typename T>
    bool WriteValue(const T& value)
    {
        void* p = GetWritePointer(sizeof(T));
        if (p != nullptr)
            std::memcpy(p, &value, sizeof(T));
        return p != nullptr;
    }
    // The size, then the data in pieces of at most chunkSize bytes, each followed by a
    // marker and published, so the reader can consume a large block while it arrives.
    bool WriteData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    void PublishWrites();
    // The bytes written so far in the ring's current lap.
    uint32_t GetWriteOffset() const { return m_WriteOffset; }
    // Writer side: the bytes written that the reader has not yet published as read.
    uint32_t GetUnreadBytes() const { return m_WriteBase + m_WriteOffset - m_PublishedRead.load(); }
    // Ends the ring's lap here (ring mode; nothing otherwise): the next write starts at the ring's
    // start once the reader has left it, so a stream that carries little per frame keeps its bytes
    // in the cache instead of sweeping the whole ring. The writer must have written a mark the
    // reader recognises at this point; the reader then calls RestartReadsAtRingStart.
    void RestartWritesAtRingStart();

    // Reader side, the mirror image.
    const void* GetReadPointer(uint32_t size, uint32_t alignment = 0)
    {
        uint32_t start = alignment > 4 ? AlignUp(m_ReadOffset, alignment) : m_ReadOffset;
        uint32_t end = start + size;
        if (end > m_ReadLimit && !WrapForRead(start, end))
            return nullptr;
        m_ReadOffset = end;
        return m_Buffer + start;
    }
    // The reader's GetWritePointerWithinLimit: `size` bytes at the current position when they lie
    // within what is known to be published (no wrap or wait), else null and nothing changes.
    const void* GetReadPointerWithinLimit(uint32_t size)
    {
        const uint32_t end = m_ReadOffset + size;
        if (end > m_ReadLimit || end < m_ReadOffset)
            return nullptr;
        const void* source = m_Buffer + m_ReadOffset;
        m_ReadOffset = end;
        return source;
    }
    template<typename T>
    bool ReadValue(T& value)
    {
        const void* p = GetReadPointer(sizeof(T));
        if (p != nullptr)
            std::memcpy(&value, p, sizeof(T));
        return p != nullptr;
    }
    // Copies the pieces WriteData wrote into destination (or skips them when it is null).
    bool ReadData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    void PublishReads();
    // The reader's side of RestartWritesAtRingStart, at the writer's mark: the rest of the lap is
    // skipped, and everything read so far is released.
    void RestartReadsAtRingStart();
    // Marks the read position as released: everything read before it is no longer in use.
    // A reader that has to wait publishes the mark first, so a writer waiting for room behind
    // an unpublished position can go on (the reader may still use what it read after the mark).
    void MarkReadsReleased() { m_ReleasedRead = m_ReadBase + m_ReadOffset; }
    // True when published data lies beyond the read position.
    bool HasPublishedData() const { return m_PublishedWrite.load() != m_ReadBase + m_ReadOffset; }

private:
    static uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    bool GrowForWrite(uint32_t& start, uint32_t& end);
    bool WrapForRead(uint32_t& start, uint32_t& end);
    void SignalReader();
    void SignalWriter();
    // One side's sleep: returns once the other side has signalled.
    static void Block(Semaphore* semaphore, WaitCallback callback, double& waitSeconds);
    uint32_t PieceChunkSize(uint32_t chunkSize) const;
    void ResetState();

    Mode m_Mode;
    uint8_t* m_Buffer;
    uint32_t m_Size;
    uint32_t m_GrowMinimum;
    uint32_t m_SpinCount;
    Semaphore* m_WriterSemaphore;
    Semaphore* m_ReaderSemaphore;
    WaitCallback m_ReaderWaitCallback;
    WaitCallback m_WriterWaitCallback;
    IdleFunction m_ReaderIdleFunction;
    std::atomic<int32_t> m_WriterWaiting;
    std::atomic<int32_t> m_ReaderWaiting;
    double m_ReaderWaitSeconds;
    double m_WriterWaitSeconds;

    // Absolute byte counts; differences are taken modulo 2^32, so they may wrap.
    alignas(64) std::atomic<uint32_t> m_PublishedRead;
    alignas(64) std::atomic<uint32_t> m_PublishedWrite;
    alignas(64) uint32_t m_ReadOffset;
    uint32_t m_ReadLimit;
    uint32_t m_ReadBase;
    uint32_t m_ReleasedRead;
    alignas(64) uint32_t m_WriteOffset;
    uint32_t m_WriteLimit;
    uint32_t m_WriteBase;
};
