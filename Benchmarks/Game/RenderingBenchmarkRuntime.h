// The engine of the game's benchmarks that make renderers and materials: the core, transform,
// mesh, renderer, camera, shader, scripting and time classes and the managed runtime with the
// game's assembly, started once under the program's name.
#pragma once

#include "Game/GameClasses.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

inline void StartRenderingBenchmarkRuntime(const char* programName)
{
    static ScriptHostForTests s_Host;
    static const bool s_Started = [programName] {
        RegisterScriptedClassesForTests();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeShadersClassRegistrations();
        EnsureGameClasses();
        s_Host.Start(programName, {"Game.dll"});
        return true;
    }();
    (void)s_Started;
}
