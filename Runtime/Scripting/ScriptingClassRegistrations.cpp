/*
 * Registers the module's engine classes by ID; GameScriptManager is the one listed.
 */
#include "Runtime/Scripting/ScriptingClassRegistrations.h"

#include "Runtime/Scripting/GameScriptManager.h"

void InvokeScriptingClassRegistrations()
{
    GameScriptManager::StaticRegisterClassID();
}
