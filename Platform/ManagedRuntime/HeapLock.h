// The heap's lock: recursive, and cheap when uncontended (one compare-exchange), since
// every allocation and every last release takes it. Waiters spin briefly, then yield.
#pragma once

#include <atomic>
#include <cstdint>
#include <sched.h>

namespace Managed
{
class HeapLock
{
public:
    // The free lock is tried first: that one compare-exchange is the whole common path. It fails
    // when the lock is held, by this thread (a nested hold, which only counts) or another one.
    void Lock() noexcept
    {
        const uintptr_t self = CurrentThreadToken();
        uintptr_t expected = 0;
        if (__builtin_expect(m_Owner.compare_exchange_strong(expected, self, std::memory_order_acquire), 1))
        {
            m_Depth = 1;
            return;
        }
        if (expected == self)
        {
            ++m_Depth;
            return;
        }
        for (int spins = 0;; ++spins)
        {
            if (spins > 64)
                sched_yield();
            expected = 0;
            if (m_Owner.compare_exchange_weak(expected, self, std::memory_order_acquire))
                break;
        }
        m_Depth = 1;
    }
    void Unlock() noexcept
    {
        if (--m_Depth == 0)
            m_Owner.store(0, std::memory_order_release);
    }

    class AutoLock
    {
    public:
        explicit AutoLock(HeapLock& lock) noexcept : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        HeapLock& m_Lock;
    };

private:
    static uintptr_t CurrentThreadToken() noexcept
    {
        static thread_local char s_Token;
        return reinterpret_cast<uintptr_t>(&s_Token);
    }

    std::atomic<uintptr_t> m_Owner{0};
    uint32_t m_Depth = 0;
};
}
