// Benchmark programs register the classes they use the first time a benchmark asks, then bring
// up the class tree, the message handlers and each class's initialisation.
#pragma once

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

// Each call site passes its own registrations lambda, so each program starts its classes once.
template<class Registrations>
void StartBenchmarkClassesOnce(Registrations&& registerClasses)
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    registerClasses();
    RegisterAllClasses();
    CreateMessageHandlerRegistry();
    InitializeAllClasses();
    BuildMessageHandlerMatrix();
}
