// ListPoolCache<T>: one pool of temporary lists per element type. Get hands out an empty list,
// Release clears it (its capacity stays) and puts it back, so a list taken and released in the
// same operation costs no allocation once the pool is warm. PooledList holds one for a scope.
#pragma once

#include <utility>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Graphics/ObjectPoolStack.h"

namespace VornaEngine::UI
{
template<class T>
class ListPoolCache
{
public:
    using List = System::Collections::Generic::List<T>;
    static Managed::Ref<List> Get() { return Pool().Take(); }
    // A null list raises the null-reference exception of the clearing action.
    static void Release(List* list) { Pool().GiveBack(list); }
    static ObjectPoolStack<List>& Pool()
    {
        static ObjectPoolStack<List>& s_ListPool = KeptForTheRun(ObjectPoolStack<List>::Make(nullptr, &ClearList));
        return s_ListPool;
    }

private:
    static void ClearList(List* list)
    {
        if (list == nullptr)
            Managed::ThrowNullReference();
        list->Clear();
    }
};

// A list taken from a pool for one scope and given back when the scope ends, also when a
// managed exception leaves it.
template<class List, class Pool = ObjectPoolStack<List>>
class PooledList
{
public:
    explicit PooledList(Pool& pool) : m_Pool(pool), m_List(pool.Take()) {}
    ~PooledList() { m_Pool.GiveBackHeld(std::move(m_List)); }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    List* operator->() const { return m_List.Get(); }
    List& operator*() const { return *m_List; }
    List* Get() const { return m_List.Get(); }

private:
    Pool& m_Pool;
    Managed::Ref<List> m_List;
};

// A list of the element type's ListPoolCache for one scope.
template<class T>
class ScopedList : public PooledList<System::Collections::Generic::List<T>>
{
public:
    ScopedList() : PooledList<System::Collections::Generic::List<T>>(ListPoolCache<T>::Pool()) {}
};
}
