// An object pointer that may hold an instance ID until first use. Reads store the ID (the
// object may not be loaded yet, and loading while loading is refused) unless they run on the
// persistent manager's load path; the first access resolves it through the map or persistent
// storage and keeps the pointer.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"

class ImmediatePtrBase
{
public:
    bool IsNull() const { return m_Target == 0; }
    bool IsResolved() const { return (m_Target & kUnresolvedBit) == 0; }

    // The ID without resolving it.
    int32_t GetInstanceID() const
    {
        if (!IsResolved())
            return static_cast<int32_t>(static_cast<uint32_t>(m_Target >> 1));
        return m_Target != 0 ? reinterpret_cast<const Object*>(m_Target)->GetInstanceID() : 0;
    }
    void SetInstanceID(int32_t instanceID)
    {
        m_Target = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<uint32_t>(instanceID)) << 1) | kUnresolvedBit;
    }
    // A reference just read. On the persistent manager's load path the object is loaded or
    // queued at once (a queued object keeps its address through integration); elsewhere, and
    // when no object is known for the ID, the ID waits for first use.
    void SetReadInstanceID(int32_t instanceID, bool onLoadingThread)
    {
        Object* object = onLoadingThread && instanceID != 0 ? LoadObjectOrQueueForThread(instanceID, true) : nullptr;
        if (object != nullptr)
            m_Target = reinterpret_cast<uintptr_t>(object);
        else
            SetInstanceID(instanceID);
    }

protected:
    static constexpr uintptr_t kUnresolvedBit = 1;

    void Resolve() const { m_Target = reinterpret_cast<uintptr_t>(PPtrBase::Dereference(GetInstanceID())); }

    // Object pointer, or (instance ID << 1) | 1 while unresolved. Engine classes derive
    // singly from Object, so an object's address is the same for every class of its chain.
    mutable uintptr_t m_Target = 0;
};

template<class T>
class ImmediatePtr : public ImmediatePtrBase
{
public:
    ImmediatePtr() = default;
    ImmediatePtr(T* object) { m_Target = reinterpret_cast<uintptr_t>(object); }
    ImmediatePtr& operator=(T* object)
    {
        m_Target = reinterpret_cast<uintptr_t>(object);
        return *this;
    }

    T* Get() const
    {
        if (!IsResolved())
            Resolve();
        return reinterpret_cast<T*>(m_Target);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};
