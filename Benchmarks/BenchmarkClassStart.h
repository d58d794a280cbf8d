// Benchmark programs register the classes they use the first time a benchmark asks, then bring
// up the class tree, the message handlers and each class's initialisation.
#pragma once

#include <cstdarg>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

// Runs a program's bring-up the first time one of its benchmarks asks. Each call site passes a
// lambda of its own type, so each bring-up has its own guard.
template<class BringUp>
void RunBenchmarkBringUpOnce(BringUp&& bringUp)
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    bringUp();
}

// Each call site passes its own registrations lambda, so each program starts its classes once.
template<class Registrations>
void StartBenchmarkClassesOnce(Registrations&& registerClasses)
{
    RunBenchmarkBringUpOnce([&registerClasses] {
        registerClasses();
        RegisterAllClasses();
        CreateMessageHandlerRegistry();
        InitializeAllClasses();
        BuildMessageHandlerMatrix();
    });
}

// Keeps a benchmark's expected warnings off the console.
inline bool QuietBenchmarkConsole(int, const char*, va_list)
{
    return false;
}
