/*
 * Ties a managed game object to its native one and forwards queries and changes to the engine. The
 * three constructors call Internal_CreateGameObject before anything else, since the other instance
 * methods hand this object to native calls. The array lookups for components meet in
 * GetComponentsInternal, where flags choose the search, while single lookups and property methods
 * go straight to their native calls. No copy of the layer, tag or active state is kept here, so
 * each read asks the engine again.
 */
#include "ScriptingAPI/Core/GameObject.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
void GameObject::ConstructNamed(System::String* name)
{
    Internal_CreateGameObject(this, name);
}

void GameObject::ConstructUnnamed()
{
    // The null name is passed to the engine as it is, so what an unnamed object is called is
    // settled there and not here.
    Internal_CreateGameObject(this, nullptr);
}

void GameObject::ConstructWithComponents(System::String* name, System::Array* componentTypes)
{
    Internal_CreateGameObject(this, name);
    // The native object already exists when this raises. An empty array is valid and gives the
    // same result as ConstructNamed.
    if (componentTypes == nullptr)
        Managed::ThrowNullReference();
    // Types are added in array order with one native call each, and the returned components are
    // dropped. The cast is unchecked, so the array must hold System::Type objects; a null entry
    // goes on to the native call as it is.
    for (int32_t i = 0; i < componentTypes->GetLength(); ++i)
        Internal_AddComponentWithType(static_cast<System::Type*>(componentTypes->GetRef(i)));
}

// Static with the object as an explicit parameter, so here the signature string does name
// GameObject first. In the instance calls below, the receiver is missing from the string and
// appears in the function type alone.
void GameObject::Internal_CreateGameObject(GameObject* self, System::String* name)
{
    static Managed::InternalCall<void(GameObject*, System::String*)> s_Call(
        "VornaEngine.GameObject::Internal_CreateGameObject(VornaEngine.GameObject,System.String)");
    s_Call(self, name);
}

// Static, so no receiver is passed. The primitive type goes on as a plain int32_t without a range
// check.
Managed::Ref<GameObject> GameObject::CreatePrimitive(int32_t type)
{
    static Managed::InternalCall<GameObject*(int32_t)> s_Call("VornaEngine.GameObject::CreatePrimitive(VornaEngine.PrimitiveType)");
    return s_Call(type);
}

Managed::Ref<System::Array> GameObject::FindGameObjectsWithTag(System::String* tag)
{
    static Managed::InternalCall<System::Array*(System::String*)> s_Call("VornaEngine.GameObject::FindGameObjectsWithTag(System.String)");
    return s_Call(tag);
}

Managed::Ref<Component> GameObject::GetComponentByType(System::Type* type)
{
    static Managed::InternalCall<Component*(GameObject*, System::Type*)> s_Call("VornaEngine.GameObject::GetComponent(System.Type)");
    return s_Call(this, type);
}

Managed::Ref<Component> GameObject::GetComponentInChildren(System::Type* type, bool includeInactive)
{
    static Managed::InternalCall<Component*(GameObject*, System::Type*, bool)> s_Call(
        "VornaEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)");
    return s_Call(this, type, includeInactive);
}

Managed::Ref<Component> GameObject::GetComponentInParent(System::Type* type)
{
    static Managed::InternalCall<Component*(GameObject*, System::Type*)> s_Call(
        "VornaEngine.GameObject::GetComponentInParent(System.Type)");
    return s_Call(this, type);
}

// Serves the three array lookups below, which pass false for arrayOfRequestedType and null for
// list and take the result from the returned array. Keep the order of the flags: four bools stand
// side by side, so swapping two of them still compiles and quietly changes the search.
Managed::Ref<System::Array> GameObject::GetComponentsInternal(System::Type* type, bool arrayOfRequestedType, bool recursive,
                                                              bool includeInactive, bool ancestors, System::Object* list)
{
    static Managed::InternalCall<System::Array*(GameObject*, System::Type*, bool, bool, bool, bool, System::Object*)> s_Call(
        "VornaEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,"
        "System.Object)");
    return s_Call(this, type, arrayOfRequestedType, recursive, includeInactive, ancestors, list);
}

Managed::Ref<System::Array> GameObject::GetComponentsOfType(System::Type* type)
{
    // Not recursive, so the search stays on this object. includeInactive is fixed at true because
    // the caller has no parameter for it.
    return GetComponentsInternal(type, false, false, true, false, nullptr);
}

Managed::Ref<System::Array> GameObject::GetComponentsInChildrenOfType(System::Type* type, bool includeInactive)
{
    // Recursive with ancestors false, so the search goes down into the children, and the caller
    // decides whether inactive objects count.
    return GetComponentsInternal(type, false, true, includeInactive, false, nullptr);
}

Managed::Ref<System::Array> GameObject::GetComponentsInParentOfType(System::Type* type, bool includeInactive)
{
    // Differs from the children lookup in the ancestors flag alone, which turns the search towards
    // the parents. recursive must stay true here as well.
    return GetComponentsInternal(type, false, true, includeInactive, true, nullptr);
}

// Returns the new component, and the constructor with a type list calls it once per entry. The
// type is not checked before the native call.
Managed::Ref<Component> GameObject::Internal_AddComponentWithType(System::Type* type)
{
    static Managed::InternalCall<Component*(GameObject*, System::Type*)> s_Call(
        "VornaEngine.GameObject::Internal_AddComponentWithType(System.Type)");
    return s_Call(this, type);
}

void GameObject::SendMessage(System::String* methodName, System::Object* value, int32_t options)
{
    static Managed::InternalCall<void(GameObject*, System::String*, System::Object*, int32_t)> s_Call(
        "VornaEngine.GameObject::SendMessage(System.String,System.Object,VornaEngine.SendMessageOptions)");
    s_Call(this, methodName, value, options);
}

// Takes the same arguments as SendMessage, and the two differ here in the native call alone. The
// options value is an int32_t standing for the managed enum SendMessageOptions and is passed on
// unchecked.
void GameObject::BroadcastMessage(System::String* methodName, System::Object* value, int32_t options)
{
    static Managed::InternalCall<void(GameObject*, System::String*, System::Object*, int32_t)> s_Call(
        "VornaEngine.GameObject::BroadcastMessage(System.String,System.Object,VornaEngine.SendMessageOptions)");
    s_Call(this, methodName, value, options);
}

Managed::Ref<Transform> GameObject::GetTransform()
{
    static Managed::InternalCall<Transform*(GameObject*)> s_Call("VornaEngine.GameObject::get_transform()");
    return s_Call(this);
}

int32_t GameObject::GetLayer()
{
    static Managed::InternalCall<int32_t(GameObject*)> s_Call("VornaEngine.GameObject::get_layer()");
    return s_Call(this);
}

void GameObject::SetLayer(int32_t layer)
{
    static Managed::InternalCall<void(GameObject*, int32_t)> s_Call("VornaEngine.GameObject::set_layer(System.Int32)");
    s_Call(this, layer);
}

void GameObject::SetActive(bool active)
{
    static Managed::InternalCall<void(GameObject*, bool)> s_Call("VornaEngine.GameObject::SetActive(System.Boolean)");
    s_Call(this, active);
}

bool GameObject::GetActiveSelf()
{
    static Managed::InternalCall<bool(GameObject*)> s_Call("VornaEngine.GameObject::get_activeSelf()");
    return s_Call(this);
}

namespace
{
// Kept outside the methods because two of them need the same call object: one calls through it,
// the other hands out its function.
Managed::InternalCall<bool(GameObject*)> s_GetActiveInHierarchy("VornaEngine.GameObject::get_activeInHierarchy()");
}

bool GameObject::GetActiveInHierarchy()
{
    return s_GetActiveInHierarchy(this);
}

// Lets a caller that tests many objects keep the function and call it directly. The receiver is
// then an ordinary first argument, which the caller must supply.
GameObject::ActiveInHierarchyCall GameObject::GetActiveInHierarchyCall()
{
    return s_GetActiveInHierarchy.GetFunction();
}

bool GameObject::GetIsStatic()
{
    static Managed::InternalCall<bool(GameObject*)> s_Call("VornaEngine.GameObject::get_isStatic()");
    return s_Call(this);
}

Managed::Ref<System::String> GameObject::GetTag()
{
    static Managed::InternalCall<System::String*(GameObject*)> s_Call("VornaEngine.GameObject::get_tag()");
    return s_Call(this);
}

void GameObject::SetTag(System::String* tag)
{
    static Managed::InternalCall<void(GameObject*, System::String*)> s_Call("VornaEngine.GameObject::set_tag(System.String)");
    s_Call(this, tag);
}

// A static lookup with no receiver. The path is passed on as given, and the returned pointer is
// wrapped in a Ref.
Managed::Ref<GameObject> GameObject::Find(System::String* path)
{
    static Managed::InternalCall<GameObject*(System::String*)> s_Call("VornaEngine.GameObject::Find(System.String)");
    return s_Call(path);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GameObject, "VornaEngine", "GameObject", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_layer", GetLayer);
    VORNA_NAMED_METHOD("set_layer", SetLayer);
    VORNA_METHOD(SetActive);
    VORNA_NAMED_METHOD("get_activeSelf", GetActiveSelf);
    VORNA_NAMED_METHOD("get_activeInHierarchy", GetActiveInHierarchy);
    VORNA_NAMED_METHOD("get_isStatic", GetIsStatic);
    VORNA_NAMED_METHOD("get_tag", GetTag);
    VORNA_NAMED_METHOD("set_tag", SetTag);
    VORNA_METHOD(Find);
    // Managed constructors share one name and are told apart by their parameters: a string,
    // nothing, or a string and an array. The C++ bodies run on an object that is already
    // allocated, so they fill it in and do not create it.
    VORNA_CONSTRUCTOR(ConstructNamed);
    VORNA_CONSTRUCTOR(ConstructUnnamed);
    VORNA_CONSTRUCTOR(ConstructWithComponents);
    VORNA_METHOD(CreatePrimitive);
    VORNA_METHOD(FindGameObjectsWithTag);
    VORNA_NAMED_METHOD("GetComponent", GetComponentByType);
    VORNA_METHOD(GetComponentInParent);
    VORNA_METHOD(GetComponentsOfType);
    VORNA_METHOD(GetComponentsInChildrenOfType);
    VORNA_METHOD(GetComponentsInParentOfType);
    VORNA_METHOD(AddComponentByType);
    VORNA_METHOD(SendMessage);
    VORNA_METHOD(BroadcastMessage);
VORNA_CLASS_END
