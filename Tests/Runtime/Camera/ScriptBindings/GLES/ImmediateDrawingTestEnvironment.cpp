// The immediate-drawing and scripted-mesh tests' engine classes (renderers included) under the managed runtime with the engine assembly.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostEnvironmentForTests.h"

namespace
{
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "ImmediateDrawingGLESTests",
    [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
    },
    "ImageEffectTests.dll"));
}
