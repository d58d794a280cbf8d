// Engine side of VornaEngine.Component's internal calls.
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/ScriptBindings/ComponentSearch.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace ComponentBindings
{
// An unattached component raises with a message here, while get_gameObject raises nothing of its
// own for that case and hands the null pointer to the wrapper lookup.
ScriptingObjectPtr get_transform(ScriptingObjectPtr self)
{
    GameObject* gameObject = GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseVornaException("The component is not attached to any game object!");
    return GetOrCreateScriptingWrapper(gameObject->GetTransformComponent());
}

ScriptingObjectPtr get_gameObject(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr());
}

// The game object of this; an unattached component raises like a destroyed one.
GameObject& OwnerOf(ScriptingObjectPtr self)
{
    GameObject* gameObject = GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseNullExceptionNoMessage();
    return *gameObject;
}

// The result goes into the cell before resultEnd; a destroyed or unattached this gets null
// there before the exception.
void GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* resultEnd)
{
    // The caller passes the address just past the cell, so the cell is one pointer lower: with
    // 8-byte pointers, an end of 0x1008 means the result goes to 0x1000.
    ScriptingObjectPtr* result = static_cast<ScriptingObjectPtr*>(resultEnd) - 1;
    // The cached pointer is read without the throwing helper because the cell has to be nulled
    // before any exception leaves. The untyped pointer is taken as Object first and only then
    // downcast to Component, with no check of the actual type.
    const auto* component = static_cast<const Vorna::Component*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(self)));
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
    {
        *result = nullptr;
        RaiseNullExceptionNoMessage();
    }
    *result = ::GetComponentFastPath(*gameObject, type);
}

ScriptingObjectPtr GetComponent(ScriptingObjectPtr self, ScriptingStringPtr type)
{
    // The converted string is a temporary that lives until the whole call expression ends, so its
    // c_str() stays valid during the lookup but must not be kept after it.
    return GetComponentByName(OwnerOf(self), ICallString::ToUTF8(type).c_str());
}

// Matches come back through the caller's list, so the search's return value is ignored. A null
// type, or a list whose element class cannot hold the requested one, raises an argument exception
// inside the search.
void GetComponentsForListInternal(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingObjectPtr list)
{
    ComponentSearch search;
    search.gameObject = &OwnerOf(self);
    search.requestedType = type;
    search.resultList = list;
    // Read only by the walks over ancestors and descendants; the components of the start object
    // itself are not filtered by it.
    search.includeInactive = true;
    FindComponentsOfManagedType(search);
}

// The send options are accepted and have no effect.
void SendMessageUpwards(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    SendUpwardsToScripts(OwnerOf(self), ICallString::ToUTF8(methodName).c_str(), value);
}

// The unnamed last parameter has to stay although it is unused, since it is part of the signature
// the managed call is made with.
void SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    SendMessageToScripts(OwnerOf(self), ICallString::ToUTF8(methodName).c_str(), value);
}

void BroadcastMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    BroadcastToScripts(OwnerOf(self), ICallString::ToUTF8(methodName).c_str(), value);
}

// An unattached component has no tag to match; the tag name is still checked first.
bool CompareTag(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    GameObject* gameObject = GetNativeObjectOrThrow<Vorna::Component>(self)->GetGameObjectPtr();
    const int32_t number = StringToTag(tag);
    // Tags are compared as numbers, and the null test comes first so that an unattached component
    // answers false without being dereferenced.
    return gameObject != nullptr && number == gameObject->GetTag();
}
}

// Each address is cast to an untyped pointer, so the compiler cannot compare a function's
// parameters with the managed declaration. A changed signature still builds and goes wrong only
// when a script calls it.
void RegisterComponentBindings()
{
    using namespace ComponentBindings;
    RegisterInternalCall("VornaEngine.Component::get_transform", reinterpret_cast<const void*>(&get_transform));
    RegisterInternalCall("VornaEngine.Component::get_gameObject", reinterpret_cast<const void*>(&get_gameObject));
    RegisterInternalCall("VornaEngine.Component::CompareTag", reinterpret_cast<const void*>(&CompareTag));
    // The qualification is needed: the using directive makes both this function and the global one
    // of the same name visible, and the cast gives the compiler no signature to choose between
    // them.
    RegisterInternalCall("VornaEngine.Component::GetComponentFastPath", reinterpret_cast<const void*>(&ComponentBindings::GetComponentFastPath));
    RegisterInternalCall("VornaEngine.Component::GetComponent", reinterpret_cast<const void*>(&GetComponent));
    RegisterInternalCall("VornaEngine.Component::GetComponentsForListInternal",
                         reinterpret_cast<const void*>(&GetComponentsForListInternal));
    RegisterInternalCall("VornaEngine.Component::SendMessageUpwards", reinterpret_cast<const void*>(&SendMessageUpwards));
    RegisterInternalCall("VornaEngine.Component::SendMessage", reinterpret_cast<const void*>(&SendMessage));
    RegisterInternalCall("VornaEngine.Component::BroadcastMessage", reinterpret_cast<const void*>(&BroadcastMessage));
}
