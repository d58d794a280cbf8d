#include "Tests/EngineClassesForTests.h"

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

void StartRegisteredClassesForTests()
{
    RegisterAllClasses();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerRegistry();
    InitializeAllClasses();
    BuildMessageHandlerMatrix();
    PostInitializeAllClasses();
}
