#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
class ScriptBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureScriptBindings();
        const char* arguments[] = {"ScriptBindingsTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    }

    void TearDown() override
    {
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptBindingsEnvironment);
}
