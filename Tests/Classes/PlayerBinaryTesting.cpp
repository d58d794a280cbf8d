/*
 * Runs the content builder and the player as child processes and judges them by their text output.
 * A test builds content into a temporary folder, composes the player's arguments, runs it and
 * searches the captured output for lines, errors or button listings. Touches and listing requests
 * are text lines that begin with a frame number; a piped player takes them while it runs, in the
 * order Start, ListAt as often as needed, Finish. Virtual clock runs with equal arguments can
 * share one result, kept until the program ends.
 */
#include "Tests/Classes/PlayerBinaryTesting.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include "Game/GameNames.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/ContentBuildCopies.h"

namespace playerbinary
{
namespace
{
// The output's lines, without their ends.
std::vector<std::string> LinesOf(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the very end adds no empty last line, but empty lines in between are kept:
    // "a\n\nb\n" gives "a", "" and "b". Text after the last newline counts as a line too.
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The output's lines that the test accepts.
template <typename Accept>
std::vector<std::string> LinesWhere(const std::string& output, Accept accept)
{
    std::vector<std::string> lines;
    for (std::string& line : LinesOf(output))
    {
        // The line is moved only after the test has seen it; it belongs to the temporary list that
        // the loop keeps alive.
        if (accept(line))
            lines.push_back(std::move(line));
    }
    return lines;
}

// The line a logged message ends on names the message's file; the message stands on the last
// line before it with text (a blank stack trace may come between).
constexpr const char kAudioFileLine[] = "(Filename: Runtime/Audio";
int RunBuilder(const std::vector<std::string>& arguments, std::string* output)
{
    return RunProgram(arguments, kRunTimeoutMilliseconds, output);
}
}

TemporaryFolder::TemporaryFolder()
{
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/vorna-player-data-XXXXXX";
    m_Path = mkdtemp(pattern) != nullptr ? pattern : "";
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The path is empty when mkdtemp failed, and then there is nothing to remove. The error code
    // keeps a failed removal from throwing out of the destructor.
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}

// Names the direct entries only, folders included, without descending into them. A folder that
// can't be read gives an empty set.
std::set<std::string> TemporaryFolder::Files() const
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_Path, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

::testing::AssertionResult StartedUp(const std::string& output)
{
    size_t at = 0;
    for (const char* line : kStartUpLines)
    {
        // Each search begins where the previous line was found, so the lines must appear in the
        // order of kStartUpLines, with anything in between.
        at = output.find(line, at);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "no line \"" << line << "\" in order in:\n" << output;
    }
    return ::testing::AssertionSuccess();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Steps past the whole match, so overlapping ones count once: "aa" is in "aaaa" twice, not
    // three times. The part must not be empty, since the step would then be zero and the loop
    // would not end.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

::testing::AssertionResult BuildContent(const TemporaryFolder& folder, bool archive, std::vector<std::string> extra, std::string* builderOutput)
{
    if (archive)
        extra.insert(extra.begin(), "-archive");
    std::string output;
    const int status = contentbuild::CopyBuild(VORNA_CONTENT_BUILDER_PATH, extra, folder.Path(), &RunBuilder, &output);
    if (status != 0)
        return ::testing::AssertionFailure() << "content builder status " << status << " (-1: not copied into " << folder.Path() << "):\n" << output;
    // The caller's string is written only on success; after a failure the output is in the
    // assertion's message instead.
    if (builderOutput != nullptr)
        *builderOutput = std::move(output);
    return ::testing::AssertionSuccess();
}

std::set<std::string> BuiltBundleFiles(const std::vector<std::string>& extra, std::string* infoPlistPath)
{
    const contentbuild::Build& build = contentbuild::BuildFor(VORNA_CONTENT_BUILDER_PATH, extra, &RunBuilder);
    std::set<std::string> names;
    // An empty set tells the caller that the build failed; infoPlistPath is then left as it was.
    if (build.status != 0)
        return names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(build.folder, ignored))
        names.insert(entry.path().filename().string());
    // The two record names defined by contentbuild are taken out, so that they don't count among
    // the bundle's files.
    names.erase(contentbuild::kOutputRecord);
    names.erase(contentbuild::kCompleteRecord);
    *infoPlistPath = build.folder + "/Info.plist";
    return names;
}

std::vector<std::string> PlayerArguments(const TemporaryFolder& folder, std::vector<std::string> extra)
{
    std::vector<std::string> arguments = {VORNA_PLAYER_PATH, "-datafolder", folder.Path(), "-log-levels"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

std::vector<std::string> VirtualClockPlayerArguments(const TemporaryFolder& folder, std::vector<std::string> extra)
{
    // Put before the caller's arguments, and so right after the fixed ones that PlayerArguments
    // sets.
    extra.insert(extra.begin(), "-virtual-clock");
    return PlayerArguments(folder, std::move(extra));
}

std::vector<std::string> DrawingOnlyPictures(std::vector<std::string> extra)
{
    extra.insert(extra.end(), {"-draw-only-screenshots", "2"});
    return extra;
}

const SharedRun& SharedVirtualClockRun(const std::vector<std::string>& extra, bool archive, std::vector<std::string> build)
{
    // A run's data and home folders live as long as the program, and go with it.
    struct Entry
    {
        TemporaryFolder data, home;
        SharedRun run;
    };
    static std::map<std::tuple<std::vector<std::string>, bool, std::vector<std::string>>, std::unique_ptr<Entry>> s_Runs;
    // The first request for a combination inserts a null pointer, which marks it as not yet run.
    // The key takes a copy of build, so build can still be moved from below.
    std::unique_ptr<Entry>& entry = s_Runs[{build, archive, extra}];
    if (entry != nullptr)
        return entry->run;
    entry = std::make_unique<Entry>();
    entry->run.built = BuildContent(entry->data, archive, std::move(build));
    // A failed build stays in the map as well: later callers get the same failure without building
    // again, and the player is not run.
    if (!entry->run.built)
        return entry->run;
    // As FreshHomePerCase makes a case's home: the players' configuration folder, empty.
    std::error_code ignored;
    std::filesystem::create_directories(entry->home.Path() + "/.config/vorna3d", ignored);
    // Must stay in scope until RunProgram returns, so that the home folder is in place for the
    // whole run.
    const ScopedHome home(entry->home.Path());
    entry->run.status = RunProgram(VirtualClockPlayerArguments(entry->data, extra), kRunTimeoutMilliseconds, &entry->run.output);
    return entry->run;
}

std::vector<std::string> ErrorLines(const std::string& output, const std::vector<std::string>& expected)
{
    return LinesWhere(output, [&](const std::string& line) {
        const bool soundProbe = line.rfind("ALSA lib ", 0) == 0 || line.rfind("AL lib: ", 0) == 0;
        // Known noise is dropped before the error words are looked for. A line with eight or more
        // "GL_" is taken for a list of OpenGL names, where one such as GL_KHR_no_error would
        // otherwise count as an error.
        if (soundProbe || CountOf(line, "GL_") >= 8)
            return false;
        // An expected text may stand anywhere in the line and excuses the whole line, even one
        // that starts with "Error: ".
        if (std::any_of(expected.begin(), expected.end(), [&](const std::string& text) { return line.find(text) != std::string::npos; }))
            return false;
        const bool marked = line.rfind("Error: ", 0) == 0 || line.rfind("Assert: ", 0) == 0;
        // "rror" without its first letter matches both "Error" and "error".
        return marked || line.find("rror") != std::string::npos || line.find("WARNING") != std::string::npos ||
               line.find("Exception") != std::string::npos || line.find("null reference") != std::string::npos;
    });
}

std::vector<std::string> AudioMessageLines(const std::string& output)
{
    std::vector<std::string> messages;
    std::string message;
    for (const std::string& line : LinesOf(output))
    {
        // A file line closes the message before it: "Cannot play", a blank line and "(Filename:
        // Runtime/Audio..." become one entry joined by a space. Lines that are empty or only
        // spaces don't replace the remembered message.
        if (line.rfind(kAudioFileLine, 0) == 0)
            messages.push_back(message + " " + line);
        else if (line.find_first_not_of(' ') != std::string::npos)
            message = line;
    }
    return messages;
}

::testing::AssertionResult LinesInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        // The newline ties the match to the end of a line but not to its start, so "loaded" also
        // matches a line that ends in "loaded". A last line without a newline is not found.
        const size_t found = output.find(line + "\n", at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "no line \"" << line << "\" after offset " << at << " in:\n" << output;
        // Continues behind the match, so a line listed twice must also occur twice in the output.
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

std::string SceneLoadedLine(const char* scene)
{
    return std::string("-> scene '") + scene + "' loaded";
}

std::string GameScreenArgument(int divisor)
{
    return std::to_string(GameNames::DataFolder::kScreenWidth / divisor) + "x" + std::to_string(GameNames::DataFolder::kScreenHeight / divisor);
}

std::string TouchLine(int frame, int finger, const char* phase, float screenX, float screenY, int divisor)
{
    constexpr float kContentScale = 2.0f;
    // Converts full-size screen pixels to points of the reduced screen. With divisor 2 a point is
    // 4 pixels, so screenX 402 gives 100.5, which the cast to int cuts to 100.
    const float pixelsPerPoint = kContentScale * float(divisor);
    return std::to_string(frame) + " touch " + std::to_string(finger) + " " + phase + " " + std::to_string(int(screenX / pixelsPerPoint)) + " " +
           std::to_string(int(screenY / pixelsPerPoint)) + "\n";
}

std::string TapLines(int frame, int finger, float screenX, float screenY, int divisor)
{
    // The finger lifts four frames later at the same place: a tap at frame 10 ends at frame 14.
    return TouchLine(frame, finger, "began", screenX, screenY, divisor) + TouchLine(frame + 4, finger, "ended", screenX, screenY, divisor);
}

// The first enabled button of that name, or null. The pointer goes into the listing's own list, so
// the listing must outlive it and stay unchanged.
const ListedButton* EnabledButton(const ButtonListing& listing, const std::string& name)
{
    for (const ListedButton& button : listing.buttons)
        if (button.enabled && button.name == name)
            return &button;
    return nullptr;
}

std::string ButtonTouchLine(uint64_t frame, int finger, const char* phase, const ListedButton& button)
{
    char line[160];
    // The tap point is written as the listing gave it, with one decimal and no scaling, unlike in
    // TouchLine.
    std::snprintf(line, sizeof(line), "%llu touch %d %s %.1f %.1f\n", (unsigned long long)frame, finger, phase, button.tapX, button.tapY);
    return line;
}

namespace
{
// The player's own store of the cloud mirror in the home folder, read and written as it does.
std::unique_ptr<KeyValueFileStore> CloudMirrorOf(const std::string& home)
{
    auto mirror = std::make_unique<KeyValueFileStore>("CloudMirror.vprefs", "cloud mirror");
    mirror->SetFilePath(home + "/.config/vorna3d/Library/CloudMirror.vprefs");
    return mirror;
}
}

int CloudMirrorValue(const std::string& home, const std::string& key)
{
    // Opens a new store for each call, so the value doesn't come from an object that was filled
    // before the player ran.
    return CloudMirrorOf(home)->GetInt(key, 0);
}

bool SetCloudMirrorValues(const std::string& home, const std::vector<std::pair<std::string, int>>& values)
{
    std::error_code ignored;
    std::filesystem::create_directories(home + "/.config/vorna3d/Library", ignored);
    const std::unique_ptr<KeyValueFileStore> mirror = CloudMirrorOf(home);
    // Stops at the first value that is refused, without reaching Sync. True therefore means that
    // each value was set and Sync succeeded.
    for (const auto& [key, value] : values)
        if (!mirror->SetInt(key, value))
            return false;
    return mirror->Sync();
}

std::vector<std::string> LevelCompletionKeys(int area, int level)
{
    namespace Progress = GameNames::Progress;
    const std::string key = std::string(Progress::kLevelKeyPrefix) + std::to_string(area) + Progress::kLevelKeySeparator + std::to_string(level);
    // The first two keys extend the level's own key; the third carries the area alone and is the
    // same for all levels of that area.
    return {key + Progress::kChallengeStem + "1", key + GameNames::RunEnd::kFinishedSuffix, GameNames::RunEnd::kAreaKeyPrefix + std::to_string(area)};
}
}

namespace playerbinary
{
ButtonListing ParseButtonListing(const std::string& output, uint64_t frame)
{
    ButtonListing listing;
    const std::string head = "-> buttons at frame " + std::to_string(frame) + " in scene '";
    const std::string end = "-> end of buttons at frame " + std::to_string(frame) + "\n";
    // Takes the last listing of this frame if there are several. The text after the number keeps
    // frame 12 from matching frame 120. Without an end line behind it the result stays invalid.
    const size_t start = output.rfind(head);
    const size_t stop = start == std::string::npos ? std::string::npos : output.find(end, start);
    if (stop == std::string::npos)
        return listing;
    listing.frame = frame;
    for (const std::string& line : LinesOf(output.substr(start, stop - start)))
    {
        if (line.rfind(head, 0) == 0)
            listing.scene = line.substr(head.size(), line.size() - head.size() - 1);
        else if (line.rfind("-> look ", 0) == 0)
            listing.look = line.substr(8);
        else if (line.rfind("button '", 0) == 0)
        {
            // button 'NAME' tap X Y rect L T R B enabled E label 'TEXT'
            ListedButton button;
            // The offsets are the lengths of the fixed texts. In "button 'Play' tap 10 20 ..." the
            // name starts at 8 and nameEnd is 12, so the numbers start at 18. The label's length
            // leaves out its closing quote.
            const size_t nameEnd = line.find("' tap ");
            const size_t labelAt = line.find(" label '");
            if (nameEnd == std::string::npos || labelAt == std::string::npos)
                continue;
            button.name = line.substr(8, nameEnd - 8);
            button.label = line.substr(labelAt + 8, line.size() - labelAt - 9);
            std::istringstream fields(line.substr(nameEnd + 6, labelAt - nameEnd - 6));
            std::string rectWord, enabledWord;
            int enabled = 0;
            // The words "rect" and "enabled" are read into strings only to get past them to the
            // numbers.
            fields >> button.tapX >> button.tapY >> rectWord >> button.left >> button.top >> button.right >> button.bottom >> enabledWord >> enabled;
            button.enabled = enabled != 0;
            listing.buttons.push_back(std::move(button));
        }
    }
    // Valid even with no buttons, which tells an empty screen from a listing that was not found.
    listing.valid = true;
    return listing;
}

PipedPlayer::~PipedPlayer()
{
    if (m_Pipe >= 0)
        close(m_Pipe);
}

::testing::AssertionResult PipedPlayer::Start(const TemporaryFolder& data, const std::string& pipeFolder, std::vector<std::string> extra)
{
    std::error_code ignored;
    std::filesystem::create_directories(pipeFolder, ignored);
    const std::string path = pipeFolder + "/events.pipe";
    // A player that ended closes the pipe's other end: a write then fails instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    // The pipe must exist before the player starts, as the player gets its path as an argument.
    // mkfifo fails if the name is already there, so each start needs a folder without an
    // events.pipe.
    if (mkfifo(path.c_str(), 0600) != 0)
        return ::testing::AssertionFailure() << "no named pipe at " << path << ": errno " << errno;
    extra.insert(extra.end(), {"-events-pipe", path});
    if (!m_Player.Start(VirtualClockPlayerArguments(data, extra)))
        return ::testing::AssertionFailure() << "the player did not start";
    // Opened without waiting, again and again until the player has opened its end.
    constexpr int kOpenAttempts = 2000;
    for (int attempt = 0; attempt < kOpenAttempts && m_Pipe < 0; ++attempt)
    {
        // With O_NONBLOCK, opening for writing fails at once while nobody reads; a plain open
        // would hang if the player had ended early. O_CLOEXEC keeps programs started later from
        // holding the write end open.
        m_Pipe = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // The pauses together add up to about the run timeout: 60000 milliseconds would give 30
        // for each attempt.
        if (m_Pipe < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kRunTimeoutMilliseconds / kOpenAttempts));
    }
    if (m_Pipe < 0)
        return ::testing::AssertionFailure() << "the player never opened " << path << ":\n" << m_Player.Output();
    // Back to waiting writes: a full pipe would otherwise make write fail, and ListAt would give
    // up.
    fcntl(m_Pipe, F_SETFL, fcntl(m_Pipe, F_GETFL) & ~O_NONBLOCK);
    return ::testing::AssertionSuccess();
}

ButtonListing PipedPlayer::ListAt(const std::string& lines, uint64_t frame)
{
    const std::string text = lines + std::to_string(frame) + " buttons\n";
    // A write may take only part of the text, so the rest is sent until nothing is left. The
    // caller's lines go ahead of the request for the listing.
    for (size_t sent = 0; m_Pipe >= 0 && sent < text.size();)
    {
        const ssize_t wrote = write(m_Pipe, text.data() + sent, text.size() - sent);
        if (wrote <= 0)
            return {};
        sent += size_t(wrote);
    }
    // Waits for the same end line that ParseButtonListing looks for, so the listing is complete
    // when it is parsed. A timeout gives an invalid listing.
    if (!m_Player.WaitForOutput("-> end of buttons at frame " + std::to_string(frame) + "\n", kRunTimeoutMilliseconds))
        return {};
    return ParseButtonListing(m_Player.Output(), frame);
}

int PipedPlayer::Finish()
{
    // Closed before the wait, so that a player still reading events meets the end of its input.
    if (m_Pipe >= 0)
        close(m_Pipe);
    // Keeps the destructor from closing the same descriptor number again, which might by then
    // belong to another file.
    m_Pipe = -1;
    return m_Player.Wait(kRunTimeoutMilliseconds);
}
}
