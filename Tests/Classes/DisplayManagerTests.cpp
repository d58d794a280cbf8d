/*
 * Checks when the display manager remakes, presents and destroys surfaces, by installing surface
 * steps that only count their calls. The fixture builds a manager with one main display for each
 * test; the tests then change parameters, connect screens or present, and compare the counters
 * with the sizes held in the surface records. The counters and the flag for the system buffer are
 * file-level state that the steps write, so they are reset before each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Classes/Displays/DisplayManager.h"
#include "Classes/PendingPlatformEvents.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Tests/Classes/ShellAssertionForTests.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
// Counts each step the surface decisions take; the system frame buffer "exists" once made.
struct DisplayStepCounts
{
    // The order matters: the case table fills these by position, so {0, 1, 1, 1} means no system
    // buffer, then one target, one depth and one engine surface.
    int system = 0, target = 0, depth = 0, engine = 0, prepare = 0, present = 0, destroy = 0, engineDestroy = 0;
};
DisplayStepCounts s_DisplaySteps;
bool s_DisplaySystemMade = false;

// Entries are matched to the steps by position. The lambdas capture nothing and reach the counters
// at file scope; the system step also sets the flag that the existence query answers from.
const DisplaySurfaceSteps kCountingDisplaySteps = {
    kShellApiGLES3,
    [](DisplaySurfaceRecord&) {},
    [](const DisplaySurfaceRecord&) { return s_DisplaySystemMade; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.system; s_DisplaySystemMade = true; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.target; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.depth; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.engine; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.prepare; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.present; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.destroy; },
    [](DisplaySurfaceRecord&) { ++s_DisplaySteps.engineDestroy; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// A 1334 x 750 main screen (667 x 375 points at scale 2) with the counting steps installed;
// each case leaves no manager, steps or capability behind.
class DisplayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_DisplaySteps = {};
        s_DisplaySystemMade = false;
        SetDisplaySurfaceSteps(&kCountingDisplaySteps);
        SetDisplayMsaaSupported(true);
        DisplayManager::Initialize({&m_Main});
        main().CreateWithView(667.0, 375.0, 2.0);
    }
    void TearDown() override
    {
        // The manager goes first, while the counting steps are still installed, so whatever its
        // teardown calls still lands in them.
        DisplayManager::Destroy();
        SetDisplaySurfaceSteps(nullptr);
        SetDisplayMsaaSupported(false);
        // The display list queued the displays-updated notice; no script class receives it here.
        DeliverPendingPlatformEvents();
    }
    // Looked up on each call, since a test may destroy and rebuild the manager, which would leave
    // a kept reference dangling.
    DisplayConnection& main() { return *DisplayManager::Instance()->GetMainDisplay(); }
    ShellScreen m_Main = {667.0, 375.0, 2.0};
};

TEST_F(DisplayManagerTest, RecreationDecisionsFollowWhatChanged)
{
    struct Case
    {
        const char* name;
        RenderingSurfaceParams params;
        bool msaaSupported;
        DisplayStepCounts expected;
        uint32_t targetWidth, targetHeight;
        int32_t samples;
    };
    // The baseline each case is compared with: a size of -1 gives the full 1334 x 750 target, and
    // the leading 0 asks for no multisampling.
    const RenderingSurfaceParams full = {0, -1, -1, 0, 0, 0};
    // Only what depends on the change is remade. A new size or sample count remakes target, depth
    // and engine surfaces, while dropping depth leaves the target alone. Four samples without
    // support fall back to 0, which equals the baseline, so nothing is remade.
    const Case cases[] = {
        {"same parameters", full, true, {}, 1334, 750, 0},
        {"640 x 360", {0, 640, 360, 0, 0, 0}, true, {0, 1, 1, 1}, 640, 360, 0},
        {"4 samples supported", {4, -1, -1, 0, 0, 0}, true, {0, 1, 1, 1}, 1334, 750, 4},
        {"4 samples unsupported", {4, -1, -1, 0, 0, 0}, false, {}, 1334, 750, 0},
        {"no depth (the engine's depth surface follows)", {0, -1, -1, 0, 1, 0}, true, {0, 0, 1, 1}, 1334, 750, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case keeps the previous case's surface from becoming the starting
        // point.
        DisplayManager::Destroy();
        s_DisplaySystemMade = false;
        SetDisplayMsaaSupported(c.msaaSupported);
        DisplayManager::Initialize({&m_Main});
        main().CreateWithView(667.0, 375.0, 2.0);
        main().RecreateSurface(full);
        // Cleared after the baseline recreation, so that only the steps caused by the case's own
        // parameters are counted.
        s_DisplaySteps = {};
        main().RecreateSurface(c.params);
        EXPECT_EQ(c.expected.system, s_DisplaySteps.system);
        EXPECT_EQ(c.expected.target, s_DisplaySteps.target);
        EXPECT_EQ(c.expected.depth, s_DisplaySteps.depth);
        EXPECT_EQ(c.expected.engine, s_DisplaySteps.engine);
        const DisplaySurfaceRecord& s = *main().GetSurface();
        // The system buffer keeps the screen's size whatever the target's: with 640 x 360
        // requested it is still 1334 x 750.
        EXPECT_EQ(1334u, s.systemWidth);
        EXPECT_EQ(750u, s.systemHeight);
        EXPECT_EQ(c.targetWidth, s.targetWidth);
        EXPECT_EQ(c.targetHeight, s.targetHeight);
        EXPECT_EQ(c.samples, s.msaaSampleCount);
    }
}

TEST_F(DisplayManagerTest, FirstRecreationMakesEveryBufferAndMissingSystemBuffersAreRemade)
{
    main().RecreateSurface({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(1, s_DisplaySteps.system);
    EXPECT_EQ(1, s_DisplaySteps.target);
    EXPECT_EQ(1, s_DisplaySteps.depth);
    EXPECT_EQ(1, s_DisplaySteps.engine);
    EXPECT_EQ(kShellApiGLES3, main().GetSurface()->api);
    // Makes the system buffer look lost while the parameters stay the same: the system and engine
    // counts rise to 2, and the target, which is still valid, stays at 1.
    s_DisplaySystemMade = false;
    main().RecreateSurface({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(2, s_DisplaySteps.system);
    EXPECT_EQ(1, s_DisplaySteps.target);
    EXPECT_EQ(2, s_DisplaySteps.engine);
}

TEST_F(DisplayManagerTest, RequestedResolutionWaitsForThePresent)
{
    // The surface has to exist first, so that the request below meets a full-size target it could
    // change.
    EnsureDisplaySurface(main());
    main().RequestRenderingResolution(640.0, 360.0);
    EXPECT_EQ(1334u, main().GetSurface()->targetWidth);
    EXPECT_TRUE(main().NeedsSurfaceRecreation());
    // One present both shows the frame and applies the pending size: the target goes from 1334 x
    // 750 to 640 x 360, and the need for recreation clears.
    DisplayManager::Instance()->Present();
    EXPECT_EQ(1, s_DisplaySteps.prepare);
    EXPECT_EQ(1, s_DisplaySteps.present);
    EXPECT_FALSE(main().NeedsSurfaceRecreation());
    EXPECT_EQ(640u, main().GetSurface()->targetWidth);
    EXPECT_EQ(360u, main().GetSurface()->targetHeight);
    // The requested size can still be read after it has been applied.
    EXPECT_EQ(640.0, main().GetRequestedWidth());
    EXPECT_EQ(360.0, main().GetRequestedHeight());
    EXPECT_EQ(1334u, main().GetSurface()->systemWidth);
}

TEST_F(DisplayManagerTest, ScreensConnectDisconnectAndFillTheRecords)
{
    ShellScreen external = {320.0, 240.0, 1.0};
    // With one display connected only index 0 has a record; 1 and 8 both answer null.
    EXPECT_EQ(nullptr, UpdateDisplayRecord(8));
    EXPECT_EQ(nullptr, UpdateDisplayRecord(1));
    const DisplaySizeRecord* first = UpdateDisplayRecord(0);
    ASSERT_NE(nullptr, first);
    // Rendering sizes are in pixels: 667 x 375 points at scale 2 give 1334 x 750.
    EXPECT_EQ(1334, first->renderingWidth);
    EXPECT_EQ(750, first->renderingHeight);

    DisplayManager::Instance()->ScreenDidConnect(&external);
    EXPECT_EQ(2, GetDisplayCount());
    EXPECT_TRUE(IsDisplayAvailable(&external));
    // Connecting a screen makes its connection but no surface yet.
    EXPECT_EQ(nullptr, DisplayManager::Instance()->Find(&external)->GetSurface());
    const std::vector<ShellScreen*> list = SendDisplayListToScripts();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(&m_Main, list[0]);
    EXPECT_EQ(&external, list[1]);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetDisplaySystemSize(&external, width, height));
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);
    // The test never calls CreateView for the external screen, yet by the time its size has been
    // read it has a view.
    EXPECT_TRUE(DisplayManager::Instance()->Find(&external)->HasView());

    DisplayManager::Instance()->ScreenDidDisconnect(&external);
    EXPECT_EQ(1, s_DisplaySteps.destroy);
    EXPECT_EQ(1, GetDisplayCount());
    EXPECT_FALSE(IsDisplayAvailable(&external));
    EXPECT_FALSE(GetDisplayRenderingSize(&external, width, height));
}

TEST_F(DisplayManagerTest, ProgrammingErrorsAreReportedAndChangeNothing)
{
    ShellScreen external = {320.0, 240.0, 1.0};
    ShellScreen other = {0.0, 0.0, 1.0};
    DisplayManager* manager = DisplayManager::Instance();
    manager->ScreenDidConnect(&external);
    DisplayConnection* connection = manager->Find(&external);
    const int notAScreen = 0;

    // Records from here on; the three reports expected below come from CreateView, the subscript
    // with a foreign pointer and the second Initialize, in that order.
    LogRecorderForTests log;
    // The main screen's view is the application's: its connection makes none of its own.
    DisplayConnection unviewedMain(&other, true);
    unviewedMain.CreateView();
    EXPECT_FALSE(unviewedMain.HasView());
    // Unlike CreateView, this does give the connection a view, and it adds no entry to the log.
    unviewedMain.EnsureView();
    EXPECT_TRUE(unviewedMain.HasView());
    // The subscript takes only the host's screens; one that has gone answers null unreported.
    EXPECT_EQ(connection, (*manager)[&external]);
    EXPECT_EQ(&main(), (*manager)[&m_Main]);
    EXPECT_EQ(nullptr, (*manager)[&notAScreen]);
    manager->ScreenDidDisconnect(&external);
    EXPECT_EQ(nullptr, (*manager)[&external]);
    // A second Initialize is refused: the same manager stays, still with its first main screen.
    DisplayManager::Initialize({&other});
    EXPECT_EQ(manager, DisplayManager::Instance());
    EXPECT_EQ(&m_Main, manager->GetMainDisplay()->GetScreen());

    const char* const expected[][2] = {
        {"Classes/Displays/DisplayConnection.cpp", "DisplayConnection for mainScreen should be created with createWithWindow:andView:"},
        {"Classes/Displays/DisplayManager.cpp", "DisplayManager allows only UIScreen as subscript"},
        {"Classes/Displays/DisplayManager.cpp", "[DisplayManager Initialize] called after creating handler"},
    };
    // Stops the test on a wrong count, as the loop below would otherwise index entries that are
    // not there.
    ASSERT_EQ(3u, log.entries.size());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kLogTypeError, log.entries[i].type);
        EXPECT_TRUE(IsShellAssertionRecord(log.entries[i].message, expected[i][0], expected[i][1])) << log.entries[i].message;
    }
}

TEST_F(DisplayManagerTest, MainViewRebuildUsesTheRequestedRenderingSize)
{
    // The fixture does not reset the shell's screen state, so this test does so before and after;
    // otherwise the size set here could reach other tests.
    ResetShellScreenState();
    SetRenderingSize(1334, 750);
    RecreateMainDisplaySurface();
    EXPECT_EQ(1334u, main().GetSurface()->targetWidth);
    EXPECT_EQ(750u, main().GetSurface()->targetHeight);
    DestroyDisplaySurfaces();
    EXPECT_EQ(1, s_DisplaySteps.engineDestroy);
    ResetShellScreenState();
}

// A device presenting from its own thread while screens connect, get surfaces and disconnect on
// the main thread: every present walks whole connections (run under ThreadSanitizer to see it).
TEST_F(DisplayManagerTest, APresentOnAnotherThreadNeverMeetsAHalfMadeOrHalfGoneConnection)
{
    // Gives the main display a surface before the other thread starts presenting.
    main().RecreateSurface({0, -1, -1, 0, 0, 0});
    std::atomic<bool> stop{false};
    std::atomic<int> presents{0};
    std::thread presenter([&]() {
        while (!stop.load())
        {
            DisplayManager::Instance()->Present();
            presents.fetch_add(1);
        }
    });
    for (int i = 0; i < 200; ++i)
    {
        // The screen lives only for this iteration, so it must be disconnected before the scope
        // ends; the manager would otherwise keep a connection to a screen that is gone.
        ShellScreen external = {160.0, 120.0, 2.0};
        DisplayManager::Instance()->ScreenDidConnect(&external);
        EnsureDisplaySurface(*DisplayManager::Instance()->Find(&external));
        DisplayManager::Instance()->ScreenDidDisconnect(&external);
    }
    // The loop above may finish before the presenter has been scheduled at all, so the test waits
    // for ten presents before stopping it.
    while (presents.load() < 10)
        std::this_thread::yield();
    stop.store(true);
    // Joined before the counters are read and before TearDown destroys the manager the thread
    // uses.
    presenter.join();
    EXPECT_EQ(1, GetDisplayCount());
    // One destroy step for each of the 200 disconnected screens; the main display is still
    // connected.
    EXPECT_EQ(200, s_DisplaySteps.destroy);
}
}
