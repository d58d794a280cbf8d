// The world benchmarks' engine: the core, transform, mesh and scripting classes and the managed
// runtime with the game's assembly, started once.
#pragma once

#include "Game/GameClasses.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"

inline void StartWorldBenchmarkRuntime()
{
    static ScriptHostForTests s_Host;
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        EnsureGameClasses();
        s_Host.Start("GameWorldBenchmarks", {"Game.dll"});
        return true;
    }();
    (void)s_Started;
}
