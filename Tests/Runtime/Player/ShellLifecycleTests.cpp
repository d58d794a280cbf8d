// The shell's activation callbacks and window events as scripts see them: the focus message at
// once, the pause message inside the last frame (or the next one on resume), exactly once, and
// a pause the game asked for itself surviving the round trip.
#include <gtest/gtest.h>

#include "Classes/PendingPlatformEvents.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
using Messages = std::vector<std::string>;

int s_Repaints = 0;

// The frame the shell runs on repaint: only its platform-event step matters here.
void Frame()
{
    ++s_Repaints;
    ReceivedMessages().push_back("frame");
    DeliverPendingPlatformEvents();
}

class ShellLifecycle : public testing::Test
{
protected:
    void SetUp() override
    {
        const ShellPlayerSteps steps = {nullptr, nullptr, nullptr, &Frame};
        SetShellPlayerSteps(&steps);
        GetShellStateFlags().started = true;
        ReceivedMessages().clear();
        s_Repaints = 0;
    }
    void TearDown() override
    {
        // Back to an active, running player whatever the test left behind.
        OnWindowRestored();
        OnWindowFocusChanged(true);
        ApplicationDidBecomeActive();
        if (IsPlayerPaused())
            SetPlayerPaused(false);
        ResetShellForTests();
        SetShellPlayerSteps(nullptr);
    }

    Messages TakeMessages()
    {
        Messages taken = ReceivedMessages();
        ReceivedMessages().clear();
        return taken;
    }

    ManagerInContext m_Build {kBuildSettingsSlot, BuildSettings::kClassID};
    ManagerInContext m_Settings {kPlayerSettingsSlot, PlayerSettings::kClassID};
    MessageListener m_Listener;
};

TEST_F(ShellLifecycle, ResignAndBecomeActiveWithARunningPlayer)
{
    ApplicationWillResignActive();
    EXPECT_EQ((Messages{"OnApplicationFocus false", "frame", "OnApplicationPause true"}), TakeMessages());
    EXPECT_TRUE(IsPlayerPaused());
    EXPECT_TRUE(IsShellInactiveOrQuitting());

    ApplicationDidBecomeActive();
    EXPECT_EQ((Messages{"OnApplicationFocus true"}), TakeMessages());
    EXPECT_FALSE(IsPlayerPaused());
    EXPECT_FALSE(IsShellInactiveOrQuitting());
    // The resume reaches scripts with the next frame, once.
    Frame();
    Frame();
    EXPECT_EQ((Messages{"frame", "OnApplicationPause false", "frame"}), TakeMessages());
}

TEST_F(ShellLifecycle, APauseTheGameAskedForSurvivesTheRoundTrip)
{
    SetPlayerPaused(true);
    EXPECT_EQ((Messages{"OnApplicationPause true"}), TakeMessages());

    ApplicationWillResignActive();
    EXPECT_EQ((Messages{"OnApplicationFocus false"}), TakeMessages());
    EXPECT_EQ(0, s_Repaints);
    ApplicationDidBecomeActive();
    Frame();
    EXPECT_EQ((Messages{"OnApplicationFocus true", "frame"}), TakeMessages());
    EXPECT_TRUE(IsPlayerPaused());
}

TEST_F(ShellLifecycle, BackgroundBehaviourOtherThanZeroOrOneKeepsThePlayerRunning)
{
    static_cast<PlayerSettings&>(m_Settings.Get()).m_IOSAppInBackgroundBehavior = 2;
    ApplicationWillResignActive();
    EXPECT_EQ((Messages{"OnApplicationFocus false"}), TakeMessages());
    EXPECT_FALSE(IsPlayerPaused());
    // No frames run until the application is active again.
    EXPECT_TRUE(IsShellInactiveOrQuitting());
    ApplicationDidBecomeActive();
    EXPECT_EQ((Messages{"OnApplicationFocus true"}), TakeMessages());
}

TEST_F(ShellLifecycle, BeforeTheStartOnlyTheInactiveFlagChanges)
{
    GetShellStateFlags().started = false;
    ApplicationWillResignActive();
    EXPECT_TRUE(IsShellInactiveOrQuitting());
    ApplicationDidBecomeActive();
    EXPECT_FALSE(IsShellInactiveOrQuitting());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(IsPlayerPaused());
}

TEST_F(ShellLifecycle, WindowFocusMinimiseAndRestoreMapOntoActivation)
{
    // Repeated focus losses resign once.
    OnWindowFocusChanged(false);
    OnWindowFocusChanged(false);
    EXPECT_EQ((Messages{"OnApplicationFocus false", "frame", "OnApplicationPause true"}), TakeMessages());

    // Minimising an inactive window resigns nothing more; focus while minimised is ignored.
    OnWindowMinimized();
    OnWindowFocusChanged(true);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(IsPlayerPaused());

    OnWindowRestored();
    Frame();
    EXPECT_EQ((Messages{"OnApplicationFocus true", "frame", "OnApplicationPause false"}), TakeMessages());
    EXPECT_FALSE(IsPlayerPaused());

    // Minimising an active window resigns first; restoring twice resumes once.
    OnWindowMinimized();
    EXPECT_EQ((Messages{"OnApplicationFocus false", "frame", "OnApplicationPause true"}), TakeMessages());
    OnWindowRestored();
    OnWindowRestored();
    EXPECT_EQ((Messages{"OnApplicationFocus true"}), TakeMessages());
    EXPECT_FALSE(IsShellInactiveOrQuitting());
}
}
