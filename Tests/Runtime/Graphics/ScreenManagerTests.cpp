/*
 * Checks the screen manager's base-class logic through a subclass with a fixed 800 x 480 screen at
 * 60 Hz. Requests made on the base come back out through two overridden calls, and the subclass
 * records what those receive. The rotation callback and the global screen manager instance are
 * process-wide, so tests that touch them depend on a clean start and put the callback back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// A screen of fixed size that records what reaches the overridable operations.
class RecordingScreenManager : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 480; }
    ScreenResolution GetCurrentResolution() const override { return {800, 480, 60}; }
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate) override
    {
        ++applied;
        lastWidth = width;
        lastHeight = height;
        lastFullscreen = fullscreen;
        lastRefreshRate = refreshRate;
        return true;
    }
    void SetCursorLockMode(int32_t mode) override { lockModes.push_back(mode); }

    int applied = 0;
    int32_t lastWidth = 0, lastHeight = 0, lastRefreshRate = 0;
    bool lastFullscreen = false;
    std::vector<int32_t> lockModes;
};

int s_Reevaluations = 0;
void CountReevaluation()
{
    ++s_Reevaluations;
}
}

TEST(ScreenManager, PendingResolutionIsAppliedOnceWithCurrentValuesForUnsetOnes)
{
    RecordingScreenManager screen;
    EXPECT_FALSE(screen.ApplyPendingResolution());
    // Here -1 means "not requested". Only the height is given, so 600 replaces 480 while the width
    // and refresh rate come from the current 800 and 60.
    screen.RequestResolution(-1, 600, -1, -1);
    EXPECT_TRUE(screen.ApplyPendingResolution());
    EXPECT_EQ(1, screen.applied);
    EXPECT_EQ(800, screen.lastWidth);
    EXPECT_EQ(600, screen.lastHeight);
    EXPECT_FALSE(screen.lastFullscreen);
    EXPECT_EQ(60, screen.lastRefreshRate);
    // Applying uses up the request, so a second call finds nothing and leaves the counter at 1.
    EXPECT_FALSE(screen.ApplyPendingResolution());
    EXPECT_EQ(1, screen.applied);

    // Only a pending 1 counts as fullscreen.
    screen.RequestResolution(320, 200, 2, 30);
    EXPECT_TRUE(screen.ApplyPendingResolution());
    EXPECT_FALSE(screen.lastFullscreen);
    screen.RequestResolution(320, 200, 1, 30);
    EXPECT_TRUE(screen.ApplyPendingResolution());
    EXPECT_TRUE(screen.lastFullscreen);
    EXPECT_EQ(30, screen.lastRefreshRate);
}

TEST(ScreenManager, AllowedOrientationBitsAndRotationReevaluation)
{
    ScreenManager::SetRotationReevaluator(&CountReevaluation);
    s_Reevaluations = 0;
    RecordingScreenManager screen;
    const bool allowed[4] = {true, false, true, true};
    screen.InitOrientations(allowed);
    EXPECT_EQ(1 | 4 | 8, screen.GetAllowedOrientations());
    // One re-evaluation per entry, including the one set to false.
    EXPECT_EQ(4, s_Reevaluations);
    // The argument is the bit itself, not an index: 13 without 4 leaves 9.
    screen.SetAllowedOrientation(4, false);
    EXPECT_EQ(1 | 8, screen.GetAllowedOrientations());
    EXPECT_EQ(5, s_Reevaluations);
    // The callback is static and would otherwise stay set for later tests.
    ScreenManager::SetRotationReevaluator(nullptr);

    // Landscape right in the settings (2) is code 4, landscape left (3) code 3.
    const int32_t expected[6][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 3}, {-1, 3}};
    for (const auto& row : expected)
    {
        screen.SetDefaultOrientation(row[0]);
        EXPECT_EQ(row[1], screen.GetRequestedOrientationField()) << row[0];
    }
}

TEST(ScreenManager, CursorLockAllowanceAndInsideWindow)
{
    RecordingScreenManager screen;
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.lockModes.empty());
    // Allowing the lock changes no mode, but forbidding it pushes mode 0 at once to release a held
    // cursor.
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    ASSERT_EQ(1u, screen.lockModes.size());
    EXPECT_EQ(0, screen.lockModes[0]);
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    screen.SetCursorInsideWindow(false);
    EXPECT_FALSE(screen.GetCursorInsideWindow());
}

TEST(ScreenManager, NoFactoryMakesNoScreenManager)
{
    ASSERT_EQ(nullptr, GetScreenManagerInstance());
    SetScreenManagerFactory(nullptr);
    CreateScreenManager();
    EXPECT_EQ(nullptr, GetScreenManagerInstance());
    // Destroying without an instance must be harmless.
    DestroyScreenManager();
    EXPECT_EQ(nullptr, GetScreenManagerInstance());
}
