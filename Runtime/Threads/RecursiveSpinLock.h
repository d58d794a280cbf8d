// A recursive lock in one atomic word that holds the owning thread's token (null when free):
// taking it free is one compare-and-swap and releasing it one release store, both inline, where
// the POSIX recursive mutex spends two library calls, two atomic read-modify-writes and some
// seventy instructions per pair. A waiter spins, then yields, then naps, so the lock suits
// critical sections of a few hundred instructions that are rarely contended (the pool heap's);
// Mutex, whose waiters sleep until woken, serves everything else.
//
// The thread that first releases it is given the lock's bias: from then on it enters and leaves
// with plain stores and loads, no read-modify-write at all, until another thread wants the lock.
// That thread takes the word and revokes the bias for good, with one process-wide memory barrier
// that orders the biased thread's store of its token before its check that it still holds the
// bias (the two sides of a Dekker exclusion), then waits for the biased thread to leave. Where the
// system offers no such barrier, nobody is given the bias.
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
        if (m_BiasedHolder.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        if (m_Bias.load(std::memory_order_relaxed) == self && EnterBiased(self))
        {
            m_Depth = 1;
            return;
        }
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
        // The count is the biased thread's until it has left.
        if (__builtin_expect(BiasInTheWay(), 0))
            RevokeBias(true);
        m_Depth = 1;
    }

    // Only the owner's unlock counts, as with a POSIX recursive mutex.
    void Unlock()
    {
        const void* self = &t_RecursiveSpinLockToken;
        if (m_BiasedHolder.load(std::memory_order_relaxed) == self)
        {
            if (--m_Depth == 0)
                m_BiasedHolder.store(nullptr, std::memory_order_release);
            return;
        }
        if (m_Owner.load(std::memory_order_relaxed) != self || --m_Depth != 0)
            return;
        if (__builtin_expect(!m_BiasDecided, 0))
            GrantBias(self);
        m_Owner.store(nullptr, std::memory_order_release);
    }

    // True when acquired: free, or already held by the calling thread. Never waits, not even for
    // a biased thread to leave.
    bool TryLock()
    {
        const void* self = &t_RecursiveSpinLockToken;
        if (m_BiasedHolder.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return true;
        }
        if (m_Bias.load(std::memory_order_relaxed) == self && EnterBiased(self))
        {
            m_Depth = 1;
            return true;
        }
        const void* owner = nullptr;
        if (!m_Owner.compare_exchange_strong(owner, self, std::memory_order_acquire, std::memory_order_relaxed))
        {
            if (owner != self)
                return false;
            ++m_Depth;
            return true;
        }
        if (BiasInTheWay() && !RevokeBias(false))
        {
            m_Owner.store(nullptr, std::memory_order_release);
            return false;
        }
        m_Depth = 1;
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
    // The biased thread's side of the exclusion: its token first, then the check that the bias is
    // still its own. The compiler keeps the two in order; the revoker's barrier orders them for
    // the processor.
    bool EnterBiased(const void* self)
    {
        m_BiasedHolder.store(self, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (m_Bias.load(std::memory_order_relaxed) == self)
            return true;
        m_BiasedHolder.store(nullptr, std::memory_order_release);
        return false;
    }

    // Asked holding the word: whether the bias is still given or its thread may still be inside
    // (a try that revoked it does not wait for it to leave).
    bool BiasInTheWay() const
    {
        return m_Bias.load(std::memory_order_relaxed) != nullptr || m_BiasedHolder.load(std::memory_order_acquire) != nullptr;
    }

    // Returns holding the word.
    __attribute__((noinline)) void LockContended(const void* self);
    // Called holding the word: takes the bias away for good, then waits for the biased thread to
    // leave (or, not waiting, says whether it has).
    __attribute__((noinline)) bool RevokeBias(bool wait);
    // Called holding the word at its first full release.
    __attribute__((noinline)) void GrantBias(const void* self);

    // Only the holder writes its own token here, so a thread reads its token exactly while it
    // holds the lock through the word.
    std::atomic<const void*> m_Owner { nullptr };
    // The biased thread's token, null before the bias is given and once it is revoked.
    std::atomic<const void*> m_Bias { nullptr };
    // The biased thread's token while it holds the lock through the bias.
    std::atomic<const void*> m_BiasedHolder { nullptr };
    // The holder's lock count, by either way in.
    uint32_t m_Depth = 0;
    // Whether the bias was given (or refused): written holding the word.
    bool m_BiasDecided = false;
};
