// The shell's start in two steps on a run loop with a clock the test moves: the first activation
// schedules the graphics start once, on the next turn; it runs the two start-up frames (the first
// not presented) and creates the display link, which then runs a frame every interval-th
// refresh. Also the interval rule, the rendering-API choice over a fake context factory and the
// quit handler.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include <string>
#include <vector>

#include "Classes/PendingPlatformEvents.h"
#include "Classes/ShellAssertion.h"
#include "Classes/VornaAppController.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Shell/ShellDisplayLink.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/FatalSignalReport.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
using Messages = std::vector<std::string>;

// The clock and the sleep share this value, so a wait moves the time at once and the number of
// refreshes does not depend on the machine's speed.
double s_StartupNow = 0.0;
double StartupClock()
{
    return s_StartupNow;
}
void StartupSleep(double seconds)
{
    // A wait of zero or less leaves the time alone, so the clock cannot run backwards.
    if (seconds > 0.0)
        s_StartupNow += seconds;
}

// The start-up steps write into the same list as the script messages, so one comparison covers the
// order of both.
void StartupGraphics()
{
    ReceivedMessages().push_back("graphics");
}

void StartupLoad()
{
    ReceivedMessages().push_back("load");
}

// A frame: whether it would be presented, then its platform events.
void StartupFrame()
{
    // The frame is noted before its events are delivered, so a message sent from within a frame
    // stands after "frame" in the list.
    ReceivedMessages().push_back(GetShellStateFlags().presentSuppressed ? "frame (not presented)" : "frame");
    DeliverPendingPlatformEvents();
}

// Gives each test a shell with recording steps, a run loop on the test's clock, and build and
// player settings in the manager context. The shell, the quit handler and the target frame rate
// belong to the whole program, so TearDown() has to undo them.
class ShellStartup : public testing::Test
{
protected:
    void SetUp() override
    {
        s_StartupNow = 0.0;
        // The clock is set before the shell gets the loop, so nothing is ever scheduled against
        // real time.
        m_Loop.SetClock(&StartupClock, &StartupSleep);
        const ShellPlayerSteps steps = {nullptr, &StartupGraphics, &StartupLoad, &StartupFrame};
        SetShellPlayerSteps(&steps);
        SetShellRunLoop(&m_Loop);
        ReceivedMessages().clear();
    }
    void TearDown() override
    {
        // A test may end with the player paused, and that would carry over into the next one.
        if (IsPlayerPaused())
            SetPlayerPaused(false);
        SetQuitHandler(nullptr);
        ResetShellForTests();
        // The loop is a member of the fixture, so the shell must let go of it before the fixture
        // is destroyed.
        SetShellRunLoop(nullptr);
        SetShellPlayerSteps(nullptr);
        SetTargetFrameRate(-1);
    }
    // Empties the list as it returns it, so an expectation covers only what happened since the
    // previous call.
    Messages TakeMessages()
    {
        Messages taken = ReceivedMessages();
        ReceivedMessages().clear();
        return taken;
    }
    // Activation, then the turn the start was posted for.
    void Start()
    {
        ApplicationDidBecomeActive();
        m_Loop.RunOneTurn();
    }

    ShellRunLoop m_Loop;
    ManagerInContext m_Build {kBuildSettingsSlot, BuildSettings::kClassID};
    ManagerInContext m_Settings {kPlayerSettingsSlot, PlayerSettings::kClassID};
    MessageListener m_Listener;
};

TEST_F(ShellStartup, TheFirstActivationStartsGraphicsOnceOnTheNextTurn)
{
    ApplicationDidBecomeActive();
    // Two activations with a resign between them, all before the first turn, must still lead to a
    // single start. None of them sends a message, because the player is not running yet.
    ApplicationWillResignActive();
    ApplicationDidBecomeActive();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(IsShellStarted());
    m_Loop.RunOneTurn();
    // The focus message comes after both start-up frames, although the activation that caused it
    // came before them.
    EXPECT_EQ((Messages{"graphics", "load", "frame (not presented)", "frame", "OnApplicationFocus true"}), TakeMessages());
    EXPECT_TRUE(IsShellStarted());
    ASSERT_NE(nullptr, GetShellDisplayLink());
    // No target frame rate: 30 frames a second, every second refresh; no touch pumping.
    EXPECT_EQ(2, GetShellDisplayLink()->GetFrameInterval());
    EXPECT_FALSE(IsTouchPumpingOn());
    // Later turns: the start is not posted again.
    for (int turn = 0; turn < 4; ++turn)
        m_Loop.RunOneTurn();
    // Four turns are four refreshes, which at an interval of 2 make two frames.
    EXPECT_EQ((Messages{"frame", "frame"}), TakeMessages());
}

TEST_F(ShellStartup, ScriptsHearTheLifeCycleInTheFramesItsTableGives)
{
    Start();
    TakeMessages();
    struct Step
    {
        const char* action;
        int32_t backgroundBehaviour;
        Messages expected;
    };
    // Each step: an action, then one display-link tick (two refreshes).
    const Step steps[] = {
        {"resign", 0, {"OnApplicationFocus false", "frame", "OnApplicationPause true"}},
        {"activate", 0, {"OnApplicationFocus true", "frame", "OnApplicationPause false"}},
        {"resign", 1, {"OnApplicationFocus false", "frame", "OnApplicationPause true"}},
        {"activate", 1, {"OnApplicationFocus true", "frame", "OnApplicationPause false"}},
        // Behaviour 2 keeps the player running but no frame runs while inactive.
        {"resign", 2, {"OnApplicationFocus false"}},
        {"activate", 2, {"OnApplicationFocus true", "frame"}},
        {"game pause", 0, {"OnApplicationPause true"}},
        {"resign", 0, {"OnApplicationFocus false"}},
        {"activate", 0, {"OnApplicationFocus true"}},
        {"game resume", 0, {"OnApplicationPause false", "frame"}},
    };
    // The steps form one sequence, each starting in the state the last one left. After "game
    // pause" the next resign and activate therefore bring only focus messages, and frames return
    // with "game resume".
    for (const Step& step : steps)
    {
        // The behaviour must be in place before the action, because the resign decides on the spot
        // whether to pause the player.
        static_cast<PlayerSettings&>(m_Settings.Get()).m_IOSAppInBackgroundBehavior = step.backgroundBehaviour;
        const std::string action = step.action;
        if (action == "resign")
            ApplicationWillResignActive();
        else if (action == "activate")
            ApplicationDidBecomeActive();
        else
            SetPlayerPaused(action == "game pause");
        // Two turns give the link one tick. The "frame" after an activate comes from that tick,
        // while the one in a resign is drawn by the resign itself, before the pause message. A
        // game's own resume sends its message at once, so there it stands ahead of the frame.
        m_Loop.RunOneTurn();
        m_Loop.RunOneTurn();
        EXPECT_EQ(step.expected, TakeMessages()) << action << " " << step.backgroundBehaviour;
    }
}

TEST_F(ShellStartup, AQuitHandlerKeepsTheProcessAndTheLinkTicksWithoutFrames)
{
    Start();
    TakeMessages();
    int quits = 0;
    // With a handler set, QuitApplication() returns and the test can go on. The handler refers to
    // a local count, and TearDown() removes it.
    SetQuitHandler([&]() { ++quits; });
    QuitApplication();
    EXPECT_EQ(1, quits);
    EXPECT_TRUE(IsShellInactiveOrQuitting());
    const uint64_t ticks = GetShellDisplayLink()->GetTickCount();
    for (int turn = 0; turn < 4; ++turn)
        m_Loop.RunOneTurn();
    // Four refreshes at an interval of 2 are two ticks. The link keeps counting after the quit,
    // and only the frames are held back.
    EXPECT_EQ(ticks + 2, GetShellDisplayLink()->GetTickCount());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ShellStartup, TheTargetFrameRateSetsTheInterval)
{
    Start();
    struct Case
    {
        int32_t rate;
        int32_t interval;
        int32_t applied;
    };
    // The interval is 60 divided by the rate in whole numbers: 45 gives 1, 20 gives 3, and 90
    // gives 0, which the link applies as 1. Rates of 0 and -1 are a case of their own and give 1.
    // That differs from the start without a target, where the link begins at 30 frames a second
    // and an interval of 2.
    for (const Case& c : {Case{-1, 1, 1}, Case{0, 1, 1}, Case{60, 1, 1}, Case{45, 1, 1}, Case{30, 2, 2},
                          Case{20, 3, 3}, Case{1, 60, 60}, Case{90, 0, 1}, Case{120, 0, 1}})
    {
        EXPECT_EQ(c.interval, DisplayLinkIntervalForRate(c.rate)) << c.rate;
        // The scripts' rate reaches the link unclamped.
        SetTargetFrameRate(c.rate);
        EXPECT_EQ(c.applied, GetShellDisplayLink()->GetFrameInterval()) << c.rate;
        // Touch pumping needs both a frame on every refresh and more than one processor online, so
        // the expected answer depends on the machine. It follows the computed interval, so the 0
        // for a rate of 90 counts as well.
        EXPECT_EQ(c.interval <= 1 && sysconf(_SC_NPROCESSORS_ONLN) > 1, IsTouchPumpingOn()) << c.rate;
    }
    // The link's own start rate: 30 without a target, at most 60.
    SetTargetFrameRate(-1);
    EXPECT_EQ(30, GetDisplayLinkFrameRate());
    SetTargetFrameRate(240);
    EXPECT_EQ(60, GetDisplayLinkFrameRate());
}

// Both fakes write here, so the list shows which contexts were tried and in what order.
std::vector<std::string> s_Attempts;
bool s_OpenGLES3 = true;
bool FakeOpenGLES(int32_t version)
{
    s_Attempts.push_back(version == 3 ? "gles3" : "gles2");
    // Version 2 opens in every case, while s_OpenGLES3 decides about version 3.
    return version == 2 || s_OpenGLES3;
}
bool FakeMetalDevice()
{
    s_Attempts.push_back("metal");
    // Metal never opens here, so a list that starts with 16 has to move on to its next entry.
    return false;
}

TEST_F(ShellStartup, TheRenderingAPIIsTheFirstPreferenceThatOpens)
{
    const ShellRenderingContextFactory factory = {&FakeOpenGLES, &FakeMetalDevice};
    SetShellRenderingContextFactory(&factory);
    // Without -graphics-api on the command line.
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    const char* const plain[] = {"player"};
    ParseCommandLine(1, plain);
    struct Case
    {
        std::vector<int32_t> list;
        bool os80;
        bool gles3;
        int32_t chosen;
        std::vector<std::string> attempts;
    };
    // In this table 16 leads to a Metal attempt, 11 to version 3 and 8 to version 2, and the
    // search stops at the first that opens. Without os80 Metal is not even tried. A list with no
    // known code falls back to version 2, but {16} ends with 0, because a known entry that fails
    // brings no fallback.
    const Case cases[] = {
        {{16, 11, 8}, true, true, 3, {"metal", "gles3"}},
        {{16, 11, 8}, false, true, 3, {"gles3"}},
        {{16, 11, 8}, true, false, 2, {"metal", "gles3", "gles2"}},
        {{8, 11}, true, true, 2, {"gles2"}},
        {{99, 98}, true, true, 2, {"gles2"}},
        {{}, true, true, 2, {"gles2"}},
        // Only the first three entries are read.
        {{99, 99, 99, 11}, true, true, 2, {"gles2"}},
        {{16}, true, true, 0, {"metal"}},
    };
    BuildSettings& build = static_cast<BuildSettings&>(m_Build.Get());
    ShellStateFlags& flags = GetShellStateFlags();
    // The flags are a reference to the shell's shared state, so a full copy is taken to undo the
    // changes below.
    const ShellStateFlags saved = flags;
    flags.os70 = true;
    for (const Case& c : cases)
    {
        build.m_GraphicsAPIs.clear();
        for (int32_t code : c.list)
            build.m_GraphicsAPIs.push_back(code);
        flags.os80 = c.os80;
        s_OpenGLES3 = c.gles3;
        s_Attempts.clear();
        // Each case starts from a cleared choice, so its result cannot be one carried over from
        // the case before.
        ResetRenderingAPIChoice();
        SelectRenderingAPI();
        EXPECT_EQ(c.chosen, GetRenderingAPIFromShell()) << c.list.size();
        EXPECT_EQ(c.chosen != 0, IsRenderingAPIUsable()) << c.list.size();
        EXPECT_EQ(c.attempts, s_Attempts) << c.list.size();
    }
    flags = saved;
    ParseCommandLine(argc, argv);
    SetShellRenderingContextFactory(nullptr);
}

std::string s_StartupConsole;
bool StartupCaptureConsole(int, const char* format, va_list args)
{
    char line[1024];
    // The output is cut to the buffer and always terminated, so a console line longer than 1023
    // characters loses its end.
    vsnprintf(line, sizeof(line), format, args);
    // Text is appended, so a message printed in several pieces can still be found as a whole.
    s_StartupConsole += line;
    return true;
}

TEST_F(ShellStartup, AStartAfterTheStartIsAnAssertionWithItsFileAndLine)
{
    Start();
    TakeMessages();
    s_StartupConsole.clear();
    SetPrintConsoleHook(&StartupCaptureConsole);
    // The shell is already running, so this call is the second start. The assertion is only
    // printed and the call returns, which lets the hook be removed before the text is checked.
    StartVorna();
    SetPrintConsoleHook(nullptr);
    EXPECT_NE(std::string::npos, s_StartupConsole.find("Assertion failed in Classes/VornaAppController line 116: "
                                                       "[VornaAppController startVorna:] called after Vorna has been "
                                                       "initialized"))
        << s_StartupConsole;
}

TEST_F(ShellStartup, PendingEventsAreDeliveredOnceInTableOrderAndMissingStaticsAreSkipped)
{
    Start();
    TakeMessages();
    // No managed Display or ad classes exist in this program: their notices deliver nothing.
    QueueBannerLoadedNotice();
    QueueBannerLoadedNotice();
    QueueDisplaysUpdatedNotice();
    QueueInterstitialViewedNotice();
    // The resume is queued before the pause, yet scripts hear the pause first: the order of
    // delivery is fixed and does not follow the order of queuing.
    SetPendingResumeNotice();
    SetPendingPauseNotice();
    m_Loop.RunOneTurn();
    m_Loop.RunOneTurn();
    m_Loop.RunOneTurn();
    m_Loop.RunOneTurn();
    // Four turns make two frames. The first delivers everything that was queued, and the second
    // shows that nothing is left over.
    EXPECT_EQ((Messages{"frame", "OnApplicationPause true", "OnApplicationPause false", "frame"}), TakeMessages());
}

TEST_F(ShellStartup, PausingThePlayerWritesThePreferences)
{
    // mkdtemp() writes the folder's real name over the X characters, so this has to be a writable
    // array.
    char pattern[] = "/tmp/vorna-pause-prefs-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    const std::string previous = GetPlayerPrefsFilePath();
    SetPlayerPrefsFilePath(folder + "/prefs");
    Start();
    PlayerPrefsSetInt("level", 3);
    // Setting a value does not touch the disk, so the file found further down must come from the
    // pause.
    EXPECT_FALSE(std::filesystem::exists(folder + "/prefs"));
    SetPlayerPaused(true);
    EXPECT_TRUE(std::filesystem::exists(folder + "/prefs"));
    SetPlayerPrefsFilePath(folder + "/prefs");
    EXPECT_EQ(3, PlayerPrefsGetInt("level", 0));
    // The earlier path is restored before the folder is deleted, so later writes do not aim at a
    // folder that is gone.
    SetPlayerPrefsFilePath(previous);
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(folder, ignored);
}

TEST(ShellCrashes, AnUncaughtExceptionIsLoggedInThreePartsAndANativeCrashAborts)
{
    // In this style the child process starts the program afresh instead of only forking, so it
    // does not inherit locks held by other threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            // The console is standard output; the death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            InstallUncaughtExceptionHandler();
            // The test framework catches what a test throws: terminate as an unhandled throw does.
            try
            {
                throw std::runtime_error("the rider fell off");
            }
            catch (...)
            {
                // Inside the catch block the exception is still the current one, so the terminate
                // handler can report its type and text.
                std::terminate();
            }
        },
        "Uncaught exception: std::runtime_error: the rider fell off\n");
    EXPECT_DEATH(TriggerNativeCrash(), "");
}

// A fatal signal names itself and the call stack on standard error, and still ends the process
// through that signal.
TEST(ShellCrashes, AFatalSignalIsReportedWithItsCallStackAndStillEndsTheProcess)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGFPE})
    {
        // The text is used as a regular expression, which is why the brackets are escaped. The
        // closing .+ asks for at least one character of call stack after the heading.
        const std::string report = "Fatal signal " + std::to_string(signalNumber) + " \\(" + sigabbrev_np(signalNumber) + "\\); the call stack:\n.+";
        // KilledBySignal looks at how the child ended, so a handler that printed its report and
        // then exited normally would fail here.
        EXPECT_EXIT(
            {
                InstallFatalSignalReport();
                raise(signalNumber);
            },
            testing::KilledBySignal(signalNumber), report);
    }
}
}
