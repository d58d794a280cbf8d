#include "Runtime/Scripting/ScriptingManager.h"

#include "Runtime/Core/ManagerContext.h"

ScriptingManager* GetScriptingManagerUntyped()
{
    return static_cast<ScriptingManager*>(GetManagerFromContext(kGameScriptManagerSlot));
}

ScriptingClassPtr ScriptingManager::FindClassInContext(const char* assemblyName, const char* nameSpace, const char* name)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr ? manager->FindClass(assemblyName, nameSpace, name) : nullptr;
}
