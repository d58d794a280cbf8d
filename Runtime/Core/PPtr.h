// A persistent reference to an engine object: it holds the instance ID and finds the object
// through the ObjectIDMap, loading it from persistent storage when it is not in memory.
// A reference that names an object of another class than the declared one (a crafted or
// damaged file) resolves to null with one logged error, never to an object of the wrong class.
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

    // The object when its class is classID or derives from it (one range test); null with an
    // error naming both classes otherwise. Every object derives from Object (ClassID 0).
    static Object* CheckClass(Object* object, int32_t classID)
    {
        if (object == nullptr || classID == Object::kClassID || object->IsDerivedFromClassID(classID))
            return object;
        ReportClassMismatch(*object, classID);
        return nullptr;
    }

private:
    static void ReportClassMismatch(const Object& object, int32_t classID);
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

    // The object with that ID when it is a T, else null.
    T* Get() const { return m_InstanceID != 0 ? static_cast<T*>(CheckClass(Dereference(m_InstanceID), T::kClassID)) : nullptr; }
    // The map only: never loads.
    T* GetIfLoaded() const { return static_cast<T*>(CheckClass(Object::IDToPointer(m_InstanceID), T::kClassID)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};
