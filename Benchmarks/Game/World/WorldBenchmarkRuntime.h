// The world benchmarks' engine: the core, transform, mesh and scripting classes and the managed
// runtime with the game's assembly, started once.
#pragma once

#include "Game/GameClasses.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

inline void StartWorldBenchmarkRuntime()
{
    static ScriptHostForTests s_Host;
    static const bool s_Started = [] {
        RegisterScriptHostClassesForTests();
        InvokeMeshClassRegistrations();
        EnsureGameClasses();
        s_Host.Start("GameWorldBenchmarks", {"Game.dll"});
        return true;
    }();
    (void)s_Started;
}
