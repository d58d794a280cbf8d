/*
 * Keeps the unhandled-exception handlers as one combined delegate and runs them when an exception
 * is reported. Adding and removing replace that delegate with a new value from Combine or Remove.
 * The list belongs to this code rather than to a Domain object, so every Domain shares it.
 */
#include "Platform/ManagedRuntime/Domain.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Utilities/Logging.h"

VORNA_CLASS_BEGIN(System::UnhandledExceptionEventArgs, "System", "UnhandledExceptionEventArgs", Managed::CoreLibrary,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("_exception", m_Exception);
    VORNA_NAMED_FIELD("_isTerminating", m_IsTerminating);
    VORNA_NAMED_METHOD("get_ExceptionObject", GetExceptionObject);
    VORNA_NAMED_METHOD("get_IsTerminating", GetIsTerminating);
VORNA_CLASS_END

namespace Managed
{
namespace
{
StaticRef<System::MulticastDelegate>& GetHandlers()
{
    // Allocated once and never deleted, so no destructor drops the handlers during program exit.
    static StaticRef<System::MulticastDelegate>* s_Handlers = new StaticRef<System::MulticastDelegate>();
    return *s_Handlers;
}
}

Domain& GetRootDomain()
{
    static Domain* s_Domain = new Domain("Vorna Root Domain");
    return *s_Domain;
}

void Domain::AddUnhandledExceptionHandler(System::MulticastDelegate* handler)
{
    // Combine does not look for duplicates: a handler added twice runs twice and must be removed
    // twice.
    GetHandlers() = System::MulticastDelegate::Combine(GetHandlers().Get(), handler);
}

void Domain::RemoveUnhandledExceptionHandler(System::MulticastDelegate* handler)
{
    GetHandlers() = System::MulticastDelegate::Remove(GetHandlers().Get(), handler);
}

void Domain::RaiseUnhandledException(System::Object* exception, bool isTerminating)
{
    // This reference keeps the current delegate for the whole run, so a handler that adds or
    // removes handlers affects only the next exception.
    Ref<System::MulticastDelegate> handlers = GetHandlers();
    if (!handlers)
        return;
    Ref<System::UnhandledExceptionEventArgs> args = New<System::UnhandledExceptionEventArgs>();
    args->m_Exception = exception;
    args->m_IsTerminating = isTerminating;
    // The entries are invoked one at a time, because a single Invoke on the combined delegate
    // would stop at the first handler that throws.
    Ref<System::Array> list = handlers->GetInvocationList();
    for (int32_t i = 0; i < list->GetLength(); ++i)
    {
        void* arguments[] = {nullptr, args.Get()};
        try
        {
            static_cast<System::MulticastDelegate*>(list->GetRef(i))->Invoke(arguments);
        }
        catch (const std::exception& e)
        {
            ErrorStringMsg("Exception in an unhandled-exception handler: %s", e.what());
        }
    }
}
}
