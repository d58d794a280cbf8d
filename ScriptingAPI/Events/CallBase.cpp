#include "ScriptingAPI/Events/CallBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::Events
{
void CallBase::CheckTargetAndMethod(System::Object* target, const Managed::Method* method)
{
    if (target == nullptr)
        Managed::ThrowArgumentNull("target");
    if (method == nullptr)
        Managed::ThrowArgumentNull("method");
}

bool CallBase::AllowInvoke(const System::Delegate* callback)
{
    System::Object* target = callback->GetTarget();
    // Every listener call asks this: the engine-object class is looked up once, and as a class
    // (not an interface) only the target's parent chain can hold it.
    static const Managed::Class& s_EngineObjectClass = VornaEngine::Object::StaticClass();
    if (target == nullptr || !target->GetClass().HasParent(s_EngineObjectClass))
        return true;
    return VornaEngine::Object::OperatorBool(static_cast<VornaEngine::Object*>(target));
}

void CallBase::RaiseWrongArgumentType(const System::Object& argument, const Managed::Class& expected)
{
    Managed::Ref<System::String> text = FormatHelper::FormatBoxed(
        "Argument of type {0} does not match the listener's parameter type {1}.",
        {Managed::Ref<System::Object>(argument.GetClass().GetTypeObject()), Managed::Ref<System::Object>(expected.GetTypeObject())});
    Managed::Raise<System::ArgumentException>(text->ToUTF8().c_str());
}

Managed::Ref<System::MulticastDelegate> CallBase::CreateDelegateOrNull(const Managed::Class& delegateClass, System::Object* target,
                                                                      const Managed::Method& method)
{
    const Managed::Method* signature = delegateClass.FindMethod("Invoke");
    if (signature == nullptr || (method.IsInstance() && target == nullptr) || method.GetParamCount() != signature->GetParamCount())
        return nullptr;
    if (method.GetReturnType() != &Managed::ClassOf<void>::Get())
        return nullptr;
    for (int32_t i = 0; i < method.GetParamCount(); ++i)
    {
        const Managed::Class* declared = method.GetParamType(i);
        const Managed::Class* passed = signature->GetParamType(i);
        if (method.IsParamByRef(i) || declared == nullptr || passed == nullptr)
            return nullptr;
        // Identical types, or related reference types: calls of the one shared reference
        // instance bind methods of narrower types and check each argument when they run.
        if (declared != passed &&
            (declared->IsValueType() || passed->IsValueType() || (!passed->IsSubclassOf(*declared) && !declared->IsSubclassOf(*passed))))
            return nullptr;
    }
    return System::MulticastDelegate::Create(delegateClass, target, method);
}

void CallBase::CombineInto(Managed::Ref<System::MulticastDelegate>& slot, const Managed::Class& delegateClass,
                           System::MulticastDelegate* callback)
{
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(slot.Get(), callback);
    if (combined && !combined->GetClass().IsSubclassOf(delegateClass))
        Managed::ThrowInvalidCast(combined->GetClass(), delegateClass);
    slot = combined;
}

void CallBase::CheckBoundParameter(const System::MulticastDelegate& callback, int32_t index, System::Object* argument)
{
    const Managed::Method* method = callback.GetMethod();
    const Managed::Class* declared = method != nullptr ? method->GetParamType(index) : nullptr;
    if (argument != nullptr && declared != nullptr && !argument->GetClass().IsSubclassOf(*declared))
        RaiseWrongArgumentType(*argument, *declared);
}

bool CallBase::DelegateRuns(const System::Delegate* callback, System::Object* target, const Managed::Method* method)
{
    return callback != nullptr && callback->GetTarget() == target && callback->GetMethod() == method;
}

Managed::Ref<DelegateCall> DelegateCall::ForMethod(System::Object* target, const Managed::Method* method)
{
    CheckTargetAndMethod(target, method);
    Managed::Ref<DelegateCall> call = Managed::New<DelegateCall>();
    Managed::Ref<System::MulticastDelegate> callback = CreateDelegateOrNull(EventCallback::StaticClass(), target, *method);
    CombineInto(call->m_CallDelegate, EventCallback::StaticClass(), callback.Get());
    return call;
}

Managed::Ref<DelegateCall> DelegateCall::ForCallback(EventCallback* callback)
{
    Managed::Ref<DelegateCall> call = Managed::New<DelegateCall>();
    CombineInto(call->m_CallDelegate, EventCallback::StaticClass(), callback);
    return call;
}

void DelegateCall::Invoke(System::Array*)
{
    if (m_CallDelegate && AllowInvoke(m_CallDelegate.Get()))
        m_CallDelegate->Invoke(nullptr);
}

bool DelegateCall::Find(System::Object* target, const Managed::Method* method) const
{
    return DelegateRuns(m_CallDelegate.Get(), target, method);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Events::EventCallback, "VornaEngine.Events", "EventCallback", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Events::CallBase, "VornaEngine.Events", "CallBase", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_METHOD(Invoke).Virtual();
VORNA_CLASS_END
VORNA_CLASS_BEGIN(VornaEngine::Events::DelegateCall, "VornaEngine.Events", "DelegateCall", VornaEngine::GetEngineAssembly, 0)
    VORNA_NAMED_FIELD("callDelegate", m_CallDelegate).Type(VornaEngine::Events::EventCallback::StaticClass());
VORNA_CLASS_END
