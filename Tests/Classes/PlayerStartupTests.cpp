// Start-up on a real engine: run state and focus before and after the build settings exist, the
// quit without player settings, and the graphics start that runs once.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerClassRegistrations.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
void RegisterEngineClasses()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeInputClassRegistrations();
    InvokePlayerClassRegistrations();
    InvokeSceneManagerClassRegistrations();
}

class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetClassRegistrationList(&RegisterEngineClasses);
        ASSERT_TRUE(InitializeEngine());
    }
    void TearDown() override { CleanupEngine(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::string s_Console;

bool CaptureConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    s_Console += line;
    return false;
}

class BuildSettingsInContext
{
public:
    BuildSettingsInContext()
    {
        m_Settings = Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        SetManagerInContext(kBuildSettingsSlot, m_Settings);
    }
    ~BuildSettingsInContext()
    {
        SetManagerInContext(kBuildSettingsSlot, nullptr);
        Object::DeleteLocked(m_Settings);
    }

private:
    Object* m_Settings;
};

TEST(PlayerRunState, IgnoredUntilTheBuildSettingsAreLoaded)
{
    ASSERT_EQ(nullptr, TryGetBuildSettings());
    SetPlayerRunState(kPlayerPaused, true);
    EXPECT_EQ(kPlayerRunning, GetPlayerRunState());
    SendApplicationFocusMessage(false);
}

TEST(PlayerRunState, PauseResumeAndTheRequestedStateWhilePaused)
{
    BuildSettingsInContext settings;
    struct Step
    {
        int request;
        int expected;
    };
    for (const Step& step : {Step{kPlayerPaused, kPlayerPaused}, Step{kPlayerPaused, kPlayerPaused},
                             Step{kPlayerRunStateRequested, kPlayerPaused}, Step{kPlayerRunning, kPlayerRunning},
                             Step{kPlayerRunStateRequested, kPlayerRunStateRequested}, Step{kPlayerRunning, kPlayerRunning}})
    {
        SetPlayerRunState(step.request, true);
        EXPECT_EQ(step.expected, GetPlayerRunState()) << step.request;
    }
    SendApplicationFocusMessage(true);
}

TEST(PlayerQuit, WithoutPlayerSettingsThereIsNothingToNotify)
{
    ASSERT_EQ(nullptr, GetManagerFromContext(kPlayerSettingsSlot));
    EXPECT_TRUE(NotifyApplicationQuit(false));
}

TEST(EngineGraphics, SecondInitializationDoesNothing)
{
    s_Console.clear();
    SetPrintConsoleHook(&CaptureConsole);
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_TRUE(InitializeEngineGraphics());
    SetPrintConsoleHook(nullptr);
    EXPECT_TRUE(IsEngineGraphicsInitialized());
    EXPECT_EQ(0u, s_Console.find("Initialize engine version: "));
    EXPECT_EQ(s_Console.find("Initialize engine version: "), s_Console.rfind("Initialize engine version: "));
    EXPECT_TRUE(CleanupEngineGraphics());
    EXPECT_FALSE(IsEngineGraphicsInitialized());
}
}
