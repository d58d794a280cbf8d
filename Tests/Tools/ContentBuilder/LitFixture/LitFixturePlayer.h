// A fixture as the player shows it (the lit fixture, another the builder makes, or the game's own
// content), in this process: a copy of the content builder's one build of it in the program
// (ContentBuildCopies.h) fills the folder, then the
// shell's own start-up runs on it with the OpenGLES 3 device on a headless screen (64 x 64 unless
// asked), frame by frame, and the back buffer is read back. Shared by the fixtures' tests and the
// lit fixture's benchmark.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/VornaAppController.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalRandom.h"
#include "Tests/Classes/ContentBuildCopies.h"

namespace litfixture
{
constexpr int32_t kScreenSize = 64;

// Runs a program (arguments[0]) to its end with its output into `output` (kept with the build
// and shown when it fails; the tests look at what the player makes of a build): its exit status,
// or -1 when it could not start or did not exit (a crash).
inline int RunCapturingOutput(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char path[] = "/tmp/vorna-builder-output-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, 1);
    posix_spawn_file_actions_adddup2(&actions, file, 2);
    pid_t child = -1;
    int status = -1;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    const bool exited = started && waitpid(child, &status, 0) == child && WIFEXITED(status);
    close(file);
    if (output != nullptr)
        *output = contentbuild::ReadWholeFile(path);
    unlink(path);
    if (output != nullptr && started && !exited && WIFSIGNALED(status))
        *output += "\n(ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return exited ? WEXITSTATUS(status) : -1;
}

// A fresh folder holding the program's build of "-fixture <fixture>" (null: the game's content);
// empty when the build failed.
inline std::string BuildFixtureFolder(const char* builderPath, const char* fixture = "lit")
{
    char pattern[] = "/tmp/vorna-fixture-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return "";
    const std::string folder = pattern;
    std::vector<std::string> arguments;
    if (fixture != nullptr)
        arguments = {"-fixture", fixture};
    std::string output;
    if (const int status = contentbuild::CopyBuild(builderPath, arguments, folder, &RunCapturingOutput, &output); status != 0)
    {
        // The suite's set-up failure says only that the build failed: the builder says why.
        fprintf(stderr, "content builder status %d:\n%s\n", status, output.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return "";
    }
    return folder;
}

// The player on the folder, started as the shell starts it: launch, activation and the turn that
// runs the graphics start, the first scene's load and the two start-up frames. Its preferences and
// their cloud mirror are files in the folder, so that what one run stores (a language, progress)
// never reaches another test or the user's own, and its random numbers start from the fixed seed
// of repeatable runs, so that its frames are the same in every run. Stop ends it through the shell's termination and
// puts the shell, the stores' files and the command line back.
class InProcessPlayer
{
public:
    // `switches` are further command-line arguments ("-force-gfx-client"), read as the player reads
    // its own.
    explicit InProcessPlayer(const std::string& folder, int32_t width = kScreenSize, int32_t height = kScreenSize,
                             const std::vector<std::string>& switches = {})
        : m_Folder(folder), m_Screen(std::to_string(width) + "x" + std::to_string(height)), m_Width(width), m_Height(height),
          m_Switches(switches)
    {
        m_Arguments = {"vorna-player", "-datafolder", m_Folder.c_str(), "-screen", m_Screen.c_str()};
        for (const std::string& argument : m_Switches)
            m_Arguments.push_back(argument.c_str());
        ParseCommandLine(int(m_Arguments.size()), m_Arguments.data());
        ParseGfxThreadingOptions();
        m_PreviousPreferences = GetPlayerPrefsFilePath();
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        SetPlayerPrefsFilePath(m_Folder + "/Preferences.vprefs");
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/CloudMirror.vprefs");
        CreateFileSystem();
        // Each player of a test plays the same, whenever it starts and whatever ran before it.
        SeedGlobalRandomForRepeatableRun();
        // The system versions the player's shell reports at start (OpenGLES 3 needs the first).
        ShellStateFlags& flags = GetShellStateFlags();
        flags.os70 = flags.os80 = flags.os81 = flags.os90 = flags.os91 = true;
        // A quit asked for by the engine ends the run here instead of the process.
        SetQuitHandler([this]() { m_Quit = true; });
        SetShellRunLoop(&m_Loop);
        ApplicationDidFinishLaunching();
        ApplicationDidBecomeActive();
        m_Loop.RunOneTurn();
    }
    ~InProcessPlayer() { Stop(); }
    InProcessPlayer(const InProcessPlayer&) = delete;
    InProcessPlayer& operator=(const InProcessPlayer&) = delete;

    bool IsRunning() const { return !m_Stopped && IsShellStarted() && HasGfxDevice(); }
    // One display-link frame.
    void RunFrame() { RunOneFrame(); }
    // One display-link frame whose clears and draws on the main display's context are discarded
    // before they reach a pixel: everything else of the frame (its scripts, physics, culling and
    // draw calls) runs as in RunFrame, for the frames whose pixels nothing reads.
    void RunFrameUndrawn()
    {
        DiscardMainDisplayRasterizationGLES(true);
        RunOneFrame();
        DiscardMainDisplayRasterizationGLES(false);
    }
    // The back buffer, bottom row first, RGBA.
    bool ReadBackBuffer(std::vector<uint8_t>& pixels)
    {
        pixels.assign(size_t(m_Width) * m_Height * 4, 0);
        return IsRunning() && CurrentGfxDevice()->CaptureScreenshot(0, 0, m_Width, m_Height, pixels.data());
    }
    void Stop()
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        ApplicationWillTerminate();
        ResetShellForTests();
        SetShellRunLoop(nullptr);
        SetQuitHandler(nullptr);
        DestroyFileSystem();
        SetPlayerPrefsFilePath(m_PreviousPreferences);
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        static const char* const s_NoArguments[] = {"vorna-player"};
        ParseCommandLine(1, s_NoArguments);
        SetGfxThreadingOption(kGfxThreadingAutomatic);
    }

private:
    std::string m_Folder;
    std::string m_Screen;
    std::string m_PreviousPreferences;
    std::string m_PreviousMirror;
    int32_t m_Width;
    int32_t m_Height;
    std::vector<std::string> m_Switches;
    std::vector<const char*> m_Arguments;
    ShellRunLoop m_Loop;
    bool m_Quit = false;
    bool m_Stopped = false;
};

// A suite's folder and its one player: started in SetUpTestSuite, stopped in TearDownTestSuite.
class FixtureSuite
{
public:
    // Builds the fixture (null: the game's content) and starts the player on it; false when the
    // build failed.
    bool Start(const char* builderPath, const char* fixture, int32_t width = kScreenSize, int32_t height = kScreenSize,
               const std::vector<std::string>& switches = {})
    {
        m_Folder = BuildFixtureFolder(builderPath, fixture);
        if (m_Folder.empty())
            return false;
        m_Player = std::make_unique<InProcessPlayer>(m_Folder, width, height, switches);
        return true;
    }
    void Stop()
    {
        m_Player.reset();
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
        m_Folder.clear();
    }
    bool IsRunning() const { return m_Player != nullptr && m_Player->IsRunning(); }
    InProcessPlayer& Player() { return *m_Player; }
    // The data folder the player runs on.
    const std::string& Folder() const { return m_Folder; }
    // A few frames (the first ones batch what Start filled), then the back buffer. Undrawn
    // (InProcessPlayer::RunFrameUndrawn) for checks that read no pixels: the read still says
    // whether the player runs and reads back.
    bool RunFramesAndRead(int32_t frames, std::vector<uint8_t>& pixels, bool drawn = true)
    {
        for (int32_t frame = 0; frame < frames; ++frame)
            drawn ? m_Player->RunFrame() : m_Player->RunFrameUndrawn();
        return m_Player->ReadBackBuffer(pixels);
    }

private:
    std::string m_Folder;
    std::unique_ptr<InProcessPlayer> m_Player;
};
} // namespace litfixture
