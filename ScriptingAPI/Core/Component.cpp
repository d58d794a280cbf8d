/*
 * Gives a component its engine calls and its lookups by type, which take two routes. Identity, tag
 * comparison, lookup by name, list filling and messages go directly to the engine with the
 * component as first argument. The other lookups, and reading or writing the tag, first fetch the
 * game object through RequireGameObject and then use its method of the same kind. Being attached
 * is therefore a precondition of the second group, checked again on every call.
 */
#include "ScriptingAPI/Core/Component.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
Managed::Ref<Transform> Component::GetTransform()
{
    static Managed::InternalCall<Transform*(Component*)> s_Call("VornaEngine.Component::get_transform()");
    return s_Call(this);
}

Managed::Ref<GameObject> Component::GetGameObject()
{
    // May be null, so code in this class that goes on to use the game object calls
    // RequireGameObject instead.
    static Managed::InternalCall<GameObject*(Component*)> s_Call("VornaEngine.Component::get_gameObject()");
    return s_Call(this);
}

bool Component::CompareTag(System::String* tag)
{
    // Compares inside the engine without fetching the tag as a managed string, and without the
    // RequireGameObject check that GetTag makes.
    static Managed::InternalCall<bool(Component*, System::String*)> s_Call("VornaEngine.Component::CompareTag(System.String)");
    return s_Call(this, tag);
}

Managed::Ref<Component> Component::GetComponentByName(System::String* typeName)
{
    static Managed::InternalCall<Component*(Component*, System::String*)> s_Call("VornaEngine.Component::GetComponent(System.String)");
    return s_Call(this, typeName);
}

void Component::GetComponentsForListInternal(System::Type* type, System::Object* list)
{
    // The list is typed as a plain object because one engine function serves every element type;
    // the type argument says what to look for, and the results come back through the list.
    static Managed::InternalCall<void(Component*, System::Type*, System::Object*)> s_Call(
        "VornaEngine.Component::GetComponentsForListInternal(System.Type,System.Object)");
    s_Call(this, type, list);
}

void Component::SendMessageUpwards(System::String* methodName, System::Object* value, int32_t options)
{
    // The signature names the SendMessageOptions enum while the call passes its int32_t value. The
    // three message calls share this parameter order and differ in the engine function they name.
    static Managed::InternalCall<void(Component*, System::String*, System::Object*, int32_t)> s_Call(
        "VornaEngine.Component::SendMessageUpwards(System.String,System.Object,VornaEngine.SendMessageOptions)");
    s_Call(this, methodName, value, options);
}

void Component::SendMessage(System::String* methodName, System::Object* value, int32_t options)
{
    static Managed::InternalCall<void(Component*, System::String*, System::Object*, int32_t)> s_Call(
        "VornaEngine.Component::SendMessage(System.String,System.Object,VornaEngine.SendMessageOptions)");
    s_Call(this, methodName, value, options);
}

void Component::BroadcastMessage(System::String* methodName, System::Object* value, int32_t options)
{
    static Managed::InternalCall<void(Component*, System::String*, System::Object*, int32_t)> s_Call(
        "VornaEngine.Component::BroadcastMessage(System.String,System.Object,VornaEngine.SendMessageOptions)");
    s_Call(this, methodName, value, options);
}

Managed::Ref<GameObject> Component::RequireGameObject()
{
    // The result is held in a local so that the object tested is the one returned, with a single
    // engine call. The test turns a missing game object into a managed NullReferenceException
    // before any caller dereferences it.
    Managed::Ref<GameObject> gameObject = GetGameObject();
    if (gameObject == nullptr)
        Managed::ThrowNullReference();
    return gameObject;
}

Managed::Ref<Component> Component::GetComponentByType(System::Type* type)
{
    return RequireGameObject()->GetComponentByType(type);
}

Managed::Ref<Component> Component::GetComponentInChildrenOfType(System::Type* type, bool includeInactive)
{
    // The flag is passed on unchanged; the false default comes from
    // GetComponentInChildrenOfTypeDefault in the header.
    return RequireGameObject()->GetComponentInChildren(type, includeInactive);
}

Managed::Ref<Component> Component::GetComponentInParentOfType(System::Type* type)
{
    // Takes no inactive flag, unlike the array form of the parent lookup below.
    return RequireGameObject()->GetComponentInParent(type);
}

Managed::Ref<System::Array> Component::GetComponentsOfType(System::Type* type)
{
    return RequireGameObject()->GetComponentsOfType(type);
}

Managed::Ref<System::Array> Component::GetComponentsInChildrenOfType(System::Type* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInChildrenOfType(type, includeInactive);
}

Managed::Ref<System::Array> Component::GetComponentsInParentOfType(System::Type* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInParentOfType(type, includeInactive);
}

Managed::Ref<System::String> Component::GetTag()
{
    return RequireGameObject()->GetTag();
}

void Component::SetTag(System::String* tag)
{
    // The tag belongs to the game object, so setting it through one component changes what its
    // sibling components report.
    RequireGameObject()->SetTag(tag);
}
}

// The list lookup is published through its inline wrapper GetComponentsIntoListByType, which only
// forwards to GetComponentsForListInternal.
VORNA_CLASS_BEGIN(VornaEngine::Component, "VornaEngine", "Component", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_METHOD(CompareTag);
    VORNA_METHOD(GetComponentByName);
    VORNA_METHOD(GetComponentByType);
    VORNA_METHOD(GetComponentInChildrenOfType);
    VORNA_METHOD(GetComponentInParentOfType);
    VORNA_METHOD(GetComponentsOfType);
    VORNA_METHOD(GetComponentsInChildrenOfType);
    VORNA_METHOD(GetComponentsInParentOfType);
    VORNA_METHOD(GetComponentsIntoListByType);
    VORNA_NAMED_METHOD("get_tag", GetTag);
    VORNA_NAMED_METHOD("set_tag", SetTag);
    VORNA_METHOD(SendMessageUpwards);
    VORNA_METHOD(SendMessage);
    VORNA_METHOD(BroadcastMessage);
VORNA_CLASS_END
