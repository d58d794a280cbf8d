// One managed call prepared by engine code: the method (found by name or given), the
// target, the arguments. Invoke logs a thrown exception with LogScriptingException.
#pragma once

#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingManager;

class ScriptingInvocation
{
public:
    explicit ScriptingInvocation(ScriptingMethodPtr method) : m_Method(method) {}
    // Looked up through the script manager (by default the one in the manager context); an
    // absent class or method is logged.
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName,
                        ScriptingManager* manager = nullptr);

    ScriptingArguments& Arguments() { return m_Arguments; }
    void SetTarget(ScriptingObjectPtr target) { m_Target = target; }
    void SetLogException(bool log) { m_LogException = log; }
    void SetObjectInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    ScriptingMethodPtr GetMethod() const { return m_Method; }

    // Null without a method or when the call threw; the exception is kept either way.
    ScriptingObjectPtr Invoke();
    ScriptingExceptionPtr GetException() const { return m_Exception; }

private:
    ScriptingMethodPtr m_Method = nullptr;
    ScriptingObjectPtr m_Target = nullptr;
    ScriptingArguments m_Arguments;
    ScriptingExceptionPtr m_Exception = nullptr;
    bool m_LogException = true;
    int32_t m_InstanceID = 0;
};
