#include "ScriptingAPI/Events/DelegateUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/CallBase.h"

namespace VornaEngine
{
Managed::Ref<System::MulticastDelegate> DelegateUtility::CreateDelegateForMethod(const Managed::Method& method,
                                                                                 const Managed::Class& delegateType, System::Object* target)
{
    Managed::Ref<System::MulticastDelegate> callback = Events::CallBase::CreateDelegateOrNull(delegateType, target, method);
    if (!callback)
        Managed::Raise<System::ArgumentException>("method arguments are incompatible");
    return callback;
}

const Managed::Method* DelegateUtility::GetDelegateMethod(System::Delegate* callback)
{
    if (callback == nullptr)
        Managed::ThrowNullReference();
    return callback->GetMethod();
}
}

VORNA_CLASS_BEGIN(VornaEngine::DelegateUtility, "VornaEngine", "DelegateUtility", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
VORNA_CLASS_END
