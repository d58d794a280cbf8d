// The game's progress tests run on the started engine classes and managed runtime, with the
// engine side of the internal calls registered and a script manager that lists the game's
// assembly, so game objects can carry the game's components.
#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
class GameProgressEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        EnsureGameClasses();
        m_Host.Start("GameProgressTests", {"Game.dll"});
    }

    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

testing::Environment* const s_GameProgressEnvironment = testing::AddGlobalTestEnvironment(new GameProgressEnvironment);
}
