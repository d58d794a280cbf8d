// VornaEngine.GameObject: the managed reference to a game object: creation, components by
// type, tags, layers, activation, finding and messages.
#pragma once

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class Transform;

// The built-in shapes of CreatePrimitive.
enum PrimitiveType : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

class GameObject final : public Object
{
    VORNA_CLASS(GameObject, Object)
public:
    template<class T>
    using ListOf = Component::ListOf<T>;

    // Managed constructors: each makes the engine game object behind this one.
    void ConstructNamed(System::String* name);
    // Named "New Game Object".
    void ConstructUnnamed();
    // The components in array order; a null array raises NullReferenceException after the game
    // object exists.
    void ConstructWithComponents(System::String* name, System::Array* componentTypes);

    static void Internal_CreateGameObject(GameObject* self, System::String* name);
    static Managed::Ref<GameObject> CreatePrimitive(int32_t type);
    // A path of names from a root ("Level/Ramp/Lip"); null when nothing matches.
    static Managed::Ref<GameObject> Find(System::String* path);
    // The active game objects with that tag; an undefined or null tag raises.
    static Managed::Ref<System::Array> FindGameObjectsWithTag(System::String* tag);

    Managed::Ref<Transform> GetTransform();
    int32_t GetLayer();
    // 0 to 31; the engine logs other values and keeps the layer.
    void SetLayer(int32_t layer);
    void SetActive(bool active);
    bool GetActiveSelf();
    bool GetActiveInHierarchy();
    // GetActiveInHierarchy's engine function, for a pass that asks many game objects in a row
    // (see Behaviour::GetEnabledCall).
    using ActiveInHierarchyCall = bool (*)(GameObject*);
    static ActiveInHierarchyCall GetActiveInHierarchyCall();
    bool GetIsStatic();
    // Raises VornaException for a tag number without a name.
    Managed::Ref<System::String> GetTag();
    // Raises for a null or undefined tag name.
    void SetTag(System::String* tag);

    // The component searches of the engine (first match or null; arrays; list forms).
    Managed::Ref<Component> GetComponentByType(System::Type* type);
    // Inline: every typed GetComponent of a script comes through here.
    void GetComponentFastPath(System::Type* type, void* resultEnd)
    {
        static Managed::InternalCall<void(GameObject*, System::Type*, void*)> s_Call(
            "VornaEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
        s_Call(this, type, resultEnd);
    }
    Managed::Ref<Component> GetComponentInChildren(System::Type* type, bool includeInactive);
    Managed::Ref<Component> GetComponentInParent(System::Type* type);
    // An array, or null when a list was given (the list is filled).
    Managed::Ref<System::Array> GetComponentsInternal(System::Type* type, bool arrayOfRequestedType, bool recursive, bool includeInactive,
                                                      bool ancestors, System::Object* list);
    Managed::Ref<System::Array> GetComponentsOfType(System::Type* type);
    Managed::Ref<System::Array> GetComponentsInChildrenOfType(System::Type* type, bool includeInactive);
    Managed::Ref<System::Array> GetComponentsInParentOfType(System::Type* type, bool includeInactive);

    // Null (after the engine's logged reason) when the component cannot be added.
    Managed::Ref<Component> Internal_AddComponentWithType(System::Type* type);
    Managed::Ref<Component> AddComponentByType(System::Type* type) { return Internal_AddComponentWithType(type); }

    void SendMessage(System::String* methodName, System::Object* value, int32_t options);
    void BroadcastMessage(System::String* methodName, System::Object* value, int32_t options);
    void SendMessageByName(System::String* methodName) { SendMessage(methodName, nullptr, kSendMessageRequireReceiver); }
    void SendMessageWithOptions(System::String* methodName, int32_t options) { SendMessage(methodName, nullptr, options); }
    void BroadcastMessageByName(System::String* methodName) { BroadcastMessage(methodName, nullptr, kSendMessageRequireReceiver); }

    template<class T>
    Managed::Ref<T> GetComponent()
    {
        FastPathResult<T> result{};
        GetComponentFastPath(TypeOf<T>(), &result.end);
        return result.value;
    }
    // Null, never an exception, when the engine refuses the component.
    template<class T>
    Managed::Ref<T> AddComponentOfType()
    {
        return Managed::As<T>(AddComponentByType(TypeOf<T>()).Get());
    }
    template<class T>
    Managed::Ref<T> GetComponentInChildren(bool includeInactive)
    {
        return Managed::Cast<T>(GetComponentInChildren(TypeOf<T>(), includeInactive).Get());
    }
    template<class T>
    Managed::Ref<T> GetComponentInChildrenDefault()
    {
        return GetComponentInChildren<T>(false);
    }
    template<class T>
    Managed::Ref<System::Array> GetComponentsArray()
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeOf<T>(), true, false, true, false, nullptr));
    }
    template<class T>
    Managed::Ref<System::Array> GetComponentsArrayRecursive(bool includeInactive)
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template<class T>
    Managed::Ref<System::Array> GetComponentsArrayUpwards(bool includeInactive)
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, true, nullptr));
    }
    template<class T>
    void GetComponentsIntoList(ListOf<T>* list)
    {
        GetComponentsInternal(TypeOf<T>(), false, false, true, false, list);
    }
    template<class T>
    void GetComponentsInChildrenIntoList(bool includeInactive, ListOf<T>* list)
    {
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, false, list);
    }
    template<class T>
    void GetComponentsIntoListSearch(bool includeInactive, ListOf<T>* list)
    {
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, true, list);
    }
    template<class T>
    Managed::Ref<System::Array> GetComponentsDefault()
    {
        return GetComponentsArrayRecursive<T>(false);
    }
};

template<class T>
Managed::Ref<System::Array> Component::GetComponentsFromGameObject()
{
    return RequireGameObject()->template GetComponentsArray<T>();
}

template<class T>
Managed::Ref<System::Array> Component::GetComponentsFromGameObjectWithFlag(bool includeInactive)
{
    return RequireGameObject()->template GetComponentsArrayRecursive<T>(includeInactive);
}

template<class T>
Managed::Ref<System::Array> Component::GetComponentsInParentFromGameObject(bool includeInactive)
{
    return RequireGameObject()->template GetComponentsArrayUpwards<T>(includeInactive);
}

template<class T>
void Component::ForwardToGameObjectWithList(ListOf<T>* list)
{
    RequireGameObject()->template GetComponentsIntoList<T>(list);
}

template<class T>
void Component::ForwardToGameObjectWithFlagAndList(bool includeInactive, ListOf<T>* list)
{
    RequireGameObject()->template GetComponentsInChildrenIntoList<T>(includeInactive, list);
}
}
