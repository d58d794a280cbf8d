// What the README tells a newcomer to run, run: every switch of its player table is in -help and is
// accepted in one headless run on the game's build (with the effect each leaves behind), and the
// script behind `make screenshots` makes its four pictures of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace
{
using namespace playerbinary;

// The source tree, as the build's cache names it (the player lives at the build folder's top).
std::string SourceFolder()
{
    std::ifstream cache(std::filesystem::path(VORNA_PLAYER_PATH).parent_path() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return {};
}

// The switches the README's player table names (its rows start with a switch in backticks).
std::set<std::string> ReadmeSwitches()
{
    std::ifstream readme(SourceFolder() + "/README.md");
    std::set<std::string> switches;
    const std::regex name("`(-[a-z][a-z-]*)");
    for (std::string line; std::getline(readme, line);)
    {
        if (line.rfind("| `-", 0) != 0)
            continue;
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it)
            switches.insert((*it)[1]);
    }
    return switches;
}

bool IsPictureOfSize(const std::string& path, int32_t width, int32_t height)
{
    int32_t w = 0, h = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;
    if (!DecodePNG(path, w, h, alpha, pixels) || w != width || h != height)
        return false;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
    // A drawn screen, not a cleared one.
    return colours.size() > 16;
}

TEST(ReadmeCommands, EverySwitchOfThePlayersTableIsInTheHelpAndAcceptedInOneRun)
{
    const std::set<std::string> documented = ReadmeSwitches();
    ASSERT_FALSE(documented.empty()) << "no player table in " << SourceFolder() << "/README.md";
    std::string help;
    ASSERT_EQ(0, RunProgram({VORNA_PLAYER_PATH, "-help"}, kRunTimeoutMilliseconds, &help)) << help;
    for (const std::string& name : documented)
        EXPECT_NE(std::string::npos, help.find("[" + name)) << name << " is not in:\n" << help;

    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "5 key left ctrl down\n8 key left ctrl up\n10 touch 0 began 100 100\n12 touch 0 ended 100 100\n"
                             "14 record start\n24 record stop\n";
    // A file read as the pipe: its listing line, then its end, which quits the player.
    const std::string pipe = folder.Path() + "/pipe.txt";
    std::ofstream(pipe) << "38 buttons\n";
    const std::string shots = folder.Path() + "/shots";
    const std::string wav = folder.Path() + "/run.wav";
    // PlayerArguments gives -datafolder and -log-levels; the rest, each with a value it takes.
    const std::map<std::string, std::vector<std::string>> given = {
        {"-frames", {"40"}},
        {"-events", {events}},
        {"-scene", {"LevelList"}},
        {"-screen", {"568x320"}},
        {"-graphics-api", {"gles3"}},
        {"-headless", {}},
        {"-virtual-clock", {}},
        {"-screenshot-frames", {"30"}},
        {"-screenshot-dir", {shots}},
        // The picture's frame and the thirty before it drawn: the recording's frames too.
        {"-draw-only-screenshots", {"30"}},
        // A layer the level list does not draw: its picture stays the drawn screen.
        {"-screenshot-hide-layer", {"PreviewBike"}},
        {"-audio-wav", {wav}},
        {"-frame-stats", {}},
        {"-force-touch", {}},
        {"-device-model", {"iPhone6,1"}},
        // An opener that opens nothing: the run opens no page.
        {"-url-opener", {"/bin/true"}},
        {"-events-pipe", {pipe}},
        // Direct wins over the others: the run keeps the device on the main thread.
        {"-force-gfx-client", {}},
        {"-force-gfx-direct", {}},
        {"-force-gfx-st", {}},
        {"-force-gfx-mt", {}},
        {"-force-gfx-jobs", {}},
    };
    std::vector<std::string> extra;
    for (const auto& [name, values] : given)
    {
        extra.push_back(name);
        extra.insert(extra.end(), values.begin(), values.end());
    }
    for (const std::string& name : documented)
        EXPECT_TRUE(given.count(name) != 0 || name == "-datafolder" || name == "-log-levels") << name << " is not run here";
    std::string output;
    EXPECT_EQ(0, RunProgram(PlayerArguments(folder, extra), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine("LevelList"), "-> buttons at frame 38 in scene 'LevelList'", "-> end of buttons at frame 38",
                                      "-> events pipe ended at frame 39"}))
        << output;
    EXPECT_TRUE(IsPictureOfSize(shots + "/frame-00030.png", 568, 320));
    EXPECT_NE(std::string::npos, output.find("frame-stats 30: draws ")) << output;
    EXPECT_GT(std::filesystem::exists(wav) ? std::filesystem::file_size(wav) : 0, 44u);
    // The events' screen recording: the frames presented while it ran, kept in the caches folder.
    std::vector<std::string> frames;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(home.Path() + "/.config/vorna3d/Caches/Recordings", error);
         !error && it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->path().extension() == ".png")
            frames.push_back(it->path().string());
    std::sort(frames.begin(), frames.end());
    EXPECT_LE(5u, frames.size());
    EXPECT_GE(10u, frames.size());
    if (!frames.empty())
    {
        EXPECT_TRUE(IsPictureOfSize(frames.back(), 568, 320)) << frames.back();
    }
}

TEST(ReadmeCommands, TheScreenshotsScriptMakesTheFourPicturesOfTheGame)
{
    TemporaryFolder folder;
    // The run's shared game build: the script's own builder run makes the same bytes.
    TemporaryFolder data;
    ASSERT_TRUE(BuildContent(data, false, {}));
    const std::string script = SourceFolder() + "/Tools/make-screenshots.sh";
    const std::string build = std::filesystem::path(VORNA_PLAYER_PATH).parent_path().string();
    std::string output;
    constexpr int kScriptTimeoutMilliseconds = 300000;
    ASSERT_EQ(0, RunProgram({"/bin/bash", script, build, folder.Path(), data.Path()}, kScriptTimeoutMilliseconds, &output)) << output;
    for (const char* name : {"title.png", "garage.png", "level-list.png", "riding.png"})
        EXPECT_TRUE(IsPictureOfSize(folder.Path() + "/" + name, 1136, 640)) << name;
}
}
