/*
 * Runs a prepared managed call and turns its outcome into a plain native result. Both Invoke
 * overrides pass a thrown exception through Finish, while the typed variants call the virtual
 * Invoke first and then read the value out of the returned box. The constructors that look up a
 * method by name may leave it null, and Invoke then returns null without an exception. The switch
 * for the unhandled-exception handlers is shared by all invocations.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodInvokeInline.h"

namespace
{
bool s_UnhandledExceptionHandling = true;
}

void SetScriptingUnhandledExceptionHandling(bool enabled)
{
    s_UnhandledExceptionHandling = enabled;
}

bool GetScriptingUnhandledExceptionHandling()
{
    return s_UnhandledExceptionHandling;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Finish(ScriptingObjectPtr result, ScriptingExceptionPtr* exception)
{
    m_Exception = *exception;
    if (m_Exception == nullptr)
        return result;
    // Held while managed code runs for it; handed back floating, as the runtime gave it.
    Managed::Ref<System::Object> held(m_Exception);
    // Logging comes before the handlers and does not depend on their switch, so turning the
    // handlers off still leaves the log entry.
    if (m_LogException)
        LogScriptingException(m_Exception, m_InstanceID);
    if (s_UnhandledExceptionHandling)
        ScriptingUnhandledException(m_Exception);
    held.Detach();
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke()
{
    ScriptingExceptionPtr exception = nullptr;
    // The local out-value is lost on return; a caller of this overload learns of a failure through
    // GetException.
    return Invoke(&exception);
}

namespace
{
// The boxed value of a result of at least size bytes; null for other results.
const void* UnboxedResult(ScriptingObjectPtr result, int32_t size)
{
    if (result == nullptr)
        return nullptr;
    ScriptingClassPtr klass = ScriptingObjectGetClass(result);
    // The size is a minimum, not an exact match: asked for 4 bytes, a boxed 1-byte Boolean gives
    // null, while an 8-byte value passes and its first four bytes are read.
    if (!ScriptingClassIsValueType(klass) || ScriptingClassArrayElementSize(klass) < size)
        return nullptr;
    return ScriptingUnbox(result);
}
}

bool ScriptingInvocationNoArgs::InvokeChecked(ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr result = Invoke(exception);
    if (*exception != nullptr)
        return false;
    // The box is freed here unless the method returned a value held elsewhere.
    Managed::Ref<System::Object> box(result);
    // The value's address points into the box, so it must be read while the reference above still
    // holds it.
    const void* value = UnboxedResult(result, 1);
    return value != nullptr && *static_cast<const bool*>(value);
}

int32_t ScriptingInvocationNoArgs::InvokeReturningInt(ScriptingExceptionPtr* exception)
{
    ScriptingObjectPtr result = Invoke(exception);
    if (*exception != nullptr)
        return 0;
    Managed::Ref<System::Object> box(result);
    const void* value = UnboxedResult(result, 4);
    return value != nullptr ? *static_cast<const int32_t*>(value) : 0;
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName, ScriptingManager* manager)
{
    if (manager == nullptr)
        manager = GetScriptingManagerUntyped();
    ScriptingClassPtr klass = manager != nullptr ? manager->FindClass(assemblyName, nameSpace, className) : nullptr;
    // With -1 any arity matches, so among overloads the search order decides which one is called.
    m_Method = klass != nullptr ? ScriptingClassFindMethodDefault(klass, methodName, -1) : nullptr;
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(klass != nullptr ? ScriptingClassFindMethodDefault(klass, methodName, -1) : nullptr)
{
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    // Cleared before the method test, so GetException cannot report an earlier call's exception
    // when the method is missing.
    m_Exception = nullptr;
    if (m_Method == nullptr)
        return nullptr;
    ScriptingObjectPtr result = ScriptingInvokeMethod(m_Method, m_Target, m_Arguments, exception, 0);
    return *exception == nullptr ? result : Finish(result, exception);
}

bool ScriptingInvocation::ArgumentsAcceptable() const
{
    return ScriptingInvocationNoArgs::ArgumentsAcceptable() && m_Arguments.MatchesParameterCount(m_Method);
}

ScriptingObjectPtr InvokeIfAcceptable(ScriptingInvocationNoArgs& invocation)
{
    if (!invocation.ArgumentsAcceptable())
        return nullptr;
    ScriptingExceptionPtr exception = nullptr;
    // A null result can also mean a thrown exception, which stays readable in the invocation.
    return invocation.Invoke(&exception);
}
