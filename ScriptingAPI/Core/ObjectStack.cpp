/*
 * Keeps the stack in a managed list whose last element is the top. The list comes from Construct
 * or, if that has not run, from the first Push; until then Pop, Peek and Clear treat the stack as
 * empty.
 */
#include "ScriptingAPI/Core/ObjectStack.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace objectstack
{
[[noreturn]] void ThrowEmpty()
{
    Managed::Raise<System::InvalidOperationException>("Stack empty.");
}
}

void ObjectStack::Construct()
{
    // Running this again puts a new list in place, so items already pushed are dropped.
    m_Items = Managed::New<System::Collections::Generic::List<Managed::Ref<System::Object>>>();
    m_Items->Reserve(16);
}

void ObjectStack::Push(System::Object* item)
{
    if (!m_Items)
        Construct();
    m_Items->Add(item);
}

Managed::Ref<System::Object> ObjectStack::Pop()
{
    if (GetCount() == 0)
        objectstack::ThrowEmpty();
    // The item must be held in a Ref before RemoveAt takes it out of the list. With three items,
    // index 2 is read and then removed.
    Managed::Ref<System::Object> top = (*m_Items)[m_Items->GetCount() - 1];
    m_Items->RemoveAt(m_Items->GetCount() - 1);
    return top;
}

System::Object* ObjectStack::Peek() const
{
    if (GetCount() == 0)
        objectstack::ThrowEmpty();
    return (*m_Items)[m_Items->GetCount() - 1].Get();
}

void ObjectStack::Clear()
{
    if (m_Items)
        m_Items->Clear();
}
}

VORNA_CLASS_BEGIN(VornaEngine::ObjectStack, "VornaEngine", "ObjectStack", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Items", m_Items);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_Count", GetCount);
    VORNA_METHOD(Push);
    VORNA_METHOD(Pop);
    VORNA_METHOD(Peek);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
