// The text classes with the managed runtime over the engine assembly and this program's
// assembly (the recorder whose methods become rebuild callbacks).
#include <gtest/gtest.h>

#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Tests/Runtime/Text/TextTestSupport.h"
#include "Tests/ScriptHostEnvironmentForTests.h"

namespace
{
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "TextScriptingTests",
    [] {
        InvokeTextClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
    }, "TextScriptingTests.dll"));
}
