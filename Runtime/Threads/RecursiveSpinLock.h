// A recursive lock in one atomic word that holds the owning thread's token (null when free):
// taking it free is one compare-and-swap and releasing it one release store, both inline, where
// the POSIX recursive mutex spends two library calls, two atomic read-modify-writes and some
// seventy instructions per pair. A waiter spins, then yields, then naps, so the lock suits
// critical sections of a few hundred instructions that are rarely contended (the pool heap's);
// Mutex, whose waiters sleep until woken, serves everything else.
#pragma once

#include <atomic>
#include <cstdint>

// Its address tells the calling thread from every other live thread.
extern thread_local constinit char t_RecursiveSpinLockToken;

class RecursiveSpinLock
{
public:
    RecursiveSpinLock() = default;
    RecursiveSpinLock(const RecursiveSpinLock&) = delete;
    RecursiveSpinLock& operator=(const RecursiveSpinLock&) = delete;

    void Lock()
    {
        const void* self = &t_RecursiveSpinLockToken;
        const void* owner = nullptr;
        if (__builtin_expect(!m_Owner.compare_exchange_strong(owner, self, std::memory_order_acquire, std::memory_order_relaxed), 0))
        {
            if (owner == self)
            {
                ++m_Depth;
                return;
            }
            LockContended(self);
        }
        m_Depth = 1;
    }

    // Only the owner's unlock counts, as with a POSIX recursive mutex.
    void Unlock()
    {
        if (m_Owner.load(std::memory_order_relaxed) == &t_RecursiveSpinLockToken && --m_Depth == 0)
            m_Owner.store(nullptr, std::memory_order_release);
    }

    // True when acquired: free, or already held by the calling thread.
    bool TryLock()
    {
        const void* self = &t_RecursiveSpinLockToken;
        const void* owner = nullptr;
        if (m_Owner.compare_exchange_strong(owner, self, std::memory_order_acquire, std::memory_order_relaxed))
        {
            m_Depth = 1;
            return true;
        }
        if (owner != self)
            return false;
        ++m_Depth;
        return true;
    }

    class AutoLock
    {
    public:
        explicit AutoLock(RecursiveSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        RecursiveSpinLock& m_Lock;
    };

private:
    // Returns holding the lock.
    __attribute__((noinline)) void LockContended(const void* self);

    // Only the holder writes its own token here, so a thread reads its token exactly while it
    // holds the lock.
    std::atomic<const void*> m_Owner { nullptr };
    // The holder's lock count.
    uint32_t m_Depth = 0;
};
