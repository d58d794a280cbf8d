// The game's progress tests run on the started managed runtime with the engine side of the
// internal calls registered and the game's classes present.
#include <gtest/gtest.h>

#include "Classes/InternalCallRegistrations.h"
#include "Game/GameClasses.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"

namespace
{
class GameProgressEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        EnsureScriptingAPIClasses();
        EnsureGameClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"GameProgressTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    }

    void TearDown() override { CleanupScriptingRuntime(); }
};

testing::Environment* const s_GameProgressEnvironment = testing::AddGlobalTestEnvironment(new GameProgressEnvironment);
}
