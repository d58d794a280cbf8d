// What every managed call does, written plainly for the baselines of script dispatch: the
// target counted alive for the call, a frame of the called method kept for stack traces, a
// thrown exception caught and kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

struct PlainFrame
{
    const void* method;
    PlainFrame* previous;
};
inline thread_local PlainFrame* t_PlainTopFrame = nullptr;

template<class Call>
__attribute__((always_inline)) inline void PlainManagedCall(std::atomic<int32_t>& targetCount, const void* method,
                                                           std::exception_ptr& thrown, Call&& call)
{
    targetCount.fetch_add(1, std::memory_order_relaxed);
    PlainFrame frame{method, t_PlainTopFrame};
    t_PlainTopFrame = &frame;
    try
    {
        call();
    }
    catch (...)
    {
        thrown = std::current_exception();
    }
    t_PlainTopFrame = frame.previous;
    // The last count going would free the target.
    if (targetCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::terminate();
}
