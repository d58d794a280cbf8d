// The reader/writer spin lock of programs and passes: a writer swaps 0 for -15 and stores 0 to
// release; readers add one while the word is not -15 and subtract one when done. Held only
// for short scans of the variant and unsupported lists.
#pragma once

#include <atomic>
#include <cstdint>

namespace Lumisyn
{
class ReadWriteSpinLock
{
public:
    void LockRead()
    {
        int64_t seen = m_Word.load(std::memory_order_relaxed);
        for (;;)
        {
            if (seen != kWriterHeld && m_Word.compare_exchange_weak(seen, seen + 1, std::memory_order_acquire))
                return;
            if (seen == kWriterHeld)
                seen = m_Word.load(std::memory_order_relaxed);
        }
    }
    void UnlockRead() { m_Word.fetch_sub(1, std::memory_order_release); }
    void LockWrite()
    {
        int64_t expected = 0;
        while (!m_Word.compare_exchange_weak(expected, kWriterHeld, std::memory_order_acquire))
            expected = 0;
    }
    void UnlockWrite() { m_Word.store(0, std::memory_order_release); }

private:
    static constexpr int64_t kWriterHeld = -15;
    std::atomic<int64_t> m_Word{0};
};

// Scoped forms.
class ReadLockScope
{
public:
    explicit ReadLockScope(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.LockRead(); }
    ~ReadLockScope() { m_Lock.UnlockRead(); }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;

private:
    ReadWriteSpinLock& m_Lock;
};

class WriteLockScope
{
public:
    explicit WriteLockScope(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.LockWrite(); }
    ~WriteLockScope() { m_Lock.UnlockWrite(); }
    WriteLockScope(const WriteLockScope&) = delete;
    WriteLockScope& operator=(const WriteLockScope&) = delete;

private:
    ReadWriteSpinLock& m_Lock;
};
}
