#include <gtest/gtest.h>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// The runtime, a script manager over the engine assembly (so that engine objects get wrappers
// of their managed classes) and the test scripts' assembly, and the delayed-call queue that
// destruction from scripts goes through.
class ScriptBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        InvokeResourcesClassRegistrations();
        m_Host.Start("ScriptBindingsTests", {"ScriptBindingsTests.dll"});
    }

    void TearDown() override
    {
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptBindingsEnvironment);
}
