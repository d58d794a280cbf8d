// A counting semaphore that enters the operating system only when a thread must sleep or
// be woken. A negative count is the number of threads blocked on it; releases never push
// the count above the maximum, so a release of n wakes at most n sleepers.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threads/Semaphore.h"

class LightweightSemaphore
{
public:
    explicit LightweightSemaphore(int32_t maximum = 1) : m_Maximum(maximum) {}

    void SetMaximum(int32_t maximum) { m_Maximum = maximum; }
    void Release(int32_t count);
    void Wait();
    int32_t GetCount() const { return m_Count.load(); }

private:
    std::atomic<int32_t> m_Count { 0 };
    int32_t m_Maximum;
    Semaphore m_Semaphore;
};
