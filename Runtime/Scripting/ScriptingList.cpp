// The engine's writes into a managed generic list: the fields are found by name in the list's
// class, so the runtime's layout of List`1 stays its own.
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace ScriptingListAccess
{
const Managed::Field* FieldOf(ScriptingObjectPtr list, const char* name)
{
    if (list == nullptr || !ScriptingClassIsGenericList(&list->GetClass()))
        return nullptr;
    return ScriptingClassGetFieldByName(&list->GetClass(), name);
}

template<class T>
T* Slot(ScriptingObjectPtr list, const Managed::Field* field)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(list) + field->GetOffset());
}
}

ScriptingArrayPtr ScriptingListGetItems(ScriptingObjectPtr list)
{
    const Managed::Field* field = ScriptingListAccess::FieldOf(list, "_items");
    return field != nullptr ? *ScriptingListAccess::Slot<ScriptingArrayPtr>(list, field) : nullptr;
}

ScriptingClassPtr ScriptingListGetElementClass(ScriptingObjectPtr list)
{
    const Managed::Field* field = ScriptingListAccess::FieldOf(list, "_items");
    return field != nullptr && field->GetType() != nullptr ? field->GetType()->GetElementClass() : nullptr;
}

void ScriptingListSetItems(ScriptingObjectPtr list, ScriptingArrayPtr items)
{
    if (const Managed::Field* field = ScriptingListAccess::FieldOf(list, "_items"))
        Managed::StoreReference(ScriptingListAccess::Slot<System::Object*>(list, field), items);
}

void ScriptingListSetSizeAndBumpVersion(ScriptingObjectPtr list, int32_t size)
{
    const Managed::Field* sizeField = ScriptingListAccess::FieldOf(list, "_size");
    const Managed::Field* versionField = ScriptingListAccess::FieldOf(list, "_version");
    if (sizeField == nullptr || versionField == nullptr)
        return;
    *ScriptingListAccess::Slot<int32_t>(list, sizeField) = size;
    ++*ScriptingListAccess::Slot<int32_t>(list, versionField);
}

int32_t ScriptingListGetSize(ScriptingObjectPtr list)
{
    const Managed::Field* field = ScriptingListAccess::FieldOf(list, "_size");
    return field != nullptr ? *ScriptingListAccess::Slot<int32_t>(list, field) : -1;
}
