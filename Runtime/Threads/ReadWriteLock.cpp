/*
 * Each operation decodes the state word, computes new counts and retries a compare-and-swap until
 * it succeeds, then sleeps or signals according to those counts. The writer count covers the
 * active writer and the queued ones, so any nonzero value diverts new readers to the waiting
 * field. Ownership is handed over in the word before a semaphore is signalled, so a woken thread
 * already holds the lock and does not recheck the state.
 */
#include "Runtime/Threads/ReadWriteLock.h"

namespace
{
// Bits 0-20 readers, 21-41 waiting readers, 42-63 writers.
const int kWaitingShift = 21;
const int kWritersShift = 42;

// Flipping the sign bit and subtracting it extends the sign: for 21 bits, 0x1FFFFF becomes
// 0x0FFFFF, then -1.
int64_t SignExtend(uint64_t value, int bits)
{
    const uint64_t sign = uint64_t(1) << (bits - 1);
    value &= (uint64_t(1) << bits) - 1;
    return static_cast<int64_t>((value ^ sign) - sign);
}
}

ReadWriteLock::Counts ReadWriteLock::Decode(int64_t state)
{
    const uint64_t bits = static_cast<uint64_t>(state);
    return { SignExtend(bits, kWaitingShift), SignExtend(bits >> kWaitingShift, kWritersShift - kWaitingShift),
             SignExtend(bits >> kWritersShift, 64 - kWritersShift) };
}

int64_t ReadWriteLock::Encode(const Counts& counts)
{
    // The masks stop a negative count from overwriting its neighbours; the writers' excess bits
    // fall off in the shift.
    const uint64_t readers = static_cast<uint64_t>(counts.readers) & ((uint64_t(1) << kWaitingShift) - 1);
    const uint64_t waiting = static_cast<uint64_t>(counts.waitingReaders) & ((uint64_t(1) << (kWritersShift - kWaitingShift)) - 1);
    const uint64_t writers = static_cast<uint64_t>(counts.writers);
    return static_cast<int64_t>(readers | (waiting << kWaitingShift) | (writers << kWritersShift));
}

void ReadWriteLock::ReadLock()
{
    int64_t old = m_State.load(std::memory_order_relaxed);
    Counts counts;
    do
    {
        counts = Decode(old);
        Counts next = counts;
        if (counts.writers == 0)
            ++next.readers;
        else
            ++next.waitingReaders;
        if (m_State.compare_exchange_weak(old, Encode(next), std::memory_order_acquire, std::memory_order_relaxed))
            break;
    } while (true);
    // The writer that lets this reader in counts it as a reader before it signals.
    if (counts.writers != 0)
        m_ReaderSemaphore.WaitForSignal();
}

void ReadWriteLock::ReadUnlock()
{
    int64_t old = m_State.load(std::memory_order_relaxed);
    Counts counts;
    do
    {
        counts = Decode(old);
        Counts next = counts;
        --next.readers;
        // Acquire as well: the last reader hands the other readers' work on to the writer
        // it wakes.
        if (m_State.compare_exchange_weak(old, Encode(next), std::memory_order_acq_rel, std::memory_order_relaxed))
            break;
    } while (true);
    // These are the counts before the decrement, so 1 means this was the last reader.
    if (counts.readers == 1 && counts.writers >= 1)
        m_WriterSemaphore.Signal();
}

void ReadWriteLock::WriteLock()
{
    int64_t old = m_State.load(std::memory_order_relaxed);
    Counts counts;
    do
    {
        counts = Decode(old);
        Counts next = counts;
        ++next.writers;
        if (m_State.compare_exchange_weak(old, Encode(next), std::memory_order_acquire, std::memory_order_relaxed))
            break;
    } while (true);
    if (counts.readers > 0 || counts.writers > 0)
        m_WriterSemaphore.WaitForSignal();
}

void ReadWriteLock::WriteUnlock()
{
    int64_t old = m_State.load(std::memory_order_relaxed);
    Counts next;
    do
    {
        const Counts counts = Decode(old);
        next = counts;
        --next.writers;
        // Waiting readers go before queued writers: with 3 waiting and 2 writers, the word becomes
        // 3 readers and 1 writer, and the last of those readers wakes that writer.
        if (counts.waitingReaders >= 1)
        {
            next.readers = counts.waitingReaders;
            next.waitingReaders = 0;
        }
        if (m_State.compare_exchange_weak(old, Encode(next), std::memory_order_acq_rel, std::memory_order_relaxed))
            break;
    } while (true);
    if (next.readers >= 1)
    {
        // One signal for each admitted reader, since each wait consumes one.
        for (int64_t i = 0; i < next.readers; ++i)
            m_ReaderSemaphore.Signal();
    }
    else if (next.writers >= 1)
        m_WriterSemaphore.Signal();
}
