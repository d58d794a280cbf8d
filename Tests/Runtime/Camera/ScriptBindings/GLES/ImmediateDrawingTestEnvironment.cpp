// The immediate-drawing and scripted-mesh tests' engine classes (renderers included) under the managed runtime with the engine assembly.
#include <gtest/gtest.h>

#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/ScriptBindings/ScriptedRendererClassesForTests.h"
#include "Tests/ScriptHostEnvironmentForTests.h"

namespace
{
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "ImmediateDrawingGLESTests",
    &RegisterScriptedRendererClassesForTests,
    "ImageEffectTests.dll"));
}
