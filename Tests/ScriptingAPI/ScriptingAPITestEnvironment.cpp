#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"

namespace
{
float FixedDeltaTime()
{
    return kTestFrameDeltaTime;
}

class ScriptingAPIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"ScriptingAPITests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        // No time manager runs here: the per-frame steps read a fixed delta instead of the
        // time bindings' (registered with the runtime, so this replaces them).
        RegisterInternalCall("VornaEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&FixedDeltaTime));
    }

    void TearDown() override { CleanupScriptingRuntime(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingAPIEnvironment);
}
