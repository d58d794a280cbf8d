// The managed runtime with the game's classes, started once for the game's benchmarks; the
// cloud mirror stays in memory, so no file is written.
#pragma once

#include "Classes/InternalCallRegistrations.h"
#include "Game/GameClasses.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"

inline void StartGameBenchmarkRuntime()
{
    static const bool s_Started = [] {
        EnsureScriptingAPIClasses();
        EnsureGameClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"GameBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        GetCloudMirrorFileStore().SetFilePath("/nonexistent/vorna-benchmark-mirror");
        return true;
    }();
    (void)s_Started;
}
