#include "Runtime/Threads/RecursiveSpinLock.h"

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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

template<class Done>
void WaitUntil(Done&& done)
{
    for (int attempt = 0; !done();)
    {
        if (attempt < kSpinAttempts)
            CpuYield();
        else
            Thread::Sleep(attempt < kSpinAttempts + kYieldAttempts ? 0.0 : kNapSeconds);
        if (attempt < kSpinAttempts + kYieldAttempts)
            ++attempt;
    }
}

// A memory barrier run by every thread of the process, registered for once; false when the
// system has none.
bool ProcessWideBarrierAvailable()
{
#if defined(__linux__)
    static const bool s_Registered = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return s_Registered;
#else
    return false;
#endif
}

void ProcessWideBarrier()
{
#if defined(__linux__)
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
#endif
}
}

void RecursiveSpinLock::LockContended(const void* self)
{
    WaitUntil([this, self] {
        const void* owner = nullptr;
        return m_Owner.load(std::memory_order_relaxed) == nullptr &&
               m_Owner.compare_exchange_weak(owner, self, std::memory_order_acquire, std::memory_order_relaxed);
    });
}

bool RecursiveSpinLock::RevokeBias(bool wait)
{
    if (m_Bias.load(std::memory_order_relaxed) != nullptr)
    {
        m_Bias.store(nullptr, std::memory_order_relaxed);
        ProcessWideBarrier();
    }
    auto left = [this] { return m_BiasedHolder.load(std::memory_order_acquire) == nullptr; };
    if (!wait)
        return left();
    WaitUntil(left);
    return true;
}

void RecursiveSpinLock::GrantBias(const void* self)
{
    m_BiasDecided = true;
    if (ProcessWideBarrierAvailable())
        m_Bias.store(self, std::memory_order_relaxed);
}
