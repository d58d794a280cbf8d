// The environment of the game's tests that drive scripts through the player loop: the started
// engine classes, the managed runtime with the toolkit's and the game's assemblies, and a time
// manager on a simulated clock the fixtures advance (GameLoopClock).
#pragma once

#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

// Seconds since start-up as the engine reads them.
inline double& GameLoopClock()
{
    static double s_Clock = 0.0;
    return s_Clock;
}

class GameLoopTestEnvironment : public testing::Environment
{
public:
    explicit GameLoopTestEnvironment(const char* programName) : m_ProgramName(programName) {}

    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start(m_ProgramName, {"UIToolkit.dll", "Game.dll"});
        SetPlatformClock([] { return GameLoopClock(); });
        m_Time = InstallTimeManagerForTests(false);
    }

    void TearDown() override
    {
        RemoveTimeManagerForTests(m_Time);
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    const char* m_ProgramName;
    ScriptHostForTests m_Host;
    TimeManager* m_Time = nullptr;
};
