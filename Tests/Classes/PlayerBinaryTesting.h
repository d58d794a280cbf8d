// What the tests that run the real player binary share: a temporary data folder, the content
// builder run into it, the player's arguments on it, and readings of the player's output (its
// start-up lines, counts of a text, the lines that report an error or a warning), and a home
// folder of its own for the player's preferences with a reading of their cloud mirror.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Classes/ChildProcess.h"
#include "Tests/TemporaryHome.h"

namespace playerbinary
{
// Generous bounds: a sanitizer build on a loaded machine starts slowly.
inline constexpr int kRunTimeoutMilliseconds = 120000;
// The graphics start's line, then the first scene load's.
inline constexpr const char* kStartUpLines[] = {"Initialize engine version: ", "UnloadTime: "};

// A fresh folder under /tmp, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::set<std::string> Files() const;

private:
    std::string m_Path;
};

// The graphics start's line, then the first scene load's, in that order.
::testing::AssertionResult StartedUp(const std::string& output);
size_t CountOf(const std::string& text, const std::string& part);
// Builds the content into the folder (by default the start fixture: the engine's sample scenes with
// the game's shared assets); the builder's output on failure, or in builderOutput on success. The
// builder runs once per set of arguments in a program; later calls copy that build.
::testing::AssertionResult BuildContent(const TemporaryFolder& folder, bool archive,
                                        std::vector<std::string> extra = {"-fixture", "start"}, std::string* builderOutput = nullptr);
// What the builder wrote for the game's build with those arguments, as it wrote it: the names of
// the files and folders it made beside the "Data" folder it was given (the build's own Info.plist
// at the path), empty when the build failed.
std::set<std::string> BuiltBundleFiles(const std::vector<std::string>& extra, std::string* infoPlistPath);
// The player on the folder's data with its log's levels marked (-log-levels) and the extra arguments.
std::vector<std::string> PlayerArguments(const TemporaryFolder& folder, std::vector<std::string> extra);
// The same on the player's virtual clock: the frames follow one another as fast as they are made,
// each the display link's interval after the last, so a scripted ride plays the same however
// loaded the machine is. Not for runs through an asynchronous scene load: its background work
// and its integration budget follow the wall clock, so on a loaded machine it would end many
// frames later than the run's scripted taps expect.
std::vector<std::string> VirtualClockPlayerArguments(const TemporaryFolder& folder, std::vector<std::string> extra);
// The extra arguments of a run that keeps only its pictures (-screenshot-frames) and its log, with
// -draw-only-screenshots: its other frames run whole with the rasterization discarded. Every
// picture of the game's runs is byte for byte the fully drawn one with no frame drawn before it;
// the two drawn before each are a margin for a picture that takes from the frame before. Not for a
// run whose game reads the screen (the colour picker's tap) or records it.
std::vector<std::string> DrawingOnlyPictures(std::vector<std::string> extra);
// The output's lines that report a problem: every error and assert of the engine's log (the
// player arguments above mark them with their level; its warnings, such as a source played
// without a clip, are notes), any line naming an error, an exception, a null reference or a
// "WARNING". The sound system's probing of missing ALSA devices
// and the driver's extension list (GL_KHR_no_error, ..._mirror_...; printed in chunks of many
// names) are not the player's, nor the lines holding one of the expected texts.
std::vector<std::string> ErrorLines(const std::string& output, const std::vector<std::string>& expected = {});
// The messages the audio layer logged, each with the line naming its file: every one is a warning
// or an error (a source played without a clip, a failed sound call), though a warning's line says
// no level.
std::vector<std::string> AudioMessageLines(const std::string& output);
// Each line found in the output after the one before it.
::testing::AssertionResult LinesInOrder(const std::string& output, const std::vector<std::string>& lines);
// The line the player prints when a scene has loaded (without its line end).
std::string SceneLoadedLine(const char* scene);
// The -screen argument of the game's own screen, or of a screen that divisor times smaller in
// each direction. The runs whose checks do not read the full-size pixels take a smaller one: the
// UI and the touches scale with it and llvmpipe's fragment work falls with its area (the title
// costs 2.4 times less per frame at half size); the full-size frames are drawn by the read-back
// suites, the title's own run and the screenshots script.
std::string GameScreenArgument(int divisor = 1);
// The events-file line of a touch at a point given in pixels of the game's full-size screen, on
// the screen divisor times smaller: touches are in points at content scale 2 from the top left.
std::string TouchLine(int frame, int finger, const char* phase, float screenX, float screenY, int divisor = 1);
// A tap there: the finger down at the frame and up four frames later.
std::string TapLines(int frame, int finger, float screenX, float screenY, int divisor = 1);
// The int the cloud mirror of the preferences in the home folder holds for the key (0 when absent).
int CloudMirrorValue(const std::string& home, const std::string& key);
// Writes the ints into that cloud mirror as the player's store writes it (the folder made when
// missing): a saved progress to start a player on. False when the store could not write it.
bool SetCloudMirrorValues(const std::string& home, const std::vector<std::pair<std::string, int>>& values);
// The progress keys a finished run of the level sets to 1: its completion challenge's flag, its
// finished flag and its area's key.
std::vector<std::string> LevelCompletionKeys(int area, int level);

// A button as the player's listing (-events-pipe's "buttons" line) gives it: the point a tap
// reaches it at and its screen rectangle in the events file's points from the top left.
struct ListedButton
{
    std::string name, label;
    float tapX = 0.0f, tapY = 0.0f;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool enabled = false;
};
// One listing: the frame, the active scene, the buttons and the digest of what the UI shows;
// invalid when the output holds no listing of that frame.
struct ButtonListing
{
    bool valid = false;
    uint64_t frame = 0;
    std::string scene, look;
    std::vector<ListedButton> buttons;
};
ButtonListing ParseButtonListing(const std::string& output, uint64_t frame);
// The listed button of that name that takes taps; null when there is none.
const ListedButton* EnabledButton(const ButtonListing& listing, const std::string& name);
// The events line of a touch at the button's tap point (the listing's points).
std::string ButtonTouchLine(uint64_t frame, int finger, const char* phase, const ListedButton& button);

// A player driven through -events-pipe: one process that takes its events as it runs and lists
// its buttons when asked, so a test decides each step from the last listing. The pipe is a named
// pipe in a folder the test gives; the player gets the folder's data and the extra arguments on the
// virtual clock. Each wait is bounded by kRunTimeoutMilliseconds.
class PipedPlayer
{
public:
    PipedPlayer() = default;
    ~PipedPlayer();
    PipedPlayer(const PipedPlayer&) = delete;
    PipedPlayer& operator=(const PipedPlayer&) = delete;

    // The pipe is made in the folder (made when missing).
    ::testing::AssertionResult Start(const TemporaryFolder& data, const std::string& pipeFolder, std::vector<std::string> extra);
    // Sends the event lines (absolute frames, each after the last listing's frame), then asks
    // for the listing at the frame and waits for it.
    ButtonListing ListAt(const std::string& lines, uint64_t frame);
    // Closes the pipe, which quits the player: its exit status.
    int Finish();
    const std::string& Output() const { return m_Player.Output(); }

private:
    ChildProcess m_Player;
    int m_Pipe = -1;
};

// A player run on the virtual clock on the content built as BuildContent builds it (by default the
// start fixture, loose), in a home of its own that starts as a fresh case's does; what its
// checks read: the build's result, the run's exit status and output.
struct SharedRun
{
    ::testing::AssertionResult built = ::testing::AssertionFailure();
    int status = -1;
    std::string output;
};
// The run with those player arguments (after VirtualClockPlayerArguments' own) and no events: the
// first case that asks for it runs it, and the later cases of the program read the same run. The
// virtual clock makes a run the same every time, and a case that reads only these keeps what its
// own run would have shown it; a case that reads a run's files or pixels runs its own.
const SharedRun& SharedVirtualClockRun(const std::vector<std::string>& extra, bool archive = false,
                                       std::vector<std::string> build = {"-fixture", "start"});

// A suite of player runs on one build of the game's own content, made once for the suite.
template<class Base>
class GameContentSuite : public Base
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TemporaryFolder();
        s_Built = BuildContent(*s_Folder, false, {});
    }
    static void TearDownTestSuite()
    {
        delete s_Folder;
        s_Folder = nullptr;
    }
    static inline TemporaryFolder* s_Folder = nullptr;
    static inline bool s_Built = false;
};

using ::ScopedHome;
}
