#include "Classes/BuildRegistrationLists.h"

#include "Classes/InternalCallRegistrations.h"
#include "Classes/ModuleClassRegistrations.h"
#include "Classes/ModuleRegistrations.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Scripting/InternalCallRegistration.h"

void InstallBuildRegistrationLists()
{
    SetInternalCallRegistrationList(&RegisterAllInternalCalls);
    SetClassRegistrationList(&InvokeClassRegistrations);
    SetModuleRegistrationList(&RegisterEngineModules);
}
