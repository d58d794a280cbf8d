// A persistent reference to an engine object: it holds the instance ID and finds the object
// through the ObjectIDMap, loading it from persistent storage when it is not in memory.
#pragma once

#include <cstdint>

#include "Runtime/Core/Object.h"

class PPtrBase
{
public:
    // The map lookup, else a load through the persistent storage (IDs > 0 only).
    static Object* Dereference(int32_t instanceID)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::IDToPointer(instanceID);
        return object != nullptr ? object : Object::LoadFromPersistentStorage(instanceID);
    }
};

template<class T>
class PPtr : public PPtrBase
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}


    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The object with that ID cast to T (no class check), or null.
    T* Get() const { return m_InstanceID != 0 ? static_cast<T*>(Dereference(m_InstanceID)) : nullptr; }
    // The map only: never loads.
    T* GetIfLoaded() const { return static_cast<T*>(Object::IDToPointer(m_InstanceID)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};
