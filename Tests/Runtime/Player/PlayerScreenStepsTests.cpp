// The screen manager's steps in the player's frame and its reset on pause and quit, over the
// shell's screen manager.
#include <gtest/gtest.h>

#include "Classes/Views/ScreenManagerShell.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/PlayerScreenSteps.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Classes/ShellScreenForTests.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
// Runs each test on a fresh shell screen manager. The fixed size of 1334 x 750 is what the pointer
// test's edge cases are written against.
class PlayerScreenStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartShellScreenManagerForTests();
        ASSERT_NE(nullptr, GetScreenManagerInstance());
        SetScreenSizeAndOrientation(1334, 750, kScreenLandscapeLeft);
    }
    void TearDown() override
    {
        StopShellScreenManagerForTests();
    }
};

TEST_F(PlayerScreenStepsTest, TheEngineInstalledBothFrameSteps)
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(nullptr, services.UpdatePointerInsideScreen);
    ASSERT_NE(nullptr, services.ApplyPendingResolution);
    // The step reports whether it had something to apply: false at first, true once after the
    // request, then false again because the request has been used up. A height alone, with -1 for
    // the rest, is enough to count as a request.
    EXPECT_FALSE(services.ApplyPendingResolution());
    GetScreenManager().RequestResolution(-1, 600, -1, -1);
    EXPECT_TRUE(services.ApplyPendingResolution());
    EXPECT_FALSE(services.ApplyPendingResolution());
}

// Both ends of the range count as inside, so 0 and 1334 x 750 pass, while -0.5 or 750.5 is already
// out. The position comes from an input manager installed for the length of the test.
TEST_F(PlayerScreenStepsTest, PointerInsideCountsTheScreenEdgesIn)
{
    ManagerInContext inputManager(kInputManagerSlot, InputManager::kClassID);
    InputManager& input = static_cast<InputManager&>(inputManager.Get());
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {1334, 750, true}, {-0.5f, 10, false}, {10, 750.5f, false}, {1335, 0, false}};
    for (const auto& row : cases)
    {
        input.SetMousePosition(Vector2f(row.x, row.y));
        GetPlayerLoopServices().UpdatePointerInsideScreen();
        EXPECT_EQ(row.inside, GetScreenManager().GetCursorInsideWindow()) << row.x << "," << row.y;
    }
}

TEST_F(PlayerScreenStepsTest, PauseTakesThePointerOutAndForbidsTheCursorLock)
{
    ManagerInContext build(kBuildSettingsSlot, BuildSettings::kClassID);
    // Starts with the pointer inside, so the false below can only come from the pause.
    GetScreenManager().SetCursorInsideWindow(true);
    SetPlayerRunState(kPlayerPaused, false);
    EXPECT_FALSE(GetScreenManager().GetCursorInsideWindow());
    EXPECT_FALSE(GetScreenManager().GetAllowCursorLock());
    // The run state outlives the test, so it is put back to running, and the cursor lock that the
    // pause forbade is allowed again.
    SetPlayerRunState(kPlayerRunning, false);
    GetScreenManager().SetAllowCursorLock(true);
}
}
