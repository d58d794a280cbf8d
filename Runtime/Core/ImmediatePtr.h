// An object pointer that may hold an instance ID until first use. Reads store the ID (the
// object may not be loaded yet, and loading while loading is refused) unless they run on the
// persistent manager's load path; the first access resolves it through the map or persistent
// storage and keeps the pointer. An object of another class than the declared one resolves to
// null (with the reference check's one error), so the pointer never holds an object of the wrong
// class.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"

class ImmediatePtrBase
{
public:
    bool IsNull() const { return m_Target == 0; }
    bool IsResolved() const { return (m_Target & kUnresolvedBit) == 0; }

    // The stored word without resolving it: the object's address, else 0 or an odd value below
    // 2^33. For read-ahead hints only, which never dereference it.
    uintptr_t GetStoredWord() const { return m_Target; }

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
protected:
    static constexpr uintptr_t kUnresolvedBit = 1;

    void SetReadInstanceID(int32_t instanceID, bool onLoadingThread, int32_t classID)
    {
        Object* object = onLoadingThread && instanceID != 0 ? LoadObjectOrQueueForThread(instanceID, true) : nullptr;
        // An object of another class waits unresolved: its first use on the main thread reports it.
        if (object != nullptr && (classID == Object::kClassID || object->IsDerivedFromClassID(classID)))
            m_Target = reinterpret_cast<uintptr_t>(object);
        else
            SetInstanceID(instanceID);
    }
    // The first use only: out of line, so that every use of a resolved pointer stays a test and
    // a load instead of carrying the lookup (and the registers it needs) inline.
    [[gnu::noinline]] void Resolve(int32_t classID) const
    {
        m_Target = reinterpret_cast<uintptr_t>(PPtrBase::CheckClass(PPtrBase::Dereference(GetInstanceID()), classID));
    }

    // Object pointer, or (instance ID << 1) | 1 while unresolved. Engine classes derive
    // singly from Object, so an object's address is the same for every class of its chain.
    mutable uintptr_t m_Target = 0;
};

// The class an ImmediatePtr<T> checks. A header that holds the pointer to a class it only
// declares specialises it (and the class's own header checks the value).
template<class T>
struct ImmediatePtrClassID
{
    static constexpr int32_t value = T::kClassID;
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

    void SetReadInstanceID(int32_t instanceID, bool onLoadingThread)
    {
        ImmediatePtrBase::SetReadInstanceID(instanceID, onLoadingThread, ImmediatePtrClassID<T>::value);
    }

    T* Get() const
    {
        if (!IsResolved())
            Resolve(ImmediatePtrClassID<T>::value);
        return reinterpret_cast<T*>(m_Target);
    }
    // The object when the pointer is resolved, else null; never resolves.
    T* GetIfResolved() const { return IsResolved() ? reinterpret_cast<T*>(m_Target) : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
};
