// Full-screen movies over the game on a movie the test encodes: the engine paused while one plays
// and resumed when it ends, the aspect rule, cancel-on-touch, the route change that plays again,
// the layouts the movie and its overlay follow, the player view controller dismissed by its own
// controls, finish twice, the frames a movie view shows, and the entry that starts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "Classes/Video/FullScreenMovie.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Input/ShellTouchRouting.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Video/VideoRunLoop.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Video/MediaPlayer.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Classes/ShellScreenForTests.h"
#include "Tests/ManagersForTests.h"
#include "Tests/Platform/Video/BundleMovieForTests.h"
#include "Tests/Platform/Video/MovieFixture.h"

namespace
{
double s_MovieNow = 100.0;
double MovieClock()
{
    return s_MovieNow;
}
void NoMovieSleep(double) {}

// The application's window and game view over a 320 x 640 point screen (the movie's 1:2), with
// the run loop the movies and the shell share on a clock the case moves, and build settings so
// that pauses count. A movie of eight colours at 4 frames a second lies in the bundle's folder.
class FullScreenMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPlatformClock(&MovieClock);
        m_Loop.SetClock(&MovieClock, &NoMovieSleep);
        InstallVideoRunLoop(&m_Loop);
        m_Screen.Open(m_Loop, 640, 1280);
        BuildSettings* settings = testmanagers::ProduceManager<BuildSettings>(kBuildSettingsSlot, kMemBaseObject);
        settings->Reset();
        settings->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPlayerRunState(kPlayerRunning, false);
        m_Movie = "fullscreen-" + std::to_string(getpid()) + ".mp4";
        MovieFixture movie;
        movie.width = 32;
        movie.height = 64;
        ASSERT_TRUE(WriteMovieFixture(GetBundlePath() + "/" + m_Movie, movie));
    }
    void TearDown() override
    {
        FinishCurrentAVKitMovie();
        FinishCurrentMPMovie();
        for (int i = 0; i < 4; ++i)
            m_Loop.RunOneTurn();
        unlink((GetBundlePath() + "/" + m_Movie).c_str());
        SetPlayerRunState(kPlayerRunning, false);
        testmanagers::ReleaseManager(kBuildSettingsSlot);
        DestroyShellViews();
        m_Screen.Close();
        InstallVideoRunLoop(nullptr);
        SetPlatformClock(nullptr);
    }
    // Turns until the condition holds (the loader works on its own thread).
    bool PumpUntil(const std::function<bool()>& condition)
    {
        return PumpShellLoopUntil(m_Loop, condition);
    }
    ShellView* RootView() { return GetShellRootViewController()->GetView(); }
    MediaURL MovieURL() { return MediaURL::FileURL(GetBundlePath() + "/" + m_Movie); }

    ShellRunLoop m_Loop;
    std::string m_Movie;
    ShellScreenForTests m_Screen;
};

TEST_F(FullScreenMovieTest, AMoviePlayerMovieOfTheScreensAspectPlaysInAspectFillAndItsEndResumesTheEngine)
{
    struct Case
    {
        int64_t scaling, expected;
    };
    for (const Case c : {Case {kMovieScalingModeAspectFit, kMovieScalingModeAspectFill}, Case {0, 0}, Case {3, 3}})
    {
        SCOPED_TRACE(c.scaling);
        MPVideoPlayback movie(MovieURL(), {0.0f, 0.0f, 0.0f, 1.0f}, 0, c.scaling, false);
        EXPECT_TRUE(IsPlayerPaused());
        // The movie starts one turn later.
        EXPECT_EQ(nullptr, movie.GetMoviePlayer());
        m_Loop.RunOneTurn();
        ShellMoviePlayerController* player = movie.GetMoviePlayer();
        ASSERT_NE(nullptr, player);
        EXPECT_EQ(RootView(), player->GetView()->GetSuperview());
        EXPECT_DOUBLE_EQ(320.0, player->GetView()->GetFrame().width);
        ASSERT_TRUE(PumpUntil([&] { return player->GetNaturalSize().width > 0.0; }));
        EXPECT_EQ(1, player->GetMovieSourceType());
        EXPECT_EQ(3, player->GetMovieMediaTypes());
        EXPECT_EQ(c.expected, player->GetScalingMode());
        EXPECT_EQ(c.expected == kMovieScalingModeAspectFill ? ShellContentMode::kAspectFill
                  : c.expected == 3                         ? ShellContentMode::kScaleToFill
                                                            : ShellContentMode::kAspectFit,
                  player->GetMovieView()->GetContentMode());
        // The movie plays on the clock; its frames reach its view as it is drawn.
        s_MovieNow += 0.1;
        player->GetMovieView()->WillDraw();
        ASSERT_NE(nullptr, player->GetMovieView()->GetImage());
        const uint8_t* pixel = player->GetMovieView()->GetImage()->PixelAt(16, 32);
        EXPECT_NEAR(255, pixel[0], 24);
        EXPECT_NEAR(0, pixel[1], 24);
        EXPECT_TRUE(player->GetMovieView()->IsAnimating());
        // Past its two seconds: finished, the views gone and the engine running.
        s_MovieNow += 2.5;
        ASSERT_TRUE(PumpUntil([&] { return movie.GetMoviePlayer() == nullptr; }));
        EXPECT_FALSE(IsPlayerPaused());
        EXPECT_TRUE(RootView()->GetSubviews().empty());
        // Finish again: nothing left, the running engine left running.
        movie.Finish();
        EXPECT_FALSE(IsPlayerPaused());
        m_Loop.RunOneTurn();
    }
}

TEST_F(FullScreenMovieTest, ATouchEndingOnTheOverlayEndsTheMovieAndACancelledOneDoesNot)
{
    ASSERT_TRUE(PlayFullScreenMovie(m_Movie.c_str(), 0.0f, 0.0f, 0.0f, 1.0f, 0, 1, true));
    AVKitVideoPlayback* movie = GetCurrentAVKitMovie();
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(nullptr, GetCurrentMPMovie());
    EXPECT_TRUE(IsPlayerPaused());
    m_Loop.RunOneTurn();
    ASSERT_TRUE(PumpUntil([&] { return GetTopMostShellViewController() == movie->GetViewController(); }));
    CancelOnTouchView* overlay = movie->GetCancelOnTouchView();
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(overlay, HitTestShellWindows({100.0, 100.0}));
    // A touch cancelled on the overlay: swallowed, the movie goes on.
    ShellTouch touch;
    touch.Begin(&GetMainTouchView(), {100.0, 100.0}, 1.0);
    ShellTouch* touches[1] = {&touch};
    ShellTouch* table[1];
    ShellTouch* tableAll[1];
    size_t tableCount = 9, tableAllCount = 9;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
    EXPECT_EQ(0u, tableCount);
    touch.phase = kShellTouchCancelled;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
    EXPECT_EQ(movie, GetCurrentAVKitMovie());
    EXPECT_TRUE(IsPlayerPaused());
    // One that ends there finishes it.
    ShellTouch second;
    second.Begin(&GetMainTouchView(), {50.0, 60.0}, 2.0);
    touches[0] = &second;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
    second.phase = kShellTouchEnded;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
    EXPECT_FALSE(IsPlayerPaused());
    EXPECT_EQ(GetShellRootViewController(), GetTopMostShellViewController());
    m_Loop.RunOneTurn();
    EXPECT_EQ(nullptr, GetCurrentAVKitMovie());
}

TEST_F(FullScreenMovieTest, ARouteChangePlaysAgainAndTheMovieAndItsOverlayFollowTheGameViewsLayout)
{
    MPVideoPlayback movie(MovieURL(), {0.2f, 0.2f, 0.2f, 1.0f}, 0, 1, true);
    m_Loop.RunOneTurn();
    ShellMoviePlayerController* player = movie.GetMoviePlayer();
    ASSERT_NE(nullptr, player);
    ASSERT_TRUE(PumpUntil([&] { return player->GetVideoPlayer()->ReadyToPlay(); }));
    EXPECT_EQ(movie.GetCancelOnTouchView(), player->GetView()->GetSuperview());
    EXPECT_EQ(RootView(), movie.GetCancelOnTouchView()->GetSuperview());
    player->Pause();
    ASSERT_EQ(0.0f, player->GetVideoPlayer()->GetPlayer()->GetRate());
    PostAudioRouteChange();
    ASSERT_TRUE(PumpUntil([&] { return player->GetVideoPlayer()->GetPlayer()->GetRate() == 1.0f; }));
    // The device turns: the game's view takes the new bounds, the movie and its overlay follow.
    GetShellMainView()->LayoutSubviews(640.0, 320.0);
    LayoutShellWindows();
    EXPECT_DOUBLE_EQ(320.0, RootView()->GetBounds().height);
    EXPECT_DOUBLE_EQ(320.0, movie.GetCancelOnTouchView()->GetFrame().height);
    EXPECT_DOUBLE_EQ(640.0, player->GetView()->GetFrame().width);
    EXPECT_DOUBLE_EQ(320.0, player->GetView()->GetFrame().height);
    movie.Finish();
    EXPECT_FALSE(IsPlayerPaused());
    EXPECT_TRUE(RootView()->GetSubviews().empty());
}

TEST_F(FullScreenMovieTest, ThePlayerViewControllerDismissedByItsOwnControlsEndsTheMovie)
{
    AVKitVideoPlayback movie(MovieURL(), {0.0f, 0.0f, 0.0f, 1.0f}, true, "AVLayerVideoGravityResizeAspect", false);
    EXPECT_TRUE(AVKitVideoPlayback::IsSupported());
    m_Loop.RunOneTurn();
    ShellPlayerViewController* controller = movie.GetViewController();
    ASSERT_NE(nullptr, controller);
    ASSERT_TRUE(PumpUntil([&] { return GetTopMostShellViewController() == controller; }));
    EXPECT_TRUE(controller->GetShowsPlaybackControls());
    // The movie's aspect is the screen's: resize-aspect became resize-aspect-fill.
    EXPECT_EQ("AVLayerVideoGravityResizeAspectFill", controller->GetVideoGravity());
    EXPECT_EQ(movie.GetVideoPlayer()->GetPlayer(), controller->GetMovieView()->GetPlayer());
    // Without cancel-on-touch a tap does nothing.
    movie.HandleTap(true);
    EXPECT_TRUE(IsPlayerPaused());
    controller->Done();
    EXPECT_FALSE(IsPlayerPaused());
    EXPECT_EQ(nullptr, movie.GetViewController());
    EXPECT_EQ(nullptr, movie.GetVideoPlayer());
    EXPECT_EQ(GetShellRootViewController(), GetTopMostShellViewController());
    movie.Finish();
    EXPECT_FALSE(IsPlayerPaused());
}

TEST_F(FullScreenMovieTest, TheEntryRefusesPathsOutsideTheBundleAndAMovieThatCannotPlayEndsAsOneThatDid)
{
    EXPECT_FALSE(PlayFullScreenMovie("../movie.mp4", 0.0f, 0.0f, 0.0f, 1.0f, 0, 1, false));
    EXPECT_FALSE(PlayFullScreenMovie("/etc/passwd", 0.0f, 0.0f, 0.0f, 1.0f, 0, 1, false));
    EXPECT_EQ(nullptr, GetCurrentAVKitMovie());
    EXPECT_FALSE(IsPlayerPaused());
    ASSERT_TRUE(PlayFullScreenMovie("missing-movie.mp4", 0.0f, 0.0f, 0.0f, 1.0f, 0, 2, false));
    EXPECT_TRUE(IsPlayerPaused());
    ASSERT_TRUE(PumpUntil([&] { return GetCurrentAVKitMovie() == nullptr; }));
    EXPECT_FALSE(IsPlayerPaused());
}
}
