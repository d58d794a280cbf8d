// VornaEngine.DelegateUtility: delegates for methods found by name, as the persistent-listener
// calls make them; a method that cannot be bound to the delegate type raises ArgumentException.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"

namespace Managed
{
class Class;
class Method;
}

namespace VornaEngine
{
class DelegateUtility : public System::Object
{
    VORNA_CLASS(DelegateUtility, System::Object)
public:
    static Managed::Ref<System::MulticastDelegate> CreateDelegateForMethod(const Managed::Method& method, const Managed::Class& delegateType,
                                                                           System::Object* target);
    // A null delegate raises NullReferenceException.
    static const Managed::Method* GetDelegateMethod(System::Delegate* callback);
};
}
