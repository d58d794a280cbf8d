// Scripts' view of the shell's screen: VornaEngine.Screen and Cursor through their bindings over
// the shell's screen manager.
#include <gtest/gtest.h>

#include "Classes/Views/ScreenManagerShell.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Screen.h"
#include "Tests/Classes/ShellScreenForTests.h"

namespace
{
class ShellScreenScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScreenBindings();
        RegisterCursorBindings();
        StartShellScreenManagerForTests();
    }
    void TearDown() override
    {
        StopShellScreenManagerForTests();
    }
};
}

TEST_F(ShellScreenScripts, ScriptsSeeTheRenderingSizeAndDensityAndTheirRequestsTurnWithTheScreen)
{
    using VornaEngine::Screen;
    EXPECT_EQ(kScreenLandscapeLeft, SetScreenSizeAndOrientation(1334, 750, kScreenPortrait));
    EXPECT_EQ(Screen::GetWidth(), 1334);
    EXPECT_EQ(Screen::GetHeight(), 750);
    EXPECT_EQ(Screen::GetDpi(), GetScreenDPI());

    // A portrait-shaped request on a landscape screen keeps its longer side along the screen.
    Screen::SetResolutionWithDefaults(360, 640, true);
    EXPECT_EQ(GetRequestedRenderingSize().width, 640);
    EXPECT_EQ(GetRequestedRenderingSize().height, 360);
    // Pending until the next frame's start applies it.
    EXPECT_TRUE(GetScreenManager().HasPendingResolution());
}

TEST_F(ShellScreenScripts, TheCursorOfTheTouchScreenStaysUnlocked)
{
    VornaEngine::Cursor::SetLockState(VornaEngine::kCursorLocked);
    VornaEngine::Cursor::SetVisible(false);
    EXPECT_EQ(VornaEngine::Cursor::GetLockState(), VornaEngine::kCursorLockNone);
}
