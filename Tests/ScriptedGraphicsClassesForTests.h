// The class registrations of a test program that runs scripts over textures and shaders: the
// script host's classes (Tests/ScriptedClassesForTests.h), then the shader and graphics classes.
// Each program registers what else it needs after this.
#pragma once

#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/ScriptedClassesForTests.h"

inline void RegisterScriptedGraphicsClassesForTests()
{
    RegisterScriptHostClassesForTests();
    InvokeShadersClassRegistrations();
    InvokeGraphicsClassRegistrations();
}
