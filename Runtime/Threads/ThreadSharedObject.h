// Base of reference-counted data handed between threads. The count starts at 1; the
// last Release destroys the object.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    virtual ~ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // For objects made with VORNA_NEW under `label`: frees with that label at zero.
    void Release(MemoryLabel label);
    // For objects made with plain new: deletes at zero.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

private:
    // True when this call dropped the last reference.
    bool DropReference() { return m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    std::atomic<int32_t> m_RefCount { 1 };
};

// Shared state of weak references: the target's value, cleared when the target goes.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(int32_t target = 0) : m_Target(target) {}
    int32_t GetTarget() const { return m_Target.load(std::memory_order_acquire); }
    void SetTarget(int32_t target) { m_Target.store(target, std::memory_order_release); }

private:
    std::atomic<int32_t> m_Target;
};
