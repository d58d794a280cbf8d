// Engine side of VornaEngine.GameObject's internal calls.
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/ScriptBindings/ComponentSearch.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"

namespace GameObjectBindings
{
// Raises for a wrapper that resolves to no engine object, so the callers below need no null test.
// GetComponentFastPath does without it because it has to write its result cell before raising.
GameObject& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<GameObject>(self);
}

ScriptingObjectPtr get_transform(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetTransformComponent());
}

int32_t get_layer(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetLayer());
}

// The game object logs values outside 0 to 31 and keeps its layer.
void set_layer(ScriptingObjectPtr self, int32_t layer)
{
    // A negative layer wraps to a large unsigned number (-1 becomes 4294967295), so it falls
    // outside 0 to 31 like any layer that is too high.
    Self(self).SetLayer(static_cast<uint32_t>(layer));
}

void SetActive(ScriptingObjectPtr self, bool active)
{
    Self(self).SetActive(active);
}

bool get_activeSelf(ScriptingObjectPtr self)
{
    // The object's own switch; get_activeInHierarchy asks IsActive instead, the state the searches
    // for active scene objects also go by.
    return Self(self).IsSelfActive();
}

bool get_activeInHierarchy(ScriptingObjectPtr self)
{
    return Self(self).IsActive();
}

bool get_isStatic(ScriptingObjectPtr self)
{
    return Self(self).IsStatic();
}

ScriptingStringPtr get_tag(ScriptingObjectPtr self)
{
    const GameObject& gameObject = Self(self);
    const TagManager* tagManager = GetTagManager();
    // A missing tag manager and a tag without a name both end as an empty string, and so in the
    // same exception.
    const core::string name = tagManager != nullptr ? tagManager->TagToString(gameObject.GetTag()) : core::string();
    if (name.empty())
        RaiseVornaException("GameObject has undefined tag!");
    return ScriptingStringNew(name.c_str());
}

void set_tag(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    // this is resolved first, so a destroyed object raises before the tag name is looked up.
    GameObject& gameObject = Self(self);
    gameObject.SetTag(static_cast<uint16_t>(StringToTag(tag)));
}

// Common body of the three single-result lookups. The result list stays null and firstOnly is set,
// so the search returns one wrapper or null, not an array.
ScriptingObjectPtr FirstMatch(ScriptingObjectPtr self, ScriptingObjectPtr type, bool recursive, bool includeInactive, int32_t direction)
{
    ComponentSearch search;
    search.gameObject = &Self(self);
    search.requestedType = type;
    search.recursive = recursive;
    search.firstOnly = true;
    search.includeInactive = includeInactive;
    search.direction = direction;
    search.arrayOfRequestedType = true;
    return FindComponentsOfManagedType(search);
}

ScriptingObjectPtr GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    // Not recursive, and inactive is allowed: a component on an inactive game object is still
    // found.
    return FirstMatch(self, type, false, true, kComponentSearchDescendants);
}

ScriptingObjectPtr GetComponentInChildren(ScriptingObjectPtr self, ScriptingObjectPtr type, bool includeInactive)
{
    return FirstMatch(self, type, true, includeInactive, kComponentSearchDescendants);
}

ScriptingObjectPtr GetComponentInParent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    // The managed call has no flag for inactive objects, so they are left out here, unlike in
    // GetComponent.
    return FirstMatch(self, type, true, false, kComponentSearchAncestors);
}

// The result goes into the cell before resultEnd; a destroyed this gets null there before the
// exception.
void GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* resultEnd)
{
    // The caller passes the address just past the cell, so one pointer is stepped back: with
    // 8-byte pointers, an end of 0x1008 means the cell at 0x1000.
    ScriptingObjectPtr* result = static_cast<ScriptingObjectPtr*>(resultEnd) - 1;
    // The cached pointer is untyped, so it is cast to Object first and from there down to
    // GameObject; Internal_CreateGameObject reads it the same way.
    auto* gameObject = static_cast<GameObject*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(self)));
    if (gameObject == nullptr)
    {
        *result = nullptr;
        // The raise leaves the function, so the cell has to be written before it, and the
        // dereference below is reached with a valid object.
        RaiseNullExceptionNoMessage();
    }
    *result = ::GetComponentFastPath(*gameObject, type);
}

// Covers the plural lookups. With a list, the matches go into it and null is returned; without
// one, a new array comes back, whose element class depends on arrayOfRequestedType.
ScriptingObjectPtr GetComponentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr type, bool arrayOfRequestedType, bool recursive,
                                         bool includeInactive, bool ancestors, ScriptingObjectPtr list)
{
    ComponentSearch search;
    // firstOnly keeps its default of false, which is what makes the search gather every match.
    search.gameObject = &Self(self);
    search.requestedType = type;
    search.resultList = list;
    search.recursive = recursive;
    search.includeInactive = includeInactive;
    // The managed side sends a bool, mapped here to the enum: true looks up through the ancestors,
    // false down through the descendants.
    search.direction = ancestors ? kComponentSearchAncestors : kComponentSearchDescendants;
    search.arrayOfRequestedType = arrayOfRequestedType;
    return FindComponentsOfManagedType(search);
}

ScriptingObjectPtr Internal_AddComponentWithType(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    return AddComponentFromScript(Self(self), type);
}

// The managed game object is bound to the new engine one; a null name gives the default. One
// already bound (made by the parameterless constructor, then constructed again with a name) only
// takes the name: a second engine object would stay in the scene with nothing to reach it.
void Internal_CreateGameObject(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (self == nullptr)
        RaiseNullExceptionNoMessage();
    // Kept in a local because both paths below pass its character pointer on.
    const core::string text = ICallString::ToUTF8(name);
    if (void* bound = GetCachedPtrFromScriptingObject(self))
    {
        // A null name leaves the bound object's present name alone; an empty one does reach
        // SetName.
        if (!ICallString::IsNull(name))
            static_cast<GameObject*>(static_cast<Object*>(bound))->SetName(text.c_str());
        // Returning here is what keeps a bound wrapper from being tied to a second engine object.
        return;
    }
    // Null and empty differ: null is passed as a null pointer and gives the default name, while an
    // empty string is passed on as it is.
    GameObject* gameObject = CreateGameObject(ICallString::IsNull(name) ? nullptr : text.c_str());
    // Ties the engine object to the managed object under construction; without self, the script's
    // object would stay unbound.
    if (gameObject != nullptr)
        GetOrCreateScriptingWrapperLocked(*gameObject, self);
}

ScriptingObjectPtr CreatePrimitive(int32_t type)
{
    // The leading :: selects the engine function; without it the name would find this binding
    // itself.
    return GetOrCreateScriptingWrapper(::CreatePrimitive(type));
}

// Tag 0 (untagged) is not in the list of tagged objects, so it finds nothing.
ScriptingArrayPtr FindGameObjectsWithTag(ScriptingStringPtr tag)
{
    const int32_t number = StringToTag(tag);
    dynamic_array<GameObject*> found(kMemTempAlloc);
    if (number != 0)
        ::FindGameObjectsWithTag(number, found);
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    // Objects that yield no wrapper are skipped, so the array has no null entries and can be
    // shorter than the list found.
    for (GameObject* gameObject : found)
        if (ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(gameObject))
            wrappers.push_back(wrapper);
    // The element class comes from the script manager; without it no typed array can be made and
    // the result is null. A tag that matches nothing gives an empty array instead.
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    ScriptingClassPtr elementClass = manager != nullptr ? manager->GetScriptingClassForType(GameObject::kClassID) : nullptr;
    if (elementClass == nullptr)
        return nullptr;
    return NewManagedObjectArray(wrappers.data(), static_cast<int32_t>(wrappers.size()), elementClass);
}

// The send options are accepted and have no effect.
void SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    // The method name is a temporary, valid until the call returns; the value is passed on as
    // received, without a null test here.
    SendMessageToScripts(Self(self), ICallString::ToUTF8(methodName).c_str(), value);
}

void BroadcastMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value, int32_t)
{
    // Same arguments as SendMessage, the ignored options included, but handed to the broadcast
    // routine.
    BroadcastToScripts(Self(self), ICallString::ToUTF8(methodName).c_str(), value);
}

ScriptingObjectPtr Find(ScriptingStringPtr path)
{
    // The path lookup yields a transform, so the wrapper returned is that of its game object; no
    // match gives null.
    Transform* found = FindGameObjectByPath(ICallString::ToUTF8(path).c_str());
    return found != nullptr ? GetOrCreateScriptingWrapper(found->GetGameObjectPtr()) : nullptr;
}
}

void RegisterGameObjectBindings()
{
    using namespace GameObjectBindings;
// Name serves as both the managed method name and the C++ function, so the two must stay equal.
// The qualification is needed: GetComponentFastPath, CreatePrimitive and FindGameObjectsWithTag
// also exist as global functions, and with the using directive the bare name would be ambiguous.
#define GAME_OBJECT_BINDING(Name) RegisterInternalCall("VornaEngine.GameObject::" #Name, reinterpret_cast<const void*>(&GameObjectBindings::Name))
    GAME_OBJECT_BINDING(get_transform);
    GAME_OBJECT_BINDING(get_layer);
    GAME_OBJECT_BINDING(set_layer);
    GAME_OBJECT_BINDING(SetActive);
    GAME_OBJECT_BINDING(get_activeSelf);
    GAME_OBJECT_BINDING(get_activeInHierarchy);
    GAME_OBJECT_BINDING(get_isStatic);
    GAME_OBJECT_BINDING(get_tag);
    GAME_OBJECT_BINDING(set_tag);
    GAME_OBJECT_BINDING(Find);
    GAME_OBJECT_BINDING(GetComponent);
    GAME_OBJECT_BINDING(GetComponentInChildren);
    GAME_OBJECT_BINDING(GetComponentInParent);
    GAME_OBJECT_BINDING(GetComponentFastPath);
    GAME_OBJECT_BINDING(GetComponentsInternal);
    GAME_OBJECT_BINDING(Internal_AddComponentWithType);
    GAME_OBJECT_BINDING(Internal_CreateGameObject);
    GAME_OBJECT_BINDING(CreatePrimitive);
    GAME_OBJECT_BINDING(FindGameObjectsWithTag);
    GAME_OBJECT_BINDING(SendMessage);
    GAME_OBJECT_BINDING(BroadcastMessage);
#undef GAME_OBJECT_BINDING
}
