#include "Runtime/Threads/RecursiveSpinLock.h"

#include "Runtime/Threads/TaggedPointer.h"
#include "Runtime/Threads/Thread.h"

thread_local constinit char t_RecursiveSpinLockToken = 0;

namespace
{
// A holder usually releases within a few hundred cycles, so a waiter first spins; one that
// keeps waiting lets the holder run (it may have been preempted), and past that naps, so that a
// long hold (a new pool from the C heap, a large block's retries) does not cost a busy core.
constexpr int kSpinAttempts = 128;
constexpr int kYieldAttempts = 64;
constexpr double kNapSeconds = 50e-6;
}

void RecursiveSpinLock::LockContended(const void* self)
{
    for (int attempt = 0;;)
    {
        const void* owner = nullptr;
        if (m_Owner.load(std::memory_order_relaxed) == nullptr &&
            m_Owner.compare_exchange_weak(owner, self, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        if (attempt < kSpinAttempts)
            CpuYield();
        else
            Thread::Sleep(attempt < kSpinAttempts + kYieldAttempts ? 0.0 : kNapSeconds);
        if (attempt < kSpinAttempts + kYieldAttempts)
            ++attempt;
    }
}
