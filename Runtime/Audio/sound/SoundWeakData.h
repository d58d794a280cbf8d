// The shared data behind weak handles to sound instances and channel objects: counted like every
// thread-shared object, it keeps the target pointer until the target goes, and lives on until the
// last handle drops it.
#pragma once

#include <atomic>

#include "Runtime/Threads/ThreadSharedObject.h"

template<class T>
class SoundWeakData : public WeakPtrSharedData
{
public:
    explicit SoundWeakData(T* target) : m_Pointer(target) {}
    T* GetTargetPointer() const { return m_Pointer.load(std::memory_order_acquire); }
    // The target goes: handles read empty from now on; the target's own reference is dropped.
    void Detach(MemoryLabel label)
    {
        m_Pointer.store(nullptr, std::memory_order_release);
        Release(label);
    }

private:
    std::atomic<T*> m_Pointer;
};
