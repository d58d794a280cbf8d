/*
 * Lets managed code ask where a native Object keeps its instance ID, by binding one native
 * function to a managed method's full name.
 */
#include "Runtime/Scripting/ScriptingHostInternalCalls.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
int32_t GetOffsetOfInstanceIDInCPlusPlusObject()
{
    return Object::GetInstanceIDOffset();
}
}

void RegisterScriptingHostInternalCalls()
{
    RegisterInternalCall("VornaEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject",
                         reinterpret_cast<const void*>(&GetOffsetOfInstanceIDInCPlusPlusObject));
}
