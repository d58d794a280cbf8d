// VornaEngine.Component: the base of everything attached to a game object. The lookups by
// type go through the component's game object; the typed lookup takes the engine's fast path.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/ComponentLookup.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class GameObject;
class Transform;

// The engine ignores the options; 0 (RequireReceiver) is the forwarders' default.
enum SendMessageOptions : int32_t
{
    kSendMessageRequireReceiver = 0,
    kSendMessageDontRequireReceiver = 1,
};

class Component : public Object
{
    VORNA_CLASS(Component, Object)
public:
    template<class T>
    using ListOf = System::Collections::Generic::List<Managed::Ref<T>>;

    // Raises VornaException for a component that is not attached to a game object.
    Managed::Ref<Transform> GetTransform();
    // Null when not attached.
    Managed::Ref<GameObject> GetGameObject();
    bool CompareTag(System::String* tag);

    // An engine class name, else a script class name; null when the game object has none.
    Managed::Ref<Component> GetComponentByName(System::String* typeName);
    // Writes the component (or null) into the cell before resultEnd; a destroyed or unattached
    // component writes null and raises NullReferenceException.
    // Inline: every typed GetComponent of a script comes through here.
    void GetComponentFastPath(System::Type* type, void* resultEnd)
    {
        static Managed::InternalCall<void(Component*, System::Type*, void*)> s_Call(
            "VornaEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)");
        s_Call(this, type, resultEnd);
    }
    // Fills the caller's list with the components of the type on this game object.
    void GetComponentsForListInternal(System::Type* type, System::Object* list);
    void SendMessageUpwards(System::String* methodName, System::Object* value, int32_t options);
    void SendMessage(System::String* methodName, System::Object* value, int32_t options);
    void BroadcastMessage(System::String* methodName, System::Object* value, int32_t options);

    // Through the game object; an unattached component raises NullReferenceException.
    Managed::Ref<Component> GetComponentByType(System::Type* type);
    Managed::Ref<Component> GetComponentInChildrenOfType(System::Type* type, bool includeInactive);
    Managed::Ref<Component> GetComponentInParentOfType(System::Type* type);
    Managed::Ref<System::Array> GetComponentsOfType(System::Type* type);
    Managed::Ref<System::Array> GetComponentsInChildrenOfType(System::Type* type, bool includeInactive);
    Managed::Ref<System::Array> GetComponentsInParentOfType(System::Type* type, bool includeInactive);
    Managed::Ref<System::String> GetTag();
    void SetTag(System::String* tag);

    Managed::Ref<Component> GetComponentInChildrenOfTypeDefault(System::Type* type) { return GetComponentInChildrenOfType(type, false); }
    Managed::Ref<System::Array> GetComponentsInChildrenOfTypeDefault(System::Type* type)
    {
        return GetComponentsInChildrenOfType(type, false);
    }
    Managed::Ref<System::Array> GetComponentsInParentOfTypeDefault(System::Type* type) { return GetComponentsInParentOfType(type, false); }
    void GetComponentsIntoListByType(System::Type* type, System::Object* list) { GetComponentsForListInternal(type, list); }
    void SendMessageUpwardsWithValue(System::String* methodName, System::Object* value)
    {
        SendMessageUpwards(methodName, value, kSendMessageRequireReceiver);
    }
    void SendMessageUpwardsByName(System::String* methodName) { SendMessageUpwards(methodName, nullptr, kSendMessageRequireReceiver); }
    void SendMessageUpwardsWithOptions(System::String* methodName, int32_t options) { SendMessageUpwards(methodName, nullptr, options); }
    void SendMessageWithValue(System::String* methodName, System::Object* value) { SendMessage(methodName, value, kSendMessageRequireReceiver); }
    void SendMessageByName(System::String* methodName) { SendMessage(methodName, nullptr, kSendMessageRequireReceiver); }
    void SendMessageWithOptions(System::String* methodName, int32_t options) { SendMessage(methodName, nullptr, options); }
    void BroadcastMessageWithValue(System::String* methodName, System::Object* value)
    {
        BroadcastMessage(methodName, value, kSendMessageRequireReceiver);
    }
    void BroadcastMessageByName(System::String* methodName) { BroadcastMessage(methodName, nullptr, kSendMessageRequireReceiver); }
    void BroadcastMessageWithOptions(System::String* methodName, int32_t options) { BroadcastMessage(methodName, nullptr, options); }

    // The engine's fast path; a missing component is null, a destroyed this raises (a null
    // reference already raised where the handle was dereferenced). No type test: the engine
    // answers only Ts.
    template<class T>
    Managed::Ref<T> GetComponent()
    {
        FastPathResult<T> result{};
        GetComponentFastPath(TypeOf<T>(), &result.end);
        return result.value;
    }
    template<class T>
    Managed::Ref<T> GetComponentInChildren(bool includeInactive)
    {
        return Managed::Cast<T>(GetComponentInChildrenOfType(TypeOf<T>(), includeInactive).Get());
    }
    template<class T>
    Managed::Ref<T> GetComponentInChildrenDefault()
    {
        return GetComponentInChildren<T>(false);
    }
    template<class T>
    Managed::Ref<T> GetComponentInParent()
    {
        return Managed::Cast<T>(GetComponentInParentOfType(TypeOf<T>()).Get());
    }
    template<class T>
    void GetComponentsIntoList(ListOf<T>* list)
    {
        GetComponentsForListInternal(TypeOf<T>(), list);
    }
    // The game object's generic lookups of the same kind (defined in GameObject.h).
    template<class T>
    Managed::Ref<System::Array> GetComponentsFromGameObject();
    template<class T>
    Managed::Ref<System::Array> GetComponentsFromGameObjectWithFlag(bool includeInactive);
    template<class T>
    Managed::Ref<System::Array> GetComponentsInParentFromGameObject(bool includeInactive);
    template<class T>
    void ForwardToGameObjectWithList(ListOf<T>* list);
    template<class T>
    void ForwardToGameObjectWithFlagAndList(bool includeInactive, ListOf<T>* list);
    template<class T>
    Managed::Ref<System::Array> GetComponentsInChildrenDefault()
    {
        return GetComponentsFromGameObjectWithFlag<T>(false);
    }
    template<class T>
    Managed::Ref<System::Array> GetComponentsInParentDefault()
    {
        return GetComponentsInParentFromGameObject<T>(false);
    }
    template<class T>
    void GetComponentsForwardDefault(ListOf<T>* list)
    {
        ForwardToGameObjectWithFlagAndList<T>(false, list);
    }

private:
    // get_gameObject; an unattached component raises NullReferenceException.
    Managed::Ref<GameObject> RequireGameObject();
};
}
