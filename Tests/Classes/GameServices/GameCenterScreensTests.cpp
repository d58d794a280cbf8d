// The Game Center screens over the shell's root controller: shown by the service, replaced by
// the next, finished by the user (the "gamecenter done" line, Escape in a window), and the
// sign-in screen leaving when the user signs in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Classes/Overlays/GameCenterScreens.h"
#include "Classes/Keyboard/HardwareKeys.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/VornaAppController.h"
#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Tests/Classes/ShellScreenForTests.h"

namespace
{
class GameCenterScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-gc-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        ShutdownGameCenterKit();
        SetGameCenterKitFolders(m_Folder.string(), m_Folder.string());
        m_Screen.Open(m_Loop, 640, 480);
    }
    void TearDown() override
    {
        Turns(2);
        DestroyShellViews();
        Turns(2);
        m_Screen.Close();
        ShutdownGameCenterKit();
        SetGameCenterKitFolders("", "");
        std::filesystem::remove_all(m_Folder);
    }
    void Turns(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Loop.RunOneTurn();
    }

    ShellRunLoop m_Loop;
    ShellScreenForTests m_Screen;
    std::filesystem::path m_Folder;
};

TEST_F(GameCenterScreensTest, ScreensGoOverTheRootControllerUntilTheUserFinishesThem)
{
    ShellRootViewController* root = GetShellRootViewController();
    ASSERT_NE(nullptr, root);
    int finished = 0;
    GameCenterKitShowScreen(kGameCenterAchievementsScreen, "", 0, [&finished] { ++finished; });
    Turns(2);
    int32_t screen = -1;
    std::string board;
    int32_t scope = -1;
    ShellViewController* shown = GetShownGameCenterScreen(&screen, &board, &scope);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(kGameCenterAchievementsScreen, screen);
    EXPECT_EQ(shown, root->GetPresentedViewController());

    // A leaderboard screen replaces it; the first never finishes.
    GameCenterKitShowScreen(kGameCenterLeaderboardsScreen, "park", 1, [&finished] { finished += 10; });
    Turns(2);
    shown = GetShownGameCenterScreen(&screen, &board, &scope);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(kGameCenterLeaderboardsScreen, screen);
    EXPECT_EQ("park", board);
    EXPECT_EQ(1, scope);
    EXPECT_EQ(shown, root->GetPresentedViewController());

    // Escape finishes it, as "gamecenter done" does.
    ShellKeyLine escape;
    escape.name = "escape";
    escape.down = true;
    ApplyKeyLine(escape);
    Turns(2);
    EXPECT_EQ(10, finished);
    EXPECT_EQ(nullptr, GetShownGameCenterScreen());
    EXPECT_EQ(nullptr, root->GetPresentedViewController());
    EXPECT_TRUE(GameCenterKitHandleEvent({"done"}));
    EXPECT_EQ(10, finished);
}

TEST_F(GameCenterScreensTest, TheSignInScreenLeavesWhenTheUserSignsIn)
{
    ASSERT_TRUE(GameCenterKitHandleEvent({"signout"}));
    bool settled = false;
    GameCenterKitAuthenticate([&settled](bool showScreen) {
        if (!showScreen)
            settled = true;
    });
    int32_t screen = -1;
    ASSERT_NE(nullptr, GetShownGameCenterScreen(&screen));
    EXPECT_EQ(kGameCenterSignInScreen, screen);
    // "done" and Escape do not finish the sign-in screen: the user signs in or cancels.
    GameCenterKitFinishScreen();
    EXPECT_NE(nullptr, GetShownGameCenterScreen());
    ASSERT_TRUE(GameCenterKitHandleEvent({"signin", "Rider"}));
    ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
    EXPECT_TRUE(settled);
    Turns(2);
    EXPECT_EQ(nullptr, GetShownGameCenterScreen());
    EXPECT_TRUE(GameCenterKitAuthenticated());
    EXPECT_EQ("Rider", GameCenterKitLocalAlias());
}
}
