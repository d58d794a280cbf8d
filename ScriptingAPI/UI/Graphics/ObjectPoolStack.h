// ObjectPoolStack<T>: reusable objects of the managed class T, made with T's parameterless
// constructor when the stack of given-back objects is empty. Optional actions run on every
// object handed out and on every object given back. A give-back of the object already on top
// of the stack is logged as an error and ignored (the action does not run, nothing is pushed),
// so a doubled give-back can never hand one object to two users; debug builds check the whole
// stack so.
#pragma once

#include <cstdint>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
template<class T>
class ObjectPoolStack : public System::Object
{
public:
    using Super = System::Object;
    using ManagedSelf = ObjectPoolStack;
    using Action = void (*)(T* element);
    ObjectPoolStack() = default;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class =
            *new Managed::Class("VornaEngine.UI", "ObjectPoolStack`1", Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }
    static Managed::Ref<ObjectPoolStack> Make(Action onTake, Action onGiveBack)
    {
        Managed::Ref<ObjectPoolStack> pool = Managed::New<ObjectPoolStack>();
        pool->m_FreeStack = Managed::New<System::Collections::Generic::List<Managed::Ref<T>>>();
        pool->m_OnTake = onTake;
        pool->m_OnGiveBack = onGiveBack;
        return pool;
    }

    int32_t GetCreatedCount() const { return m_CreatedCount; }
    int32_t GetWaitingCount() const { return m_FreeStack->GetCount(); }

    Managed::Ref<T> Take()
    {
        Managed::Ref<T> element;
        const int32_t count = m_FreeStack->GetCount();
        if (count == 0)
        {
            element = Managed::New<T>();
            ++m_CreatedCount;
        }
        else
        {
            // Moved out of the stack's slot: the reference the stack held becomes the caller's.
            element = std::move((*m_FreeStack)[count - 1]);
            m_FreeStack->RemoveAt(count - 1);
        }
        if (m_OnTake != nullptr)
            m_OnTake(element.Get());
        return element;
    }

    void GiveBack(T* element) { GiveBackHeld(Managed::Ref<T>(element)); }
    // The same for an object the caller holds and lets go of: its reference moves to the stack.
    void GiveBackHeld(Managed::Ref<T>&& element)
    {
        if (IsWaiting(element.Get()))
        {
            Debug::LogErrorMessage(System::String::New(Texts::kRepeatedGiveBack).Get());
            return;
        }
        if (m_OnGiveBack != nullptr)
            m_OnGiveBack(element.Get());
        m_FreeStack->Add(std::move(element));
    }

private:
    bool IsWaiting(T* element)
    {
        const int32_t count = m_FreeStack->GetCount();
#ifdef NDEBUG
        return count > 0 && (*m_FreeStack)[count - 1].Get() == element;
#else
        for (int32_t i = 0; i < count; ++i)
            if ((*m_FreeStack)[i].Get() == element)
                return true;
        return false;
#endif
    }
    static void Describe(Managed::Class& klass)
    {
        using Self = ObjectPoolStack;
        Managed::ClassBuilder<ObjectPoolStack> c(klass, GetUIAssembly());
        klass.m_GenericDefinition = &UIGenericDefinition("ObjectPoolStack`1");
        klass.m_GenericArguments = {&Managed::TypeClass<T>()};
        VORNA_FIELD(m_FreeStack);
        VORNA_NAMED_FIELD("<createdCount>k__BackingField", m_CreatedCount);
        VORNA_METHOD(Take);
        VORNA_METHOD(GiveBack);
        VORNA_NAMED_METHOD("get_createdCount", GetCreatedCount);
    }

    Managed::Ref<System::Collections::Generic::List<Managed::Ref<T>>> m_FreeStack;
    Action m_OnTake = nullptr;
    Action m_OnGiveBack = nullptr;
    int32_t m_CreatedCount = 0;
};
}
