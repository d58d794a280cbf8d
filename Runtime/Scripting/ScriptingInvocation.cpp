#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Logging.h"

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName, ScriptingManager* manager)
{
    if (manager == nullptr)
        manager = GetScriptingManagerUntyped();
    ScriptingClassPtr klass = manager != nullptr ? manager->FindClass(assemblyName, nameSpace, className) : nullptr;
    if (klass == nullptr)
    {
        ErrorStringMsg("Unable to find type [%s]%s.%s", assemblyName, nameSpace, className);
        return;
    }
    m_Method = ScriptingClassFindMethod(klass, methodName, -1, 0);
    if (m_Method == nullptr)
        ErrorStringMsg("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace, className);
}

ScriptingObjectPtr ScriptingInvocation::Invoke()
{
    m_Exception = nullptr;
    if (m_Method == nullptr)
        return nullptr;
    ScriptingObjectPtr result = ScriptingInvokeMethod(m_Method, m_Target, m_Arguments, &m_Exception, 0);
    if (m_Exception != nullptr && m_LogException)
        LogScriptingException(m_Exception, m_InstanceID);
    return result;
}
