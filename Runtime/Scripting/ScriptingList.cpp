// The engine's writes into a managed generic list: the fields are found by name in the list's
// class, so the runtime's layout of List`1 stays its own.
#include <cstdint>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace ScriptingListAccess
{
// The three fields of one list class. A search fills a list several times over, and finding a
// field by name compares names: the fields of the last few list classes seen are kept (per
// thread; class records live for the whole run), since a mesh write goes through lists of
// four or five element types in turn.
struct ListFields
{
    const Managed::Class* klass = nullptr;
    const Managed::Field* items = nullptr;
    const Managed::Field* size = nullptr;
    const Managed::Field* version = nullptr;
};

constexpr int32_t kKeptListClasses = 8;
constexpr int kRecentListClassBits = 5;

// The kept entry of the class, found among them or filled now; null for a class that is no
// generic list. Out of line: most asks are answered by the table in front of it.
__attribute__((noinline)) const ListFields* FindOrKeepFields(const Managed::Class* klass)
{
    thread_local ListFields t_Kept[kKeptListClasses];
    thread_local int32_t t_NextReplaced = 0;
    for (const ListFields& kept : t_Kept)
        if (kept.klass == klass)
            return &kept;
    if (!ScriptingClassIsGenericList(klass))
        return nullptr;
    ListFields& entry = t_Kept[t_NextReplaced];
    t_NextReplaced = (t_NextReplaced + 1) % kKeptListClasses;
    entry = {klass, ScriptingClassGetFieldByName(klass, "_items"), ScriptingClassGetFieldByName(klass, "_size"),
             ScriptingClassGetFieldByName(klass, "_version")};
    return &entry;
}

const ListFields* FieldsOf(ScriptingObjectPtr list)
{
    if (list == nullptr)
        return nullptr;
    // A mesh write asks for a different list class each time: a small direct-mapped table of
    // kept entries, indexed by a hash of the class record's address, answers most asks with
    // one comparison. An entry refilled for another class no longer matches and is looked up again.
    thread_local const ListFields* t_Recent[size_t(1) << kRecentListClassBits] = {};
    const Managed::Class* klass = &list->GetClass();
    const ListFields*& recent = t_Recent[(reinterpret_cast<uintptr_t>(klass) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentListClassBits)];
    if (recent != nullptr && recent->klass == klass)
        return recent;
    return recent = FindOrKeepFields(klass);
}

// One field of the list's class; null when list is not a generic list.
const Managed::Field* FieldOf(ScriptingObjectPtr list, const Managed::Field* ListFields::*field)
{
    const ListFields* fields = FieldsOf(list);
    return fields != nullptr ? fields->*field : nullptr;
}

template<class T>
T* Slot(ScriptingObjectPtr list, const Managed::Field* field)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(list) + field->GetOffset());
}
}

using ScriptingListAccess::FieldOf;
using ScriptingListAccess::ListFields;
using ScriptingListAccess::Slot;

ScriptingArrayPtr ScriptingListGetItems(ScriptingObjectPtr list)
{
    const Managed::Field* field = FieldOf(list, &ListFields::items);
    return field != nullptr ? *Slot<ScriptingArrayPtr>(list, field) : nullptr;
}

ScriptingClassPtr ScriptingListGetElementClass(ScriptingObjectPtr list)
{
    const Managed::Field* field = FieldOf(list, &ListFields::items);
    return field != nullptr && field->GetType() != nullptr ? field->GetType()->GetElementClass() : nullptr;
}

void ScriptingListSetItems(ScriptingObjectPtr list, ScriptingArrayPtr items)
{
    if (const Managed::Field* field = FieldOf(list, &ListFields::items))
        Managed::StoreReference(Slot<System::Object*>(list, field), items);
}

void ScriptingListSetSizeAndBumpVersion(ScriptingObjectPtr list, int32_t size)
{
    const Managed::Field* sizeField = FieldOf(list, &ListFields::size);
    const Managed::Field* versionField = FieldOf(list, &ListFields::version);
    if (sizeField == nullptr || versionField == nullptr)
        return;
    *Slot<int32_t>(list, sizeField) = size;
    ++*Slot<int32_t>(list, versionField);
}

int32_t ScriptingListGetSize(ScriptingObjectPtr list)
{
    const Managed::Field* field = FieldOf(list, &ListFields::size);
    return field != nullptr ? *Slot<int32_t>(list, field) : -1;
}

ScriptingListView ScriptingListViewOf(ScriptingObjectPtr list)
{
    ScriptingListView view;
    const ListFields* fields = ScriptingListAccess::FieldsOf(list);
    if (fields == nullptr)
        return view;
    if (fields->items != nullptr)
    {
        view.items = *Slot<ScriptingArrayPtr>(list, fields->items);
        view.elementClass = fields->items->GetType() != nullptr ? fields->items->GetType()->GetElementClass() : nullptr;
    }
    view.size = fields->size != nullptr ? Slot<int32_t>(list, fields->size) : nullptr;
    view.version = fields->version != nullptr ? Slot<int32_t>(list, fields->version) : nullptr;
    return view;
}
