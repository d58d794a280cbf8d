#include "Classes/Registrations/BuildRegistrationLists.h"

#include "Classes/InternalCallRegistrations.h"
#include "Classes/Registrations/ModuleClassRegistrations.h"
#include "Classes/Registrations/ModuleRegistrations.h"
#include "Classes/Video/VideoPlayerScripting.h"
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
