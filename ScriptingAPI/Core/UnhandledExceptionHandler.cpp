#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void UnhandledExceptionHandler::RegisterUECatcher()
{
    Managed::Ref<System::MulticastDelegate> catcher = System::MulticastDelegate::Create(
        System::MulticastDelegate::StaticClass(), nullptr, *StaticClass().FindMethod("OnUnhandledException", 2));
    Managed::Domain& domain = Managed::GetRootDomain();
    domain.RemoveUnhandledExceptionHandler(catcher.Get());
    domain.AddUnhandledExceptionHandler(catcher.Get());
}

void UnhandledExceptionHandler::OnUnhandledException(System::Object*, System::UnhandledExceptionEventArgs* args)
{
    if (args == nullptr || !args->GetIsTerminating())
        return;
    System::Object* thrown = args->GetExceptionObject();
    if (thrown != nullptr && thrown->GetClass().IsSubclassOf(System::Exception::StaticClass()))
        LogExceptionChain(static_cast<System::Exception*>(thrown));
    NativeUnhandledExceptionHandler();
}

void UnhandledExceptionHandler::LogExceptionChain(System::Exception* exception)
{
    for (Managed::Ref<System::Exception> current(exception); current; current = current->GetInnerException())
        Debug::LogExceptionObject(current.Get());
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()");
    s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::UnhandledExceptionHandler, "VornaEngine", "UnhandledExceptionHandler", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(RegisterUECatcher);
    VORNA_METHOD(OnUnhandledException);
    VORNA_METHOD(LogExceptionChain);
    VORNA_METHOD(NativeUnhandledExceptionHandler);
VORNA_CLASS_END
