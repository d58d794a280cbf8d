/*
 * Keeps the shell's services behind a pointer that is never null; with none installed, each member
 * of the table reads null.
 */
#include "Runtime/ScriptBindings/ScriptShellServices.h"

namespace
{
const ScriptShellServices kNoScriptShellServices = {};
const ScriptShellServices* s_ScriptShellServices = &kNoScriptShellServices;
}

void SetScriptShellServices(const ScriptShellServices* services)
{
    s_ScriptShellServices = services != nullptr ? services : &kNoScriptShellServices;
}

const ScriptShellServices& GetScriptShellServices()
{
    return *s_ScriptShellServices;
}
