// One managed call prepared by engine code: the method, the target (null for a static
// method), for ScriptingInvocation the arguments, and what to do with an exception. A
// thrown exception is stored, logged against the instance ID of the engine object the
// call is made for (unless logging is switched off) and handed to the runtime's
// unhandled-exception handlers; Invoke then returns null with the exception set in its
// out-value and in the invocation.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingMethodInvokeInline.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingManager;

// Whether exceptions of invocations go to the unhandled-exception handlers (on by default).
void SetScriptingUnhandledExceptionHandling(bool enabled);
bool GetScriptingUnhandledExceptionHandling();

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method) : m_Method(method) {}
    ScriptingInvocationNoArgs(ScriptingObjectPtr target, ScriptingMethodPtr method) : m_Method(method), m_Target(target) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // The managed result (boxed for value results, null for none, for a missing method or
    // after an exception); floating until referenced. Inline (below): engine code calls its
    // script messages through here.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    // The same call with the caller's argument addresses, one for each of the method's
    // parameters (no typed cells are built); exceptions are stored and logged as by Invoke.
    // Inline (below): the engine brackets every GUI pass with two of these calls.
    ScriptingObjectPtr InvokeWithArgumentAddresses(void** arguments, ScriptingExceptionPtr* exception);
    virtual bool ArgumentsAcceptable() const { return true; }
    ScriptingObjectPtr Invoke();
    // True only without exception and with a true (boxed Boolean) result.
    bool InvokeChecked(ScriptingExceptionPtr* exception);
    // The 32-bit result; 0 after an exception.
    int32_t InvokeReturningInt(ScriptingExceptionPtr* exception);

    void SetMethod(ScriptingMethodPtr method) { m_Method = method; }
    ScriptingMethodPtr GetMethod() const { return m_Method; }
    void SetTarget(ScriptingObjectPtr target) { m_Target = target; }
    ScriptingObjectPtr GetTarget() const { return m_Target; }
    void SetLogException(bool log) { m_LogException = log; }
    bool GetLogException() const { return m_LogException; }
    void SetObjectInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    int32_t GetObjectInstanceID() const { return m_InstanceID; }
    // The exception of the last call; null when it raised none.
    ScriptingExceptionPtr GetException() const { return m_Exception; }

protected:
    // Stores, logs and hands on a thrown exception; the call's result.
    ScriptingObjectPtr Finish(ScriptingObjectPtr result, ScriptingExceptionPtr* exception);

    ScriptingMethodPtr m_Method = nullptr;
    ScriptingObjectPtr m_Target = nullptr;
    int32_t m_InstanceID = 0;
    bool m_LogException = true;
    ScriptingExceptionPtr m_Exception = nullptr;
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocationNoArgs(method) {}
    ScriptingInvocation(ScriptingObjectPtr target, ScriptingMethodPtr method) : ScriptingInvocationNoArgs(target, method) {}
    // The method by name with any parameter count; null (without a message) when the class
    // or the method is missing. The class is found through the given script manager, by
    // default the one in the manager context.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName,
                        ScriptingManager* manager = nullptr);
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    using ScriptingInvocationNoArgs::Invoke;
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override;
    // As the base, and the argument count equals the method's parameter count.
    bool ArgumentsAcceptable() const override;

    ScriptingArguments& Arguments() { return m_Arguments; }
    const ScriptingArguments& Arguments() const { return m_Arguments; }

private:
    ScriptingArguments m_Arguments;
};

// An invocation of an instance method on target.
class ScriptingInvocationForObject : public ScriptingInvocation
{
public:
    ScriptingInvocationForObject(ScriptingObjectPtr target, ScriptingMethodPtr method) : ScriptingInvocation(target, method) {}
};

// Null without calling when the invocation does not accept its arguments.
ScriptingObjectPtr InvokeIfAcceptable(ScriptingInvocationNoArgs& invocation);

__attribute__((always_inline)) inline ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exception)
{
    m_Exception = nullptr;
    if (m_Method == nullptr)
    {
        *exception = nullptr;
        return nullptr;
    }
    // The call sets *exception.
    ScriptingObjectPtr result = ScriptingMethodInvokeWithoutArgumentsInline(m_Method, m_Target, exception);
    return *exception == nullptr ? result : Finish(result, exception);
}

// A plain static method (the GUI pass brackets) takes the plain call, which tests nothing of a
// target; any other the general inline call.
__attribute__((always_inline)) inline ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArgumentAddresses(void** arguments,
                                                                                                            ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    m_Exception = nullptr;
    if (m_Method == nullptr)
        return nullptr;
    ScriptingObjectPtr result = arguments != nullptr && Managed::IsPlainStaticCall(*m_Method)
                                    ? Managed::InvokePlainInline(*m_Method, nullptr, arguments, exception)
                                    : ScriptingMethodInvokeInline(m_Method, m_Target, arguments, exception);
    return *exception == nullptr ? result : Finish(result, exception);
}
