// The class registrations of a renderer scripting test program: the script host's classes
// (Tests/ScriptedClassesForTests.h), then meshes, shaders, graphics, cameras and renderers.
#pragma once

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/ScriptedClassesForTests.h"

inline void RegisterScriptedRendererClassesForTests()
{
    RegisterScriptHostClassesForTests();
    InvokeMeshClassRegistrations();
    InvokeShadersClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeRendererClassRegistrations();
}
