// ScriptingMethodInvoke (ScriptingFacade.h) inline, for the script hooks the engine calls for
// every behaviour in every frame: the same checks and the same call, without a call into the
// facade around them.
#pragma once

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/InvokeInline.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace scriptinginvoke
{
// Fewer arguments than parameters would make the callee read past the list: refused with the
// runtime's own exception in *out instead; null.
ScriptingObjectPtr RefuseMissingArguments(ScriptingExceptionPtr* out);

// A method of a value-type class runs on the value, not on its box.
inline ScriptingObjectPtr InvocationTarget(ScriptingMethodPtr method, ScriptingObjectPtr target)
{
    if (target != nullptr && method->GetClass() != nullptr && method->GetClass()->IsValueType())
        return static_cast<ScriptingObjectPtr>(Managed::Unbox(target));
    return target;
}
}

__attribute__((always_inline)) inline ScriptingObjectPtr ScriptingMethodInvokeInline(ScriptingMethodPtr method, ScriptingObjectPtr target,
                                                                                   void** arguments, ScriptingExceptionPtr* exception)
{
    ScriptingExceptionPtr ignored = nullptr;
    ScriptingExceptionPtr* out = exception != nullptr ? exception : &ignored;
    if (arguments == nullptr && method->GetParamCount() > 0)
        return scriptinginvoke::RefuseMissingArguments(out);
    return Managed::InvokeInline(*method, scriptinginvoke::InvocationTarget(method, target), arguments, out);
}

// The same call without arguments, exception not null: a plain instance call (the script messages'
// usual one) runs inline, any other through ScriptingMethodInvoke out of line.
__attribute__((always_inline)) inline ScriptingObjectPtr ScriptingMethodInvokeWithoutArgumentsInline(ScriptingMethodPtr method,
                                                                                                   ScriptingObjectPtr target,
                                                                                                   ScriptingExceptionPtr* exception)
{
    if (method->GetParamCount() == 0 && Managed::IsPlainInstanceCall(*method, target))
        return Managed::InvokePlainInline(*method, target, nullptr, exception);
    return ScriptingMethodInvoke(method, target, nullptr, exception);
}

// The same for a target that a strong GC handle holds as the call starts (a script component's
// instance, which its component's handle holds): the plain call takes no count of its own, and
// should the handle go during the call, its reference passes to the call (HeldByHandleForCall).
__attribute__((always_inline)) inline ScriptingObjectPtr ScriptingMethodInvokeWithoutArgumentsOnHandleTargetInline(ScriptingMethodPtr method,
                                                                                                                 ScriptingObjectPtr target,
                                                                                                                 ScriptingExceptionPtr* exception)
{
    if (method->GetParamCount() == 0 && Managed::IsPlainInstanceCall(*method, target))
        return Managed::InvokePlainInline<Managed::HeldByHandleForCall>(*method, target, nullptr, exception);
    return ScriptingMethodInvoke(method, target, nullptr, exception);
}
