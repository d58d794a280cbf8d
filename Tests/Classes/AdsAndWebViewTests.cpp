// Ads from the local inventory and the web view with URL opening: the banner's layout codes,
// its loads, taps and failures with their notices and pauses, the interstitial's show and
// reloads, the opener's argument vectors and refused texts, a real opener program that records
// what it was given, the error page, Close, and a banner read back at its rectangle on llvmpipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/PendingPlatformEvents.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/URLOpening.h"
#include "Classes/Overlays/VornaAds.h"
#include "Classes/VornaAppController.h"
#include "Classes/Overlays/WebViewController.h"
#include "Platform/GameServices/AdService.h"
#include "Platform/GameServices/PlatformAds.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Classes/DisplaySurfaceGLESFixture.h"
#include "Tests/ManagersForTests.h"
#include "Tests/PngFilesForTests.h"

namespace
{
// Each case lays out one banner in a parent of 320 x 480 points and compares its centre. A medium
// rectangle is 300 x 250 and a plain banner 50 points high, so a rectangle at the bottom right is
// centred at 320 - 150 = 170 and 480 - 125 = 355, and a banner at the bottom at 480 - 25 = 455.
// One not shown is centred at the parent's height plus its own: 480 + 250 = 730, or 480 + 50 =
// 530.
TEST(AdBannerLayoutTest, TheLayoutCodePlacesTheBannerByItsTypeAndWhetherItShows)
{
    struct Case
    {
        const char* name;
        int32_t type, layout;
        bool shown;
        // The position handed to PositionForUserLayout; the expectations show it used by a
        // rectangle with code 15 or -1, and by the plain banner with -1 for y alone.
        double userX, userY;
        double x, y;
    };
    const Case cases[] = {
        {"a rectangle at the bottom right, shown", kShellAdTypeMediumRectangle, 5, true, 0, 0, 170, 355},
        {"a rectangle at the bottom right, not shown", kShellAdTypeMediumRectangle, 5, false, 0, 0, 170, 730},
        {"a rectangle centred in both", kShellAdTypeMediumRectangle, 10, true, 0, 0, 160, 240},
        {"a rectangle at the top left", kShellAdTypeMediumRectangle, 0, true, 0, 0, 150, 125},
        {"a rectangle at the user's place", kShellAdTypeMediumRectangle, 15, true, 40, 60, 40, 60},
        {"a rectangle laid out by the user", kShellAdTypeMediumRectangle, -1, true, 40, 60, 40, 60},
        {"a banner with code 5: bottom, centred", kShellAdTypeBanner, 5, true, 0, 0, 160, 455},
        {"a banner with code 2: only bit 0 counts, top", kShellAdTypeBanner, 2, true, 0, 0, 160, 25},
        {"a banner laid out by the user keeps the parent's centre", kShellAdTypeBanner, -1, true, 40, 60, 160, 60},
        {"a banner not shown sits below the parent", kShellAdTypeBanner, 1, false, 0, 0, 160, 530},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShellView parent({0.0, 0.0, 320.0, 480.0});
        VornaADBanner banner(&parent, c.layout, c.type);
        banner.PositionForUserLayout({c.userX, c.userY});
        // The layout reads the banner's bounds as they were: after the first one they are fitted.
        banner.ShowBanner(c.shown);
        banner.LayoutBannerImpl();
        EXPECT_DOUBLE_EQ(c.x, banner.GetView()->GetCenter().x);
        EXPECT_DOUBLE_EQ(c.y, banner.GetView()->GetCenter().y);
        EXPECT_EQ(c.shown, banner.IsAdVisible());
        // A banner that is not shown is moved below the parent rather than hidden, and it stays a
        // subview.
        EXPECT_FALSE(banner.GetView()->IsHidden());
        EXPECT_EQ(&parent, banner.GetView()->GetSuperview());
    }
    // The first layout uses the parent's bounds: a rectangle shown at once lands from them.
    ShellView parent({0.0, 0.0, 320.0, 480.0});
    VornaADBanner fresh(&parent, 5, kShellAdTypeMediumRectangle);
    // Still not shown, with the parent's height taken as its own: 480 + 480 = 960. The width is
    // already the fitted 300.
    EXPECT_DOUBLE_EQ(960.0, fresh.GetView()->GetCenter().y);
    EXPECT_DOUBLE_EQ(300.0, fresh.GetView()->GetBounds().width);
}

// A bundle's ad inventory, the shell's run loop and a recording opener program.
class AdInventoryTest : public ::testing::Test
{
protected:
    // Puts the shared ad service, opener, run loop and run state into a known condition; TearDown
    // undoes it, so a setting added here needs its counterpart there.
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-ads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "Ads");
        GetAdService().SetFolder((m_Folder / "Ads").string());
        GetAdService().SetFailure("");
        // Kept for TearDown, since m_Loop goes away with the fixture.
        m_SavedLoop = GetShellRunLoop();
        SetShellRunLoop(&m_Loop);
        m_Record = m_Folder / "opened.txt";
        // Openers that write each argument on a line of their own, one ending well, one not.
        WriteScript(m_Folder / "opener.sh", 0);
        WriteScript(m_Folder / "failing-opener.sh", 3);
        GetShellURLOpener().SetProgram((m_Folder / "opener.sh").string());
        // Flushes notices left pending by an earlier test, which would otherwise meet a RunUntil
        // condition too early.
        DeliverPendingPlatformEvents();
        // The run state follows pauses once build settings are loaded.
        BuildSettings* settings = testmanagers::ProduceManager<BuildSettings>(kBuildSettingsSlot, kMemBaseObject);
        settings->Reset();
        settings->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPlayerRunState(kPlayerRunning, false);
    }
    void TearDown() override
    {
        // Opener children and ad loads are waited for first, so that their answers are posted
        // before the last turns. Then the loop is put back, and the folder goes last because the
        // scripts and creatives live in it.
        GetShellURLOpener().WaitForChildren(5.0);
        GetAdService().WaitUntilIdle(5.0);
        // Answers still posted are run while the loop exists.
        RunTurns(3);
        GetShellURLOpener().SetProgram("");
        GetAdService().SetFolder("");
        SetShellRunLoop(m_SavedLoop);
        SetPlayerRunState(kPlayerRunning, false);
        testmanagers::ReleaseManager(kBuildSettingsSlot);
        DeliverPendingPlatformEvents();
        std::filesystem::remove_all(m_Folder);
    }
    void WriteScript(const std::filesystem::path& path, int status)
    {
        // "$@" in quotes keeps each argument whole, so a URL with $( ) in it fills one line, and
        // >> lets several openings add up. The temporary stream closes at the end of this
        // statement, before the file is made executable and run.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_Record.string() << "'; done\nexit " << status
                            << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    void WriteCreative(const std::string& name, const uint8_t rgba[4], const std::string& link = "")
    {
        // 8 x 4 pixels of 4 bytes: 128 bytes in rows of 32, each pixel a copy of the same colour.
        std::vector<uint8_t> pixels(8 * 4 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = rgba[i % 4];
        dynamic_array<uint8_t> png;
        // ASSERT_TRUE leaves only this helper on failure; the test that called it goes on.
        ASSERT_TRUE(EncodeImageToPNG(ImageView(8, 4, 32, kTexFormatRGBA32, pixels.data()), png));
        std::ofstream(m_Folder / "Ads" / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The link sits beside the image under the same base name: banner-shop.png and
        // banner-shop.link.
        if (!link.empty())
            std::ofstream(m_Folder / "Ads" / (name + ".link")) << link << "\n";
    }
    // Turns of the loop, after the service answered.
    void RunTurns(int turns)
    {
        GetAdService().WaitUntilIdle(5.0);
        for (int i = 0; i < turns; ++i)
        {
            m_Loop.Post([] {});
            m_Loop.RunOneTurn();
        }
    }
    // Runs turns until the condition holds (bounded).
    template<typename Condition>
    bool RunUntil(Condition condition)
    {
        // At most 400 turns with 2 ms of sleep between them, plus the time spent waiting for the
        // service, so a condition that never holds fails the test instead of hanging it. The
        // condition is tested several times a turn and must not change anything.
        for (int i = 0; i < 400 && !condition(); ++i)
        {
            GetAdService().WaitUntilIdle(1.0);
            m_Loop.Post([] {});
            m_Loop.RunOneTurn();
            if (!condition())
                ShellSleepSeconds(0.002);
        }
        // Tested once more, so a condition met by the last turn counts.
        return condition();
    }
    std::vector<std::string> Recorded()
    {
        std::vector<std::string> lines;
        // If no opener has run there is no file, the stream fails and the list stays empty.
        std::ifstream file(m_Record);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path m_Folder;
    std::filesystem::path m_Record;
    ShellRunLoop m_Loop;
    ShellRunLoop* m_SavedLoop = nullptr;
};

TEST_F(AdInventoryTest, ABannerLoadsItsCreativeATapWithALinkOpensItAndTheNoticesGoOutOncePerFrame)
{
    const uint8_t orange[4] = {255, 128, 0, 255};
    // The link holds characters a shell would act on (&, $( ) and ;), so the check of the record
    // below also shows that no shell interpreted them.
    WriteCreative("banner-shop", orange, "https://example.com/shop?item=1&x=$(id);y=1");
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    window.MakeKeyAndVisible();
    // The handle is opaque; GetBannerObject turns it into the banner, or into null once it is
    // released.
    void* handle = CreateBannerObject(&window, 1, kShellAdTypeBanner);
    VornaADBanner* banner = GetBannerObject(handle);
    ASSERT_NE(nullptr, banner);
    // A second banner loading in the same frame: still one notice.
    void* second = CreateBannerObject(&window, 0, kShellAdTypeBanner);
    ASSERT_TRUE(RunUntil([&] { return banner->GetView()->IsBannerLoaded() && GetBannerObject(second)->GetView()->IsBannerLoaded(); }));
    EXPECT_TRUE(GetPendingAdNotices().bannerLoaded);
    // Loading does not show the banner; that takes ShowBanner.
    EXPECT_FALSE(banner->IsAdVisible());
    DeliverPendingPlatformEvents();
    // Delivery clears the flag, so two loads in one frame end in one notice.
    EXPECT_FALSE(GetPendingAdNotices().bannerLoaded);
    EXPECT_EQ("banner-shop", banner->GetView()->GetCreative().name);
    ASSERT_NE(nullptr, banner->GetView()->GetImage());
    banner->ShowBanner(true);
    EXPECT_DOUBLE_EQ(455.0, banner->GetView()->GetCenter().y);
    // The tap leaves the application: no pause; the link is the opener's one argument, as is.
    banner->GetView()->Tap();
    EXPECT_FALSE(IsPlayerPaused());
    // The record is read only after the click notice, as the opener runs in a process of its own.
    ASSERT_TRUE(RunUntil([&] { return GetPendingAdNotices().bannerClicked; }));
    EXPECT_EQ(std::vector<std::string>({"https://example.com/shop?item=1&x=$(id);y=1"}), Recorded());
    ReleaseBannerObject(handle);
    EXPECT_EQ(nullptr, GetBannerObject(handle));
    // Released twice, or a stale pointer: nothing happens.
    ReleaseBannerObject(handle);
    ReleaseBannerObject(second);
    // The views leave the window on the next turn.
    RunTurns(2);
    EXPECT_TRUE(window.GetSubviews().empty());
}

TEST_F(AdInventoryTest, ATapWithoutALinkShowsTheCreativeFullScreenAndPausesUntilTheNextTap)
{
    const uint8_t green[4] = {0, 200, 0, 255};
    WriteCreative("banner-plain", green);
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    window.MakeKeyAndVisible();
    VornaADBanner banner(&window, 1, kShellAdTypeBanner);
    ASSERT_TRUE(RunUntil([&] { return banner.GetView()->IsBannerLoaded(); }));
    banner.ShowBanner(true);
    banner.GetView()->Tap();
    EXPECT_TRUE(IsPlayerPaused());
    ShellView* full = banner.GetView()->GetFullScreenView();
    ASSERT_NE(nullptr, full);
    // The full-screen view hangs in the window itself and takes its 480 points of height, not the
    // banner's 50.
    EXPECT_EQ(&window, full->GetSuperview());
    EXPECT_DOUBLE_EQ(480.0, full->GetBounds().height);
    // The next tap, on the creative, ends the action.
    EXPECT_EQ(full, HitTestShellWindows({160.0, 100.0}));
    ShellTouch touch;
    full->TouchEnded(touch, {10.0, 10.0});
    ASSERT_TRUE(RunUntil([&] { return GetPendingAdNotices().bannerClicked; }));
    // The pause ends with the action and the banner lets go of the view, so full is not used from
    // here on.
    EXPECT_FALSE(IsPlayerPaused());
    EXPECT_EQ(nullptr, banner.GetView()->GetFullScreenView());
}

TEST_F(AdInventoryTest, AFailureMovesAShownBannerOffScreenAndTellsScriptsWithTheDescription)
{
    const uint8_t grey[4] = {90, 90, 90, 255};
    WriteCreative("banner-a", grey);
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    VornaADBanner banner(&window, 1, kShellAdTypeBanner);
    ASSERT_TRUE(RunUntil([&] { return banner.GetView()->IsBannerLoaded(); }));
    banner.ShowBanner(true);
    EXPECT_DOUBLE_EQ(455.0, banner.GetView()->GetCenter().y);
    // From here loads are refused, so the Reload below fails although its creative is still in the
    // folder.
    GetAdService().SetFailure("The test switch refuses ads.");
    banner.GetView()->Reload();
    ASSERT_TRUE(RunUntil([&] { return GetPendingAdNotices().bannerFailed; }));
    EXPECT_FALSE(banner.IsAdVisible());
    EXPECT_DOUBLE_EQ(530.0, banner.GetView()->GetCenter().y);
    // No creative of the format at all.
    GetAdService().SetFailure("");
    // Turns the callback into a plain value: the load is started, the loop is run until the answer
    // is in, and the lambda returns the result.
    const AdLoadResult missing = [&] {
        AdLoadResult result;
        bool done = false;
        // The folder holds just banner-a, so there is no interstitial to be found.
        GetAdService().Load(kAdFormatInterstitial, &m_Loop, [&](const AdLoadResult& r) { result = r, done = true; });
        RunUntil([&] { return done; });
        return result;
    }();
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ("No interstitial ad is available.", missing.error);
}

TEST_F(AdInventoryTest, AnInterstitialPausesWhileShownReloadsAfterItsActionAndNotAfterOneNeverShown)
{
    const uint8_t blue[4] = {0, 0, 255, 255};
    WriteCreative("interstitial-1", blue);
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    ShellRootViewController root;
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();
    VornaInterstitialAd ad(&root, true);
    ASSERT_TRUE(RunUntil([&] { return ad.GetInterstitial()->IsLoaded(); }));
    EXPECT_TRUE(GetPendingAdNotices().interstitialLoaded);
    // An action finishing without show reloads nothing.
    ShellInterstitialAd* first = ad.GetInterstitial();
    // Ads are told apart by serial, since a replacement could be allocated at the address of the
    // old one.
    const uint64_t firstSerial = first->GetSerial();
    ad.InterstitialAdActionDidFinish(*first);
    RunTurns(2);
    EXPECT_EQ(firstSerial, ad.GetInterstitial()->GetSerial());
    ad.Show();
    EXPECT_TRUE(first->IsPresented());
    // The game's view went away behind the ad.
    EXPECT_TRUE(IsPlayerPaused());
    // Tapping ends the presentation, and the ad may then be replaced, so first is not used again.
    first->Tap();
    EXPECT_TRUE(GetPendingAdNotices().interstitialViewed);
    // The game's view is back: running again.
    EXPECT_FALSE(IsPlayerPaused());
    // Both parts are needed: the serial shows that a new ad has taken over, IsLoaded that it is
    // ready.
    ASSERT_TRUE(RunUntil([&] { return ad.GetInterstitial()->GetSerial() != firstSerial && ad.GetInterstitial()->IsLoaded(); }));
    EXPECT_FALSE(ad.DidShowAd());
    // A failed load is replaced even without auto-reload.
    GetAdService().SetFailure("No fill.");
    VornaInterstitialAd once(&root, false);
    const uint64_t failing = once.GetInterstitial()->GetSerial();
    ASSERT_TRUE(RunUntil([&] { return once.GetInterstitial()->GetSerial() != failing; }));
    GetAdService().SetFailure("");
}

TEST(URLOpeningTest, OnlyHttpHttpsAndMailtoURLsThatParseAreOpenedAsOneArgument)
{
    struct Case
    {
        const char* text;
        bool openable;
        // The scheme expected from ParseURLScheme, in lower case even for HTTP. A text can have
        // one and still not be openable, as with file and javascript.
        const char* scheme;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c#d", true, "https"},
        {"HTTP://Example.com", true, "http"},
        {"mailto:rider@example.com", true, "mailto"},
        {"http://user@host:8080/path", true, "http"},
        {"file:///etc/passwd", false, "file"},
        {"javascript:alert(1)", false, "javascript"},
        {"ftp://example.com", false, "ftp"},
        {"not a url", false, ""},
        {"https://exa mple.com", false, ""},
        {"https:example.com", false, ""},
        {"https://", false, ""},
        {"-rf /", false, ""},
        {"", false, ""},
        {"mailto:", false, ""},
        {"https://example.com/\n--option", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(c.openable, IsOpenableURL(c.text, why));
        std::string scheme;
        EXPECT_EQ(*c.scheme != '\0', ParseURLScheme(c.text, scheme));
        EXPECT_EQ(c.scheme, scheme.empty() ? std::string() : scheme);
    }
    URLOpener opener;
    opener.SetProgram("xdg-open");
    // The arguments are the program and then the URL as one entry; the semicolon and $( ) stay
    // part of it.
    EXPECT_EQ(std::vector<std::string>({"xdg-open", "https://a.example/?x=1;y=$(id)"}), opener.ArgumentsFor("https://a.example/?x=1;y=$(id)"));
}

TEST_F(AdInventoryTest, TheOpenerHearsTheURLAloneAndRefusedOrFailedOpensReachTheWebViewsErrorPage)
{
    std::vector<URLOpenResult> results;
    // Three openings in a row: one that does not parse, one with a refused scheme and one that is
    // accepted. Their answers are expected in the order of the calls, so results can be indexed.
    OpenURLWithCompletion("https://example.com/a b", [&](const URLOpenResult& r) { results.push_back(r); });
    OpenURLWithCompletion("file:///etc/passwd", [&](const URLOpenResult& r) { results.push_back(r); });
    OpenURLWithCompletion("https://example.com/ok", [&](const URLOpenResult& r) { results.push_back(r); });
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_FALSE(results[0].opened);
    EXPECT_EQ("the text is not a URL", results[0].error);
    EXPECT_EQ("URLs of the scheme \"file\" are not opened", results[1].error);
    EXPECT_TRUE(results[2].opened);
    // The record has just the accepted URL: the refused ones never reached the program.
    EXPECT_EQ(std::vector<std::string>({"https://example.com/ok"}), Recorded());

    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    window.MakeKeyAndVisible();
    WebViewController controller;
    // This opener exits with 3, the status looked for on the page below. The first Load does not
    // get that far, as its angle brackets make the text no URL.
    GetShellURLOpener().SetProgram((m_Folder / "failing-opener.sh").string());
    controller.Load("https://example.com/<b>page</b>");
    EXPECT_TRUE(IsPlayerPaused());
    EXPECT_FALSE(IsShellStatusBarHidden());
    EXPECT_EQ(&window, controller.GetWebView().GetSuperview());
    EXPECT_EQ(&window, controller.GetCloseButton().GetSuperview());
    EXPECT_DOUBLE_EQ(16.0, controller.GetWebView().GetFrame().y);
    EXPECT_DOUBLE_EQ(448.0, controller.GetCloseButton().GetFrame().y);
    ASSERT_TRUE(RunUntil([&] { return controller.GetWebView().GetContentText().find("An error occurred:") != std::string::npos; }));
    EXPECT_EQ("An error occurred:\nThe page could not be opened: the text is not a URL.", controller.GetWebView().GetContentText());
    // A URL the opener takes but fails on.
    controller.Load("https://example.com/broken");
    ASSERT_TRUE(RunUntil([&] { return controller.GetWebView().GetContentText().find("status 3") != std::string::npos; }));
    EXPECT_NE(std::string::npos, controller.GetWebView().GetContentHTML().find("<font size=+5 color='red'>"));
    // Descriptions are escaped on the page.
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;&amp;&quot;</font></center></html>",
              BuildWebViewErrorPage("<script>&\""));
    // Close: both views leave, the status bar hides and the player runs, even if it was running.
    controller.GetCloseButton().SendActions();
    EXPECT_EQ(nullptr, controller.GetWebView().GetSuperview());
    EXPECT_EQ(nullptr, controller.GetCloseButton().GetSuperview());
    EXPECT_TRUE(IsShellStatusBarHidden());
    EXPECT_FALSE(IsPlayerPaused());
    // Closing a second time, with the views gone and the player running, is expected to leave it
    // running.
    controller.Action();
    EXPECT_EQ(kPlayerRunning, GetPlayerRunState());
}

// A banner over a presented frame, at the rectangle its layout gives.
class AdBannerFrameTest : public DisplaySurfaceGLESTest
{
protected:
    void TearDown() override
    {
        // Goes first, while the display surface of the base fixture still stands.
        ReleaseShellViewDrawingGLES();
        DisplaySurfaceGLESTest::TearDown();
    }
};

TEST_F(AdBannerFrameTest, ALoadedBannerIsDrawnAtItsRectangleOverTheFrame)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-ad-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> pixels(64 * 10 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 255, pixels[i + 1] = 200, pixels[i + 2] = 0, pixels[i + 3] = 255;
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(ImageView(64, 10, 256, kTexFormatRGBA32, pixels.data()), png));
    std::ofstream(folder / "banner-yellow.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    GetAdService().SetFolder(folder.string());
    ShellRunLoop loop;
    ShellRunLoop* saved = GetShellRunLoop();
    SetShellRunLoop(&loop);
    Recreate(0, -1, -1);
    // A 32 x 32 point screen: the banner takes its width and 50 points, so it is a tall one here;
    // a parent of 32 x 80 points keeps it in view at the bottom.
    ShellWindow window({0.0, 0.0, 32.0, 32.0});
    ShellView parent({0.0, 0.0, 32.0, 32.0});
    window.AddSubview(&parent);
    window.MakeKeyAndVisible();
    {
        // The enclosing braces end the banner's life before the last turns of the loop below.
        VornaADBanner banner(&parent, 1, kShellAdTypeBanner);
        for (int i = 0; i < 400 && !banner.GetView()->IsBannerLoaded(); ++i)
        {
            GetAdService().WaitUntilIdle(1.0);
            loop.Post([] {});
            loop.RunOneTurn();
        }
        ASSERT_TRUE(banner.GetView()->IsBannerLoaded());
        banner.ShowBanner(true);
        const ShellRect frame = banner.GetView()->GetFrame();
        EXPECT_DOUBLE_EQ(32.0, frame.width);
        EXPECT_DOUBLE_EQ(50.0, frame.height);
        // At the bottom of a parent shorter than the banner, the top edge is at -18, so 18 of the
        // 50 points lie off the screen.
        EXPECT_DOUBLE_EQ(32.0 - 50.0, frame.y);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The frame is cleared to black, and the banner is drawn over it on presenting.
        ClearFrameAndPresent(black);
        const int32_t width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
        const std::vector<uint8_t> read = Read(GetShellGLESHostFramebuffer(), 0, 0, width, height);
        WriteFramePNG("banner-at-its-rectangle", width, height, read);
        // The creative fits the banner's width: a band of 5 points in the middle of its 50.
        const double bandTop = frame.y + 25.0 - 2.5;
        auto at = [&](double x, double y) {
            // Points become pixels through the drawable's size, with 4 bytes each. OpenGL returns
            // rows from the bottom up, so the row is flipped: with 32 pixels of height, y = 7 is
            // row 24.
            return read.data() + (size_t(height - 1 - int32_t(y / 32.0 * height)) * size_t(width) + size_t(x / 32.0 * width)) * 4;
        };
        const uint8_t* inside = at(16.0, bandTop + 2.5);
        EXPECT_NEAR(255, inside[0], 2);
        EXPECT_NEAR(200, inside[1], 2);
        EXPECT_NEAR(0, inside[2], 2);
        // The banner's black back outside the creative, and the frame above the banner.
        EXPECT_NEAR(0, at(16.0, bandTop - 1.0)[0], 2);
    }
    // Released banners leave their parent on a later turn, as in the release test above, so these
    // turns come while the parent and window exist.
    loop.RunOneTurn();
    loop.RunOneTurn();
    // Put back before returning, since loop is a local.
    SetShellRunLoop(saved);
    GetAdService().SetFolder("");
    std::filesystem::remove_all(folder);
}
}
