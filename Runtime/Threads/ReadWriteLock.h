// A writer-preferring reader-writer lock on one 64-bit atomic word and two semaphores.
// Uncontended locking and unlocking is one compare-and-swap; a waiting writer holds new
// readers back. Not recursive.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Semaphore.h"

class ReadWriteLock
{
public:
    ReadWriteLock() = default;
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

    // The three counters of the state word, as signed values.
    struct Counts
    {
        int64_t readers;
        int64_t waitingReaders;
        int64_t writers;
    };
    Counts GetCounts() const { return Decode(m_State.load(std::memory_order_acquire)); }

    class AutoReadLock
    {
    public:
        explicit AutoReadLock(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
        ~AutoReadLock() { m_Lock.ReadUnlock(); }
        AutoReadLock(const AutoReadLock&) = delete;
        AutoReadLock& operator=(const AutoReadLock&) = delete;

    private:
        ReadWriteLock& m_Lock;
    };

    class AutoWriteLock
    {
    public:
        explicit AutoWriteLock(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
        ~AutoWriteLock() { m_Lock.WriteUnlock(); }
        AutoWriteLock(const AutoWriteLock&) = delete;
        AutoWriteLock& operator=(const AutoWriteLock&) = delete;

    private:
        ReadWriteLock& m_Lock;
    };

private:
    static Counts Decode(int64_t state);
    static int64_t Encode(const Counts& counts);

    std::atomic<int64_t> m_State { 0 };
    Semaphore m_ReaderSemaphore;
    Semaphore m_WriterSemaphore;
};
