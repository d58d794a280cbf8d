#include "Runtime/Jobs/LightweightSemaphore.h"

#include <climits>

void LightweightSemaphore::Release(int32_t count)
{
    // Sequentially consistent operations order the release after the caller's
    // publishing of work, as a full barrier would.
    int32_t current = m_Count.load();
    int32_t target;
    do
    {
        const int64_t wanted = static_cast<int64_t>(current) + count;
        target = static_cast<int32_t>(wanted < m_Maximum ? wanted : m_Maximum);
        if (target <= current)
            return;
    } while (!m_Count.compare_exchange_weak(current, target));
    // Every value below zero that the count passed stands for one sleeping thread.
    for (int32_t value = current; value < target; ++value)
    {
        if (value < 0)
            m_Semaphore.Signal();
    }
}

void LightweightSemaphore::Wait()
{
    int32_t current = m_Count.load();
    do
    {
        if (current == INT_MIN + 1)
            return;
    } while (!m_Count.compare_exchange_weak(current, current - 1));
    if (current <= 0)
        m_Semaphore.WaitForSignal();
}
