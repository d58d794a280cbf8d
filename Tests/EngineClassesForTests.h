// Test and benchmark programs register the classes they use, then bring them up with this
// in one step: the class tree, the manager slots' class IDs, the message handlers and each
// class's initialisation, as engine start-up does.
#pragma once

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

inline void StartRegisteredClassesForTests()
{
    RegisterAllClasses();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerRegistry();
    InitializeAllClasses();
    BuildMessageHandlerMatrix();
}
