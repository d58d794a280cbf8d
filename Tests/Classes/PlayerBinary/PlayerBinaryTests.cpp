// The real player binary on real data folders: an empty folder stops start-up with the console's
// two lines and status 1; a folder built by the content builder, loose or packed into the player
// data archive, runs the frames asked for and ends with status 0, its sample script prints
// every field the builder stored, its park check what it found and changed, its crate lands on
// the ground, its warning and exception reach the console with cleaned stack traces, and its
// focus and pause messages follow a scripted life cycle, its on-screen stick counts a double tap;
// a termination signal
// ends a running player through its normal clean-up, also with status 0, and so does the loss of
// a windowed player's X display.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/Classes/XWindowPixels.h"
#include "Tests/PngFilesForTests.h"
#include "Tools/ContentBuilder/Fixtures/HaloAndScreenImageContent.h"

namespace
{
using namespace playerbinary;

// The runs on the start fixture whose checks read neither its pixels nor a place on its screen
// (where physics leaves a body, what its scripts print) draw on a small screen of the player's
// default 1024 x 768 shape: what they check does not depend on it, and on llvmpipe a frame's fill
// falls with its area. The default screen is drawn by the fixture's runs that read its pixels or
// tap the canvas's corners and by its runs from the archive and in a window.
const char* const kSmallScreen = "128x96";
// The stick's taps on a screen half the default one's size each way: the stick takes a share of
// the screen and the 3D view scales with it, so the default screen's touch points halve exactly.
// The GUI's rows stand at fixed pixels from the top left, well inside it, so its taps keep their
// points there.
const char* const kHalfScreen = "512x384";
// The crate's and the canvas's taps on a screen three quarters of the default one each way: the
// crate's place scales with the 3D view and the canvas's corner items keep their pixel offsets,
// right of the stick's left half still (on the half screen the button would be in it, and the
// stick would take its tap too).
const char* const kThreeQuarterScreen = "768x576";

// The start fixture's run on the small screen for 240 frames, which the cases that read only its
// lines share (SharedVirtualClockRun): the ball and the rider rig settle within it, the crate
// lands by frame 180, the ride clip passes its event by 60 and the sample script's coroutine,
// invoke and warning and exception run within its first 30 frames, each as in a run of its own
// that ends there.
const std::vector<std::string> kSettlingRun = {"-screen", kSmallScreen, "-frames", "240"};

// What the OpenGL ES device prints on llvmpipe when it starts.
// The sample script's own warning and exception (their stack traces are tested on their own) and
// the delegate's memory warning when the events ask for one.
const std::vector<std::string> kSampleProblems = {"ParkCheck: a warning with the script as its context",
                                                 "InvalidOperationException: ParkCheck: thrown once from Update",
                                                 "WARNING -> applicationDidReceiveMemoryWarning()"};

const char* const kOpenGLESLines[] = {
    "Renderer: llvmpipe", "Vendor:   Mesa", "Version:  OpenGL ES 3.2 Mesa", "GLES:     3\n", " GL_KHR_debug",
    "OPENGL LOG: Creating OpenGL ES 3.2 graphics device ; Context level  <OpenGL ES 3.0> ; Context handle 1\n"};
// The ramp lip's script prints its fields when it starts: the values the content builder stored.
const char* const kRampTuningLine =
    "RampTuning 'Lip': angle 32.5, segments 12, grindable true, lip offset (2.5, 1.5, 0), tint (0.75, 0.5, 0.25, 1), "
    "surface Concrete, trick scores [100, 250, 400], tricks [Tabletop, Barspin], landing 'Spawn Point', zone 6.5 m for 3 "
    "points\n";
// The world's park check works the scene through the scripting API when it starts.
// The ride clip's event at 0.5 s, called on the ramp's script by its Animation.
const char* const kLipSignalLine = "LipSignal: the lip rose (1), fired by the Animation component true, state 'Lip Wobble'\n";
// The sign's script reads the advances of "Vorna" in the built-in font (DejaVu Sans at 16).
const char* const kSignTextLine = "SignText: 'Vorna' in Arial.ttf: V 11 o 10 r 7 n 10 a 10\n";
// The look script paints a texture into a new material, tints the prop's own material instance
// and borrows a temporary render texture.
const char* const kPropLookLine =
    "PropLook: texel (1, 0) 0 255 0, tint 0.25 0.50 1.00 on 'Ground (Instance)', temporary 64 x 64\n";
// The animator's script plays the state "Slide" by its hash and reads the marker it raises.
const char* const kAnimatorSampleLine = "AnimatorSample: state -1288781466 at 0.50, marker (0.00, 0.50, 0.00)\n";
// Half a second into the human figure's walk: its body's way over the ground has moved the figure
// (placed at (0, 0, -20)) half a unit, the IK has put the left foot on its goal below and ahead of
// the body root, and muscle pose 0 keeps the left hand where it rests beside the chest.
const char* const kHumanFigureLine =
    "HumanFigureSample: figure (0.50, 0.00, -20.00), left foot (0.40, 0.20, -19.70), left hand from chest (-0.70, 0.15, 0.00)\n";
// The mesh script builds and shows a quad and batches the two script boxes.
const char* const kScriptedMeshesLine =
    "ScriptedMeshes: quad 4 vertices 6 indices 1 sub-mesh, batch 'Static batch [Script Boxes]' of 2 sub-meshes\n";
// The sun script evaluates its stored curve, sees the light clamp an intensity of 12 and reads its
// stored sprite's outer UV.
const char* const kSunCurveLine =
    "SunCurve: brightness at 0.5 is 1.00, intensity 12 reads 8.00, sprite UV (0.125, 0.250, 0.625, 0.625)\n";
// The raw-file fetch reads the ride rules of the streaming-assets folder through both download paths.
const char* const kRawFetchLine = "RawFetch: ride-rules.txt through WWW 63 bytes, through VornaWebRequest 63 bytes\n";
// The bundle load loads the sample bundle of the streaming-assets folder and unloads it.
const char* const kBundleLoadLine = "BundleLoad: loaded 'ridesamples' from ridesamples.bundle\n";
const char* const kParkCheckLine =
    "ParkCheck: lip 'Ramp Lip' at (2.5, 1.5, 1), marker local (0.5, 0.5, 0) under 'Ramp Lip', tuning 'Lip', copy 'Lip "
    "Marker(Clone)' queued for destruction (alive true)\n";

TEST(PlayerBinary, EmptyDataFolderQuitsWithStatusOne)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, std::vector<std::string>{"-batchmode", "-frames", "3"}})
    {
        std::string output;
        EXPECT_EQ(1, RunProgram(PlayerArguments(folder, extra), kRunTimeoutMilliseconds, &output)) << extra.size();
        // main's line with an address, then the launch line; the failure comes before any activation.
        const size_t firstLineEnd = output.find('\n');
        EXPECT_EQ(0u, output.rfind("-> registered managed modules 0x", 0)) << output;
        EXPECT_EQ("-> applicationDidFinishLaunching()\nNo GlobalGameManagers file was found, quitting player!\n"
                  "   engine intialization failed\n",
                  output.substr(firstLineEnd == std::string::npos ? output.size() : firstLineEnd + 1))
            << extra.size();
    }
}

TEST(PlayerBinary, RunsTheBuiltContentForTheFramesAskedFor)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    EXPECT_EQ((std::set<std::string>{"Raw", "globalgamemanagers", "globalgamemanagers.assets", "level0", "level1", "sharedassets0.assets",
                  "sharedassets0.resource", "sharedassets1.assets", "vorna default resources"}),
              folder.Files());
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "30"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
    // OpenGL ES 3 by default, on Mesa's software rasteriser: its driver lines, then the device's.
    for (const char* line : kOpenGLESLines)
        EXPECT_NE(std::string::npos, output.find(line)) << line << " in:\n" << output;
    EXPECT_LT(output.find("Renderer: llvmpipe"), output.find("OPENGL LOG: Creating"));
    // The data folder's shaders (the error shader at graphics start among them) all parse.
    EXPECT_EQ(std::string::npos, output.find("WARNING: Shader")) << output;
}

// The lit fixture alone (camera, light, cube and what they need, and the same through a camera
// effect, through a post-effect, on a floor through the obscurance and on the floor through each
// deferred path as five more scenes) on a 64 x 64 screen.
TEST(PlayerBinary, RunsTheLitFixtureOnASmallScreenWithoutErrors)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "lit"}));
    EXPECT_EQ((std::set<std::string>{"globalgamemanagers", "globalgamemanagers.assets", "level0", "sharedassets0.assets", "level1",
                                      "sharedassets1.assets", "level2", "sharedassets2.assets", "level3", "sharedassets3.assets",
                                      "level4", "sharedassets4.assets", "level5", "sharedassets5.assets", "vorna default resources"}),
              folder.Files());
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-screen", "64x64", "-frames", "10"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_NE(std::string::npos, output.find(kOpenGLESLines[5])) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// -frame-stats: a line before each frame with the counters of the frame before it. The game's
// first riding scene draws its course, scenery, rider and buttons, casts the sun's shadow and
// changes target for its map; a run without the switch prints none.
TEST(PlayerBinary, TheFrameStatsSwitchPrintsEachFramesDrawsPassesAndTargets)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    std::string output;
    ASSERT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-scene", "Area1", "-frames", "12", "-frame-stats"}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    for (int frame = 1; frame <= 10; ++frame)
    {
        const std::string key = "frame-stats " + std::to_string(frame) + ": ";
        const size_t at = output.find(key);
        ASSERT_NE(std::string::npos, at) << key << " in:\n" << output;
        int draws = 0, batches = 0, passes = 0, targets = 0, casters = 0, primitives = 0, vertices = 0;
        ASSERT_EQ(7, std::sscanf(output.c_str() + at + key.size(), "draws %d, batches %d, passes %d, targets %d, casters %d, primitives %d, vertices %d",
                                 &draws, &batches, &passes, &targets, &casters, &primitives, &vertices))
            << output.substr(at, 160);
        if (frame < 4)
            continue;
        EXPECT_GE(draws, 10) << output.substr(at, 160);
        EXPECT_GE(passes, 10) << output.substr(at, 160);
        EXPECT_GE(batches, 10) << output.substr(at, 160);
        EXPECT_GT(casters, 0) << output.substr(at, 160);
        EXPECT_GT(targets, 0) << output.substr(at, 160);
        EXPECT_GE(vertices, 3 * draws) << output.substr(at, 160);
    }
    ASSERT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "5"}), kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::string::npos, output.find("frame-stats")) << output;
}

// The game's own build (what make run starts): a scene file for each scene of its build list from
// the title on, the player starting at the title with the game data and running without an error
// or exception line. On the default OpenGL ES device and on Metal.
TEST(PlayerBinary, RunsTheGameFromItsTitleWithoutErrors)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const std::set<std::string> files = folder.Files();
    const int scenes = int(std::size(GameNames::DataFolder::kBuildList));
    for (int level = 0; level < scenes; ++level)
        EXPECT_EQ(1u, files.count("level" + std::to_string(level))) << level;
    EXPECT_EQ(0u, files.count("level" + std::to_string(scenes)));
    for (const std::vector<std::string>& api : {std::vector<std::string>{}, std::vector<std::string>{"-graphics-api", "metal"}})
    {
        std::vector<std::string> arguments = {"-frames", "30"};
        arguments.insert(arguments.end(), api.begin(), api.end());
        std::string output;
        const int status = RunProgram(VirtualClockPlayerArguments(folder, arguments), kRunTimeoutMilliseconds, &output);
        EXPECT_EQ(0, status) << output;
        EXPECT_TRUE(StartedUp(output));
        EXPECT_EQ(api.empty(), output.find("Initializing Metal device caps") == std::string::npos) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
    }
}

// The toolkit fixture (its atlas, the toolkit's shaders and the script that builds its UI) on a
// 64 x 64 screen.
TEST(PlayerBinary, RunsTheToolkitFixtureOnASmallScreenWithoutErrors)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-screen", "64x64", "-frames", "10"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// A tap on the toolkit fixture's button reaches its behaviour through the event camera as one
// click, and a tap on the toggle beside it flips the toggle, whose callback prints the new value
// once after the start's. The button spans (-100, -20) to (-20, 20) virtual pixels around the
// centre of the 1024 x 768 pixel screen (one virtual pixel each), the toggle (20, -20) to
// (100, 20); touches are in points from the top left at content scale 2.
TEST(PlayerBinary, ATapOnTheToolkitFixturesButtonClicksItOnceAndATapOnItsToggleFlipsIt)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "20 touch 0 began 226 192\n24 touch 0 ended 226 192\n30 touch 1 began 30 30\n33 touch 1 ended 30 30\n"
                             "38 touch 2 began 286 192\n42 touch 2 ended 286 192\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "50", "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureButton 'Button': clicked\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureToggle 'Toggle': value=false\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureToggle 'Toggle': value=true\n")) << output;
    EXPECT_LT(output.find("value=false"), output.find("value=true")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// The same taps in a window (on SDL's offscreen driver) click the same button and flip the same
// toggle: an events file's touches are the game's points there too, not the window's pixels.
TEST(PlayerBinary, AnEventsFilesTapsMeanTheSameScreenPointsInAWindow)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "20 touch 0 began 226 192\n24 touch 0 ended 226 192\n38 touch 2 began 286 192\n42 touch 2 ended 286 192\n";
    const char* display = getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    setenv("DISPLAY", ":vorna-test", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-screen", "1024x768", "-frames", "50", "-events", events}),
                                  kRunTimeoutMilliseconds, &output);
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("-> window host on SDL's offscreen video driver\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureButton 'Button': clicked\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureToggle 'Toggle': value=true\n")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// -screenshot-frames stores the pictures of the frames asked for, through the engine's screenshot
// capture, in the -screenshot-dir folder (made when missing), named by their frame; a list that
// is not frame numbers is reported and asks for none.
TEST(PlayerBinary, TheScreenshotSwitchStoresPicturesOfTheChosenFrames)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "lit"}));
    const std::string shots = folder.Path() + "/shots/lit";
    std::string output;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, {"-screen", "64x48", "-frames", "12", "-screenshot-frames", "9,4",
                                                     "-screenshot-dir", shots}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        files.insert(entry.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"frame-00004.png", "frame-00009.png"}), files);
    for (const char* name : {"frame-00004.png", "frame-00009.png"})
    {
        int32_t width = 0, height = 0;
        bool alpha = true;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(DecodePNG(shots + "/" + name, width, height, alpha, pixels)) << name;
        EXPECT_EQ(64, width);
        EXPECT_EQ(48, height);
        // The fixture's lit cube against the cleared background: more than one colour.
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
        EXPECT_GT(colours.size(), 1u) << name;
    }

    std::string refused;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, {"-screen", "64x48", "-frames", "6", "-screenshot-frames", "4,x",
                                                     "-screenshot-dir", folder.Path() + "/refused"}),
                            kRunTimeoutMilliseconds, &refused))
        << refused;
    EXPECT_NE(std::string::npos, refused.find("-screenshot-frames expects frame numbers separated by commas (120,900), got \"4,x\""))
        << refused;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/refused"));
}

// A relative -screenshot-dir, and the working folder when it is not given, are folders of the
// working folder the player was started in, not of the data folder the engine's file system
// resolves relative paths against once it runs.
TEST(PlayerBinary, TheScreenshotFolderIsTakenFromTheWorkingFolder)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "lit"}));
    const std::filesystem::path working = std::filesystem::path(folder.Path()) / "working";
    std::filesystem::create_directories(working);
    // The player starts in this process's working folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working);
    const struct
    {
        std::vector<std::string> folderArguments;
        std::string expectedFolder;
    } kCases[] = {
        {{"-screenshot-dir", "shots/relative"}, "shots/relative"},
        {{}, "."},
    };
    for (const auto& test : kCases)
    {
        std::vector<std::string> extra = {"-screen", "64x48", "-frames", "6", "-screenshot-frames", "4"};
        extra.insert(extra.end(), test.folderArguments.begin(), test.folderArguments.end());
        std::string output;
        EXPECT_EQ(0, RunProgram(PlayerArguments(folder, extra), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        EXPECT_TRUE(std::filesystem::exists(working / test.expectedFolder / "frame-00004.png")) << test.expectedFolder;
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "frame-00004.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "shots"));
}

// The start scene's Animator raises its marker cube right of the lit cube, a loop a second: on
// the virtual clock (30 frames a second) the sample's half second at start puts it half way up,
// it rises over the next frames and starts again from below after the loop's end.
TEST(PlayerBinary, TheStartScenesAnimatorRaisesItsMarkerCubeFrameByFrame)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string shots = folder.Path() + "/shots";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", "480x320", "-frames", "20", "-screenshot-frames", "2,6,10,18",
                                                                 "-screenshot-dir", shots}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    // The cube's checker is warm against the blue background: its top row in the window it
    // moves in (rows from the top).
    std::map<int, int> topRow;
    for (int frame : {2, 6, 10, 18})
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", frame);
        int32_t width = 0, height = 0;
        bool alpha = true;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(DecodePNG(shots + name, width, height, alpha, pixels)) << name;
        ASSERT_EQ(480, width);
        int top = -1, count = 0;
        for (int y = 120; y < 250; ++y)
            for (int x = 315; x < 390; ++x)
            {
                const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (p[0] > p[2] + 20)
                {
                    top = top < 0 ? y : top;
                    ++count;
                }
            }
        EXPECT_GT(count, 100) << name << ": the marker cube is in its window";
        topRow[frame] = top;
    }
    EXPECT_GT(topRow[2], topRow[6]) << "rising";
    EXPECT_GT(topRow[6], topRow[10]) << "rising";
    EXPECT_GT(topRow[18], topRow[10] + 15) << "back below after the loop's end";
}

// -draw-only-screenshots draws only the pictures' frames (and the frames asked for before each):
// the start scene's animated cube is in the same place, each picture byte for byte the one of a
// run that draws every frame. A count that is not one is reported.
TEST(PlayerBinary, PicturesOfARunThatDrawsOnlyThemAreThoseOfAFullyDrawnRun)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    std::map<std::string, std::string> pictures[2];
    for (int drawnOnly = 0; drawnOnly < 2; ++drawnOnly)
    {
        const std::string shots = folder.Path() + "/shots" + std::to_string(drawnOnly);
        std::vector<std::string> arguments = {"-screen", "240x160", "-frames", "20", "-screenshot-frames", "6,13,18", "-screenshot-dir", shots};
        if (drawnOnly == 1)
            arguments.insert(arguments.end(), {"-draw-only-screenshots", "0"});
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, arguments), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        for (const char* name : {"frame-00006.png", "frame-00013.png", "frame-00018.png"})
        {
            std::ifstream file(shots + "/" + name, std::ios::binary);
            pictures[drawnOnly][name] = std::string(std::istreambuf_iterator<char>(file), {});
            EXPECT_FALSE(pictures[drawnOnly][name].empty()) << name;
        }
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // The cube moved between the pictures: they show their own frames.
    EXPECT_NE(pictures[1]["frame-00006.png"], pictures[1]["frame-00013.png"]);

    std::string refused;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, {"-screen", "64x48", "-frames", "6", "-draw-only-screenshots", "x"}),
                            kRunTimeoutMilliseconds, &refused))
        << refused;
    EXPECT_NE(std::string::npos, refused.find("-draw-only-screenshots expects the count of frames drawn before each picture, got \"x\""))
        << refused;
}

// The start scene's screen image sits in the lower left with its four texels, nearest-filtered,
// one to each quarter of its square, and the halo lamp left of the cube glows warm over the
// background beside it: on the device itself and behind the render thread, whose geometry jobs
// fill the halos' chunk on the main thread.
TEST(PlayerBinary, TheStartSceneShowsItsScreenImageAndTheHaloLampsGlow)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    for (const std::vector<std::string>& device : {std::vector<std::string>{}, {"-force-gfx-client", "-force-gfx-mt"}})
    {
        SCOPED_TRACE(device.empty() ? "device" : "render thread");
        const std::string shots = folder.Path() + "/shots" + std::to_string(device.size());
        std::vector<std::string> arguments = {"-screen", "480x320", "-frames", "12", "-screenshot-frames", "10", "-screenshot-dir", shots};
        arguments.insert(arguments.end(), device.begin(), device.end());
        std::string output;
        EXPECT_EQ(0, RunProgram(PlayerArguments(folder, arguments), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        int32_t width = 0, height = 0;
        bool alpha = true;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(DecodePNG(shots + "/frame-00010.png", width, height, alpha, pixels));
        ASSERT_EQ(480, width);
        ASSERT_EQ(320, height);
        const auto at = [&](int x, int rowFromBottom) {
            const uint8_t* p = &pixels[(size_t(height - 1 - rowFromBottom) * width + x) * 4];
            return std::tuple<int, int, int>(p[0], p[1], p[2]);
        };
        const float centreX = kScreenImagePosition.x * width, centreY = kScreenImagePosition.y * height;
        const float quarter = kScreenImagePixels * 0.25f;
        for (int texel = 0; texel < 4; ++texel)
        {
            const int x = int(centreX + ((texel & 1) ? quarter : -quarter));
            const int y = int(centreY + ((texel & 2) ? quarter : -quarter));
            const ColorRGBA32 expected = kScreenImageTexels[texel];
            EXPECT_EQ(std::make_tuple(int(expected.r), int(expected.g), int(expected.b)), at(x, y)) << "texel " << texel;
        }

        // The glow's centre (found in the picture: the lamp's place on this camera) against the
        // background well left of it on the same row.
        const int glowR = std::get<0>(at(104, 156)), glowB = std::get<2>(at(104, 156));
        const int backR = std::get<0>(at(19, 156));
        EXPECT_GT(glowR - backR, 120) << glowR << " " << backR;
        EXPECT_GT(glowR, glowB) << glowR << " " << glowB;
    }
}

// -help prints the usage line with the events file's coordinates and the screenshot switches.
TEST(PlayerBinary, HelpPrintsTheUsageWithTheEventsFilesPointsAndTheScreenshotSwitches)
{
    std::string output;
    EXPECT_EQ(0, RunProgram({VORNA_PLAYER_PATH, "-help"}, kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("Usage: vorna-player [-datafolder DIR]")) << output;
    EXPECT_NE(std::string::npos, output.find("touch positions are the game's points from the")) << output;
    EXPECT_NE(std::string::npos, output.find("[-screenshot-frames N,M,... [-screenshot-dir DIR] [-screenshot-hide-layer NAME]]")) << output;
    EXPECT_NE(std::string::npos, output.find("[-draw-only-screenshots K]")) << output;
}

// A drag of the toolkit fixture's first item from box A's grid into box B (each box 160 virtual
// pixels square, A's first item at (-460, 120) and B's centre at (-420, -120) around the screen's
// centre) puts the item under box B, which its behaviour prints once.
TEST(PlayerBinary, DraggingTheToolkitFixturesFirstItemIntoBoxBPutsItThere)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "20 touch 0 began 26 132\n22 touch 0 moved 30 140\n24 touch 0 moved 40 200\n26 touch 0 moved 46 252\n"
                             "28 touch 0 ended 46 252\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "40", "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(1u, CountOf(output, "ToolkitFixtureDragItem 'Item 1': now under 'Box B'\n")) << output;
    EXPECT_EQ(0u, CountOf(output, "ToolkitFixtureDragItem 'Item 2'")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// The ride fixture: the drive input held, the bike starts, rides up to the wall ahead, stalls there
// and the run ends once, with the rider halted.
TEST(PlayerBinary, TheRideFixturesBikeRidesIntoTheWallAndTheStallEndsTheRun)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "ride"}));
    std::string output;
    const int status = RunProgram(VirtualClockPlayerArguments(folder, {"-screen", "64x64", "-frames", "400"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(0, status) << output;
    EXPECT_EQ(1u, CountOf(output, "RideCheck 'Rider': RunCounter=1 IsHalted=1 reached the wall=1\n")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
}

// A fixture no build has is refused with the usage line.
TEST(PlayerBinary, TheContentBuilderRefusesAnUnknownFixture)
{
    TemporaryFolder folder;
    std::string output;
    EXPECT_EQ(2, RunProgram({VORNA_CONTENT_BUILDER_PATH, "-output", folder.Path(), "-fixture", "dark"}, kRunTimeoutMilliseconds, &output));
    EXPECT_NE(std::string::npos, output.find("Usage: vorna-content-builder -output <folder> [-archive] [-fixture lit|canvas|toolkit|ride|ridingui|start|gi]\n")) << output;
    EXPECT_TRUE(folder.Files().empty());
}

// With a display the player runs in a window (here on SDL's offscreen driver, which needs no
// display server) and ends as headless; -headless keeps it without a window.
TEST(PlayerBinary, WithADisplayThePlayerRunsInAWindow)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const char* display = getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    setenv("DISPLAY", ":vorna-test", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string windowed, headless;
    const int windowedStatus = RunProgram(PlayerArguments(folder, {"-frames", "10"}), kRunTimeoutMilliseconds, &windowed);
    const int headlessStatus =
        RunProgram(PlayerArguments(folder, {"-frames", "3", "-headless"}), kRunTimeoutMilliseconds, &headless);
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(0, windowedStatus) << windowed;
    EXPECT_TRUE(StartedUp(windowed));
    EXPECT_NE(std::string::npos, windowed.find("-> window host on SDL's offscreen video driver\n")) << windowed;
    EXPECT_NE(std::string::npos, windowed.find(kOpenGLESLines[5])) << windowed;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(windowed, kSampleProblems)) << windowed;
    EXPECT_EQ(0, headlessStatus) << headless;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(headless, kSampleProblems)) << headless;
    EXPECT_EQ(std::string::npos, headless.find("window host")) << headless;
}

TEST(PlayerBinary, StartsFromThePlayerDataArchiveAlone)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, true));
    // The raw files (the streaming-assets folder) stay beside the archive.
    EXPECT_EQ((std::set<std::string>{"Raw", "data.vorna3d"}), folder.Files());
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-frames", "10"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
}

TEST(PlayerBinary, TheGraphicsAPIOptionChoosesTheDeviceAndRefusesUnknownNames)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    std::string output;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, {"-graphics-api", "null", "-frames", "5"}), kRunTimeoutMilliseconds,
                            &output))
        << output;
    // The null device has no render textures: the start camera's image effect is refused, once.
    EXPECT_EQ(std::vector<std::string>{"Error: can't use image filters (npot-RT are not supported or RT are disabled completely)"},
              ErrorLines(output, kSampleProblems))
        << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_EQ(std::string::npos, output.find("OPENGL LOG")) << output;
    EXPECT_EQ(1, RunProgram(PlayerArguments(folder, {"-graphics-api", "vulkan", "-frames", "5"}),
                            kRunTimeoutMilliseconds, &output));
    EXPECT_NE(std::string::npos, output.find("-graphics-api: unknown API \"vulkan\"")) << output;
    EXPECT_NE(std::string::npos, output.find("   gfx device intialization failed\n")) << output;
}

// Metal runs on lavapipe behind the threaded client: its capabilities are logged and the run
// ends cleanly; with the Vulkan driver list naming a missing file graphics cannot start.
TEST(PlayerBinary, TheMetalDeviceRunsOnLavapipeAndWithoutVulkanTheStartFails)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    std::string output;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, {"-graphics-api", "metal", "-frames", "5"}), kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_NE(std::string::npos, output.find("Initializing Metal device caps: llvmpipe")) << output;
    const char* drivers = std::getenv("VK_ICD_FILENAMES");
    const std::string saved = drivers ? drivers : "";
    setenv("VK_ICD_FILENAMES", (folder.Path() + "/missing-driver.json").c_str(), 1);
    const int status = RunProgram(PlayerArguments(folder, {"-graphics-api", "metal", "-frames", "5"}), kRunTimeoutMilliseconds, &output);
    if (drivers)
        setenv("VK_ICD_FILENAMES", saved.c_str(), 1);
    else
        unsetenv("VK_ICD_FILENAMES");
    EXPECT_EQ(1, status) << output;
    EXPECT_NE(std::string::npos, output.find("   gfx device intialization failed\n")) << output;
}

TEST(PlayerBinary, TheSampleScriptPrintsTheFieldsTheBuilderStored)
{
    for (bool archive : {false, true})
    {
        // Long enough for the ride clip to pass its event (60 frames); the loose build's run is the
        // settling run, which plays them first.
        const SharedRun& run = SharedVirtualClockRun(archive ? std::vector<std::string>{"-screen", kSmallScreen, "-frames", "60"} : kSettlingRun, archive);
        ASSERT_TRUE(run.built) << archive;
        const std::string& output = run.output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        EXPECT_EQ(0, run.status) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kRampTuningLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kParkCheckLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kSignTextLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kPropLookLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kAnimatorSampleLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kHumanFigureLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kScriptedMeshesLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kSunCurveLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kRawFetchLine)) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kBundleLoadLine)) << archive << output;
        // The scene tour reads the notes by a path in other letter case, then hears the second
        // scene it loads by name.
        const size_t notes = output.find("SceneTour: notes 'Vorna park notes'\n");
        const size_t loaded = output.find("SceneTour: loaded 'Second' (mode 1)\n");
        EXPECT_NE(std::string::npos, notes) << archive << output;
        EXPECT_NE(std::string::npos, loaded) << archive << output;
        EXPECT_LT(notes, loaded) << archive << output;
        // The event's stored string call runs, then the runtime listener; the switched-off call never.
        const size_t stored = output.find("RampTuning 'Lip' hears: the park check passed\n");
        const size_t runtime = output.find("ParkCheck: the runtime listener heard the check\n");
        EXPECT_NE(std::string::npos, stored) << archive << output;
        EXPECT_NE(std::string::npos, runtime) << archive << output;
        EXPECT_LT(stored, runtime) << archive << output;
        EXPECT_EQ(std::string::npos, output.find("a switched-off call")) << archive << output;
        EXPECT_NE(std::string::npos, output.find(kLipSignalLine)) << archive << output;
        EXPECT_EQ(std::string::npos, output.find("VornaEngine.VornaException")) << archive << output;
        // The start canvas's label measures its text in the built-in font once.
        const std::string label = "CanvasLabel 'Label': ideal width ";
        const size_t measured = output.find(label);
        ASSERT_NE(std::string::npos, measured) << archive << output;
        EXPECT_EQ(1u, CountOf(output, label)) << archive << output;
        EXPECT_GT(std::atof(output.c_str() + measured + label.size()), 0.0) << archive << output;
    }
}

// The lines, in order, that the delegate and the sample script print for a scripted life cycle.
TEST(PlayerBinary, ScriptedLifeCycleEventsReachTheSampleScriptInOrder)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "5 resign\n6 background\n7 foreground\n8 activate\nnot a line\n10 memory-warning\n"
                             "14 terminate\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_TRUE(LinesInOrder(output, {"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()",
                                      "RampTuning 'Lip': focus true", "-> applicationWillResignActive()",
                                      "RampTuning 'Lip': focus false", "RampTuning 'Lip': pause true",
                                      "-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()",
                                      "-> applicationDidBecomeActive()", "RampTuning 'Lip': focus true",
                                      "RampTuning 'Lip': pause false", "WARNING -> applicationDidReceiveMemoryWarning()",
                                      "-> applicationWillTerminate()"}));
    // Each message exactly once per change, and the bad line reported once.
    EXPECT_EQ(1u, CountOf(output, "RampTuning 'Lip': pause true\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "RampTuning 'Lip': pause false\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "events.txt:5: ")) << output;

    // A scripted quit is the engine's own: clean-up after the frame, then status 0.
    std::ofstream(events) << "3 quit\n";
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(std::string::npos, output.find("-> applicationWillTerminate()")) << output;
    EXPECT_TRUE(StartedUp(output));
}

TEST(PlayerBinary, ATapOnTheRestingCrateReachesItsScriptAsPressThenClickAndRelease)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    // The camera's script says where the crate lies in pixels (origin lower left); a touch is in
    // points from the top left of the 768 x 576 pixel screen at content scale 2, here just right
    // of the crate's centre, outside the stick's left half. The second taps the start canvas's
    // image, 104 pixels left of the right edge and 40 above the bottom; the third its button, 352
    // pixels left of the right edge.
    std::ofstream(events) << "160 touch 0 began 195 113\n163 touch 0 ended 195 113\n165 touch 1 began 332 268\n"
                             "168 touch 1 ended 332 268\n169 touch 2 began 208 268\n172 touch 2 ended 208 268\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kThreeQuarterScreen, "-frames", "175", "-events", events}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "CameraPointer: 'Crate' at screen (384, 350)\n")) << output;
    const size_t press = output.find("MouseAnswer 'Crate': press\n");
    const size_t click = output.find("MouseAnswer 'Crate': click\n");
    const size_t release = output.find("MouseAnswer 'Crate': release\n");
    ASSERT_NE(std::string::npos, press) << output;
    ASSERT_NE(std::string::npos, click) << output;
    ASSERT_NE(std::string::npos, release) << output;
    EXPECT_LT(press, click);
    EXPECT_LT(click, release);
    EXPECT_EQ(1u, CountOf(output, "MouseAnswer 'Crate': enter\n")) << output;
    // The event system hears the same taps: the crate's through the main camera's physics
    // raycaster, the image's and the button's through the canvas's graphic raycaster; each event
    // trigger answers once, and so does the button's stored click call.
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Crate': tapped\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Tap Image': tapped\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Tap Button': pressed\n")) << output;
    // The Jump button answers only its own square, which none of these taps is in.
    EXPECT_EQ(std::string::npos, output.find("StickTaps 'Jump Button'")) << output;
    // The start-up finds the managed camera and mouse-event classes.
    EXPECT_EQ(std::string::npos, output.find("VornaEngine.Camera\n")) << output;
    EXPECT_EQ(std::string::npos, output.find("SendMouseEvents")) << output;
}

// The Jump button's square is 96 pixels wide around the viewport point (0.88, 0.42): on the
// half-size screen (256 x 192 points at content scale 2) its centre is at (225, 111) points from
// the top left and it spans 24 points either way.
TEST(PlayerBinary, TwoQuickTapsOnTheLeftHalfAreTheSticksDoubleTapAndOnlyATapInTheJumpSquarePressesIt)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    // Points from the top left of the half-size screen's 256 x 192 points (on the default screen
    // (100, 200) and (110, 190) of its 512 x 384): the stick takes the left half. The stick answers
    // from the scene's first frames (nothing has to settle first, unlike the crate a tap finds at
    // rest). Then a tap 30 points left of the square's centre, outside it, and one inside it; the
    // run ends eight frames after the last touch.
    std::ofstream(events) << "30 touch 0 began 50 100\n32 touch 0 ended 50 100\n35 touch 1 began 55 95\n"
                             "37 touch 1 ended 55 95\n40 touch 2 began 195 111\n42 touch 2 ended 195 111\n"
                             "45 touch 3 began 240 100\n47 touch 3 ended 240 100\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kHalfScreen, "-frames", "55", "-events", events}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "StickTaps 'Steer Stick': double tap\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "StickTaps 'Jump Button': pressed\n")) << output;
    EXPECT_LT(output.find("double tap"), output.find("'Jump Button': pressed")) << "the press is the last tap's" << output;
    EXPECT_EQ(std::string::npos, output.find("touch input manager")) << "the scene has its one manager";
}

// The start fixture's scroll view on the default screen (1024 x 768 pixels, touches in points at
// content scale 2): its canvas scales 1.28 against the 800 x 600 design, so the panel spans 386 to
// 502 points across and 10 to 157 down from the top, its column 98 canvas units taller than the
// view. A drag upward over the tiles by 100 points (156 units) carries the column past its bottom
// end; it rests there, fraction 0. A drag downward by as much rests it at its top, fraction 1.
// The report script prints each rest once, and the drags press no Jump button.
TEST(PlayerBinary, DraggingTheStartFixturesScrollViewPastEitherEndRestsItThereAndReportsTheValue)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream file(events);
    for (const auto& drag : {std::make_tuple(40, 0, 120, -20), std::make_tuple(100, 1, 40, 20)})
    {
        const auto [tick, finger, y, step] = drag;
        file << tick << " touch " << finger << " began 439 " << y << "\n";
        for (int32_t i = 1; i <= 5; ++i)
            file << tick + 2 * i << " touch " << finger << " moved 439 " << y + step * i << "\n";
        file << tick + 11 << " touch " << finger << " ended 439 " << y + step * 5 << "\n";
    }
    file.close();
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "170", "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_TRUE(LinesInOrder(output, {"ScrollReport 'Scroll View': rest at 0.00", "ScrollReport 'Scroll View': rest at 1.00"})) << output;
    EXPECT_EQ(2u, CountOf(output, "ScrollReport ")) << output;
    EXPECT_EQ(std::string::npos, output.find("StickTaps 'Jump Button'")) << output;
}

TEST(PlayerBinary, ATapOnTheSampleGUIButtonClicksItOnce)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    // The button spans (20, 60) to (220, 100) in GUI pixels from the top left; touches are in
    // points at content scale 2.
    std::ofstream(events) << "30 touch 0 began 60 40\n33 touch 0 ended 60 40\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kHalfScreen, "-frames", "40", "-events", events}), kRunTimeoutMilliseconds,
                            &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "GUIPanel: 'Ride' clicked 1 time(s)\n")) << output;
    EXPECT_EQ(0u, CountOf(output, "GUIPanel: 'Ride' clicked 2 time(s)\n")) << output;
}

TEST(PlayerBinary, TheSampleGUIFormsFieldIsTypedInThroughTheKeyboardAndItsSliderDragged)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    // In points from the top left: the form's rows are 30 GUI pixels high from (264, 14) at
    // content scale 2 — the field at y 31, the slider at 48, the button at 65. The sign board's
    // keyboard is finished first; the field's own then opens with its text.
    std::ofstream(events) << "5 keyboard done\n20 touch 0 began 190 31\n22 touch 0 ended 190 31\n25 keyboard backspace\n"
                             "26 keyboard type r 7\n28 keyboard done\n40 touch 1 began 140 48\n42 touch 1 moved 165 48\n"
                             "44 touch 1 moved 190 48\n46 touch 1 ended 190 48\n50 touch 2 began 190 65\n52 touch 2 ended 190 65\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kHalfScreen, "-frames", "60", "-events", events}), kRunTimeoutMilliseconds,
                            &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "GUIForm: name 'Rider 7' speed 5\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "GUIForm: ")) << output;
}

TEST(PlayerBinary, TheStartCanvasNameFieldTakesKeyboardLinesAndItsDropdownTakesATapOnItsSecondChoice)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    // In points from the top left of the 1024 x 768 pixel screen at content scale 2: the field's
    // centre is 380 pixels left of the right edge and 36 below the top, the drop-down's 84; its
    // list opens below it, the second choice 151 pixels below the top. The sign board's keyboard
    // is finished first; the field's own then opens empty, and its person-name filter
    // capitalises the typed name.
    std::ofstream(events) << "5 keyboard done\n20 touch 0 began 322 18\n22 touch 0 ended 322 18\n26 keyboard type rider\n"
                             "28 keyboard done\n35 touch 1 began 322 42\n37 touch 1 ended 322 42\n45 touch 2 began 322 76\n"
                             "47 touch 2 ended 322 76\n";
    const std::string shots = folder.Path() + "/shots";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "70", "-events", events, "-screenshot-frames", "2,30,42",
                                                                 "-screenshot-dir", shots}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Name Field': Rider\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Choice Dropdown': 1\n")) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Name Field': ")) << output;
    EXPECT_EQ(1u, CountOf(output, "UIAnswer 'Choice Dropdown': ")) << output;

    // The frames: the field's dark text ink (the placeholder is a lighter grey) before and after
    // the typing, and the open list's white strip of the third choice, 181 pixels below the top.
    std::map<int, std::vector<uint8_t>> frames;
    for (int frame : {2, 30, 42})
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", frame);
        int32_t width = 0, height = 0;
        bool alpha = true;
        ASSERT_TRUE(DecodePNG(shots + name, width, height, alpha, frames[frame])) << name;
        ASSERT_EQ(1024, width);
        ASSERT_EQ(768, height);
    }
    const auto pixel = [&](int frame, int x, int y) { return &frames[frame][(size_t(y) * 1024 + size_t(x)) * 4]; };
    const auto ink = [&](int frame) {
        int count = 0;
        for (int y = 20; y < 52; ++y)
            for (int x = 544; x < 650; ++x)
                count += pixel(frame, x, y)[0] < 100 ? 1 : 0;
        return count;
    };
    EXPECT_LT(ink(2), 5) << "the placeholder only";
    EXPECT_GT(ink(30), 25) << "the typed name";
    const uint8_t* strip = pixel(42, 720, 181);
    EXPECT_GT(std::min({strip[0], strip[1], strip[2]}), 230) << int(strip[0]) << " " << int(strip[1]) << " " << int(strip[2]);
    const uint8_t* before = pixel(30, 720, 181);
    EXPECT_LT(std::min({before[0], before[1], before[2]}), 200) << "the list is closed before the tap";
}

TEST(PlayerBinary, ScriptedKeyboardLinesEditTheNameTheSampleScriptAskedFor)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string events = folder.Path() + "/events.txt";
    struct Case
    {
        const char* lines;
        const char* printed;
    };
    const Case cases[] = {
        {"5 keyboard backspace\n6 keyboard type r 7\n7 keyboard done\n12 quit\n", "SignBoard: name 'Rider 7' (cancelled false)\n"},
        {"5 keyboard type xyz\n6 keyboard cancel\n12 quit\n", "SignBoard: name 'Rider' (cancelled true)\n"},
    };
    for (const Case& test : cases)
    {
        std::ofstream(events) << test.lines;
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        EXPECT_EQ(1u, CountOf(output, test.printed)) << output;
    }
}

TEST(PlayerBinary, TheBuilderWritesTheBundlesInfoPlistAndLaunchImageBesideItsDataFolder)
{
    std::string infoPlist;
    EXPECT_EQ((std::set<std::string>{"Data", "GameCenterDescriptions.txt", "Images", "Info.plist"}), BuiltBundleFiles({}, &infoPlist));
    std::ifstream file(infoPlist);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("<key>CFBundleIdentifier</key>\n\t<string>com.vorna.bmx</string>")) << text;
    EXPECT_NE(std::string::npos, text.find("<key>CFBundleShortVersionString</key>")) << text;
    EXPECT_NE(std::string::npos, text.find("<key>Vorna_LoadingActivityIndicatorStyle</key>\n\t<integer>0</integer>")) << text;
    // The launch image of the default 568 x 320 point screen, stored upright for portrait.
    const std::string image = std::filesystem::path(infoPlist).parent_path().string() + "/Images/LaunchImage~568h.png";
    int32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(DecodePNG(image, width, height, alpha, pixels));
    EXPECT_EQ(640, width);
    EXPECT_EQ(1136, height);
}

TEST(PlayerBinary, TheCrateFallsOntoTheGroundAndItsScriptSaysSo)
{
    const SharedRun& run = SharedVirtualClockRun(kSettlingRun);
    ASSERT_TRUE(run.built);
    const std::string& output = run.output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, run.status) << output;
    const size_t first = output.find("CrateLanding 'Crate': landed on 'Ground'\n");
    ASSERT_NE(std::string::npos, first) << output;
    EXPECT_EQ(std::string::npos, output.find("CrateLanding", first + 1)) << "only the first collision prints";
}

// The start scene's builder ramp was built by the content builder (render mesh, mesh collider
// and segment boxes stored with the scene); the ball dropped above its deck, where only the
// mesh collider reaches, comes to rest on it: deck height 2 plus the ball's radius 0.5.
TEST(PlayerBinary, TheBallDroppedOnTheBuilderRampRestsOnItsCollider)
{
    const SharedRun& run = SharedVirtualClockRun(kSettlingRun);
    ASSERT_TRUE(run.built);
    const std::string& output = run.output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, run.status) << output;
    EXPECT_EQ(1u, CountOf(output, "RampBall 'Ramp Ball': at rest at height 2.50 on 'Builder Ramp'\n")) << output;
}

// The start scene's rider rig settles on its ground box: both wheels touch it (and the rider
// is not riding, so their flags read false), neither body sensor does (true: touching nothing).
TEST(PlayerBinary, TheRiderRigSettlesWithItsWheelsDownAndItsBodyClear)
{
    const SharedRun& run = SharedVirtualClockRun(kSettlingRun);
    ASSERT_TRUE(run.built);
    const std::string& output = run.output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(0, run.status) << output;
    EXPECT_EQ(1u, CountOf(output, "RiderFlags 'Rider': settled with Contact1=0 Contact2=0 Contact3=1 Contact4=1\n")) << output;
}

// The sample's coroutine resumes after a frame and then after its wait, its repeating invoke
// stops after the third call, and the seeded draw is the generator's value for seed 42.
TEST(PlayerBinary, TheSampleScriptRunsACoroutineARepeatingInvokeAndASeededDraw)
{
    const SharedRun& run = SharedVirtualClockRun(kSettlingRun);
    ASSERT_TRUE(run.built);
    const std::string& output = run.output;
    EXPECT_EQ(0, run.status) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_NE(std::string::npos, output.find("ParkCheck: draw after seed 42: 683\n")) << output;
    EXPECT_TRUE(LinesInOrder(output, {"ParkCheck: ride after a frame", "ParkCheck: ride after 0.05 s"}));
    EXPECT_TRUE(LinesInOrder(output, {"ParkCheck: pedal 1", "ParkCheck: pedal 2", "ParkCheck: pedal 3"}));
    EXPECT_EQ(std::string::npos, output.find("ParkCheck: pedal 4\n")) << output;
}

TEST(PlayerBinary, TheSampleScriptCountsItsLaunchesInAPreferenceThatSurvivesARestart)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false));
    const ScopedHome scopedHome(home.Path());
    for (const char* expected : {"ParkCheck: launch 1\n", "ParkCheck: launch 2\n"})
    {
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "5"}), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        EXPECT_NE(std::string::npos, output.find(expected)) << output;
    }
    // The store lives in the user's library folder, made whole although HOME had no ".config".
    EXPECT_TRUE(std::filesystem::is_regular_file(home.Path() + "/.config/vorna3d/Library/Preferences.vprefs"));
}

// The leaderboard check reports a score through the scripts' Game Center platform: the local
// service keeps it in the home's documents, so the next run finds it on top of the board and its
// own lower score ranks below it.
TEST(PlayerBinary, AScoreReportedInOneRunRanksFirstInTheNext)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false));
    const ScopedHome scopedHome(home.Path());
    const std::vector<std::vector<std::string>> expected = {
        {"LeaderboardCheck: signed in true\n", "LeaderboardCheck: top before none\n", "LeaderboardCheck: reported 700 true\n",
         "LeaderboardCheck: top 700 rank 1\n"},
        {"LeaderboardCheck: signed in true\n", "LeaderboardCheck: top before 700\n", "LeaderboardCheck: reported 600 true\n",
         "LeaderboardCheck: top 700 rank 1\n"},
    };
    // The service answers on a thread of its own, as the platform's does, and each answer reaches
    // the script on a later frame: the run gives the four answers room on a loaded machine, where
    // the frames of the virtual clock come faster than the thread is scheduled.
    for (const std::vector<std::string>& lines : expected)
    {
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "240"}), kRunTimeoutMilliseconds, &output)) << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
        size_t at = 0;
        for (const std::string& line : lines)
        {
            const size_t found = output.find(line, at);
            EXPECT_NE(std::string::npos, found) << line << output;
            at = found == std::string::npos ? at : found;
        }
    }
    // Without the service the sign-in answers false at once and nothing reaches the store.
    const std::string scores = home.Path() + "/.config/vorna3d/GameCenterScores.txt";
    const auto written = std::filesystem::last_write_time(scores);
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "12", "-no-game-center"}), kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_EQ(1u, CountOf(output, "LeaderboardCheck: signed in false\n")) << output;
    EXPECT_EQ(0u, CountOf(output, "LeaderboardCheck: top")) << output;
    EXPECT_EQ(written, std::filesystem::last_write_time(scores));
}

// The script's warning names its Update frame with the marker's file and line; its exception comes
// once with the same cleaned frame, and the player goes on to its last frame and exits with 0.
TEST(PlayerBinary, TheSampleScriptsWarningAndExceptionShowTheirCleanedStackTracesAndThePlayerRunsOn)
{
    const SharedRun& run = SharedVirtualClockRun(kSettlingRun);
    ASSERT_TRUE(run.built);
    const std::string& output = run.output;
    EXPECT_EQ(0, run.status) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    const std::string frame = "BmxSamples.ParkCheck:Update";
    const std::string location = " (at Tools/ContentBuilder/SampleScripts/ParkCheck.cpp:";
    const size_t warning = output.find("ParkCheck: a warning with the script as its context\n" + frame + "()" + location);
    EXPECT_NE(std::string::npos, warning) << output;
    const size_t exception = output.find("InvalidOperationException: ParkCheck: thrown once from Update\n" + frame + " ()" + location);
    EXPECT_NE(std::string::npos, exception) << output;
    EXPECT_LT(warning, exception);
    EXPECT_EQ(1u, CountOf(output, "thrown once from Update")) << "logged once, not again by the unhandled-exception handler";
    // No engine-internal frames and no raw runtime offsets reach the console.
    EXPECT_EQ(std::string::npos, output.find("DebugLogHandler")) << output;
    EXPECT_EQ(std::string::npos, output.find("[0x00000]")) << output;
    // Frames after the exception still run.
    EXPECT_NE(std::string::npos, output.find("ParkCheck: ride after 0.05 s", exception)) << output;
}

TEST(PlayerBinary, TerminationSignalEndsARunningPlayerThroughItsCleanUp)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    ChildProcess player;
    ASSERT_TRUE(player.Start(PlayerArguments(folder, {})));
    // Running frames once the first scene is loaded.
    ASSERT_TRUE(player.WaitForOutput(kStartUpLines[1], kRunTimeoutMilliseconds)) << player.Output();
    ASSERT_TRUE(StartedUp(player.Output()));
    ASSERT_TRUE(player.Signal(SIGTERM));
    // Killed by the signal itself it would not exit with a status at all.
    EXPECT_EQ(0, player.Wait(kRunTimeoutMilliseconds)) << player.Output();
}

// In a window on an X server of the test's own, the server going away ends the player as its
// window's close does, and so does a termination signal: each time through the quit, which saves
// the preferences (the sample script counts its launches in one), so the next run counts on.
TEST(PlayerBinary, ALostXDisplayOrATerminationSignalEndsAWindowedPlayerThroughTheQuitThatSavesItsPreferences)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false));
    const ScopedHome scopedHome(home.Path());
    const char* display = getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    struct Case
    {
        const char* name;
        bool endTheServer;
    };
    int launches = 0;
    for (const Case& c : {Case {"the X server ends", true}, Case {"a termination signal", false}})
    {
        ChildProcess server;
        const std::string x = StartXvfb(server, "640x480x24");
        ASSERT_FALSE(x.empty()) << server.Output();
        setenv("DISPLAY", x.c_str(), 1);
        ChildProcess player;
        ASSERT_TRUE(player.Start(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen})));
        // Running frames in its window.
        ASSERT_TRUE(player.WaitForOutput("ParkCheck: launch " + std::to_string(++launches) + "\n", kRunTimeoutMilliseconds))
            << c.name << "\n" << player.Output();
        ASSERT_TRUE(c.endTheServer ? server.Signal(SIGTERM) : player.Signal(SIGTERM));
        EXPECT_EQ(0, player.Wait(kRunTimeoutMilliseconds)) << c.name << "\n" << player.Output();
        const std::string& output = player.Output();
        EXPECT_NE(std::string::npos, output.find("-> window host on SDL's x11 video driver\n")) << c.name << "\n" << output;
        EXPECT_EQ(c.endTheServer, output.find("-> the window's display went away") != std::string::npos) << c.name << "\n" << output;
        EXPECT_NE(std::string::npos, output.find("-> applicationWillTerminate()\n")) << c.name << "\n" << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << c.name << "\n" << output;
    }
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "5", "-headless"}), kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_NE(std::string::npos, output.find("ParkCheck: launch 3\n")) << output;
}

// The WAV the player writes with -audio-wav: 16-bit samples of every output channel.
struct RecordedWav
{
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples;
};

bool ReadRecordedWav(const std::string& path, RecordedWav& wav)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF")
        return false;
    std::memcpy(&wav.channels, bytes.data() + 22, 2);
    std::memcpy(&wav.sampleRate, bytes.data() + 24, 4);
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav.channels > 0;
}

TEST(PlayerBinary, TheRecordedSoundIsTheTonePlayedThroughItsFilterAtHalfAmplitude)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false));
    const std::string recording = folder.Path() + "/tone.wav";
    std::string output;
    ASSERT_EQ(0, RunProgram(PlayerArguments(folder, {"-screen", kSmallScreen, "-frames", "60", "-audio-wav", recording}), kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    RecordedWav wav;
    ASSERT_TRUE(ReadRecordedWav(recording, wav)) << output;
    const size_t frames = wav.samples.size() / wav.channels;
    ASSERT_GT(frames, size_t(wav.sampleRate / 4)) << "at least one pass of the looped quarter-second tone";
    // The stored tone peaks at 0.5; the filter script halves it. The 2D source sits in the middle.
    int peak = 0;
    size_t crossings = 0;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const int16_t left = wav.samples[frame * wav.channels];
        peak = std::max(peak, std::abs(int(left)));
        if (wav.channels > 1)
        {
            EXPECT_EQ(left, wav.samples[frame * wav.channels + 1]) << frame;
        }
        if (frame > 0 && (wav.samples[(frame - 1) * wav.channels] < 0) != (left < 0))
            ++crossings;
    }
    EXPECT_NEAR(peak / 32767.0, 0.25, 0.005);
    // 880 Hz: two sign changes a period.
    EXPECT_NEAR(double(crossings) * wav.sampleRate / (2.0 * double(frames)), 880.0, 25.0);
}

// The toolkit fixture's scroll view is clipped to 160 x 100 virtual pixels around (300, 150) and
// holds a grid of 20 items, 36 pixels square on 40-pixel cells, 4 to a row from its top left;
// touches are in points from the top left of the 1024 x 768 pixel screen at content scale 2. A
// drag upward from the second row's third item carries the content past its bottom end; released,
// it springs back and rests there, its bar at 1. A drag downward from the bottom row rests it at its
// top, the bar at 0. Each rest after a drag prints the bar's value once.
TEST(PlayerBinary, DraggingTheToolkitFixturesScrollViewPastEitherEndRestsItThereWithItsBarAtThatEnd)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream file(events);
    for (const auto& drag : {std::make_tuple(20, 0, 123, -16), std::make_tuple(100, 1, 131, 18)})
    {
        const auto [tick, finger, y, step] = drag;
        file << tick << " touch " << finger << " began 416 " << y << "\n";
        for (int32_t i = 1; i <= 5; ++i)
            file << tick + 2 * i << " touch " << finger << " moved 416 " << y + step * i << "\n";
        file << tick + 11 << " touch " << finger << " ended 416 " << y + step * 5 << "\n";
    }
    file.close();
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "200", "-events", events}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    EXPECT_TRUE(LinesInOrder(output, {"ToolkitFixtureScroll 'Scroll View': stopped, bar value=1.00",
                                      "ToolkitFixtureScroll 'Scroll View': stopped, bar value=0.00"}));
    EXPECT_EQ(2u, CountOf(output, "ToolkitFixtureScroll ")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, kSampleProblems)) << output;
    // The items' forwarders are torn down with the view at exit without raising.
    EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
}

// The toolkit fixture's popup list (control (200, 320) to (320, 350) virtual pixels, its list of
// 20-pixel rows opening below it) and its input field ((200, -60) to (380, -30)) keep their values
// in the preferences. The first run taps the control, then the second row ("Park"), then the
// field, whose on-screen keyboard types a name and is done; the next run on the same preferences
// starts with both values restored.
TEST(PlayerBinary, TheToolkitFixturesPickedTrackAndTypedNameAreRestoredOnTheNextRun)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {"-fixture", "toolkit"}));
    const ScopedHome scopedHome(home.Path());
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "20 touch 0 began 386 25\n22 touch 0 ended 386 25\n40 touch 1 began 376 48\n42 touch 1 ended 376 48\n"
                             "60 touch 2 began 401 215\n62 touch 2 ended 401 215\n70 keyboard type Kai\n75 keyboard done\n";
    std::string first, second;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "100", "-events", events}), kRunTimeoutMilliseconds, &first)) << first;
    EXPECT_EQ(1u, CountOf(first, "ToolkitFixtureForm: track 'Street', name ''\n")) << first;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(first, kSampleProblems)) << first;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-frames", "10"}), kRunTimeoutMilliseconds, &second)) << second;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(second, kSampleProblems)) << second;
    EXPECT_EQ(1u, CountOf(second, "ToolkitFixtureForm: track 'Park', name 'Kai'\n")) << second;
    EXPECT_EQ(1u, CountOf(second, "ToolkitFixtureForm: ")) << second;
}
}
