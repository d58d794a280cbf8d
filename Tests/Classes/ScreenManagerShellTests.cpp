/*
 * Drives the shell's screen manager with resolution requests, size reports and setters, and checks
 * which size, orientation and timeout it answers. Requests go in through the manager, while size
 * reports arrive through the free function SetScreenSizeAndOrientation, and both act on the same
 * shell state. The fixture starts and stops that state around each case, and table rows reset it
 * in between. One case also captures console output through a print hook.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Classes/Views/ScreenManagerShell.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Classes/ShellScreenForTests.h"

namespace
{
std::string s_ConsoleText;
// Formats into 256 bytes, so a longer message would be cut. Text is appended, which means a second
// message would also show up in the comparison.
bool CaptureShellScreenConsole(int, const char* format, va_list args)
{
    char buffer[256];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_ConsoleText += buffer;
    return true;
}

// Each case starts from the start-up zeros with the shell's screen manager made and leaves
// neither behind.
class ShellScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartShellScreenManagerForTests();
        ASSERT_NE(nullptr, GetScreenManagerInstance());
    }
    void TearDown() override
    {
        StopShellScreenManagerForTests();
    }
    ScreenManager& screen() { return GetScreenManager(); }
};
}

// A request of 1024 by 768 made in portrait is stored as 768 by 1024. The landscape report swaps
// it back, and the change can be applied exactly once.
TEST_F(ShellScreenManagerTest, RequestKeepsItsLongerSideAlongTheScreen)
{
    screen().SetRequestedOrientation(kScreenPortrait);
    screen().RequestResolution(1024, 768, -1, -1);
    EXPECT_EQ(768, GetRequestedRenderingSize().width);
    EXPECT_EQ(1024, GetRequestedRenderingSize().height);

    // A landscape size report: the request turns with it and becomes the rendering size.
    EXPECT_EQ(kScreenLandscapeLeft, SetScreenSizeAndOrientation(2048, 1536, kScreenPortrait));
    EXPECT_EQ(1024, screen().GetWidth());
    EXPECT_EQ(768, screen().GetHeight());
    EXPECT_TRUE(screen().ApplyPendingResolution());
    EXPECT_FALSE(screen().ApplyPendingResolution());
}

// A wide size reported as 1 is corrected to 3 and as 2 to 4; a tall one turns 3 into 2 and 4 into
// 1. A square fits either way, so the report stands.
TEST_F(ShellScreenManagerTest, SizeReportsCorrectTheOrientationToTheShape)
{
    // {width, height, reported, answered}
    const int32_t cases[][4] = {
        {1334, 750, 1, 3}, {1334, 750, 2, 4}, {750, 1334, 3, 2}, {750, 1334, 4, 1},
        {750, 1334, 1, 1}, {1334, 750, 3, 3}, {640, 640, 2, 2},
    };
    for (const auto& row : cases)
    {
        ResetShellScreenState();
        EXPECT_EQ(row[3], SetScreenSizeAndOrientation(row[0], row[1], row[2])) << row[0] << "x" << row[1] << " " << row[2];
        EXPECT_EQ(row[3], screen().GetScreenOrientation());
        EXPECT_EQ(row[0], screen().GetWidth());
        EXPECT_EQ(row[1], screen().GetHeight());
    }

    // Orientation 0 records nothing but the screen size.
    ResetShellScreenState();
    EXPECT_EQ(0, SetScreenSizeAndOrientation(640, 480, 0));
    EXPECT_EQ(0, screen().GetWidth());
}

TEST_F(ShellScreenManagerTest, AutoRotationRequestSurvivesSizeReportsAndAFixedOneFollows)
{
    screen().SetRequestedOrientation(kScreenAutoRotation);
    EXPECT_TRUE(IsShellAutoRotationRequested());
    SetScreenSizeAndOrientation(1334, 750, kScreenPortrait);
    EXPECT_TRUE(IsShellAutoRotationRequested());
    EXPECT_EQ(kScreenLandscapeLeft, GetShellRequestedOrientation());

    screen().SetRequestedOrientation(kScreenPortrait);
    SetScreenSizeAndOrientation(1334, 750, kScreenLandscapeRight);
    EXPECT_FALSE(IsShellAutoRotationRequested());
    EXPECT_EQ(kScreenLandscapeRight, GetShellRequestedOrientation());
}

TEST_F(ShellScreenManagerTest, FixedAnswersSleepTimeoutAndTheForbiddenSetter)
{
    SetRenderingSize(640, 360);
    const ScreenResolution current = screen().GetCurrentResolution();
    EXPECT_EQ(640, current.width);
    EXPECT_EQ(360, current.height);
    EXPECT_EQ(60, current.refreshRate);
    EXPECT_TRUE(screen().SetResolutionImmediate(1, 1, false, 1));

    EXPECT_EQ(15, screen().GetSleepTimeout());
    // A positive timeout is ignored and 15 remains; only -1 takes effect, by disabling the idle
    // timer.
    screen().SetSleepTimeout(30);
    EXPECT_EQ(15, screen().GetSleepTimeout());
    screen().SetSleepTimeout(-1);
    EXPECT_TRUE(IsShellIdleTimerDisabled());
    EXPECT_EQ(-1, screen().GetSleepTimeout());

    s_ConsoleText.clear();
    SetPrintConsoleHook(&CaptureShellScreenConsole);
    // Portrait is set first so that a landscape value slipping through the forbidden setter would
    // show.
    screen().SetRequestedOrientation(kScreenPortrait);
    screen().SetScreenOrientation(kScreenLandscapeLeft);
    SetPrintConsoleHook(nullptr);
    EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", s_ConsoleText);
    EXPECT_EQ(kScreenPortrait, screen().GetRequestedOrientationField());
}
