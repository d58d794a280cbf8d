#include "ScriptingAPI/UI/Events/EventDispatch.h"

#include <array>
#include <cstdint>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/UI/Events/KeptForTheRun.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"

namespace VornaEngine::UI
{
namespace
{
using ComponentList = System::Collections::Generic::List<Managed::Ref<Component>>;

void ClearReceiverList(EventDispatch::ReceiverList* list)
{
    list->Clear();
}

ObjectPoolStack<EventDispatch::ReceiverList>& ReceiverListPool()
{
    static ObjectPoolStack<EventDispatch::ReceiverList>& s_Pool =
        KeptForTheRun(ObjectPoolStack<EventDispatch::ReceiverList>::Make(nullptr, &ClearReceiverList));
    return s_Pool;
}

using PooledReceivers = PooledList<EventDispatch::ReceiverList, ObjectPoolStack<EventDispatch::ReceiverList>>;
using PooledComponents = PooledList<ComponentList, ObjectPoolStack<ComponentList>>;
using PooledChain = PooledList<EventDispatch::TransformList, ObjectPoolStack<EventDispatch::TransformList>>;

void LogWrongReceiver(const Managed::Class& receiverInterface, System::Object* entry)
{
    const core::string interfaceName = receiverInterface.GetFullName();
    const core::string entryName = entry->GetClass().GetFullName();
    Managed::Ref<System::Exception> cast(Managed::CreateException(
        System::InvalidCastException::StaticClass(),
        FormatString("Unable to cast object of type '%s' to type '%s'.", entryName.c_str(), interfaceName.c_str()).c_str()));
    Managed::Ref<System::Exception> error(Managed::CreateException(
        System::Exception::StaticClass(), FormatString(Texts::kWrongReceiverType, interfaceName.c_str(), entryName.c_str()).c_str()));
    error->SetInnerException(cast.Get());
    Debug::LogExceptionObject(error.Get());
}

struct InvokerTable
{
    ReceiverInvoker invokers[kReceiverKindCount];
};

const InvokerTable& Invokers()
{
    const Managed::Class& pointer = PointerEventRecord::StaticClass();
    const Managed::Class& selection = SelectionEventData::StaticClass();
    static const InvokerTable s_Table{{
        {kPointerEnterKind, PointerEnterReceiver::StaticClass(), pointer},
        {kPointerExitKind, PointerExitReceiver::StaticClass(), pointer},
        {kPressKind, PressReceiver::StaticClass(), pointer},
        {kReleaseKind, ReleaseReceiver::StaticClass(), pointer},
        {kClickKind, ClickReceiver::StaticClass(), pointer},
        {kDragPrepareKind, DragPrepareReceiver::StaticClass(), pointer},
        {kDragStartKind, DragStartReceiver::StaticClass(), pointer},
        {kDragKind, DragReceiver::StaticClass(), pointer},
        {kDragEndKind, DragEndReceiver::StaticClass(), pointer},
        {kDropKind, DropReceiver::StaticClass(), pointer},
        {kScrollKind, ScrollReceiver::StaticClass(), pointer},
        {kSelectionUpdateKind, SelectionUpdateReceiver::StaticClass(), selection},
        {kSelectKind, SelectReceiver::StaticClass(), selection},
        {kDeselectKind, DeselectReceiver::StaticClass(), selection},
        {kMoveKind, MoveReceiver::StaticClass(), MoveEventData::StaticClass()},
        {kSubmitKind, SubmitReceiver::StaticClass(), selection},
        {kCancelKind, CancelReceiver::StaticClass(), selection},
    }};
    return s_Table;
}
}

ReceiverInvoker::ReceiverInvoker(ReceiverKind kind, const Managed::Class& receiverInterface, const Managed::Class& dataClass)
    : m_Kind(kind), m_Interface(&receiverInterface), m_DataClass(&dataClass),
      m_Operation(receiverInterface.GetMethods().at(0))
{
}

void ReceiverInvoker::Invoke(System::Object* receiver, SelectionEventData* data) const
{
    SelectionEventData* converted = EventDispatch::CheckEventDataOf(*m_DataClass, data);
    if (receiver == nullptr)
        Managed::ThrowNullReference();
    const Managed::Class& receiverClass = receiver->GetClass();
    if (&receiverClass != m_LastReceiverClass)
    {
        m_LastImplementation = receiverClass.ResolveVirtual(*m_Operation);
        m_LastReceiverClass = &receiverClass;
    }
    const Managed::Method* operation = m_LastImplementation;
    if (operation == nullptr || operation->IsAbstract())
        Managed::RaiseFormatted(System::MissingMethodException::StaticClass(), "%s has no %s.", receiver->GetClass().GetFullName().c_str(),
                                m_Operation->GetName());
    void* arguments[1] = {converted};
    Managed::InvokeOrThrow(*operation, receiver, arguments);
}

const ReceiverInvoker& EventDispatch::InvokerOf(ReceiverKind kind)
{
    return Invokers().invokers[kind];
}

namespace
{
// Whether the class implements the receiver interface. A send asks it of every component of
// every object it tries, and the answer walks the class's ancestors and their interfaces: a
// small direct-mapped cache of recent asks answers most of them (class records live for the
// whole run, and a class's interfaces are fixed once it is described).
bool ImplementsReceiver(const Managed::Class& klass, const Managed::Class& receiverInterface)
{
    struct Recent
    {
        const Managed::Class* klass = nullptr;
        const Managed::Class* receiverInterface = nullptr;
        bool implements = false;
    };
    constexpr size_t kRecentEntries = 32;
    thread_local std::array<Recent, kRecentEntries> t_Recent;
    const uintptr_t key = (reinterpret_cast<uintptr_t>(&klass) >> 4) ^ (reinterpret_cast<uintptr_t>(&receiverInterface) >> 6);
    Recent& recent = t_Recent[key % kRecentEntries];
    if (recent.klass != &klass || recent.receiverInterface != &receiverInterface)
        recent = Recent{&klass, &receiverInterface, klass.Implements(receiverInterface)};
    return recent.implements;
}
}

bool EventDispatch::IsEligibleComponentOf(const Managed::Class& receiverInterface, Component* component)
{
    if (component == nullptr || !ImplementsReceiver(component->GetClass(), receiverInterface))
        return false;
    if (component->GetClass().HasParent(Behaviour::StaticClass()))
        return static_cast<Behaviour*>(component)->GetIsActiveAndEnabled();
    return true;
}

namespace
{
// Only a live object active in the hierarchy has receivers.
bool HasReceiversToSearch(GameObject* object)
{
    return VornaEngine::Object::OperatorBool(object) && object->GetActiveInHierarchy();
}

// The eligible components of an object HasReceiversToSearch passed, added to results; the search
// fills components anew, so one list serves every object a walk tries.
void CollectReceiversWith(const Managed::Class& receiverInterface, GameObject* object, ComponentList& components,
                          EventDispatch::ReceiverList& results)
{
    object->GetComponentsIntoList<Component>(&components);
    for (int32_t i = 0; i < components.GetCount(); ++i)
    {
        Component* component = components[i].Get();
        if (EventDispatch::IsEligibleComponentOf(receiverInterface, component))
            results.Add(Managed::Ref<System::Object>(component));
    }
}

// Runs the invoker on every collected receiver; true when there were any.
bool InvokeReceivers(const Managed::Class& receiverInterface, EventDispatch::ReceiverList& receivers, SelectionEventData* data,
                     const ReceiverInvoker& invoker)
{
    for (int32_t i = 0; i < receivers.GetCount(); ++i)
    {
        System::Object* receiver = receivers[i].Get();
        // Collected as receivers of the interface, so only another invoker's needs a check.
        if (&invoker.GetInterface() != &receiverInterface && !receiver->GetClass().Implements(invoker.GetInterface()))
        {
            LogWrongReceiver(invoker.GetInterface(), receiver);
            continue;
        }
        try
        {
            invoker.Invoke(receiver, data);
        }
        catch (const Managed::ManagedException& e)
        {
            Debug::LogExceptionObject(e.GetObject());
        }
    }
    return receivers.GetCount() != 0;
}
}

void EventDispatch::CollectReceiversOf(const Managed::Class& receiverInterface, GameObject* object, ReceiverList* results)
{
    if (results == nullptr)
    {
        Managed::Ref<System::Exception> error(Managed::CreateException(System::ArgumentException::StaticClass(), Texts::kNullReceiverList));
        static_cast<System::ArgumentException*>(error.Get())->SetParamName(System::String::New("results").Get());
        Managed::Throw(error.Get());
    }
    if (!HasReceiversToSearch(object))
        return;
    PooledComponents components(ListPoolCache<Managed::Ref<Component>>::Pool());
    CollectReceiversWith(receiverInterface, object, *components, *results);
}

bool EventDispatch::HasReceiverOf(const Managed::Class& receiverInterface, GameObject* object)
{
    PooledReceivers receivers(ReceiverListPool());
    CollectReceiversOf(receiverInterface, object, receivers.Get());
    return receivers->GetCount() != 0;
}

bool EventDispatch::SendTo(const Managed::Class& receiverInterface, GameObject* target, SelectionEventData* data, const ReceiverInvoker& invoker)
{
    PooledReceivers receivers(ReceiverListPool());
    CollectReceiversOf(receiverInterface, target, receivers.Get());
    return InvokeReceivers(receiverInterface, *receivers, data, invoker);
}

void EventDispatch::BuildAncestorChain(GameObject* root, TransformList* chain)
{
    chain->Clear();
    if (!VornaEngine::Object::OperatorBool(root))
        return;
    for (Managed::Ref<Transform> t = root->GetTransform(); VornaEngine::Object::OperatorBool(t.Get());)
    {
        Managed::Ref<Transform> parent = t->GetParent();
        chain->Add(std::move(t));
        t = std::move(parent);
    }
}

Managed::Ref<GameObject> EventDispatch::SendUpHierarchyTo(const Managed::Class& receiverInterface, GameObject* root, SelectionEventData* data,
                                                          const ReceiverInvoker& invoker)
{
    PooledChain chain(ListPoolCache<Managed::Ref<Transform>>::Pool());
    BuildAncestorChain(root, chain.Get());
    // SendTo at each level in turn, with the two lists taken once for the walk: the component
    // list goes back before the receivers run, as each level's own would have.
    PooledReceivers receivers(ReceiverListPool());
    Managed::Ref<GameObject> object;
    {
        PooledComponents components(ListPoolCache<Managed::Ref<Component>>::Pool());
        for (int32_t i = 0; i < chain->GetCount() && receivers->GetCount() == 0; ++i)
        {
            object = (*chain)[i]->GetGameObject();
            if (HasReceiversToSearch(object.Get()))
                CollectReceiversWith(receiverInterface, object.Get(), *components, *receivers);
        }
    }
    if (!InvokeReceivers(receiverInterface, *receivers, data, invoker))
        return nullptr;
    return object;
}

Managed::Ref<GameObject> EventDispatch::FindReceiverObjectOf(const Managed::Class& receiverInterface, GameObject* root)
{
    if (!VornaEngine::Object::OperatorBool(root))
        return nullptr;
    for (Managed::Ref<Transform> t = root->GetTransform(); VornaEngine::Object::OperatorBool(t.Get()); t = t->GetParent())
    {
        Managed::Ref<GameObject> object = t->GetGameObject();
        if (HasReceiverOf(receiverInterface, object.Get()))
            return object;
    }
    return nullptr;
}

SelectionEventData* EventDispatch::CheckEventDataOf(const Managed::Class& dataClass, SelectionEventData* data)
{
    if (data != nullptr && data->GetClass().IsSubclassOf(dataClass))
        return data;
    if (data == nullptr)
        Managed::ThrowNullReference();
    Managed::RaiseFormatted(System::ArgumentException::StaticClass(), Texts::kWrongEventDataType, data->GetClass().GetFullName().c_str(),
                            dataClass.GetFullName().c_str());
}
}

VORNA_CLASS_BEGIN(VornaEngine::UI::EventDispatch, "VornaEngine.UI", "EventDispatch", GetUIAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(BuildAncestorChain);
VORNA_CLASS_END
