// VornaEngine.UI.EventDispatch: every event reaches scene objects through here. It finds the
// eligible receivers of one kind on an object (components implementing the kind's interface;
// behaviours only while active and enabled), in component order, and invokes the kind's
// operation on each. A receiver's exception is logged and the next receiver still runs.
// Receiver lists, component lists and ancestor chains come from pools, so a warm send
// allocates nothing; every call takes its own lists, so sends and walks started from inside a
// receiver leave the outer ones intact.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"

namespace VornaEngine::UI
{
// Calls one kind's operation on a receiver, with the event data converted to the kind's data
// class first (pointer kinds to PointerEventRecord, the move kind to MoveEventData).
class ReceiverInvoker
{
public:
    ReceiverInvoker(ReceiverKind kind, const Managed::Class& receiverInterface, const Managed::Class& dataClass);
    ReceiverKind GetKind() const { return m_Kind; }
    const Managed::Class& GetInterface() const { return *m_Interface; }
    // Raises what the conversion or the operation raises.
    void Invoke(System::Object* receiver, SelectionEventData* data) const;

private:
    ReceiverKind m_Kind;
    const Managed::Class* m_Interface;
    const Managed::Class* m_DataClass;
    const Managed::Method* m_Operation;
    // The implementation the last receiver's class runs: receivers of one class come in runs,
    // and resolving through the class metadata compares names (main thread only).
    mutable const Managed::Class* m_LastReceiverClass = nullptr;
    mutable const Managed::Method* m_LastImplementation = nullptr;
};

class EventDispatch : public System::Object
{
    VORNA_CLASS(EventDispatch, System::Object)
public:
    using ReceiverList = System::Collections::Generic::List<Managed::Ref<System::Object>>;
    using TransformList = System::Collections::Generic::List<Managed::Ref<Transform>>;

    // The invoker of a kind, also by its interface's name (PressReceiverInvoker, ...).
    static const ReceiverInvoker& InvokerOf(ReceiverKind kind);
#define VORNA_UI_INVOKER(Interface) \
    static const ReceiverInvoker& Interface##Invoker() { return InvokerOf(Interface::kKind); }
    VORNA_UI_INVOKER(PointerEnterReceiver)
    VORNA_UI_INVOKER(PointerExitReceiver)
    VORNA_UI_INVOKER(PressReceiver)
    VORNA_UI_INVOKER(ReleaseReceiver)
    VORNA_UI_INVOKER(ClickReceiver)
    VORNA_UI_INVOKER(DragPrepareReceiver)
    VORNA_UI_INVOKER(DragStartReceiver)
    VORNA_UI_INVOKER(DragReceiver)
    VORNA_UI_INVOKER(DragEndReceiver)
    VORNA_UI_INVOKER(DropReceiver)
    VORNA_UI_INVOKER(ScrollReceiver)
    VORNA_UI_INVOKER(SelectionUpdateReceiver)
    VORNA_UI_INVOKER(SelectReceiver)
    VORNA_UI_INVOKER(DeselectReceiver)
    VORNA_UI_INVOKER(MoveReceiver)
    VORNA_UI_INVOKER(SubmitReceiver)
    VORNA_UI_INVOKER(CancelReceiver)
#undef VORNA_UI_INVOKER

    template<class T>
    static bool Send(GameObject* target, SelectionEventData* data, const ReceiverInvoker& invoker)
    {
        return SendTo(T::StaticClass(), target, data, invoker);
    }
    template<class T>
    static bool Send(GameObject* target, SelectionEventData* data)
    {
        return SendTo(T::StaticClass(), target, data, InvokerOf(T::kKind));
    }
    template<class T>
    static Managed::Ref<GameObject> SendUpHierarchy(GameObject* root, SelectionEventData* data, const ReceiverInvoker& invoker)
    {
        return SendUpHierarchyTo(T::StaticClass(), root, data, invoker);
    }
    template<class T>
    static Managed::Ref<GameObject> SendUpHierarchy(GameObject* root, SelectionEventData* data)
    {
        return SendUpHierarchyTo(T::StaticClass(), root, data, InvokerOf(T::kKind));
    }
    template<class T>
    static Managed::Ref<GameObject> FindReceiverObject(GameObject* root)
    {
        return FindReceiverObjectOf(T::StaticClass(), root);
    }
    template<class T>
    static bool HasReceiver(GameObject* object)
    {
        return HasReceiverOf(T::StaticClass(), object);
    }
    template<class T>
    static void CollectReceivers(GameObject* object, ReceiverList* results)
    {
        CollectReceiversOf(T::StaticClass(), object, results);
    }
    template<class T>
    static bool IsEligibleComponent(Component* component)
    {
        return IsEligibleComponentOf(T::StaticClass(), component);
    }
    template<class D>
    static D* CheckEventData(SelectionEventData* data)
    {
        return static_cast<D*>(CheckEventDataOf(D::StaticClass(), data));
    }
    static void BuildAncestorChain(GameObject* root, TransformList* chain);

    // The same operations for a receiver interface or data class given as a class record.
    static bool SendTo(const Managed::Class& receiverInterface, GameObject* target, SelectionEventData* data, const ReceiverInvoker& invoker);
    static Managed::Ref<GameObject> SendUpHierarchyTo(const Managed::Class& receiverInterface, GameObject* root, SelectionEventData* data,
                                                      const ReceiverInvoker& invoker);
    static Managed::Ref<GameObject> FindReceiverObjectOf(const Managed::Class& receiverInterface, GameObject* root);
    static bool HasReceiverOf(const Managed::Class& receiverInterface, GameObject* object);
    // A null results list raises ArgumentException, before the object is looked at.
    static void CollectReceiversOf(const Managed::Class& receiverInterface, GameObject* object, ReceiverList* results);
    static bool IsEligibleComponentOf(const Managed::Class& receiverInterface, Component* component);
    // The data when it is an instance of the class; null data raises NullReferenceException,
    // data of another class ArgumentException naming both classes.
    static SelectionEventData* CheckEventDataOf(const Managed::Class& dataClass, SelectionEventData* data);
};
}
