// ListPoolCache<T>: one pool of temporary lists per element type. Get hands out an empty list,
// Release clears it (its capacity stays) and puts it back, so a list taken and released in the
// same operation costs no allocation once the pool is warm.
#pragma once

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
}
