/*
 * Hands the engine three functions that register the build's internal calls, classes and modules.
 * The internal-call setter is given one function, so a local wrapper runs the scripting API's
 * registration and then the video texture player's.
 */
#include "Classes/BuildRegistrationLists.h"

#include "Classes/InternalCallRegistrations.h"
#include "Classes/ModuleClassRegistrations.h"
#include "Classes/ModuleRegistrations.h"
#include "Classes/VideoPlayerScripting.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Scripting/InternalCallRegistration.h"

namespace
{
// The scripting API's calls and those of the shell's own plug-ins.
void RegisterBuildInternalCalls()
{
    RegisterAllInternalCalls();
    RegisterVideoTexturePlayerCalls();
}
}

void InstallBuildRegistrationLists()
{
    SetInternalCallRegistrationList(&RegisterBuildInternalCalls);
    SetClassRegistrationList(&InvokeClassRegistrations);
    SetModuleRegistrationList(&RegisterEngineModules);
}
